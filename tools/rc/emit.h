// The C++ source that defines a module image, and its header.
#pragma once

#include <string>
#include <vector>

#include "tools/rc/script.h"

namespace rc {

struct ModuleText {
    std::string symbol;       // the name of the ModuleImage object
    std::string moduleName;   // CP932
    std::string description;  // CP932
    std::string script;       // the script's file name, for the banner
};

std::string EmitSource(const std::vector<Resource>& resources, const ModuleText& module);
std::string EmitHeader(const ModuleText& module);

}  // namespace rc
