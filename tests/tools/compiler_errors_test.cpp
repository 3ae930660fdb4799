// Faulty scripts: the compiler names the file and line, exits nonzero and
// writes no output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode;
    std::string errors;
};

// Runs the real compiler as a child process, with script, output and messages side by side in a
// folder named by process id. TearDown deletes the folder, so an out.cpp left by one test cannot
// be taken for the output of the next.
class CompilerErrors : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sorane_rc_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Binary mode puts the bytes on disk as the literal has them, which the cases on encoding
    // depend on.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    // Each call overwrites bad.rc and errors.txt. The paths are in single quotes for the shell,
    // while options goes in bare so that it can hold several words, such as "-D WITH_ICON". Files
    // the scripts name without writing them, such as tiny.wav, are found through -I in the
    // fixtures directory.
    RunResult Compile(const std::string& script, const std::string& options = "") {
        Write("bad.rc", script);
        std::string command = std::string(SORANE_RC) + " --symbol kBad -o '" + (dir / "out.cpp").string() + "' -I '" +
                              FIXTURES_DIR + "' " + options + " '" + (dir / "bad.rc").string() + "' 2> '" +
                              (dir / "errors.txt").string() + "'";
        int status = std::system(command.c_str());
        std::ifstream in(dir / "errors.txt");
        std::stringstream errors;
        errors << in.rdbuf();
        // std::system returns a wait status, not the exit code: on Linux an exit with 1 arrives as
        // 256, from which WEXITSTATUS takes the 1.
        return {WEXITSTATUS(status), errors.str()};
    }

    fs::path dir;
};

// The line counts from 1 and is the one the compiler must name; message need only be part of what
// it prints.
struct BadScript {
    const char* what;
    std::string script;
    int line;
    const char* message;
};

// The line is where the fault is noticed. The script for "missing #endif" has two lines and
// expects 3, where the text ends; "defined twice" expects the line of the second definition. The
// tag character's literal is split before "b", because b is a hex digit and would be read into the
// \xA0 escape. The name of 300 letters exceeds the usual limit of 255 bytes, so the system refuses
// it with an error other than a plain missing file.
const BadScript kBadScripts[] = {
    {"unterminated string", "STRINGTABLE\nBEGIN\n 1, \"open\nEND\n", 3, "unterminated string"},
    {"unknown escape", "STRINGTABLE { 1, \"a\\qb\" }\n", 1, "unknown escape"},
    {"character outside CP932", "STRINGTABLE {\n 1, \"ok\"\n 2, \"\xF0\x9F\x98\x80\"\n}\n", 3, "CP932"},
    {"tag character, which iconv drops",
     "STRINGTABLE { 1, \"a\xF3\xA0\x80\xA0"
     "b\" }\n",
     1, "CP932"},
    {"caption outside CP932", "1 DIALOG 0, 0, 1, 1\nCAPTION \"\xC3\xA9\xE2\x82\xAC\xE2\x98\x83\"\n{ }\n", 2, "CP932"},
    {"unknown style name", "1 DIALOG 0, 0, 1, 1\nSTYLE WS_POPUP | WS_BOGUS\n{ }\n", 2, "unknown name WS_BOGUS"},
    {"unknown control", "1 DIALOG 0, 0, 1, 1\n{\n  SLIDER 1, 2, 3, 4, 5\n}\n", 3, "unknown control"},
    {"missing comma", "1 DIALOG 0, 0, 1, 1\n{\n  PUSHBUTTON \"x\" 1, 2, 3, 4, 5\n}\n", 3, "expected ','"},
    {"coordinate too large", "1 DIALOG 0, 0, 70000, 1\n{ }\n", 1, "out of range"},
    {"NOT outside a style", "STRINGTABLE { NOT 1, \"x\" }\n", 1, "NOT"},
    {"file not found", "\n\nx BITMAP \"missing.bmp\"\n", 3, "file not found: missing.bmp"},
    {"file name too long for the system", "\nx WAVE \"" + std::string(300, 'w') + ".wav\"\n", 2, "file not found: www"},
    {"not a bitmap", "x BITMAP \"tiny.wav\"\n", 1, "not a .bmp file"},
    {"not an icon", "x ICON \"tiny.bmp\"\n", 1, "not an .ico file"},
    {"defined twice", "STRINGTABLE { 1, \"a\" }\nSTRINGTABLE {\n 1, \"b\" }\n", 3, "defined twice"},
    {"names ignore case", "abc WAVE \"tiny.wav\"\nABC wave \"tiny.wav\"\n", 2, "defined twice"},
    // ｶﾆ in UTF-8: the message shows the name as the script wrote it
    {"name shown as written",
     "\"\xEF\xBD\xB6\xEF\xBE\x86\" WAVE \"tiny.wav\"\n\"\xEF\xBD\xB6\xEF\xBE\x86\" WAVE \"tiny.wav\"\n", 2,
     "resource \"\xEF\xBD\xB6\xEF\xBE\x86\" of type \"WAVE\" is defined twice"},
    {"missing #endif", "#ifdef X\nSTRINGTABLE { 1, \"a\" }\n", 3, "#endif missing"},
    {"#else alone", "\n#else\n", 2, "without #ifdef"},
    {"unsupported directive", "#if 1\n", 1, "unsupported directive #if"},
    {"define refers to itself", "#define LOOP LOOP\nSTRINGTABLE { LOOP, \"a\" }\n", 2, "refers to itself"},
    {"include not found", "\n#include \"nothere.h\"\n", 2, "file not found"},
    {"stray character", "STRINGTABLE { 1, \"a\" } ;\n", 1, "unexpected character"},
    {"end of file inside a block", "STRINGTABLE {\n 1, \"a\"\n", 3, "expected a number"},
};

