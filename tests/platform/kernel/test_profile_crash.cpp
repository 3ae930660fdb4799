// A writer killed at any moment leaves the profile with its old or its new
// contents, never a mix or a part of one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>

#include "platform/kernel/kernel.h"
#include "windows_dir_fixture.h"

namespace {

class ProfileCrash : public kernel_test::WindowsDirTest {};

constexpr const char* kFile = "sorane.ini";
constexpr int kKeys = 8;
constexpr std::size_t kValueBytes = 256 << 10;

std::string Key(int i) { return "k" + std::to_string(i); }

// The file when the first `changed` keys hold `fill` and the others `old`.
std::string Contents(char fill, char old, int changed) {
    std::string text = "[Big]\n";
    for (int i = 0; i < kKeys; ++i) text += Key(i) + "=" + std::string(kValueBytes, i < changed ? fill : old) + "\n";
    return text;
}

void WriteAll(char fill) {
    const std::string value(kValueBytes, fill);
    for (int i = 0; i < kKeys; ++i) WritePrivateProfileString("Big", Key(i).c_str(), value.c_str(), kFile);
}

}  // namespace

TEST_F(ProfileCrash, AKilledWriterLeavesAWholeFile) {
    WriteAll('a');
    ASSERT_EQ(readFile(kFile), Contents('a', 'a', 0));

    // Each write changes one key, so every file between two rounds is some
    // keys with the new letter followed by keys with the old one.
    std::set<std::string> whole;
    for (int changed = 0; changed <= kKeys; ++changed) {
        whole.insert(Contents('b', 'a', changed));
        whole.insert(Contents('a', 'b', changed));
    }

    std::mt19937 random(20240);
    for (int kill = 0; kill < 20; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(60);  // never outlives a parent that failed before the kill
            for (char fill = 'b';; fill = fill == 'a' ? 'b' : 'a') WriteAll(fill);
        }
        usleep(useconds_t(1000 + random() % 30000));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        const auto text = readFile(kFile);
        ASSERT_TRUE(text);
        ASSERT_TRUE(whole.count(*text)) << "kill " << kill << ": a broken file of " << text->size() << " bytes";
    }
}
