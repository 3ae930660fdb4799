// A module's image: its name, description and resources, as the resource
// compiler lays them out at build time. Loading it gives the instance handle
// through which the module's resources are found.
#pragma once

#include <cstddef>
#include <span>

#include "platform/types.h"

namespace plat {

// One resource. A type or name is either a text (CP932, matched without
// regard to case) or, when the text is null, a number.
struct ResourceEntry {
    const char* typeName;
    WORD typeId;
    const char* name;
    WORD nameId;
    const unsigned char* data;
    std::size_t size;
};

struct ModuleImage {
    const char* moduleName;   // CP932
    const char* description;  // CP932
    std::span<const ResourceEntry> resources;
};

// Makes an instance of the module; 0 when no more can be made.
HINSTANCE LoadModuleImage(const ModuleImage& image);
void FreeModuleImage(HINSTANCE instance);
const ModuleImage* ModuleImageOf(HINSTANCE instance);

}  // namespace plat
