/*
 * Turns a dialog resource's bytes into a DialogTemplate and back. Reader walks the bytes with one
 * position that moves past a field only once it has been read whole, and a failed read makes the
 * parse return nothing. Writer appends fields to a growing buffer. Both sides name the fields in
 * the same order, and that order is the layout itself, so a field added, removed or moved on one
 * side must change on the other too.
 */
#include "platform/kernel/dialog_template.h"

#include <algorithm>

namespace plat {

namespace {

constexpr std::size_t kMaxItems = 255;

class Reader {
public:
    explicit Reader(std::span<const unsigned char> data) : data_(data) {}

    bool atEnd() const { return pos_ == data_.size(); }

    template <class T>
    bool number(T& out) {
        // The position never passes the end, so the subtraction cannot wrap; too few bytes fail
        // without moving it.
        if (data_.size() - pos_ < sizeof(T)) return false;
        std::make_unsigned_t<T> v = 0;
        // Low byte first, whatever the host's order: 34 12 gives 0x1234. The value is built
        // unsigned and then converted, so FF FF read as a short gives -1.
        for (std::size_t i = 0; i < sizeof(T); ++i) v |= std::make_unsigned_t<T>(data_[pos_ + i]) << (8 * i);
        out = T(v);
        pos_ += sizeof(T);
        return true;
    }

    bool text(std::string& out) {
        auto rest = data_.subspan(pos_);
        auto end = std::find(rest.begin(), rest.end(), 0);
        // Without a zero byte the text is cut off; the string and the position stay as they were.
        if (end == rest.end()) return false;
        out.assign(rest.begin(), end);
        pos_ += out.size() + 1;
        return true;
    }

private:
    std::span<const unsigned char> data_;
    std::size_t pos_ = 0;
};

class Writer {
public:
    template <class T>
    void number(T v) {
        auto u = std::make_unsigned_t<T>(v);
        for (std::size_t i = 0; i < sizeof(T); ++i) out_.push_back((unsigned char)(u >> (8 * i)));
    }

    void text(const std::string& s) {
        out_.insert(out_.end(), s.begin(), s.end());
        out_.push_back(0);
    }

    std::vector<unsigned char> take() { return std::move(out_); }

private:
    std::vector<unsigned char> out_;
};

bool ReadItem(Reader& in, DialogItem& item) {
    WORD id = 0;
    if (!(in.number(item.x) && in.number(item.y) && in.number(item.cx) && in.number(item.cy) && in.number(id) &&
          in.number(item.style) && in.number(item.exStyle) && in.text(item.className) && in.text(item.text)))
        return false;
    // Sign-extends through short: 0xFFFF becomes -1, which the serializer's WORD cast turns back
    // into 0xFFFF.
    item.id = short(id);
    return true;
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const unsigned char> data) {
    Reader in(data);
    DialogTemplate dialog;
    WORD count = 0;
    if (!(in.number(dialog.style) && in.number(dialog.exStyle) && in.number(count) && in.number(dialog.x) &&
          in.number(dialog.y) && in.number(dialog.cx) && in.number(dialog.cy) && in.text(dialog.caption) &&
          in.number(dialog.pointSize) && in.text(dialog.faceName)))
        return std::nullopt;
    // Checked before the items are allocated, as the count comes straight from the data.
    if (count > kMaxItems) return std::nullopt;
    dialog.items.resize(count);
    for (DialogItem& item : dialog.items)
        if (!ReadItem(in, item)) return std::nullopt;
    if (!in.atEnd()) return std::nullopt;
    return dialog;
}

std::vector<unsigned char> SerializeDialogTemplate(const DialogTemplate& dialog) {
    Writer out;
    out.number(dialog.style);
    out.number(dialog.exStyle);
    out.number(WORD(dialog.items.size()));
    out.number(dialog.x);
    out.number(dialog.y);
    out.number(dialog.cx);
    out.number(dialog.cy);
    out.text(dialog.caption);
    out.number(dialog.pointSize);
    out.text(dialog.faceName);
    for (const DialogItem& item : dialog.items) {
        out.number(item.x);
        out.number(item.y);
        out.number(item.cx);
        out.number(item.cy);
        out.number(WORD(item.id));
        out.number(item.style);
        out.number(item.exStyle);
        out.text(item.className);
        out.text(item.text);
    }
    return out.take();
}

}  // namespace plat
