// Start-up: the command line, the choice of backend and of the display scale,
// and the instance lock, the last with real processes started side by side.
#include "platform/program/startup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/program/display_scale.h"
#include "platform/program/instance_lock.h"

namespace plat::test {
namespace {

// Checks the start-up steps one at a time, then the instance lock across processes. The helpers at
// the top turn bytes into hex for readable failures and set environment variables for the length
// of a scope. The backend, scale and lock-path tests steer the code through such variables, which
// are put back afterwards. The lock tests start a separate probe program, read the one line it
// prints about its start, and end it by closing its standard input. Since a probe holds its lock
// until then, the order of reading lines and finishing probes decides what each test proves.
std::string Hex(const std::string& bytes) {
    std::string out;
    char buf[3];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02x", c);
        out += buf;
    }
    return out;
}

// A u8 literal keeps its UTF-8 bytes whatever the charset of plain literals, which here is CP932.
// The cast changes the pointer type alone, so the string holds those same bytes.
std::string FromUtf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Sets a variable for one scope and puts the former state back at its end, including the state of
// being unset. Nested objects for the same name unwind correctly because locals are destroyed in
// reverse order.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, since the pointer from getenv may no longer
        // hold it after setenv.
        if (const char* old = std::getenv(name)) old_ = old;
        // Null removes the variable, while "" sets it to an empty value; the tests use both.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_.c_str(), old_->c_str(), 1) : unsetenv(name_.c_str()); }

private:
    std::string name_;
    std::optional<std::string> old_;
};

TEST(CommandLine, ArgumentsJoinedByBlanksInCp932) {
    struct Case {
        std::vector<std::string> args;
        std::string cp932;
    };
    // The program name is dropped and the rest joined, so an empty last argument still leaves its
    // blank: "/s" and "" give "/s ". A character that CP932 lacks becomes a single question mark,
    // not one for each of its four UTF-8 bytes, and so does the stray byte FF.
    const Case cases[] = {
        {{"sorane"}, ""},
        {{"sorane", "/s"}, "/s"},
        {{"sorane", "/c", "x"}, "/c x"},
        {{"sorane", "/s", ""}, "/s "},
        {{"sorane", "a b"}, "a b"},
        {{"sorane", FromUtf8(u8"ソラネ")}, "ソラネ"},  // the literal on the right is CP932
        {{"sorane", FromUtf8(u8"日本😀x")}, "日本?x"},
        {{"sorane",
          "\xFF"
          "a"},
         "?a"},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        // The pointers borrow from the strings in the case, which outlive the call.
        for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        EXPECT_EQ(Hex(CommandLineOf(int(argv.size()), argv.data())), Hex(c.cp932)) << c.args.back();
    }
}

TEST(ChooseBackend, ForcedUnknownOrMissingDisplay) {
    // With both displays unset and SDL held to x11, SDL can find no screen, even when the tests
    // run on a desktop. That makes the "no display" rows give the same result everywhere.
    ScopedEnv noDisplay("DISPLAY", nullptr);
    ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv x11("SDL_VIDEODRIVER", "x11");
    struct Case {
        const char* forced;
        // When true, the width is compared and the error text is not; when false, the start of the
        // error is compared and the width is unused.
        bool made;
        int width;
        const char* error;  // the start of it
    };
    for (const Case& c : {Case{"headless", true, 640, ""}, Case{nullptr, false, 0, "no display ("},
                          Case{"", false, 0, "no display ("}, Case{"sdl", false, 0, "no display ("},
                          Case{"vga", false, 0, "SORANE_BACKEND=vga names no backend (sdl or headless)"}}) {
        ScopedEnv env("SORANE_BACKEND", c.forced);
        std::string error;
        const auto backend = ChooseBackend(error);
        ASSERT_EQ(backend != nullptr, c.made) << (c.forced ? c.forced : "-") << ": " << error;
        if (backend)
            EXPECT_EQ(backend->screenWidth(), c.width);
        else
            EXPECT_EQ(error.substr(0, std::strlen(c.error)), c.error);
    }
}

// Each name of the table opens its own backend, and the message for a name
// it lacks offers every one of them.
TEST(ChooseBackend, TheTableNamesEveryChoice) {
    ScopedEnv noDisplay("DISPLAY", nullptr);
    ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv x11("SDL_VIDEODRIVER", "x11");
    ScopedEnv unknown("SORANE_BACKEND", "vga");
    std::string refusal;
    ASSERT_FALSE(ChooseBackend(refusal));
    ASSERT_FALSE(BackendChoices().empty());
    for (const BackendChoice& choice : BackendChoices()) {
        const std::string name(choice.name);
        EXPECT_NE(refusal.find(name), std::string::npos) << refusal;
        ScopedEnv env("SORANE_BACKEND", name.c_str());
        std::string error;
        const auto chosen = ChooseBackend(error);
        std::string direct;
        // Opens the same entry without going through the variable. Both ways must agree on success
        // and on the message, so an entry that cannot open here, for want of a display, still
        // passes as long as its own reason is reported.
        const auto opened = choice.open(direct);
        EXPECT_EQ(chosen != nullptr, opened != nullptr) << name;
        EXPECT_EQ(error, direct) << name;
        EXPECT_EQ(error.find("names no backend"), std::string::npos) << name;
    }
}

