#include "platform/picture/area_scale.h"

#include <algorithm>
#include <vector>

namespace plat::picture {

namespace {

constexpr std::uint32_t kOne = 1 << 16;  // the weights of one new pixel add up to this

// One new pixel's share of the old pixels first .. first + weights.size() - 1.
struct Span {
    int first;
    std::vector<std::uint32_t> weights;
};

// The spans of `to` new pixels over `from` old ones. In units of 1/to of an
// old pixel, old pixel i covers [i*to, (i+1)*to) and new pixel j covers
// [j*from, (j+1)*from); each weight is its overlap over `from`.
std::vector<Span> SpansOf(int from, int to) {
    std::vector<Span> spans(static_cast<std::size_t>(to));
    for (int j = 0; j < to; ++j) {
        const std::int64_t start = std::int64_t(j) * from, end = start + from;
        Span& span = spans[std::size_t(j)];
        span.first = int(start / to);
        std::uint32_t given = 0;
        for (std::int64_t i = span.first; i * to < end; ++i) {
            const std::int64_t overlap = std::min(end, (i + 1) * to) - std::max(start, i * to);
            const auto weight = std::uint32_t(overlap * kOne / from);
            span.weights.push_back(weight);
            given += weight;
        }
        span.weights.back() += kOne - given;  // what rounding down left out
    }
    return spans;
}

}  // namespace

Size FitInside(Size picture, Size box) {
    if (picture.width <= box.width && picture.height <= box.height) return picture;
    // Whichever side meets the box first decides.
    if (std::int64_t(box.width) * picture.height <= std::int64_t(box.height) * picture.width) {
        const auto height = (std::int64_t(picture.height) * box.width * 2 + picture.width) / (2 * picture.width);
        return {box.width, int(std::max<std::int64_t>(1, height))};
    }
    const auto width = (std::int64_t(picture.width) * box.height * 2 + picture.height) / (2 * picture.height);
    return {int(std::max<std::int64_t>(1, width)), box.height};
}

PixelImage ScaleByArea(const PixelImage& picture, Size size) {
    const int width = std::clamp(size.width, 1, picture.width), height = std::clamp(size.height, 1, picture.height);
    const std::vector<Span> across = SpansOf(picture.width, width), down = SpansOf(picture.height, height);

    // Across first, each channel kept with 8 more bits: at most 255 << 8.
    std::vector<std::uint16_t> narrowed(std::size_t(picture.height) * width * 3);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint32_t* in = picture.row(y);
        std::uint16_t* out = narrowed.data() + std::size_t(y) * width * 3;
        for (const Span& span : across) {
            std::uint32_t r = 0, g = 0, b = 0;
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const std::uint32_t p = in[span.first + int(k)], w = span.weights[k];
                r += ((p >> 16) & 0xFF) * w;
                g += ((p >> 8) & 0xFF) * w;
                b += (p & 0xFF) * w;
            }
            *out++ = std::uint16_t((r + 128) >> 8);
            *out++ = std::uint16_t((g + 128) >> 8);
            *out++ = std::uint16_t((b + 128) >> 8);
        }
    }

    // Then down: the sums reach at most (255 << 8) << 16, within 32 bits.
    PixelImage scaled = PixelImage::Blank(width, height);
    std::vector<std::uint32_t> sums(std::size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        const Span& span = down[std::size_t(y)];
        std::fill(sums.begin(), sums.end(), 0);
        for (std::size_t k = 0; k < span.weights.size(); ++k) {
            const std::uint16_t* in = narrowed.data() + std::size_t(span.first + int(k)) * width * 3;
            const std::uint32_t w = span.weights[k];
            for (std::size_t i = 0; i < sums.size(); ++i) sums[i] += in[i] * w;
        }
        std::uint32_t* out = scaled.row(y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t* s = sums.data() + std::size_t(x) * 3;
            auto channel = [](std::uint32_t sum) { return (sum + (1u << 23)) >> 24; };
            out[x] = channel(s[0]) << 16 | channel(s[1]) << 8 | channel(s[2]);
        }
    }
    return scaled;
}

}  // namespace plat::picture
