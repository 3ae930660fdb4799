/*
 * Keeps a combo box's texts in one vector, where a bad index gets nullptr, false or -1 from the
 * lookup and the edits and leaves the list as it was.
 */
#include "platform/dialogs/combo_items.h"

#include <algorithm>

#include "platform/kernel/dbcs.h"

namespace plat::dialogs {

const std::string* ComboItems::at(int index) const {
    return index >= 0 && index < count() ? &items_[std::size_t(index)] : nullptr;
}

int ComboItems::add(std::string text) {
    if (!sorted_) return insert(-1, std::move(text));
    // The search relies on the vector already being in CompareNoCase order; insert() takes the
    // position it is given and does not look at sorted_.
    auto it = std::upper_bound(items_.begin(), items_.end(), text, [](const std::string& a, const std::string& b) {
        return kernel::CompareNoCase(a, b) < 0;
    });
    return int(items_.insert(it, std::move(text)) - items_.begin());
}

int ComboItems::insert(int index, std::string text) {
    if (index < -1 || index > count()) return -1;
    if (index == -1) index = count();
    items_.insert(items_.begin() + index, std::move(text));
    return index;
}

bool ComboItems::remove(int index) {
    if (!at(index)) return false;
    items_.erase(items_.begin() + index);
    return true;
}

int ComboItems::findPrefix(int start, std::string_view prefix) const {
    int n = count();
    // The last index makes the first step land on 0. With 3 items and start 1 the steps visit 2,
    // 0, 1, so the start itself is tried last.
    if (start < 0 || start >= n) start = n - 1;
    for (int step = 1; step <= n; ++step) {
        int i = (start + step) % n;
        const std::string& item = items_[std::size_t(i)];
        if (item.size() >= prefix.size() &&
            kernel::CompareNoCase(std::string_view(item).substr(0, prefix.size()), prefix) == 0)
            return i;
    }
    return -1;
}

}  // namespace plat::dialogs
