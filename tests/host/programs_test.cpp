// The programs as a user starts them: sorane itself on the headless backend,
// and sorane-capture.
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Gives each test its own folder tree and keeps track of the processes it starts. Start records a
// pid, WaitFor strikes it off once the process is reaped, and TearDown kills whatever is left, so
// a test may return while a program still runs.
class ProgramsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so it needs a writable string, and the folder's name
        // is known only after the call.
        std::string pattern = (fs::temp_directory_path() / "sorane-programs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        fs::create_directory(folder / "windir");
        fs::create_directory(folder / "runtime");
        fs::create_directory(folder / "tmp");
    }

    void TearDown() override
    {
        // Children are killed and reaped before the folder goes, so none is still writing there
        // during the removal. A pid reaped by WaitFor is already off the list, since the system
        // may have given its number to another process.
        for (pid_t pid : running) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        fs::remove_all(folder);
    }

    // Starts a program with the test's folders as its Windows, runtime and
    // temporary directories; its output goes to files named after `tag`.
    // Without `headless` it has no backend named and no display.
    pid_t Start(std::vector<std::string> args, const std::string& tag, bool headless = true)
    {
        std::vector<std::string> env = {"SORANE_WINDIR=" + (folder / "windir").string(),
                                        "XDG_RUNTIME_DIR=" + (folder / "runtime").string(),
                                        "TMPDIR=" + (folder / "tmp").string()};
        if (headless)
            env.emplace_back("SORANE_BACKEND=headless");
        // The rest of the environment is inherited, minus the variables set above, so none appears
        // twice. Dropping DISPLAY and WAYLAND_ keeps the tester's own desktop out of reach, and
        // dropping SORANE_ keeps out personal settings.
        for (char** e = environ; *e; ++e) {
            std::string_view entry(*e);
            if (!entry.starts_with("SORANE_") && !entry.starts_with("XDG_RUNTIME_DIR=") &&
                !entry.starts_with("TMPDIR=") && !entry.starts_with("DISPLAY=") && !entry.starts_with("WAYLAND_"))
                env.emplace_back(entry);
        }
        // These arrays point into the strings of args and env, so neither vector may change from
        // here until the spawn. Both need a null pointer at the end.
        std::vector<char*> argv, envp;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        // The redirections are carried out in the child before the program is loaded. O_TRUNC
        // empties the files of an earlier run with the same tag, so a test reusing a tag must read
        // the output first.
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, (folder / (tag + ".out")).c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&files, 2, (folder / (tag + ".err")).c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t pid = 0;
        // posix_spawn returns the error number itself rather than setting errno, and takes argv[0]
        // as a path without searching PATH.
        int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        EXPECT_EQ(failed, 0) << argv[0];
        running.push_back(pid);
        return pid;
    }

    // The exit code, or nothing while it still runs after `limit`.
    std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds limit)
    {
        // The steady clock keeps the limit right even if the system time is changed meanwhile.
        auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int status = 0;
            // WNOHANG returns 0 at once while the child runs. The poll comes before the deadline
            // check, so even a limit of 0ms looks once.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                std::erase(running, pid);
                // Death by a signal is reported as a shell does: SIGKILL, 9, gives 137. A crash
                // therefore cannot pass for the codes 0, 1 or 2 that the tests expect.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() > deadline)
                return std::nullopt;
            std::this_thread::sleep_for(5ms);
        }
    }

    // `stream` is the file's ending, ".out" or ".err". A file that cannot be opened reads as empty
    // text.
    std::string Output(const std::string& tag, const char* stream)
    {
        std::ifstream file(folder / (tag + stream));
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Whether a process holds a lock on a file of the runtime directory.
    bool SomeoneHoldsALock()
    {
        for (const auto& entry : fs::directory_iterator(folder / "runtime")) {
            // flock locks belong to the open file, so this separate open conflicts with a lock
            // held by another process. O_CLOEXEC keeps the descriptor out of programs started
            // later.
            int fd = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            // Asking for an exclusive lock makes a shared one count as held too; LOCK_NB makes the
            // call return instead of waiting.
            bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
            if (!held)
                flock(fd, LOCK_UN);
            close(fd);
            if (held)
                return true;
        }
        return false;
    }

    fs::path folder;
    // Children started and not yet reaped.
    std::vector<pid_t> running;
};

