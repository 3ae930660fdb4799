// The resource compiler: a resource script (UTF-8) in, a C++ source that
// defines the module image (texts in CP932) out.
//
//   sorane_rc --symbol NAME -o out.cpp [--header out.h] [--depfile out.d]
//             [-I folder]... [-D name[=value]]... [--module-name text] [--description text] script.rc
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/rc/cp932.h"
#include "tools/rc/emit.h"
#include "tools/rc/lexer.h"
#include "tools/rc/script.h"

namespace {

// An empty header or depfile means that file is not wanted.
struct Options {
    std::filesystem::path script, output, header, depfile;
    std::vector<std::filesystem::path> includeDirs;
    std::vector<std::string> defines;
    rc::ModuleText module;
};

// Exits with 2, while an error in the script or in writing exits with 1. As it never returns,
// callers need no return value after it.
[[noreturn]] void Usage(const std::string& why) {
    std::cerr << "sorane_rc: " << why << "\n"
              << "usage: sorane_rc --symbol NAME -o out.cpp [--header out.h] [--depfile out.d] [-I folder]...\n"
              << "                 [-D name[=value]]... [--module-name text] [--description text] script.rc\n";
    std::exit(2);
}

// Converted here, so ModuleText holds CP932 from the start and a bad character stops the run
// before the script is opened.
std::string OptionText(const char* option, const char* utf8) {
    auto text = rc::Utf8ToCp932(utf8);
    if (!text) Usage(std::string(option) + " holds a character that CP932 lacks");
    return *text;
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Steps i onto the value, so the loop does not read it as an option; call it once per
        // option.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) Usage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "-o")
            o.output = value();
        else if (arg == "--header")
            o.header = value();
        else if (arg == "--depfile")
            o.depfile = value();
        else if (arg == "--symbol")
            o.module.symbol = value();
        else if (arg == "-I")
            o.includeDirs.emplace_back(value());
        else if (arg.starts_with("-I") && arg.size() > 2)
            o.includeDirs.emplace_back(arg.substr(2));
        else if (arg == "-D")
            o.defines.emplace_back(value());
        else if (arg.starts_with("-D") && arg.size() > 2)
            o.defines.emplace_back(arg.substr(2));
        else if (arg == "--module-name")
            o.module.moduleName = OptionText("--module-name", value());
        else if (arg == "--description")
            o.module.description = OptionText("--description", value());
        else if (arg.starts_with("-"))
            Usage("unknown option " + arg);
        else if (o.script.empty())
            o.script = arg;
        else
            Usage("more than one script");
    }
    if (o.script.empty() || o.output.empty() || o.module.symbol.empty()) Usage("script, -o and --symbol are needed");
    o.module.script = o.script.filename().string();
    return o;
}

// Written beside and renamed, so a failed run leaves no half file behind.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    auto temp = path;
    temp += ".tmp";
    {
        // The inner block closes the file before the rename. Testing the flush also catches a file
        // that could not be opened.
        std::ofstream out(temp, std::ios::binary);
        out << text;
        if (!out.flush()) throw std::runtime_error("cannot write " + temp.string());
    }
    // An existing file is replaced; both names lie in the same folder.
    std::filesystem::rename(temp, path);
}

std::string Depfile(const Options& o, const std::vector<std::filesystem::path>& files) {
    auto escape = [](const std::string& s) {
        std::string out;
        for (char c : s) out += (c == ' ' ? "\\ " : std::string(1, c));
        return out;
    };
    std::string out = escape(o.output.string()) + ":";
    for (const auto& f : files) out += " \\\n  " + escape(std::filesystem::absolute(f).string());
    return out + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    Options o = ParseOptions(argc, argv);
    try {
        rc::Lexer lexer(o.script, o.includeDirs);
        // These must be set before ParseScript, which runs the script's #ifdef lines. A=1 gives A
        // the value 1; a bare A gets an empty value, not 1 as with C compilers.
        for (const std::string& d : o.defines) {
            auto eq = d.find('=');
            lexer.define(d.substr(0, eq), eq == std::string::npos ? "" : d.substr(eq + 1));
        }
        // The whole script is read before anything is written, so a script with an error leaves
        // the earlier output as it was.
        auto resources = rc::ParseScript(lexer);
        WriteFile(o.output, rc::EmitSource(resources, o.module));
        if (!o.header.empty()) WriteFile(o.header, rc::EmitHeader(o.module));
        // Comes after ParseScript because filesRead is complete only then, with the #include files
        // and the resource files the script names.
        if (!o.depfile.empty()) WriteFile(o.depfile, Depfile(o, lexer.filesRead()));
    } catch (const rc::CompileError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "sorane_rc: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
