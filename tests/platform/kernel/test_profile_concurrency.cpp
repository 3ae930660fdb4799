// Profile writers and readers in other processes at the same time: no update
// is lost, no reader sees a half-written file, and a lock held too long fails
// the write, never the read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/kernel/kernel.h"
#include "windows_dir_fixture.h"

namespace {

class ProfileConcurrency : public kernel_test::WindowsDirTest {
protected:
    // A child that runs `body` and exits with its result.
    template <class F>
    static pid_t spawn(F body) {
        const pid_t child = fork();
        if (child == 0) {
            alarm(50);  // never outlives a parent that failed
            _exit(body());
        }
        return child;
    }
    // Its exit code, or 128 and the signal that ended it.
    static int exitStatus(pid_t child) {
        int status = 0;
        if (waitpid(child, &status, 0) != child) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

constexpr const char* kFile = "sorane.ini";

std::string Key(char writer, int i) { return writer + std::to_string(i); }

}  // namespace

TEST_F(ProfileConcurrency, TwoWritersLoseNoKey) {
    // Both start on a missing file, and each write reads, changes and
    // replaces the whole file: without a lock most keys are lost.
    constexpr int kKeys = 300;
    pid_t writers[2];
    for (char writer : {'a', 'b'}) {
        writers[writer - 'a'] = spawn([writer] {
            for (int i = 0; i < kKeys; ++i) {
                const std::string key = Key(writer, i);
                if (!WritePrivateProfileString("S", key.c_str(), key.c_str(), kFile)) return 1;
            }
            return 0;
        });
        ASSERT_GE(writers[writer - 'a'], 0);
    }
    EXPECT_EQ(exitStatus(writers[0]), 0) << "a write failed";
    EXPECT_EQ(exitStatus(writers[1]), 0) << "a write failed";
    int kept = 0;
    for (char writer : {'a', 'b'}) {
        for (int i = 0; i < kKeys; ++i) {
            const std::string key = Key(writer, i);
            char value[16];
            GetPrivateProfileString("S", key.c_str(), "", value, sizeof value, kFile);
            kept += key == value;
        }
    }
    EXPECT_EQ(kept, 2 * kKeys);
}

TEST_F(ProfileConcurrency, AReaderSeesOnlyWholeFiles) {
    constexpr std::size_t kBytes = 200 << 10;
    ASSERT_TRUE(WritePrivateProfileString("S", "big", std::string(kBytes, 'a').c_str(), kFile));
    const pid_t writer = spawn([] {
        for (char fill = 'b';; fill = fill == 'a' ? 'b' : 'a')
            WritePrivateProfileString("S", "big", std::string(kBytes, fill).c_str(), kFile);
        return 0;
    });
    ASSERT_GE(writer, 0);
    std::string value(kBytes + 2, '\0');
    int broken = 0;
    for (int read = 0; read < 300; ++read) {
        const int n = GetPrivateProfileString("S", "big", "", value.data(), int(value.size()), kFile);
        const std::string_view got(value.data(), std::size_t(n));
        broken += got.size() != kBytes || got.find_first_not_of(got.front()) != std::string_view::npos;
    }
    ::kill(writer, SIGKILL);
    EXPECT_EQ(exitStatus(writer), 128 + SIGKILL);
    EXPECT_EQ(broken, 0) << "reads of a half-written file";
}

TEST_F(ProfileConcurrency, ALockHeldTooLongFailsTheWriteNotTheRead) {
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "1", kFile));
    const int lock = ::open(path(".sorane.ini.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(lock, 0) << "no lock file beside the profile";
    ASSERT_EQ(flock(lock, LOCK_EX), 0);

    errno = 0;
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "2", kFile));
    EXPECT_EQ(errno, EWOULDBLOCK);
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, kFile), 1u);

    ::close(lock);
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "3", kFile));
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, kFile), 3u);
}
