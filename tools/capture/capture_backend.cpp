#include "tools/capture/capture_backend.h"

#include "platform/picture/piece_reader.h"

namespace capture {

CaptureBackend::CaptureBackend(int width, int height, std::string pngPath)
    : ForwardingBackend(width, height), pngPath_(std::move(pngPath))
{
}

std::optional<plat::InputEvent> CaptureBackend::waitEvent(std::optional<std::uint32_t> deadline)
{
    // Virtual time outruns the picture show's worker: it is given the time
    // its file takes, as the ticks of real time would, so that a capture
    // shows what the saver shows.
    plat::picture::WaitForPreparedPicture();
    std::optional<plat::InputEvent> event = inner().waitEvent(deadline);
    // The window manager presents before it waits, so the screen holds the
    // last frame drawn before this event reaches the saver.
    if (event && shot_ == Shot::NotTaken)
        shot_ = inner().writePng(pngPath_) ? Shot::Written : Shot::Failed;
    return event;
}

}  // namespace capture