TEST(DisplayScale, ParsesWholeNumbersFromOneToSixteen) {
    struct Case {
        const char* text;
        int value;  // 0: refused
    };
    const Case cases[] = {{"1", 1},   {"2", 2}, {" 3 ", 3}, {"16", 16}, {"0", 0},   {"17", 0}, {"-2", 0},
                          {"2.5", 0}, {"x", 0}, {"", 0},    {"  ", 0},  {"100", 0}, {"2x", 0}};
    // Refusal is folded into 0, which is never a valid scale. Blanks around the number are
    // accepted, but trailing text as in "2x" is not.
    for (const Case& c : cases) EXPECT_EQ(ParseScale(c.text).value_or(0), c.value) << '"' << c.text << '"';
    EXPECT_FALSE(ParseScale(nullptr));
}

TEST(DisplayScale, AutomaticAndLargestFactors) {
    struct Case {
        int w, h, automatic, largest;
    };
    // The largest factors are whole numbers that leave at least 320 x 200, held between 1 and 16.
    // For 1920 x 1080, 1920 / 320 is 6 and 1080 / 200 is 5, so 5; 7680 x 4320 would allow 21 and
    // is cut to 16; 300 x 150 would give 0 and is raised to 1.
    const Case cases[] = {{640, 480, 1, 2},    {1280, 720, 1, 3},   {1920, 1080, 1, 5},  {2560, 1440, 1, 7},
                          {3840, 2160, 2, 10}, {5120, 2880, 2, 14}, {7680, 4320, 4, 16}, {300, 150, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(AutomaticScale(c.w, c.h), c.automatic) << c.w << "x" << c.h;
        EXPECT_EQ(MaxScale(c.w, c.h), c.largest) << c.w << "x" << c.h;
    }
}

// Gives each test a Windows directory of its own, where display.ini can be written or left out.
// The process number in the name keeps test processes running at once apart.
class DisplayScaleSetting : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("sorane-scale-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        windir_.emplace("SORANE_WINDIR", dir_.c_str());
    }
    void TearDown() override {
        // The variable is restored before the folder is deleted, so it never names a folder that
        // is gone.
        windir_.reset();
        std::filesystem::remove_all(dir_);
    }
    void writeSetting(const char* text) { std::ofstream(dir_ / "display.ini") << text; }

    std::filesystem::path dir_;
    // Optional because the variable can be set only once SetUp has worked out the folder.
    std::optional<ScopedEnv> windir_;
};

TEST_F(DisplayScaleSetting, EnvironmentBeatsSettingWhichBeatsAutomatic) {
    struct Case {
        const char* env;      // null: unset
        const char* setting;  // null: no file
        int w, h, expected;
    };
    // A value that cannot be used passes the choice on to the next source: "nonsense" in the
    // environment leaves the 3 of the file, and "banana" in the file leaves the automatic 1. The
    // result is then cut to the largest factor: 9 on 800 x 600 becomes 2, since 800 / 320 is 2 and
    // 600 / 200 is 3.
    const Case cases[] = {
        {nullptr, nullptr, 3840, 2160, 2},
        {nullptr, "[Display]\nScale=3\n", 3840, 2160, 3},
        {nullptr, "[display]\nscale=0\n", 3840, 2160, 2},
        {nullptr, "[Display]\nScale=banana\n", 1920, 1080, 1},
        {"4", "[Display]\nScale=3\n", 3840, 2160, 4},
        {"nonsense", "[Display]\nScale=3\n", 3840, 2160, 3},
        {"16", nullptr, 1920, 1080, 5},  // cut down to what leaves 320 x 200
        {nullptr, "[Display]\nScale=9\n", 800, 600, 2},
    };
    for (const Case& c : cases) {
        // Removes the file of the previous case, which would otherwise decide a row that expects
        // none.
        std::filesystem::remove(dir_ / "display.ini");
        if (c.setting) writeSetting(c.setting);
        ScopedEnv env("SORANE_SCALE", c.env);
        EXPECT_EQ(plat::ChooseScale(c.w, c.h), c.expected)
            << "env " << (c.env ? c.env : "-") << " setting " << (c.setting ? c.setting : "-");
    }
}

