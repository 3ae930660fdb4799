#include "platform/picture/jpeg_decode.h"

// jpeglib.h wants the size types declared first.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include <jerror.h>

namespace plat::picture {

namespace {

// libjpeg reports an error (or here, a warning that the data ran out) by
// jumping back to the decode.
struct ErrorJump {
    jpeg_error_mgr manager;  // first, so that the library's pointer to it leads here
    std::jmp_buf back;

    [[noreturn]] static void Back(j_common_ptr common) {
        std::longjmp(reinterpret_cast<ErrorJump*>(common->err)->back, 1);
    }
};

// Everything that outlives a jump back lives here, outside the decode's frame.
struct JpegRead {
    jpeg_decompress_struct info{};
    ErrorJump errors{};
    PixelImage stored;
    std::vector<JSAMPROW> rows;
    Orientation orientation = Orientation::Upright;

    JpegRead() {
        info.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = ErrorJump::Back;
        // A file cut short would have the rest of its picture filled in with
        // grey; other warnings (stray bytes between blocks, say, common in
        // camera photos) leave the picture whole.
        errors.manager.emit_message = [](j_common_ptr common, int level) {
            const int code = common->err->msg_code;
            if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) ErrorJump::Back(common);
        };
        errors.manager.output_message = [](j_common_ptr) {};
    }
    // Also right for a record never created: its memory pointer is still null.
    ~JpegRead() { jpeg_destroy_decompress(&info); }
    JpegRead(const JpegRead&) = delete;
    JpegRead& operator=(const JpegRead&) = delete;
};

Orientation SavedOrientation(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1) {
            const Orientation o = ExifOrientation({m->data, m->data_length});
            if (o != Orientation::Upright) return o;
        }
    return Orientation::Upright;
}

// The smallest power-of-two reduction, to 1/8, that keeps both sides at least
// the given ones.
unsigned ReductionFor(JDIMENSION width, JDIMENSION height, Size least) {
    unsigned denominator = 1;
    while (denominator < 8 && (width + 2 * denominator - 1) / (2 * denominator) >= JDIMENSION(least.width) &&
           (height + 2 * denominator - 1) / (2 * denominator) >= JDIMENSION(least.height))
        denominator *= 2;
    return denominator;
}

// The steps of the decode that may jump back: no object with a destructor
// may live in this frame.
bool Decode(JpegRead& read, std::span<const std::uint8_t> bytes, Size box) {
    if (setjmp(read.errors.back)) return false;
    jpeg_decompress_struct& info = read.info;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
    if (std::uint64_t(info.image_width) * info.image_height > kLargestPixelCount) return false;
    read.orientation = SavedOrientation(info);
    const bool swaps = SwapsSides(read.orientation);
    const int width = int(info.image_width), height = int(info.image_height);
    const Size fitted = FitInside(swaps ? Size{height, width} : Size{width, height}, box);
    info.scale_num = 1;
    info.scale_denom =
        ReductionFor(info.image_width, info.image_height, swaps ? Size{fitted.height, fitted.width} : fitted);
    info.out_color_space = JCS_EXT_BGRX;  // 0x??RRGGBB words
    jpeg_start_decompress(&info);
    read.stored = PixelImage::Blank(int(info.output_width), int(info.output_height));
    read.rows.resize(info.output_height);
    for (JDIMENSION y = 0; y < info.output_height; ++y)
        read.rows[y] = reinterpret_cast<JSAMPROW>(read.stored.row(int(y)));
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, read.rows.data() + info.output_scanline, info.output_height - info.output_scanline);
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

bool HasJpegSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<JpegPicture> DecodeJpeg(std::span<const std::uint8_t> bytes, Size box) {
    JpegRead read;
    if (!Decode(read, bytes, box)) return std::nullopt;
    std::uint32_t* p = read.stored.pixels.get();
    for (std::size_t i = 0, n = std::size_t(read.stored.width) * read.stored.height; i < n; ++i) p[i] &= 0xFFFFFF;
    return JpegPicture{std::move(read.stored), read.orientation};
}

}  // namespace plat::picture
