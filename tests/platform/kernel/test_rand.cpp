#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The first values from a fresh state (or from srand(1)): those of the
// platform's C run-time library.
constexpr int kFromSeed1[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};

}  // namespace

TEST(Rand, SeededSequencesAreThePlatformOnes) {
    srand(1);
    for (int expected : kFromSeed1) EXPECT_EQ(rand(), expected);
    std::srand(12345);  // the std:: names are the same functions
    const int first = std::rand();
    srand(12345);
    EXPECT_EQ(rand(), first);
    srand(0);
    EXPECT_EQ(rand(), 38);  // 2531011 >> 16
    srand(0xFFFFFFFFu);
    for (int i = 0; i < 1000; ++i) {
        const int r = rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

TEST(RandDeathTest, AFreshProgramStartsAsIfSeededWithOne) {
    // A new process, so that no earlier call has moved the state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool same = true;
            for (int expected : kFromSeed1) same = same && rand() == expected;
            std::exit(same ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