// A probe process with a pipe on each side.
struct Probe {
    pid_t pid = -1;
    int toChild = -1;
    FILE* fromChild = nullptr;

    static Probe Start(const std::vector<std::string>& args) {
        int in[2], out[2];
        // Close-on-exec matters once two probes run together. Without it the second would inherit
        // the write end of the first one's input, and closing that end here would not give the
        // first its end of file, so finish() would hang. The copies made by dup2 do not carry the
        // flag and stay open.
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return {};
        Probe p;
        p.pid = fork();
        if (p.pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only if execv fails. _exit leaves without running the exit handlers or
            // flushing the buffers copied from the test process.
            _exit(127);
        }
        close(in[0]);
        // The parent must give up its copy of the write end, or reading from a probe that died
        // would wait forever instead of meeting the end of file.
        close(out[1]);
        p.toChild = in[1];
        p.fromChild = fdopen(out[0], "r");
        return p;
    }
    // Blocks until the probe has printed its line, which it does from its main routine after the
    // lock has been tried. A probe that ended without printing gives an empty string.
    std::string line() {
        char buf[512] = {};
        return fgets(buf, sizeof buf, fromChild) ? std::string(buf) : std::string();
    }
    // Lets the probe end and returns its exit code (-signal when killed).
    int finish() {
        // Closing the pipe is what ends the probe's read loop, so it has to come before waitpid;
        // the other way round, both processes would wait for each other.
        if (toChild >= 0) close(toChild);
        toChild = -1;
        int status = 0;
        waitpid(pid, &status, 0);
        if (fromChild) fclose(fromChild);
        fromChild = nullptr;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
};

// Points the lock at a private folder and the backend at the headless one. Probes inherit both
// settings, because they are started with the environment of this process.
class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir_); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_ = std::filesystem::temp_directory_path() / ("sorane-lock-" + std::to_string(getpid()));
    // Uses dir_, so it must stay declared after it: members are initialized in the order of
    // declaration.
    ScopedEnv runtime_{"XDG_RUNTIME_DIR", dir_.c_str()};
    ScopedEnv backend_{"SORANE_BACKEND", "headless"};
};

TEST_F(InstanceLockTest, OfTwoCopiesStartedTogetherExactlyOneIsFirst) {
    for (int round = 0; round < 5; ++round) {
        Probe a = Probe::Start({INSTANCE_PROBE, "/s"});
        Probe b = Probe::Start({INSTANCE_PROBE, "/s"});
        // Both lines are read before either probe is finished. If one were ended sooner, its lock
        // would be free and the other could rightly come up first as well.
        const std::string lineA = a.line(), lineB = b.line();
        const bool aFirst = lineA.find("previous=0") != std::string::npos;
        const bool bFirst = lineB.find("previous=0") != std::string::npos;
        // Fails when both claim to be first and also when neither does, as with two probes that
        // printed nothing.
        EXPECT_NE(aFirst, bFirst) << lineA << lineB;
        EXPECT_NE(lineA.find("instance=1 "), std::string::npos) << lineA;
        EXPECT_EQ(a.finish(), 5);
        EXPECT_EQ(b.finish(), 5);
    }
}

TEST_F(InstanceLockTest, MainRoutineGetsTheStartArgumentsInAProcessThatCannotBeDumped) {
    Probe p = Probe::Start({INSTANCE_PROBE, "-c", FromUtf8(u8"設定")});
    EXPECT_EQ(p.line(), "instance=1 previous=0 show=1 dumpable=0 line=" + Hex("-c 設定") + "\n")
        << "the process cannot be dumped nor attached to by the user's other processes";
    EXPECT_EQ(p.finish(), 5);
}

TEST_F(InstanceLockTest, ACrashedCopyLeavesNoLockBehind) {
    Probe first = Probe::Start({INSTANCE_PROBE, "/s"});
    // Waiting for this line makes sure that the first probe already holds the lock when the second
    // starts.
    ASSERT_NE(first.line().find("previous=0"), std::string::npos);
    Probe second = Probe::Start({INSTANCE_PROBE, "/s"});
    EXPECT_NE(second.line().find("previous=1"), std::string::npos);
    kill(first.pid, SIGKILL);
    EXPECT_EQ(first.finish(), -SIGKILL);
    // The second copy is ended too, so the third starts with no other probe running, and the lock
    // file left in the folder must not count as a running copy.
    EXPECT_EQ(second.finish(), 5);
    Probe third = Probe::Start({INSTANCE_PROBE, "/s"});
    EXPECT_NE(third.line().find("previous=0"), std::string::npos);
    EXPECT_EQ(third.finish(), 5);
}

