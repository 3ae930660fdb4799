// A write that fails says why in errno, which the program turns into words
// for the user.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/kernel/kernel.h"
#include "windows_dir_fixture.h"

namespace {

using ProfileWriteErrors = kernel_test::WindowsDirTest;

TEST_F(ProfileWriteErrors, AFailedWriteLeavesItsReasonInErrno) {
    mkdir(path("folder.ini").c_str(), 0700);
    mkfifo(path("fifo.ini").c_str(), 0600);
    writeFile("file.ini", "[S]\na=1\n");
    struct Case {
        const char* file;
        const char* key;
        const char* value;
        int error;
    };
    const Case cases[] = {
        {"folder.ini", "a", "1", EISDIR},
        {"fifo.ini", "a", "1", EIO},
        {"\\windows\\nowhere\\x.ini", "a", "1", ENOENT},
        {"file.ini\\x.ini", "a", "1", ENOTDIR},
        {"file.ini", "a=b", "1", EINVAL},
        {"file.ini", "a", " 2", EINVAL},
        {"bad\x81.ini", "a", "1", EINVAL},
    };
    for (const Case& c : cases) {
        // Calls that succeed or forget to set errno leave its old value, so it is cleared each
        // round. Otherwise the EINVAL of one case could satisfy the next.
        errno = 0;
        EXPECT_FALSE(WritePrivateProfileString("S", c.key, c.value, c.file)) << c.file;
        EXPECT_EQ(errno, c.error) << c.file << ": " << std::strerror(errno);
    }
    // Two refused cases name file.ini itself, one with an equals sign in the key and one with a
    // leading blank in the value. The refusal must come without a partial write, so the text is
    // still the one written at the start.
    EXPECT_EQ(readFile("file.ini"), "[S]\na=1\n");
}

}  // namespace
