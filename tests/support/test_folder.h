// A folder of its own for the running test under the test temp folder, made
// empty: named after the test and the process, so that the same test run by
// two build trees at once keeps apart.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace test_support {

inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + test->test_suite_name() + "_" + test->name() + "_" + std::to_string(getpid());
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace test_support
