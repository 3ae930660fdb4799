// A profile in a folder where someone else has been at work: links and lock
// files planted there are not written through, nor is a planted link read,
// and what a killed writer left goes at the next write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/kernel/kernel.h"
#include "windows_dir_fixture.h"

namespace {

constexpr const char* kFile = "sorane.ini";
constexpr const char* kLock = ".sorane.ini.lock";
constexpr uid_t kNobody = 65534;
// What a planted link points to: a password someone else knows.
const std::string kTheirs = "[スクリーン セーバー]\nパスワード=THEIRS\n";
const std::string kOurs = "[スクリーン セーバー]\nパスワード=OURS\n";

class ProfilePlanted : public kernel_test::WindowsDirTest {
protected:
    struct Case {
        const char* name;
        std::function<void()> plant;
        int error;          // of the write
        const char* reads;  // the password a read gives afterwards
    };

    // The password write fails, touches no file, and a read never gives
    // what the planted link points to.
    void check(const Case& c) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        writeFile("other.ini", kTheirs);
        c.plant();
        const std::set<std::string> before = names();
        errno = 0;
        EXPECT_FALSE(WritePrivateProfileString("スクリーン セーバー", "パスワード", "NEW", kFile)) << c.name;
        EXPECT_EQ(errno, c.error) << c.name;
        EXPECT_EQ(names(), before) << c.name;
        EXPECT_EQ(readFile("other.ini"), kTheirs) << c.name;
        char password[16];
        GetPrivateProfileString("スクリーン セーバー", "パスワード", "", password, sizeof password, kFile);
        EXPECT_STREQ(password, c.reads) << c.name;
    }

    void link(const char* target, const char* name) const {
        ASSERT_EQ(symlink(path(target).c_str(), path(name).c_str()), 0);
    }
    void giveAway(const char* name) const { ASSERT_EQ(lchown(path(name).c_str(), kNobody, kNobody), 0); }

    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) found.insert(entry.path().filename());
        return found;
    }
};

}  // namespace

TEST_F(ProfilePlanted, WhatAnyoneCanPlantIsRefused) {
    const Case cases[] = {
        {"the lock file is a link",
         [&] {
             writeFile(kFile, kOurs);
             link("other.ini", kLock);
         },
         ELOOP, "OURS"},
        {"a link of our own to nothing", [&] { link("missing.ini", kFile); }, ENOENT, ""},
        {"a link of our own to a folder",
         [&] {
             std::filesystem::create_directory(path("folder"));
             link("folder", kFile);
         },
         EISDIR, ""},
    };
    for (const Case& c : cases) check(c);
}

TEST_F(ProfilePlanted, WhatAnotherUserOwnsIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root: only root can make a link or a file another user owns";
    const Case cases[] = {
        {"another user's link",
         [&] {
             link("other.ini", kFile);
             giveAway(kFile);
         },
         ELOOP, ""},
        {"a link of our own to another user's file",
         [&] {
             giveAway("other.ini");
             link("other.ini", kFile);
         },
         ELOOP, ""},
        {"another user's lock file",
         [&] {
             writeFile(kFile, kOurs);
             writeFile(kLock, "");
             giveAway(kLock);
         },
         EACCES, "OURS"},
    };
    for (const Case& c : cases) check(c);
}

TEST_F(ProfilePlanted, AKilledWritersTemporaryFileGoesAtTheNextWrite) {
    writeFile(kFile, kOurs);
    writeFile(".sorane.ini.q1W2e3.tmp", "[スクリーン");  // cut off by the kill
    // Not the temporary files of this profile's writers:
    const std::set<std::string> others = {".sorane.ini.backup", ".other.ini.q1W2e3.tmp", ".sorane.ini.q1W2e.tmp",
                                          ".sorane.ini.q1W2e3"};
    for (const std::string& name : others) writeFile(name, "");
    ASSERT_TRUE(WritePrivateProfileString("スクリーン セーバー", "パスワード", "NEW", kFile));
    std::set<std::string> expected = others;
    expected.insert({kFile, kLock});
    EXPECT_EQ(names(), expected);
}
