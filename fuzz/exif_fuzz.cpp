// The EXIF block of a JPEG photo (ExifOrientation) and the turn it asks for
// (Orient): any bytes give one of the eight orientations, found where IFD0
// says, and turning a picture that way and back gives the picture again.
//
// Input: the APP1 segment's data, as a JPEG file carries it after its length.
#include <cstdint>
#include <span>

#include "fuzz/check.h"
#include "platform/picture/exif_orientation.h"

namespace {

using fuzz::Check;
using plat::picture::Orientation;
using plat::picture::PixelImage;

// The turn that undoes each one: all undo themselves but the quarter turns.
Orientation Undoing(Orientation o) {
    if (o == Orientation::TurnedRight) return Orientation::TurnedLeft;
    if (o == Orientation::TurnedLeft) return Orientation::TurnedRight;
    return o;
}

// The tag read the slow way: the first orientation entry of IFD0, if it is well formed.
int OrientationTag(std::span<const std::uint8_t> app1) {
    if (app1.size() < 14 || app1[0] != 'E' || app1[1] != 'x' || app1[2] != 'i' || app1[3] != 'f' || app1[4] || app1[5])
        return 1;
    const auto tiff = app1.subspan(6);
    const bool big = tiff[0] == 'M' && tiff[1] == 'M';
    if (!big && !(tiff[0] == 'I' && tiff[1] == 'I')) return 1;
    auto u16 = [&](std::uint64_t at) -> long {
        if (at + 2 > tiff.size()) return -1;
        return big ? tiff[at] << 8 | tiff[at + 1] : tiff[at + 1] << 8 | tiff[at];
    };
    auto u32 = [&](std::uint64_t at) -> std::uint64_t {
        return big ? std::uint64_t(u16(at)) << 16 | u16(at + 2) : std::uint64_t(u16(at + 2)) << 16 | u16(at);
    };
    if (u16(2) != 42) return 1;
    const std::uint64_t ifd = u32(4);
    const long entries = u16(ifd);
    for (long i = 0; i < entries; ++i) {
        const std::uint64_t entry = ifd + 2 + std::uint64_t(i) * 12;
        if (entry + 12 > tiff.size()) break;
        if (u16(entry) != 0x0112) continue;
        const long value = u16(entry + 8);
        if (u16(entry + 2) != 3 || u32(entry + 4) != 1 || value < 1 || value > 8) break;
        return int(value);
    }
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> app1(data, size);
    const Orientation o = plat::picture::ExifOrientation(app1);
    Check(int(o) >= 1 && int(o) <= 8, "the orientation is one of the eight");
    Check(int(o) == OrientationTag(app1), "the orientation is IFD0's tag, or upright");

    PixelImage picture = PixelImage::Blank(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) picture.row(y)[x] = std::uint32_t(y * 3 + x);
    const PixelImage seen = plat::picture::Orient(picture, o);
    const bool swaps = plat::picture::SwapsSides(o);
    Check(seen.width == (swaps ? 2 : 3) && seen.height == (swaps ? 3 : 2), "a quarter turn swaps the sides");
    const PixelImage back = plat::picture::Orient(seen, Undoing(o));
    bool same = back.width == 3 && back.height == 2;
    for (int y = 0; same && y < 2; ++y)
        for (int x = 0; x < 3; ++x) same = same && back.row(y)[x] == picture.row(y)[x];
    Check(same, "turned and turned back, the picture is as it was");
    return 0;
}
