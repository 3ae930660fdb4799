#include "platform/picture/area_scale.h"

#include <algorithm>

namespace plat::picture {

namespace {

constexpr std::uint32_t kOne = 1 << 16;  // the weights of one new pixel add up to this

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

int Last(const Span& span) { return span.first + int(span.weights.size()) - 1; }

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

AreaScaler::AreaScaler(Size from, Size to)
    : from_(from),
      across_(SpansOf(from.width, std::clamp(to.width, 1, from.width))),
      down_(SpansOf(from.height, std::clamp(to.height, 1, from.height))),
      narrowed_(across_.size() * 3),
      scaled_(PixelImage::Blank(int(across_.size()), int(down_.size()))) {
    for (auto& sums : sums_) sums.assign(narrowed_.size(), 0);
}

void AreaScaler::addRow(const std::uint32_t* in) {
    if (row_ >= from_.height) return;
    // Across first, each channel kept with 8 more bits: at most 255 << 8.
    std::uint16_t* out = narrowed_.data();
    for (const Span& span : across_) {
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
    // Then down into the one or two new rows this old row lies in: the sums
    // reach at most (255 << 8) << 16, within 32 bits.
    for (int n = 0; n < 2 && done_ + n < int(down_.size()); ++n) {
        const Span& span = down_[std::size_t(done_ + n)];
        if (row_ < span.first || row_ > Last(span)) continue;
        const std::uint32_t w = span.weights[std::size_t(row_ - span.first)];
        std::vector<std::uint32_t>& sums = sums_[n];
        for (std::size_t i = 0; i < sums.size(); ++i) sums[i] += narrowed_[i] * w;
    }
    if (done_ < int(down_.size()) && row_ == Last(down_[std::size_t(done_)])) finishRow();
    ++row_;
}

void AreaScaler::finishRow() {
    std::uint32_t* out = scaled_.row(done_);
    const std::vector<std::uint32_t>& sums = sums_[0];
    auto channel = [](std::uint32_t sum) { return (sum + (1u << 23)) >> 24; };
    for (std::size_t x = 0; x < across_.size(); ++x) {
        const std::uint32_t* s = sums.data() + x * 3;
        out[x] = channel(s[0]) << 16 | channel(s[1]) << 8 | channel(s[2]);
    }
    std::swap(sums_[0], sums_[1]);
    std::fill(sums_[1].begin(), sums_[1].end(), 0);
    ++done_;
}

PixelImage ScaleByArea(const PixelImage& picture, Size size) {
    AreaScaler scaler({picture.width, picture.height}, size);
    for (int y = 0; y < picture.height; ++y) scaler.addRow(picture.row(y));
    return scaler.take();
}

}  // namespace plat::picture
