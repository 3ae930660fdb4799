// OutputDebugString: what the program says for a terminal or a log reads
// there as the host's text, Japanese included.
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/kernel.h"

namespace {

TEST(OutputDebugString, WritesTheTextToStandardErrorInUtf8) {
    testing::internal::CaptureStderr();
    OutputDebugString("sorane: /home/ソラネ/.config\n");  // CP932 in the program
    const std::string said = testing::internal::GetCapturedStderr();
    const char8_t expected[] = u8"sorane: /home/ソラネ/.config\n";
    EXPECT_EQ(said, std::string(reinterpret_cast<const char*>(expected)));
}

}  // namespace
