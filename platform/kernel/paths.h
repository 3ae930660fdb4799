// Where the program's files live on the host, and how the DOS-style paths
// of the program (CP932) map onto host paths (UTF-8).
#pragma once

#include <string>
#include <string_view>

namespace plat {

// $SORANE_WINDIR if set, else $XDG_CONFIG_HOME/sorane, else ~/.config/sorane;
// without a trailing '/'. Created, owner-only (0700), when it does not exist yet.
std::string WindowsDirectory();

// The host path for a path of the program:
// - a name without a directory ("sorane.ini"), any relative path, or the
//   empty text lies in the Windows directory, which stands in for the
//   current directory;
// - DOS-style paths (a drive letter or a backslash) lose the drive and get
//   '/' for '\'; "\windows" ("C:\WINDOWS\...", any case) is the Windows directory;
// - host paths ("/home/me/Pictures/", "~/Pictures/") stay as they are.
// The double-byte character whose second byte is 0x5C is no separator.
// Empty when the text is not valid CP932 (or is null).
std::string HostPath(const char* dosPathCp932);

// Where the name begins in a path of the program: after its last '\', '/' or
// drive colon, double-byte aware. 0 for a bare name.
std::size_t FileNameOffset(std::string_view dosPathCp932);

}  // namespace plat
