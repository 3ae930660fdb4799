/*
 * Turns the program's CP932 paths into UTF-8 host paths and finds the directory that stands in for
 * Windows. HostPath converts the text first, then normalises DOS separators, and only then decides
 * between the home directory, the Windows directory and a path taken as it is. The Windows
 * directory is worked out from the environment on each call, and created if missing, so even a
 * path lookup can touch the disk.
 */
#include "platform/kernel/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/kernel/codepage.h"
#include "platform/kernel/dbcs.h"

namespace plat {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeDirectory() {
    std::string home = Env("HOME");
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    return home.empty() ? "." : home;
}

// Like mkdir -p, each missing level owner-only.
void MakeDirectories(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) == 0) return;
    // The search starts at 1 to skip the root slash. "/a/b" makes "/a", then "/a/b" once no slash
    // is left, since substr with npos takes the whole path. Results are ignored because upper
    // levels usually exist already.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0700);
        if (slash == std::string::npos) break;
    }
}

bool IsDriveLetter(std::string_view p) {
    return p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

// "/windows" or "/windows/..." in any case: the rest after "/windows".
bool StripWindowsPrefix(std::string& path) {
    static constexpr std::string_view prefix = "/windows";
    if (path.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = path[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    // Keeps "/windowsold" from being taken for the Windows directory.
    if (path.size() > prefix.size() && path[prefix.size()] != '/') return false;
    path.erase(0, prefix.size());
    return true;
}

}  // namespace

std::string WindowsDirectory() {
    std::string dir = Env("SORANE_WINDIR");
    if (dir.empty()) {
        const std::string config = Env("XDG_CONFIG_HOME");
        // The XDG rules ignore a relative setting.
        dir = (config.empty() || config[0] != '/' ? HomeDirectory() + "/.config" : config) + "/sorane";
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    MakeDirectories(dir);
    return dir;
}

std::string HostPath(const char* dosPathCp932) {
    if (!dosPathCp932) return "";
    // In UTF-8 a 0x5C byte is always a backslash, so the conversion comes first.
    const auto converted = kernel::Cp932ToUtf8(dosPathCp932);
    if (!converted) return "";
    std::string path = *converted;

    const bool dosStyle = IsDriveLetter(path) || path.find('\\') != std::string::npos;
    if (dosStyle) {
        // "C:a.ini" becomes "a.ini" and so lands in the Windows directory; a bare "C:" becomes
        // empty and gives that directory itself.
        if (IsDriveLetter(path)) path.erase(0, 2);
        for (char& c : path)
            if (c == '\\') c = '/';
    }
    // After the separators: the settings dialog ends "~/Pictures" with a backslash.
    if (path == "~" || path.starts_with("~/")) return HomeDirectory() + path.substr(1);
    if (path.empty()) return WindowsDirectory();
    if (path[0] != '/') return WindowsDirectory() + '/' + path;
    // The rest is empty or starts with '/', so it is appended without a separator. A host path
    // "/windows/x" has no DOS marks and is left alone.
    if (dosStyle && StripWindowsPrefix(path)) return WindowsDirectory() + path;
    return path;
}

std::size_t FileNameOffset(std::string_view dosPathCp932) {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < dosPathCp932.size(); ++i) {
        const char c = dosPathCp932[i];
        if (c == '\\' || c == '/' || (c == ':' && i == 1 && IsDriveLetter(dosPathCp932))) {
            offset = i + 1;
        } else if (kernel::IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < dosPathCp932.size()) {
            // Steps over the trail byte, so the 0x5C in the pair 0x83 0x5C does not count as a
            // backslash. "C:\ini\a.ini" gives 7.
            ++i;
        }
    }
    return offset;
}

}  // namespace plat
