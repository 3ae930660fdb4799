// The picture show's listing of its folder (_dos_findfirst, _dos_findnext
// with "*.bmp;*.png;*.jpg;*.jpeg"), over files named as anyone may name
// them: every visible file whose name ends in one of those (any case) is
// handed out once, in sorted order, under a name that fits the record and
// that OpenFile opens to that very file, aliases included (but for one whose
// alias another file's real name is).
//
// Input: up to 8 file names, each ended by '\n'; a '/' or a zero byte in a
// name is dropped. Each file holds its number.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fuzz/check.h"
#include "fuzz/input_file.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/name_alias.h"

namespace {

using fuzz::Check;

bool EndsInPattern(const std::string& name) {
    for (const char* suffix : {".bmp", ".png", ".jpg", ".jpeg"}) {
        const std::size_t n = std::strlen(suffix);
        if (name.size() <= n) continue;
        if (strncasecmp(name.c_str() + name.size() - n, suffix, n) == 0) return true;
    }
    return false;
}

void Empty(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    Check(dir != nullptr, "the picture folder can be listed");
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    closedir(dir);
    for (const std::string& name : names) unlink((folder + "/" + name).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!fuzz::WriteInputFile("input", data, size)) return 0;
    static const std::string folder = std::string(fuzz::input_file::folder) + "/pictures";
    mkdir(folder.c_str(), 0700);
    Empty(folder);

    std::map<std::string, int> files;  // name -> the number it holds
    std::string name;
    int number = 0;
    for (std::size_t i = 0; i < size && files.size() < 8; ++i) {
        const char c = char(data[i]);
        if (c != '\n') {
            if (c != '/' && c != '\0') name += c;
            continue;
        }
        if (!name.empty() && name != "." && name != ".." && name.size() <= 255) {
            std::FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
            if (f) {
                std::fprintf(f, "%d", number);
                std::fclose(f);
                files[name] = number++;
            }
        }
        name.clear();
    }
    std::set<int> expected;
    for (const auto& [n, held] : files)
        if (n[0] != '.' && EndsInPattern(n)) expected.insert(held);

    const std::string pattern = folder + "/*.bmp;*.png;*.jpg;*.jpeg";
    std::set<int> found;
    std::string previous;
    find_t record;
    for (unsigned rc = _dos_findfirst(pattern.c_str(), _A_NORMAL, &record); rc == 0; rc = _dos_findnext(&record)) {
        const std::size_t length = strnlen(record.name, sizeof record.name);
        Check(length > 0 && length < sizeof record.name, "a name handed out fits the record");
        const std::string handed(record.name, length);
        Check(previous.empty() || previous < handed, "names come once each, in sorted order");
        previous = handed;
        OFSTRUCT info;
        const HFILE file = OpenFile((folder + "/" + handed).c_str(), &info, OF_READ);
        Check(file != HFILE_ERROR, "a name handed out opens");
        char held[16] = {};
        const UINT n = _lread(file, held, sizeof held - 1);
        _lclose(file);
        Check(n > 0 && n < sizeof held, "the file opened holds its number");
        Check(found.insert(std::atoi(held)).second, "no file is handed out twice");
    }
    for (int held : found) Check(expected.count(held) == 1, "only picture files are found");
    // One whose alias another file's real name equals would open that file: left out.
    for (const auto& [n, held] : files)
        if (expected.count(held) && !found.count(held))
            Check(files.count(plat::NameAlias(n)) == 1, "every picture file is found, but one a real name shadows");
    return 0;
}