// A Linux user's questions are answered without a display, and nothing is opened or written.
TEST_F(ProgramsTest, HelpVersionAndUnknownOptionsWithoutADisplay)
{
    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        ASSERT_EQ(WaitFor(Start({SORANE_PROGRAM, help}, "help", false), 10s), 0) << Output("help", ".err");
        const std::string text = Output("help", ".out");
        // The scene names carry a leading space, so they match only where a space stands before
        // them.
        for (const char* form :
             {"/s", "/c", "--window-id ID", "--root", "--window", "--scene NAME", "--no-sound", " crab", " fireworks",
              " balloons", " pictures", " curve", " islands", "SORANE_WINDIR", "XSCREENSAVER_WINDOW", "sorane.ini"})
            EXPECT_NE(text.find(form), std::string::npos) << form << " in\n" << text;
        EXPECT_EQ(Output("help", ".err"), "");
    }
    ASSERT_EQ(WaitFor(Start({SORANE_PROGRAM, "--version"}, "version", false), 10s), 0);
    EXPECT_EQ(Output("version", ".out"), "sorane " SORANE_VERSION "\n");

    // "--helpme" begins with a valid option, so this also shows that a matching start is not
    // enough.
    for (const char* wrong : {"--bogus", "--helpme"}) {
        ASSERT_EQ(WaitFor(Start({SORANE_PROGRAM, wrong}, "wrong", false), 10s), 2);
        const std::string said = Output("wrong", ".err");
        EXPECT_EQ(said.substr(0, said.find('\n')), std::string("sorane: unknown option ") + wrong);
        EXPECT_NE(said.find("sorane --help"), std::string::npos) << said;
        EXPECT_EQ(Output("wrong", ".out"), "");
    }
    // The Windows rule still holds for the rest: without a display the dialog cannot open.
    ASSERT_EQ(WaitFor(Start({SORANE_PROGRAM, "-x"}, "dialog", false), 10s), 2);
    EXPECT_NE(Output("dialog", ".err").find("no display"), std::string::npos);

    ASSERT_EQ(WaitFor(Start({SORANE_CAPTURE, "--help"}, "capture", false), 10s), 0) << Output("capture", ".err");
    // rfind from position 0 can match only at the very start: 0 means the text begins with the
    // usage line, npos that it does not.
    EXPECT_EQ(Output("capture", ".out").rfind("usage: sorane-capture", 0), 0u) << Output("capture", ".out");
    EXPECT_TRUE(fs::is_empty(folder / "windir"));
    EXPECT_TRUE(fs::is_empty(folder / "tmp"));
}

TEST_F(ProgramsTest, SecondCopyStartedToSaveEndsAtOnceWithZero)
{
    pid_t first = Start({SORANE_PROGRAM, "/s"}, "first");
    // The second copy must not start before the first holds its lock, or it could take the lock
    // itself and run on. The wait ends early when the lock appears.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!SomeoneHoldsALock() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(SomeoneHoldsALock()) << Output("first", ".err");

    pid_t second = Start({SORANE_PROGRAM, "/s"}, "second");
    EXPECT_EQ(WaitFor(second, 10s), 0) << Output("second", ".err");
    // A limit of 0ms asks just once whether the first copy still runs; TearDown ends it.
    EXPECT_EQ(WaitFor(first, 0ms), std::nullopt) << "the running copy goes on";
}

// Pixels are stored from the top row down, three bytes each and without padding, which the row
// arithmetic relies on.
struct Picture {
    int width = 0, height = 0;
    std::vector<png_byte> rgb;

    // The first row with a pixel that is not black; `height` for none.
    int firstLitRow() const
    {
        // Bytes in one row. At a width of 320 that is 960, so a lit byte at index 2000 lies in row
        // 2000 / 960 = 2.
        std::size_t row = std::size_t(3 * width);
        for (std::size_t i = 0; i < rgb.size(); ++i) {
            if (rgb[i])
                return int(i / row);
        }
        return height;
    }

    bool blank() const
    {
        for (png_byte b : rgb) {
            if (b)
                return false;
        }
        return true;
    }
};

// Uses libpng's simplified reading in two steps: the header gives the size, then the pixels are
// converted to plain RGB. Nothing is returned if either step fails.
std::optional<Picture> ReadPng(const fs::path& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return std::nullopt;
    // Must be set before PNG_IMAGE_SIZE, which depends on the format: 320 by 200 in RGB takes
    // 192000 bytes.
    image.format = PNG_FORMAT_RGB;
    Picture picture{int(image.width), int(image.height), std::vector<png_byte>(PNG_IMAGE_SIZE(image))};
    // A row stride of 0 means tightly packed rows, as Picture expects.
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr))
        return std::nullopt;
    return picture;
}

