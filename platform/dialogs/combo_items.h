// The items of a combo box's list: CP932 texts, kept in order without
// regard to ASCII case when the list sorts (a trail byte is never taken for
// a letter), else in the order they came.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat::dialogs {

class ComboItems {
public:
    explicit ComboItems(bool sorted = false) : sorted_(sorted) {}

    int count() const { return int(items_.size()); }
    const std::string* at(int index) const;
    // The new item's index. A sorted list places it after the equal ones.
    int add(std::string text);
    // At `index`, or at the end for -1; -1 for an index beyond the end.
    int insert(int index, std::string text);
    bool remove(int index);
    void clear() { items_.clear(); }
    // The first item after `start` that begins with `prefix` without regard
    // to case, wrapping round; a start outside the list searches from the
    // top. -1 when none does.
    int findPrefix(int start, std::string_view prefix) const;

private:
    bool sorted_;
    std::vector<std::string> items_;
};

}  // namespace plat::dialogs
