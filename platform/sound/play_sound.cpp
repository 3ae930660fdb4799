// sndPlaySound over the backend. Every sound plays asynchronously: SND_SYNC
// without SND_ASYNC also returns at once, which the system never relies on.
// Only in-memory images are played; a file name gives FALSE. The image is
// read here, and the backend is handed its samples and their format.
#include "platform/backend/backend.h"
#include "platform/sound/sound.h"
#include "platform/sound/wave_image.h"

BOOL sndPlaySound(LPCSTR sound, UINT flags) {
    if (!sound) {
        if (plat::HasBackend()) plat::CurrentBackend().stopSound();
        return TRUE;
    }
    if (!(flags & SND_MEMORY)) return FALSE;
    const auto image = plat::sound::WaveImageExtent(reinterpret_cast<const std::uint8_t*>(sound));
    const auto samples = image ? plat::sound::ParseWaveImage(*image) : std::nullopt;
    if (!samples || !plat::HasBackend()) return FALSE;
    return plat::CurrentBackend().playSound(*samples) ? TRUE : FALSE;
}