TEST_F(InstanceLockTest, LockFileLiesInTheRuntimeDirectoryElseTheWindowsDirectory) {
    EXPECT_EQ(InstanceLock::PathFor("ソラネ"), (dir_ / FromUtf8(u8"ソラネ.lock")).string());
    // A slash in the name becomes an underscore, so the name cannot lead into another folder. The
    // row above shows that a CP932 name turns into a UTF-8 file name.
    EXPECT_EQ(InstanceLock::PathFor("a/b"), (dir_ / "a_b.lock").string());
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", nullptr);
    ScopedEnv windir("SORANE_WINDIR", dir_.c_str());
    EXPECT_EQ(InstanceLock::PathFor("PROBE"), (dir_ / "PROBE.lock").string());
}

TEST_F(InstanceLockTest, AFolderOthersMayWriteOrOwnIsPassedForTheWindowsDirectory) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to give a folder to another user";
    const std::filesystem::path windir = dir_ / "windir";
    ScopedEnv windirEnv("SORANE_WINDIR", windir.c_str());
    const std::filesystem::path runtime = dir_ / "runtime";
    std::filesystem::create_directories(runtime);
    struct Case {
        const char* what;
        mode_t mode;
        uid_t owner;
        // True when the runtime folder must be passed over for the Windows directory. Write
        // permission for the group or for others is enough, sticky bit or not, and so is a foreign
        // owner; read permission, as in 0755, is not.
        bool passed;
    } cases[] = {
        {"own, 0700", 0700, 0, false},
        {"own, 0755", 0755, 0, false},
        {"writable by the group", 0770, 0, true},
        {"writable by all, sticky", 01777, 0, true},
        {"another user's", 0700, 65534, true},
    };
    ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.c_str());
    for (const Case& c : cases) {
        ASSERT_EQ(chmod(runtime.c_str(), c.mode), 0);
        ASSERT_EQ(chown(runtime.c_str(), c.owner ? c.owner : geteuid(), getegid()), 0);
        EXPECT_EQ(InstanceLock::PathFor("PROBE"), ((c.passed ? windir : runtime) / "PROBE.lock").string()) << c.what;
    }
    ScopedEnv missing("XDG_RUNTIME_DIR", (dir_ / "missing" / "deeper").c_str());
    EXPECT_EQ(InstanceLock::PathFor("PROBE"), (windir / "PROBE.lock").string());
    const InstanceLock lock("PROBE");
    EXPECT_FALSE(lock.anotherRuns());
    // The test never creates this folder itself, so finding the file also shows that the folder
    // was made on the way.
    EXPECT_TRUE(std::filesystem::is_regular_file(windir / "PROBE.lock"));
}

// A link planted where the lock goes is never followed: nothing is made or
// locked through it, the run goes on as the only copy, and says why.
TEST_F(InstanceLockTest, APlantedLinkOrAnotherUsersFileIsRefused) {
    const std::filesystem::path lockPath = dir_ / "PROBE.lock";
    const std::filesystem::path target = dir_ / "X";
    // The target does not exist yet. An open that followed the link and created the file would
    // bring it into being, which the check after the block would notice.
    std::filesystem::create_symlink(target, lockPath);  // dangling
    testing::internal::CaptureStderr();
    {
        const InstanceLock lock("PROBE");
        EXPECT_FALSE(lock.anotherRuns());
    }
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_NE(said.find(lockPath.string()), std::string::npos) << said;

    std::ofstream(target) << "someone's file";
    testing::internal::CaptureStderr();
    {
        const InstanceLock lock("PROBE");
        const int fd = open(target.c_str(), O_RDONLY);
        // Tried while the lock object is still alive. flock conflicts between separate opens of a
        // file even within one process, so success here means that nothing holds a lock on the
        // target.
        EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "the lock was taken through the link";
        close(fd);
    }
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(lockPath.string()), std::string::npos) << said;

    if (geteuid() != 0) GTEST_SKIP() << "needs root, to give a file to another user";
    std::filesystem::remove(lockPath);
    // Now an ordinary file instead of a link, so its foreign owner is the only ground left for
    // refusing it.
    std::ofstream(lockPath) << "";
    ASSERT_EQ(chown(lockPath.c_str(), 65534, 65534), 0);
    testing::internal::CaptureStderr();
    {
        const InstanceLock lock("PROBE");
        EXPECT_FALSE(lock.anotherRuns());
    }
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("own"), std::string::npos) << said;
    // "someone's file" is 14 bytes long: the target was neither emptied nor written to by the
    // attempts through the link.
    EXPECT_EQ(std::filesystem::file_size(target), 14u);
}

}  // namespace
}  // namespace plat::test