// Root's own 0600 sorane.ini after a "sudo" edit, read by the user it belongs
// to no longer: "/s" ends at once with 1 and says why, where it used to run
// unprotected and close on the first key.
TEST_F(ProgramsTest, SaverOfAUserWhoCannotReadTheSettingsDoesNotStart)
{
    const fs::path profile = folder / "windir" / "sorane.ini";
    std::ofstream(profile) << "[ScreenSaver.Bomb]\nPWProtected=1\n";
    ASSERT_EQ(chmod(profile.c_str(), 0600), 0);
    // mkdtemp makes the folder for its owner alone. The execute bits let the other user pass
    // through to the subfolders, so that only the settings file itself is refused.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // Giving folders away needs root, so without it the test fails here. The settings file keeps
    // its owner, although its folder changes hands.
    for (const char* sub : {"windir", "runtime", "tmp"})
        ASSERT_EQ(chown((folder / sub).c_str(), 65534, 65534), 0);
    // setpriv changes the user and then becomes the saver in the same process, so the pid and exit
    // code are the saver's own. Clearing the groups removes any access they would still give.
    pid_t saver =
        Start({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", SORANE_PROGRAM, "/s"}, "saver");
    EXPECT_EQ(WaitFor(saver, 10s), 1);
    EXPECT_EQ(Output("saver", ".err"), "sorane: cannot read the settings file " + profile.string() +
                                           ": Permission denied; the screen saver does not start\n");
}

TEST_F(ProgramsTest, CaptureWritesAPictureOfTheRunningSaver)
{
    // The formation is always on the screen; a burst only now and then.
    const struct {
        const char* scene;
        const char* seconds;
        bool somethingShown;
    } runs[] = {{"crab", "2", true},       {"カニとり合戦", "0.5", true},
                {"fireworks", "1", false}, {"闇夜のうちあげ花火", "0.5", false},
                {"balloons", "3", true},   {"ふうせんふわふわ", "3", true},
                {"curve", "1", true},      {"くるくる日本列島", "0.5", true}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.scene);
        fs::path out = folder / "shot.png";
        // Without this, the picture of the previous scene could pass for this one.
        fs::remove(out);
        pid_t capture = Start({SORANE_CAPTURE, "--scene", run.scene, "--seconds", run.seconds, "--size", "320x200",
                               "--out", out.string()},
                              "capture");
        ASSERT_EQ(WaitFor(capture, 60s), 0) << Output("capture", ".err");
        EXPECT_EQ(Output("capture", ".out"), "sorane-capture: wrote " + out.string() + "\n");
        std::optional<Picture> picture = ReadPng(out);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 320);
        EXPECT_EQ(picture->height, 200);
        // A fireworks picture may rightly be black, so there only the size is checked.
        if (run.somethingShown) {
            EXPECT_FALSE(picture->blank()) << "the scene shows something";
        }
        EXPECT_TRUE(fs::is_empty(folder / "tmp")) << "its Windows directory is gone";
        EXPECT_TRUE(fs::is_empty(folder / "windir")) << "the user's own settings are not touched";
    }
}

// Half a second is ten ticks: slow balloons, a pixel a tick, are still in
// the bottom rows they came up through; fast ones, up to 30, are well above.
TEST_F(ProgramsTest, CaptureRunsTheBalloonsAtTheSpeedAsked)
{
    constexpr int height = 600;
    for (const char* speed : {"1", "3"}) {
        SCOPED_TRACE(speed);
        fs::path out = folder / "balloons.png";
        fs::remove(out);
        pid_t capture = Start({SORANE_CAPTURE, "--scene", "balloons", "--speed", speed, "--seconds", "0.5", "--size",
                               "320x600", "--out", out.string()},
                              "capture");
        ASSERT_EQ(WaitFor(capture, 60s), 0) << Output("capture", ".err");
        std::optional<Picture> picture = ReadPng(out);
        ASSERT_TRUE(picture);
        int highest = picture->firstLitRow();
        // firstLitRow gives 600 for a black picture, which would pass the slow check below, so
        // that case is ruled out first.
        ASSERT_LT(highest, height) << "balloons are shown";
        // Ten ticks of one pixel reach about row 590, inside the slow bound of 584. The fast run
        // must have risen past row 560.
        if (speed[0] == '1')
            EXPECT_GE(highest, height - 16);
        else
            EXPECT_LT(highest, height - 40);
    }
}

TEST_F(ProgramsTest, CaptureRefusesWrongArguments)
{
    // Apart from the first three rows, each names an output file, so the refusal comes from the
    // other argument and not from a lacking "--out".
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"--seconds", "3"},
        {"--out"},
        {"--size", "0x5", "--out", "a.png"},
        {"--size", "640", "--out", "a.png"},
        {"--seconds", "-1", "--out", "a.png"},
        {"--seconds", "soon", "--out", "a.png"},
        {"--scene", "starfield", "--out", "a.png"},
        {"--speed", "4", "--out", "a.png"},
        {"--speed", "fast", "--out", "a.png"},
        {"--colour", "blue", "--out", "a.png"},
    };
    // Each list is copied, because the program's path is put in front of it.
    for (std::vector<std::string> args : wrong) {
        args.insert(args.begin(), SORANE_CAPTURE);
        pid_t capture = Start(args, "wrong");
        EXPECT_EQ(WaitFor(capture, 10s), 2);
        EXPECT_NE(Output("wrong", ".err").find("usage: sorane-capture"), std::string::npos);
    }
}

TEST_F(ProgramsTest, CaptureSaysWhenThePictureCannotBeWritten)
{
    // The parent folders do not exist, so the arguments are valid but writing fails. That ends
    // with 1, where wrong arguments end with 2.
    pid_t capture =
        Start({SORANE_CAPTURE, "--seconds", "0.2", "--out", (folder / "no/such/folder/x.png").string()}, "unwritable");
    EXPECT_EQ(WaitFor(capture, 30s), 1);
    EXPECT_NE(Output("unwritable", ".err").find("cannot write"), std::string::npos);
}

}  // namespace
