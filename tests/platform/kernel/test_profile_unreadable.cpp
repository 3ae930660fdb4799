// A profile the writer cannot read is never written over: what it holds is
// not known, so replacing it would lose it.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/kernel/kernel.h"
#include "windows_dir_fixture.h"

namespace {

constexpr const char* kFile = "sorane.ini";
constexpr uid_t kNobody = 65534;

using UnreadableProfile = kernel_test::WindowsDirTest;

// Root reads every file, so as root the writer is a child that has become an
// ordinary user owning the folder and the file; a file of mode 000 is
// unreadable to its owner too.
TEST_F(UnreadableProfile, IsLeftAsItWasAndTheWriteFailsWithEacces) {
    const std::string before = "[S]\na=1\n[Other]\nkept=yes\n";
    writeFile(kFile, before);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(dir_.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(chown(path(kFile).c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(chmod(path(kFile).c_str(), 0), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                               setresuid(kNobody, kNobody, kNobody) != 0))
            _exit(2);
        if (access(path(kFile).c_str(), R_OK) == 0) _exit(3);  // the case would show nothing
        errno = 0;
        const BOOL wrote = WritePrivateProfileString("S", "b", "2", kFile);
        _exit(wrote ? 1 : errno != EACCES ? 4 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "status " << status << " (1: written over, 2: could not drop root, 3: readable, 4: another errno)";
    ASSERT_EQ(chmod(path(kFile).c_str(), 0600), 0);
    EXPECT_EQ(readFile(kFile), before);
}

}  // namespace
