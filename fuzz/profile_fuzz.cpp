// The text of a profile file: any bytes are read without fault and every key
// listed can be read. Setting a key, removing it or removing its section does
// that and nothing else: the value set reads back as given, setting it again
// changes nothing, and every other key keeps its value.
//
// Input: a section, a key and a value, each ended by "\ " (a backslash inside
// one is written "\\"), then the text of the file.
#include <fuzzer/FuzzedDataProvider.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/check.h"
#include "platform/kernel/dbcs.h"
#include "platform/kernel/profile_text.h"

namespace {

using fuzz::Check;
using plat::kernel::ProfileText;

// Names match with the blanks around them trimmed and ASCII case ignored.
bool SameName(std::string_view a, std::string_view b) {
    auto trimmed = [](std::string_view s) {
        constexpr std::string_view blanks{" \t\0", 3};
        const std::size_t first = s.find_first_not_of(blanks);
        return first == std::string_view::npos ? std::string_view()
                                               : s.substr(first, s.find_last_not_of(blanks) + 1 - first);
    };
    return plat::kernel::CompareNoCase(trimmed(a), trimmed(b)) == 0;
}

struct Entry {
    std::string section, key;
    std::string_view value;
};

// Every key of every section, as the text reads them.
std::vector<Entry> Entries(const ProfileText& text) {
    std::vector<Entry> entries;
    for (std::string_view section : text.sectionNames()) {
        for (std::string_view key : text.keyNames(section)) {
            const auto value = text.value(section, key);
            Check(value.has_value(), "every key listed has a value");
            entries.push_back({std::string(section), std::string(key), *value});
        }
    }
    return entries;
}

// The keys of `before` that `touched` leaves out read the same in `after`.
template <class Touched>
void OthersKept(const std::vector<Entry>& before, const std::string& after, Touched touched) {
    const ProfileText changed(after);
    for (const Entry& e : before) {
        if (touched(e)) continue;
        const auto value = changed.value(e.section, e.key);
        Check(value && *value == e.value, "every other key keeps its value");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(64);
    const std::string key = input.ConsumeRandomLengthString(64);
    const std::string value = input.ConsumeRandomLengthString(64);
    const std::string file = input.ConsumeRemainingBytesAsString();

    const ProfileText text(file);
    const std::vector<Entry> before = Entries(text);
    if (!ProfileText::ValidSection(section) || !ProfileText::ValidKey(key) || !ProfileText::ValidValue(value)) return 0;
    auto sameKey = [&](const Entry& e) { return SameName(e.section, section) && SameName(e.key, key); };

    const std::string set = text.withValue(section, key, value);
    const auto readBack = ProfileText(set).value(section, key);
    Check(readBack && *readBack == value, "a value set reads back as given");
    Check(ProfileText(set).withValue(section, key, value) == set, "setting the same value again changes nothing");
    OthersKept(before, set, sameKey);

    const std::string withoutKey = ProfileText(set).withoutKey(section, key);
    Check(!ProfileText(withoutKey).value(section, key), "a key removed is gone");
    OthersKept(before, withoutKey, sameKey);

    const std::string withoutSection = text.withoutSection(section);
    for (std::string_view name : ProfileText(withoutSection).sectionNames())
        Check(!SameName(name, section), "a section removed is gone");
    OthersKept(before, withoutSection, [&](const Entry& e) { return SameName(e.section, section); });
    return 0;
}
