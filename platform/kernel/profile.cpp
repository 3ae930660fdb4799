// Private profile files over ProfileText: each call reads the file afresh,
// and a write replaces it whole and atomically, holding the profile's lock
// from its read to the replace. A new file uses LF line breaks. A failed
// write leaves errno saying why, for the message the user gets.
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/profile_lock.h"
#include "platform/kernel/profile_target.h"
#include "platform/kernel/profile_text.h"
#include "platform/kernel/whole_file.h"

using plat::kernel::ProfileText;
using plat::kernel::WholeFile;

namespace {

// A profile is small; beyond this a file is read only this far, and not rewritten.
constexpr std::size_t kMaxProfileBytes = std::size_t(256) << 20;

// errno is the reason when the file is there but cannot be read, else 0.
WholeFile ReadProfile(LPCSTR file) {
    const std::string path = plat::HostPath(file);
    if (path.empty()) {
        errno = EINVAL;
        return {WholeFile::Status::Unreadable, {}};
    }
    const auto target = plat::kernel::ProfileTarget(path);
    if (!target) return {WholeFile::Status::Unreadable, {}};
    WholeFile contents = plat::kernel::ReadWholeFile(*target, kMaxProfileBytes, O_NOFOLLOW);
    if (contents.status != WholeFile::Status::Unreadable) errno = 0;
    return contents;
}

BOOL Refused(int error) {
    errno = error;
    return FALSE;
}

// Cut to the buffer and terminated; a NUL in the file ends the text.
int CopyText(std::string_view text, LPSTR buffer, int size) {
    text = text.substr(0, text.find('\0'));
    const std::size_t n = std::min(text.size(), std::size_t(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return int(n);
}

// Names one after another, each with its zero, and one more zero at the end.
// When they do not fit, the last one is cut and the result is size - 2.
int CopyNames(const std::vector<std::string_view>& names, LPSTR buffer, int size) {
    const std::size_t cap = std::size_t(size);
    std::size_t pos = 0;
    for (std::string_view name : names) {
        name = name.substr(0, name.find('\0'));
        if (pos + name.size() + 2 > cap) {
            if (cap < 2) break;
            if (pos < cap - 2) std::memcpy(buffer + pos, name.data(), cap - 2 - pos);
            buffer[cap - 2] = buffer[cap - 1] = '\0';
            return size - 2;
        }
        std::memcpy(buffer + pos, name.data(), name.size());
        pos += name.size();
        buffer[pos++] = '\0';
    }
    buffer[std::min(pos, cap - 1)] = '\0';
    return int(pos);
}

}  // namespace

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, int size, LPCSTR file) {
    if (!buffer || size <= 0) return 0;
    const WholeFile contents = ReadProfile(file);
    const ProfileText profile(contents.text);
    if (!section) return CopyNames(profile.sectionNames(), buffer, size);
    if (!key) return CopyNames(profile.keyNames(section), buffer, size);
    const auto value = profile.value(section, key);
    return CopyText(value ? *value : defaultText ? defaultText : "", buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
    if (!section || !key) return UINT(defaultValue);
    const WholeFile contents = ReadProfile(file);
    const auto value = ProfileText(contents.text).value(section, key);
    if (!value) return UINT(defaultValue);
    // Decimal digits; a sign or anything else gives the default.
    const std::string_view v = *value;
    if (v.empty() || v.front() < '0' || v.front() > '9') return UINT(defaultValue);
    UINT result = 0;
    for (std::size_t i = 0; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) result = UINT(result * 10 + (v[i] - '0'));
    return result;
}

// A null key removes the section, a null value removes the key. FALSE leaves
// the reason in errno.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (!section || !ProfileText::ValidSection(section)) return Refused(EINVAL);
    if (key && !ProfileText::ValidKey(key)) return Refused(EINVAL);
    if (key && value && !ProfileText::ValidValue(value)) return Refused(EINVAL);
    const std::string path = plat::HostPath(file);
    if (path.empty()) return Refused(EINVAL);
    const auto target = plat::kernel::ProfileTarget(path);
    if (!target) return FALSE;

    const plat::kernel::UniqueFd lock = plat::kernel::LockProfile(*target);
    if (!lock) return FALSE;
    plat::kernel::RemoveLeftoverTemporaries(*target);
    const WholeFile old = plat::kernel::ReadWholeFile(*target, kMaxProfileBytes, O_NOFOLLOW);
    if (old.status == WholeFile::Status::Unreadable) return FALSE;
    if (old.status == WholeFile::Status::Read && !old.complete) return Refused(EFBIG);
    const bool exists = old.status == WholeFile::Status::Read;
    if (!exists && !(key && value)) return TRUE;  // nothing to remove

    const ProfileText profile(old.text);
    const std::string text = !key     ? profile.withoutSection(section)
                             : !value ? profile.withoutKey(section, key)
                                      : profile.withValue(section, key, value);
    // The file holds the scrambled password, so it is owner-only whatever
    // mode it was given: an unchanged file is still replaced to get there.
    if (exists && text == old.text && old.permissions == 0600) return TRUE;
    return plat::kernel::ReplaceWholeFile(*target, text) ? TRUE : FALSE;
}
