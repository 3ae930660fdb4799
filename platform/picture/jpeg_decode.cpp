#include "platform/picture/jpeg_decode.h"

// jpeglib.h wants the size types declared first.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include <jerror.h>

#include "platform/picture/exif_orientation.h"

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

// The file for libjpeg: the bytes already read, then the reader's pieces.
struct PieceSource {
    jpeg_source_mgr manager;  // first, so that the library's pointer to it leads here
    std::span<const std::uint8_t> head;
    PieceReader* reader;
    std::vector<std::uint8_t> piece;

    static boolean Fill(j_decompress_ptr info) {
        auto* self = reinterpret_cast<PieceSource*>(info->src);
        std::size_t n = 0;
        if (!self->head.empty()) {
            n = self->head.size();
            std::memcpy(self->piece.data(), self->head.data(), n);
            self->head = {};
        } else {
            n = self->reader->read(self->piece.data(), self->piece.size());
        }
        if (self->reader->dropped()) ErrorJump::Back(reinterpret_cast<j_common_ptr>(info));
        if (n == 0) {
            // As libjpeg's own sources do: an end marker, after a warning
            // that turns the decode back.
            WARNMS(info, JWRN_JPEG_EOF);
            static const JOCTET end[] = {0xFF, JPEG_EOI};
            self->manager.next_input_byte = end;
            self->manager.bytes_in_buffer = 2;
            return TRUE;
        }
        self->manager.next_input_byte = self->piece.data();
        self->manager.bytes_in_buffer = n;
        return TRUE;
    }
    static void Skip(j_decompress_ptr info, long count) {
        auto& manager = *info->src;
        while (count > long(manager.bytes_in_buffer)) {
            count -= long(manager.bytes_in_buffer);
            manager.bytes_in_buffer = 0;
            Fill(info);
        }
        if (count > 0) {
            manager.next_input_byte += count;
            manager.bytes_in_buffer -= std::size_t(count);
        }
    }
};

// Everything that outlives a jump back lives here, outside the decode's frame.
struct JpegRead {
    jpeg_decompress_struct info{};
    ErrorJump errors{};
    PieceSource source{};
    std::optional<AreaScaler> scaler;
    std::vector<std::uint8_t> samples;  // one decoded row
    std::vector<std::uint32_t> row;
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

// The smallest of the library's scales n/8 that keeps both sides at least
// the given ones (8/8 when none smaller does).
void ScaleFor(jpeg_decompress_struct& info, Size least) {
    info.scale_denom = 8;
    for (info.scale_num = 1; info.scale_num < 8; ++info.scale_num) {
        jpeg_calc_output_dimensions(&info);
        if (info.output_width >= JDIMENSION(least.width) && info.output_height >= JDIMENSION(least.height)) return;
    }
}

// Inks to light. libjpeg hands Adobe's inverted inks as they are stored, so
// 255 is no ink; the plain kind stores the inks themselves.
void CmykToRgb(const std::uint8_t* in, std::uint32_t* out, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, in += 4) {
        std::uint32_t c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        auto light = [k](std::uint32_t ink) { return (ink * k + 127) / 255; };
        out[x] = light(c) << 16 | light(m) << 8 | light(y);
    }
}

// The steps of the decode that may jump back: no object with a destructor
// may live in this frame.
bool Decode(JpegRead& read, std::span<const std::uint8_t> head, PieceReader& reader, Size box) {
    if (setjmp(read.errors.back)) return false;
    jpeg_decompress_struct& info = read.info;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = long(2 * kPictureBudget);
    read.source.head = head;
    read.source.reader = &reader;
    read.source.piece.resize(kReadPiece);
    read.source.manager.init_source = [](j_decompress_ptr) {};
    read.source.manager.fill_input_buffer = PieceSource::Fill;
    read.source.manager.skip_input_data = PieceSource::Skip;
    read.source.manager.resync_to_restart = jpeg_resync_to_restart;
    read.source.manager.term_source = [](j_decompress_ptr) {};
    info.src = &read.source.manager;
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
    if (std::uint64_t(info.image_width) * info.image_height > kLargestPixelCount) return false;
    read.orientation = SavedOrientation(info);
    const bool swaps = SwapsSides(read.orientation);
    const int width = int(info.image_width), height = int(info.image_height);
    const Size fitted = FitInside(swaps ? Size{height, width} : Size{width, height}, box);
    const Size stored = swaps ? Size{fitted.height, fitted.width} : fitted;
    const bool inks = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = inks ? JCS_CMYK : JCS_EXT_BGRX;  // BGRX: 0x??RRGGBB words
    ScaleFor(info, stored);
    jpeg_start_decompress(&info);
    const Size decoded{int(info.output_width), int(info.output_height)};
    read.scaler.emplace(decoded, stored);
    read.samples.resize(std::size_t(info.output_width) * 4);
    read.row.resize(info.output_width);
    while (info.output_scanline < info.output_height) {
        JSAMPROW samples = inks ? read.samples.data() : reinterpret_cast<JSAMPROW>(read.row.data());
        jpeg_read_scanlines(&info, &samples, 1);
        if (reader.dropped()) return false;
        if (inks) CmykToRgb(read.samples.data(), read.row.data(), info.output_width, info.saw_Adobe_marker);
        read.scaler->addRow(read.row.data());
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

bool HasJpegSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<PixelImage> DecodeJpeg(std::span<const std::uint8_t> head, PieceReader& reader, Size box) {
    JpegRead read;
    if (!Decode(read, head, reader, box)) return std::nullopt;
    PixelImage scaled = read.scaler->take();
    if (read.orientation == Orientation::Upright) return scaled;
    return Orient(scaled, read.orientation);
}

}  // namespace plat::picture
