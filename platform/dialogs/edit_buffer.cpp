/*
 * Edits CP932 text held as bytes, with the selection lying between anchor_ and caret_. Insertions
 * and deletions all go through replaceSelection: a delete without a selection first stretches one
 * over the neighbouring character. Positions from outside pass through boundaryAt, and makeRoom
 * must run before text_ grows.
 */
#include "platform/dialogs/edit_buffer.h"

#include <string.h>

#include <algorithm>

#include "platform/kernel/dbcs.h"

namespace plat::dialogs {

namespace {

// The text may be a password: memory that held it is zeroed before it goes.
void Wipe(std::string& text, std::size_t from = 0) { explicit_bzero(text.data() + from, text.capacity() - from); }

}  // namespace

EditBuffer::~EditBuffer() { Wipe(text_); }

// Left to grow by itself, std::string would free its old block with the text still in it. Here the
// old block is zeroed before the swap hands it to `larger` to be freed. Doubling keeps such moves
// rare.
void EditBuffer::makeRoom(std::size_t size) {
    if (size <= text_.capacity()) return;
    std::string larger;
    larger.reserve(std::max(size, 2 * text_.capacity()));
    larger.assign(text_);
    Wipe(text_);
    text_.swap(larger);
}

void EditBuffer::setLimit(std::size_t bytes) { limit_ = bytes ? std::min(bytes, kLargestLimit) : kLargestLimit; }

void EditBuffer::setText(std::string_view text) {
    makeRoom(text.size());
    text_.assign(text);
    Wipe(text_, text_.size());
    caret_ = anchor_ = 0;
}

void EditBuffer::select(std::size_t start, std::size_t end) {
    anchor_ = boundaryAt(std::min(start, text_.size()));
    caret_ = boundaryAt(std::min(end, text_.size()));
}

bool EditBuffer::replaceSelection(std::string_view text, bool* changed) {
    std::size_t start = selectionStart(), kept = text_.size() - (selectionEnd() - start);
    // Zero when setText has already put in more than the limit, where the unsigned subtraction
    // would wrap. With limit 10 and 7 bytes kept the room is 3, so of two double-byte characters
    // one goes in and the result is false.
    std::size_t room = limit_ > kept ? limit_ - kept : 0, taken = 0;
    while (taken < text.size()) {
        std::size_t step = kernel::CharSizeAt(text, taken);
        if (taken + step > room) break;
        taken += step;
    }
    const std::string_view replaced = std::string_view(text_).substr(start, selectionEnd() - start);
    // Compared before makeRoom, which may free the block `replaced` points into.
    if (changed) *changed = replaced != text.substr(0, taken);
    makeRoom(kept + taken);
    text_.replace(start, selectionEnd() - start, text.substr(0, taken));
    Wipe(text_, text_.size());
    caret_ = anchor_ = start + taken;
    return taken == text.size();
}

bool EditBuffer::deleteBackward() {
    if (!hasSelection()) {
        if (caret_ == 0) return false;
        anchor_ = previousBoundary(caret_);
    }
    replaceSelection({});
    return true;
}

bool EditBuffer::deleteForward() {
    if (!hasSelection()) {
        if (caret_ == text_.size()) return false;
        anchor_ = nextBoundary(caret_);
    }
    replaceSelection({});
    return true;
}

void EditBuffer::move(Move how, bool extend) {
    // The key is used up by the collapse: with 2 to 6 selected, Left goes to 2 and Right to 6.
    if (!extend && hasSelection() && (how == Move::Left || how == Move::Right)) {
        moveTo(how == Move::Left ? selectionStart() : selectionEnd(), false);
        return;
    }
    switch (how) {
        case Move::Left: moveTo(previousBoundary(caret_), extend); break;
        case Move::Right: moveTo(nextBoundary(caret_), extend); break;
        case Move::Home: moveTo(0, extend); break;
        case Move::End: moveTo(text_.size(), extend); break;
    }
}

void EditBuffer::moveTo(std::size_t pos, bool extend) {
    caret_ = boundaryAt(std::min(pos, text_.size()));
    if (!extend) anchor_ = caret_;
}

// Scans from the start, because a CP932 trail byte can have the value of a lead byte or a letter
// and cannot be told apart alone. With a single-byte character followed by a double-byte one,
// position 2 gives 1.
std::size_t EditBuffer::boundaryAt(std::size_t pos) const {
    std::size_t at = 0;
    while (at < text_.size()) {
        std::size_t next = at + kernel::CharSizeAt(text_, at);
        if (next > pos) break;
        at = next;
    }
    return std::min(at, pos);
}

std::size_t EditBuffer::previousBoundary(std::size_t pos) const { return pos == 0 ? 0 : boundaryAt(pos - 1); }

std::size_t EditBuffer::nextBoundary(std::size_t pos) const {
    std::size_t at = boundaryAt(pos);
    return at < text_.size() ? at + kernel::CharSizeAt(text_, at) : at;
}

}  // namespace plat::dialogs
