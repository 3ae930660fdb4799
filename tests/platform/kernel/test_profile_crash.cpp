// A writer killed at any moment leaves the profile with its old or its new
// contents, never a mix or a part of one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/kernel/kernel.h"
#include "windows_dir_fixture.h"

namespace {

class ProfileCrash : public kernel_test::WindowsDirTest {};

constexpr const char* kFile = "sorane.ini";
constexpr int kKeys = 8;
constexpr std::size_t kValueBytes = 256 << 10;

std::string Key(int i) { return std::string("k").append(std::to_string(i)); }

// The file when key i holds letters[i] throughout.
std::string Contents(const std::string& letters) {
    std::string text = "[Big]\n";
    for (int i = 0; i < kKeys; ++i) text += Key(i) + "=" + std::string(kValueBytes, letters[i]) + "\n";
    return text;
}

// The letter at the start of each key's value, where a whole file has it.
std::string LettersOf(const std::string& text) {
    std::string letters;
    std::size_t at = std::string("[Big]\n").size();
    for (int i = 0; i < kKeys; ++i) {
        at += Key(i).size() + 1;
        letters += at < text.size() ? text[at] : '?';
        at += kValueBytes + 1;
    }
    return letters;
}

void WriteAll(char fill) {
    const std::string value(kValueBytes, fill);
    for (int i = 0; i < kKeys; ++i) WritePrivateProfileString("Big", Key(i).c_str(), value.c_str(), kFile);
}

}  // namespace

TEST_F(ProfileCrash, AKilledWriterLeavesAWholeFile) {
    WriteAll('a');
    ASSERT_EQ(readFile(kFile), Contents(std::string(kKeys, 'a')));

    // Each write changes one key, and a writer killed in the middle of a
    // round leaves the next one to start from the first key: any mix of
    // whole values can be on disk, but never a part of one.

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
        const std::string letters = LettersOf(*text);
        ASSERT_TRUE(letters.find_first_not_of("ab") == std::string::npos && *text == Contents(letters))
            << "kill " << kill << ": a broken file of " << text->size() << " bytes";
    }
    // What the killed writers left beside it goes with the next write.
    ASSERT_TRUE(WritePrivateProfileString("Big", "k0", "a", kFile));
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        const std::string name = entry.path().filename();
        EXPECT_TRUE(name == kFile || name == ".sorane.ini.lock") << name;
    }
}
