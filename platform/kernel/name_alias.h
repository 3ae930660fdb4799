// Names for host files whose own name the program's code page cannot write
// (or not short enough for the search record): "~" and eight hex digits of the
// host name's hash, then its extension when that is plain ASCII, as short as a
// DOS name. Derived from the name alone, so an alias a search handed out
// opens the file later without that search.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The alias of a host file name (bytes as the host gives them).
std::string NameAlias(std::string_view hostName);

// Whether a name has the alias form.
bool IsNameAlias(std::string_view name);

// The host name in the host directory whose alias is `alias`, if there is one.
std::optional<std::string> AliasedHostName(const std::string& hostDirectory, std::string_view alias);

}  // namespace plat
