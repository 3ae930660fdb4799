#include "tools/rc/emit.h"

#include <cctype>
#include <cstdio>

namespace rc {

namespace {

// A narrow literal holding exactly these bytes, whatever the compiler's
// execution character set: every byte outside letters and digits is an
// octal escape, which the compiler keeps as it is.
std::string Literal(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (std::isalnum(c) && c < 0x80) {
            out += char(c);
        } else {
            char esc[5];
            std::snprintf(esc, sizeof esc, "\\%03o", c);
            out += esc;
        }
    }
    return out + "\"";
}

std::string NameFields(const ResourceName& name) {
    return name.isText() ? Literal(name.text) + ", 0" : "nullptr, " + std::to_string(name.id);
}

std::string ByteArray(const std::string& name, const std::vector<unsigned char>& data) {
    std::string out = "const unsigned char " + name + "[] = {";
    for (std::size_t i = 0; i < data.size(); ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x,", data[i]);
        out += (i % 16 == 0 ? "\n    " : "") + std::string(hex);
    }
    return out + "\n};\n";
}

}  // namespace

std::string EmitSource(const std::vector<Resource>& resources, const ModuleText& module) {
    std::string out = "// Made by the resource compiler from " + module.script +
                      "; do not edit.\n"
                      "#include \"platform/kernel/module.h\"\n\nnamespace {\n\n";
    std::string entries;
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const Resource& r = resources[i];
        std::string data = "nullptr";
        if (!r.data.empty()) {
            data = "kData" + std::to_string(i);
            out += ByteArray(data, r.data);
        }
        entries += "    {" + NameFields(r.type) + ", " + NameFields(r.name) + ", " + data + ", " +
                   std::to_string(r.data.size()) + "},\n";
    }
    std::string span = "{}";
    if (!resources.empty()) {
        out += "\nconst plat::ResourceEntry kEntries[] = {\n" + entries + "};\n";
        span = "kEntries";
    }
    out += "\n}  // namespace\n\nextern const plat::ModuleImage " + module.symbol + ";\n";
    out += "constinit const plat::ModuleImage " + module.symbol + "{" + Literal(module.moduleName) + ", " +
           Literal(module.description) + ", " + span + "};\n";
    return out;
}

std::string EmitHeader(const ModuleText& module) {
    return "// Made by the resource compiler from " + module.script +
           "; do not edit.\n"
           "#pragma once\n\n#include \"platform/kernel/module.h\"\n\n"
           "extern const plat::ModuleImage " +
           module.symbol + ";\n";
}

}  // namespace rc
