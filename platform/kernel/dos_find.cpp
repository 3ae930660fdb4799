// The run-time library's directory search. The first call lists the whole
// directory at once, so a search sees one consistent picture of it and the
// order (sorted by the CP932 name) repeats from run to run.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/kernel/dbcs.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/name_alias.h"
#include "platform/kernel/paths.h"

namespace {

struct Match {
    std::string name;  // CP932
    char attrib;
    unsigned short time, date;
    long size;
    bool aliased = false;
};

struct Search {
    std::vector<Match> matches;
    std::size_t next = 0;
};

plat::HandleTable<Search>& Searches() {
    static plat::HandleTable<Search> table(plat::ObjectKind::Search);
    return table;
}

// DOS error codes, as the run-time library returns them
constexpr unsigned kFileNotFound = 2, kPathNotFound = 3, kNoMoreFiles = 18;

std::uint16_t HandleIn(const find_t& found) {
    std::uint16_t h;
    std::memcpy(&h, found.reserved, sizeof h);
    return h;
}

void SetHandle(find_t& found, std::uint16_t h) { std::memcpy(found.reserved, &h, sizeof h); }

// DOS packs local time as hh:mm:ss/2 and (year-1980)/mm/dd, from 1980 to 2107.
void PackTime(std::time_t t, unsigned short& time, unsigned short& date) {
    std::tm tm{};
    localtime_r(&t, &tm);
    const int year = tm.tm_year + 1900;
    if (year < 1980) {
        time = 0;
        date = (1 << 5) | 1;
        return;
    }
    if (year > 2107) {
        time = (23 << 11) | (59 << 5) | 29;
        date = (127 << 9) | (12 << 5) | 31;
        return;
    }
    time = (unsigned short)((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
    date = (unsigned short)(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
}

// The name part may list several patterns, "*.png;*.jpg": one search finds
// the names any of them matches, in one order.
bool MatchesAny(std::string_view patterns, std::string_view name) {
    for (std::size_t from = 0;;) {
        const std::size_t end = std::min(patterns.find(';', from), patterns.size());
        if (plat::kernel::MatchesWildcard(patterns.substr(from, end - from), name)) return true;
        if (end == patterns.size()) return false;
        from = end + 1;
    }
}

// The entry as the program sees it, or nothing when it is not to be found.
std::optional<Match> Examine(int dirFd, const char* hostName, std::string_view pattern, unsigned attributes) {
    auto name = plat::kernel::Utf8ToCp932(hostName);
    // It must come back as the same host name when the program opens it,
    // and hold no backslash, which the program's paths take for a separator;
    // else the file goes by its alias, which OpenFile maps back.
    const bool aliased = !name || name->size() >= sizeof find_t{}.name ||
                         plat::kernel::Cp932ToUtf8(*name) != hostName || std::strchr(hostName, '\\');
    if (aliased) name = plat::NameAlias(hostName);
    if (!MatchesAny(pattern, *name)) return {};
    const bool hidden = hostName[0] == '.';
    if (hidden && !(attributes & _A_HIDDEN)) return {};
    struct stat st {};
    if (fstatat(dirFd, hostName, &st, 0) != 0) return {};  // a dangling link, say
    const bool directory = S_ISDIR(st.st_mode);
    if (directory ? !(attributes & _A_SUBDIR) || aliased : !S_ISREG(st.st_mode)) return {};  // aliases open files only
    Match m{*name, char((directory ? _A_SUBDIR : 0) | (hidden ? _A_HIDDEN : 0)), 0, 0, long(st.st_size), aliased};
    PackTime(st.st_mtime, m.time, m.date);
    return m;
}

// An alias that another entry's name equals would open that entry (or either
// of two files): it is not handed out. The matches are sorted.
void DropAmbiguousAliases(std::vector<Match>& matches) {
    std::vector<bool> shared(matches.size());
    for (std::size_t i = 1; i < matches.size(); ++i)
        if (matches[i - 1].name == matches[i].name) shared[i - 1] = shared[i] = true;
    std::vector<Match> kept;
    for (std::size_t i = 0; i < matches.size(); ++i)
        if (!(shared[i] && matches[i].aliased)) kept.push_back(std::move(matches[i]));
    matches = std::move(kept);
}

unsigned HandOutNext(find_t& found) {
    const std::uint16_t h = HandleIn(found);
    Search* search = Searches().get(h);
    if (!search) return kNoMoreFiles;
    const Match& m = search->matches[search->next++];
    found.attrib = m.attrib;
    found.wr_time = m.time;
    found.wr_date = m.date;
    found.size = m.size;
    std::memcpy(found.name, m.name.c_str(), m.name.size() + 1);
    if (search->next == search->matches.size()) {
        Searches().remove(h);  // ran out: the search ends by itself
        SetHandle(found, 0);
    }
    return 0;
}

}  // namespace

unsigned _dos_findfirst(const char* pattern, unsigned attributes, find_t* found) {
    if (!pattern || !found) return kFileNotFound;
    *found = find_t{};
    const std::string_view full(pattern);
    const std::size_t nameAt = plat::FileNameOffset(full);
    const std::string dir = plat::HostPath(std::string(full.substr(0, nameAt)).c_str());
    if (dir.empty()) return kPathNotFound;

    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(dir.c_str()), closedir);
    if (!listing) return kPathNotFound;
    auto search = std::make_unique<Search>();
    while (const dirent* entry = readdir(listing.get())) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        if (auto m = Examine(dirfd(listing.get()), entry->d_name, full.substr(nameAt), attributes))
            search->matches.push_back(std::move(*m));
    }
    if (search->matches.empty()) return kFileNotFound;
    std::sort(search->matches.begin(), search->matches.end(),
              [](const Match& a, const Match& b) { return a.name < b.name; });
    DropAmbiguousAliases(search->matches);
    if (search->matches.empty()) return kFileNotFound;
    const std::uint16_t h = Searches().add(std::move(search));
    if (!h) return kNoMoreFiles;
    SetHandle(*found, h);
    return HandOutNext(*found);
}

unsigned _dos_findnext(find_t* found) { return found ? HandOutNext(*found) : kNoMoreFiles; }

unsigned _dos_findclose(find_t* found) {
    if (!found) return kNoMoreFiles;
    Searches().remove(HandleIn(*found));  // nothing to do when it ran out
    SetHandle(*found, 0);
    return 0;
}
