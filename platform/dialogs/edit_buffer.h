// What a single-line edit field holds: CP932 text, the caret and the
// selection. The text may be a password, so no memory that held it goes
// back unwiped: growing moves it to a larger block and zeroes the old one,
// what a change leaves past the end is zeroed, and so is the whole at the end. The caret and the selection's ends never
// fall inside a double-byte character, and the limit counts bytes, as the platform did.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat::dialogs {

class EditBuffer {
public:
    EditBuffer() = default;
    ~EditBuffer();
    EditBuffer(const EditBuffer&) = delete;
    EditBuffer& operator=(const EditBuffer&) = delete;

    static constexpr std::size_t kDefaultLimit = 30000;
    static constexpr std::size_t kLargestLimit = 0xFFFF;

    const std::string& text() const { return text_; }
    std::size_t caret() const { return caret_; }
    std::size_t selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    std::size_t selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    bool hasSelection() const { return caret_ != anchor_; }
    std::string selectedText() const { return text_.substr(selectionStart(), selectionEnd() - selectionStart()); }

    std::size_t limit() const { return limit_; }
    void setLimit(std::size_t bytes);  // 0: the largest a field takes

    // The whole text, whatever the limit; the caret at its start.
    void setText(std::string_view text);
    // [start, end) with the caret at `end`; each end clamped to the text and
    // moved back onto the start of its character.
    void select(std::size_t start, std::size_t end);
    // The selection becomes as much of `text` as the limit leaves room for,
    // in whole characters, with the caret after it; false when not all fitted.
    // `changed`, when given, says whether the text is other than before.
    bool replaceSelection(std::string_view text, bool* changed = nullptr);
    // The selection, else the character before (after) the caret, goes;
    // false when there was nothing to delete.
    bool deleteBackward();
    bool deleteForward();

    enum class Move { Left, Right, Home, End };
    // Without `extend` a selection collapses to its near end first.
    void move(Move how, bool extend);
    void moveTo(std::size_t pos, bool extend);

    // Character boundaries: the start of the character `pos` lies in, and the
    // boundaries before and after it.
    std::size_t boundaryAt(std::size_t pos) const;
    std::size_t previousBoundary(std::size_t pos) const;
    std::size_t nextBoundary(std::size_t pos) const;

private:
    // Capacity for `size` bytes, moving the text without leaving a copy behind.
    void makeRoom(std::size_t size);

    std::string text_;
    std::size_t caret_ = 0, anchor_ = 0;
    std::size_t limit_ = kDefaultLimit;
};

}  // namespace plat::dialogs