TEST_F(CompilerErrors, NameFileAndLine) {
    for (const BadScript& bad : kBadScripts) {
        SCOPED_TRACE(bad.what);
        RunResult r = Compile(bad.script);
        EXPECT_EQ(r.exitCode, 1);
        const std::string where = (dir / "bad.rc").string() + ":" + std::to_string(bad.line) + ": error: ";
        // rfind with position 0 tries only the start of the text, so the message has to begin with
        // the file and line.
        EXPECT_EQ(r.errors.rfind(where, 0), 0u) << r.errors;
        EXPECT_NE(r.errors.find(bad.message), std::string::npos) << r.errors;
        EXPECT_FALSE(fs::exists(dir / "out.cpp"));
    }
}

// Scripts that would overflow the compiler's stack or expand for hours.
std::string Repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// #define A0 A1 A1 ..., each name `fanOut` times the next, `levels` deep, the
// last "1 |"; a dialog's style is A0 on line levels + 3.
std::string Exponential(int levels, int fanOut) {
    std::string out;
    for (int i = 0; i < levels; ++i)
        out += "#define A" + std::to_string(i) + Repeated(" A" + std::to_string(i + 1), fanOut) + "\n";
    return out + "#define A" + std::to_string(levels) + " 1 |\n1 DIALOG 0, 0, 1, 1\nSTYLE A0 1\n{ }\n";
}

TEST_F(CompilerErrors, RunawayScriptsStopAtTheirLine) {
    struct Runaway {
        const char* what;
        std::string script;
        int line;
        const char* message;
    };
    // The last two cases reach different limits. Doubling over 40 levels goes past the depth of 16
    // first. Widening stays at 10 levels but would give 8^10, about a billion, copies of "1 |", so
    // the token limit has to stop it. Their STYLE lines are 40 + 3 = 43 and 10 + 3 = 13.
    const Runaway runaways[] = {
        {"deep parentheses", "STRINGTABLE {\n" + Repeated("(", 100000) + "1" + Repeated(")", 100000) + ", \"a\" }\n", 2,
         "expression nested too deeply"},
        {"deep minus signs", "\n\n1 DIALOG 0, 0, 1, 1\nSTYLE " + Repeated("-~", 50000) + "1\n{ }\n", 4,
         "expression nested too deeply"},
        {"doubling 40 levels deep", Exponential(40, 2), 43,
         "#define of A0 refers to itself or nests more than 16 deep"},
        {"widening 10 levels deep", Exponential(10, 8), 13, "#define of A0 expands to more than 65536 tokens"},
    };
    for (const Runaway& bad : runaways) {
        SCOPED_TRACE(bad.what);
        RunResult r = Compile(bad.script);
        EXPECT_EQ(r.exitCode, 1);
        const std::string where = (dir / "bad.rc").string() + ":" + std::to_string(bad.line) + ": error: ";
        // The whole text is compared, so the compiler must stop after this one error.
        EXPECT_EQ(r.errors, where + bad.message + "\n");
    }
}

TEST_F(CompilerErrors, ExpressionsAndDefinesWithinTheLimitsCompile) {
    // 200 parentheses, and a name that reaches its value through 16 #defines.
    std::string script = "STRINGTABLE { " + Repeated("(", 200) + "1" + Repeated(")", 200) + ", \"a\" }\n";
    // D0 to D14 each name the next and D15 holds the value, 16 defines in all: the deepest chain
    // allowed. D0 comes to 2, so its string does not clash with string 1 of the first table.
    for (int i = 0; i < 15; ++i) script += "#define D" + std::to_string(i) + " D" + std::to_string(i + 1) + "\n";
    script += "#define D15 2\nSTRINGTABLE { D0, \"b\" }\n";
    RunResult r = Compile(script);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
}

TEST_F(CompilerErrors, ErrorInAnIncludedFileNamesThatFile) {
    Write("ids.h", "#define A 1\n#define B (2\n#bogus\n");
    RunResult r = Compile("#include \"ids.h\"\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errors.rfind((dir / "ids.h").string() + ":3: error: unsupported directive #bogus", 0), 0u) << r.errors;
}

TEST_F(CompilerErrors, DefinedNameOnTheCommandLineSelectsABranch) {
    const std::string script = "#ifdef WITH_ICON\nx ICON \"missing.ico\"\n#endif\n";
    // Without the name the branch is skipped, and the missing icon is never looked for.
    EXPECT_EQ(Compile(script).exitCode, 0);
    RunResult r = Compile(script, "-D WITH_ICON");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.errors.find(":2: error: file not found"), std::string::npos) << r.errors;
}

TEST_F(CompilerErrors, OptionTextOutsideCp932IsRefused) {
    // The script is empty, so the option is the only thing that can be refused.
    RunResult r = Compile("", "--description '\xF0\x9F\x98\x80'");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.errors.find("--description"), std::string::npos) << r.errors;
}

}  // namespace
