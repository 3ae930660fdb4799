// The resource compiler on any script: it compiles it, or stops with its
// error, which names a line of the script when the fault is there; nothing
// else gets out (no crash, no other exception, no run without end).
// The script may name the compiler tests' fixtures (tiny.bmp, ids.h, ...).
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/check.h"
#include "tools/rc/emit.h"
#include "tools/rc/lexer.h"
#include "tools/rc/script.h"

namespace {

namespace fs = std::filesystem;
using fuzz::Check;

// The compiler reads files: each input is written to one of this process's own.
class ScriptFile {
public:
    ScriptFile() : path_(fs::temp_directory_path() / ("sorane_rc_fuzz_" + std::to_string(::getpid()) + ".rc")) {}
    ~ScriptFile() {
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;

    void write(const char* data, std::size_t size) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(data, std::streamsize(size));
        Check(bool(out.flush()), "the script is written");
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static const ScriptFile script;
    const char* text = reinterpret_cast<const char*>(data);
    script.write(text, size);
    try {
        rc::Lexer lexer(script.path(), {FIXTURES_DIR});
        const auto resources = rc::ParseScript(lexer);
        const rc::ModuleText module{"kFuzz", "FUZZ", "FUZZ", "fuzz.rc"};
        Check(!rc::EmitSource(resources, module).empty(), "a script compiled gives a source");
    } catch (const rc::CompileError& e) {
        const int lines = int(std::count(text, text + size, '\n')) + 1;
        if (e.where().file == script.path().string())
            Check(e.where().line >= 1 && e.where().line <= lines, "an error in the script names one of its lines");
    }
    return 0;
}
