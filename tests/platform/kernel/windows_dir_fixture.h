// Each test gets an empty Windows directory of its own (SORANE_WINDIR points
// there) and must leave no layer object alive.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/kernel/objects.h"

namespace kernel_test {

// Sets or unsets an environment variable for the life of the guard.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvGuard() { old_ ? setenv(name_.c_str(), old_->c_str(), 1) : unsetenv(name_.c_str()); }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// UTF-8 text from a u8 literal (narrow literals are CP932 in this build).
inline std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

class WindowsDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "sorane-kernel-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        windir_.emplace("SORANE_WINDIR", dir_.c_str());
        before_ = plat::LiveObjects();
    }
    void TearDown() override {
        EXPECT_EQ(plat::LiveObjects(), before_) << "alive: " << plat::LiveObjects().describe();
        windir_.reset();
        std::error_code ignored;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    void writeFile(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }

    std::optional<std::string> readFile(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string dir_;

private:
    std::optional<EnvGuard> windir_;
    plat::ObjectCounts before_;
};

}  // namespace kernel_test
