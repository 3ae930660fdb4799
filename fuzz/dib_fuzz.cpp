// SetDIBits with any info record and any bits: it reads no more of either
// than it promises, refuses a format without touching the bitmap, and
// otherwise writes only the scan lines asked for, inside the image, and says
// how many.
//
// Input: the bitmap's width - 1 and height - 1 (each modulo 64), the first
// scan line, the number of lines, the length of the info record (2 bytes,
// least significant first), the info record, then the bits.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "fuzz/check.h"
#include "platform/gdi/dib_format.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/objects.h"

namespace {

using fuzz::Check;
using Bytes = std::vector<unsigned char>;

// The most an info record may need: the longest header taken, three masks and 256 colours.
constexpr std::size_t kLongestInfo = 1024 + 12 + 256 * 4;
// Kept small so that a run spends its time on formats, not on megabytes of pixels.
constexpr std::uint64_t kMostBits = 1 << 20;
constexpr COLORREF kUntouched = RGB(1, 2, 3);

class Canvas {
public:
    Canvas(int width, int height)
        : width_(width),
          height_(height),
          dc_(CreateCompatibleDC({})),
          bitmap_(CreateCompatibleBitmap(dc_, width, height)),
          old_(SelectObject(dc_, bitmap_)) {
        const RECT all{0, 0, short(width), short(height)};
        HBRUSH brush = CreateSolidBrush(kUntouched);
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int transfer(UINT start, UINT lines, const Bytes& bits, const Bytes& info) const {
        return SetDIBits(dc_, bitmap_, start, lines, bits.data(), reinterpret_cast<const BITMAPINFO*>(info.data()),
                         DIB_RGB_COLORS);
    }
    // Pixels for which `mayChange` is false are as they were filled.
    template <class MayChange>
    void checkUntouched(MayChange mayChange, const char* promise) const {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (!mayChange(x, y)) Check(GetPixel(dc_, x, y) == kUntouched, promise);
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HBITMAP old_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size < 6) return 0;
    const int width = data[0] % 64 + 1, height = data[1] % 64 + 1;
    const UINT start = data[2], lines = data[3];
    const std::size_t infoSize = std::min<std::size_t>(data[4] | (data[5] << 8), size - 6);
    const Bytes info(data + 6, data + 6 + infoSize);
    const Bytes given(data + 6 + infoSize, data + size);

    // Within the bytes it may read, the reader reads no further.
    if (const auto f = plat::gdi::ReadDibFormat(info.data(), info.size()))
        Check(f->infoBytes <= info.size(), "the info record read lies in the bytes given");

    Bytes padded = info;
    padded.resize(kLongestInfo);
    const auto format = plat::gdi::ReadDibFormat(padded.data(), padded.size());
    const plat::ObjectCounts atStart = plat::LiveObjects();
    if (!format) {
        const Canvas canvas(width, height);
        Check(canvas.transfer(start, lines, given, padded) == 0, "a format refused transfers no line");
        canvas.checkUntouched([](int, int) { return false; }, "a format refused leaves the bitmap as it was");
    } else {
        const std::uint64_t bitsBytes = format->bitsBytes(int(lines));
        if (bitsBytes > kMostBits) return 0;
        // Both blocks exactly as long as the transfer says it reads, so the sanitizer sees a read beyond.
        const Bytes exactInfo(padded.begin(), padded.begin() + std::ptrdiff_t(format->infoBytes));
        Check(plat::gdi::ReadDibFormat(exactInfo.data(), exactInfo.size()).has_value(),
              "the bytes of the info record read are enough to read it");
        Bytes bits(given.begin(), given.begin() + std::ptrdiff_t(std::min<std::uint64_t>(given.size(), bitsBytes)));
        bits.resize(std::max<std::uint64_t>(bitsBytes, 1));

        const Canvas canvas(width, height);
        const int done = canvas.transfer(start, lines, bits, exactInfo);
        const int asked = int(start) < format->height ? std::min(int(lines), format->height - int(start)) : 0;
        Check(done >= 0 && done <= asked, "no more lines transferred than asked for and the image holds");
        if (!format->runLength()) Check(done == asked, "every line asked for of an uncompressed image is transferred");
        auto written = [&](int x, int y) {
            const int scan = format->topDown ? y : format->height - 1 - y;
            return x < format->width && scan >= int(start) && scan < int(start) + asked;
        };
        canvas.checkUntouched(written, "only the scan lines asked for, inside the image, are written");
    }
    Check(plat::LiveObjects() == atStart, "nothing made is left alive");
    return 0;
}
