// Message numbers registered by name: the same name, whatever its case,
// always gives the same number, from 0xC000 upwards.
#include <string>
#include <vector>

#include "platform/kernel/dbcs.h"
#include "platform/user/user.h"

UINT RegisterWindowMessage(LPCSTR name) {
    static std::vector<std::string> names;
    constexpr UINT kFirst = 0xC000;
    if (!name || IS_INTRESOURCE(name) || !*name) return 0;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (plat::kernel::CompareNoCase(names[i], name) == 0) return UINT(kFirst + i);
    if (names.size() > std::size_t(0xFFFF - kFirst)) return 0;
    names.emplace_back(name);
    return UINT(kFirst + names.size() - 1);
}
