#include "password/scramble.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Scrambled(std::string text)
{
    char buffer[passwordBufferSize] = {};
    text.copy(buffer, passwordBufferSize - 1);
    ScramblePassword(buffer);
    return buffer;
}

bool IsAccepted(unsigned b)
{
    return (b >= 0x21 && b <= 0x7E && b != '=' && b != '[' && b != ']') || b == 0x91 || b == 0x92 || b >= 0xA0;
}

// Worked by hand from the two passes; the end byte is 0xA5. Stored passwords
// depend on these forms: if one changes, every stored password breaks.
struct KnownForm {
    const char* text;
    const char* form;
};

const KnownForm knownForms[] = {
    {"", ""},
    {"A", "\xE5"},    // one pass: 0x41 ^ 1 = 0x40, ^ 0xA5 = 0xE5
    {" ", "!"},       // 0x20 ^ 1 = 0x21; ^ 0xA5 = 0x84 is refused
    {"AB", "A\xA5"},  // backward: 0xA7 ^ 2 = 0xA5, ^ 0xA5 = 0 is refused
    {"ABC",
     "\xE4\xE6"
     "C"},  // last step 0xE4 ^ 0xE6 = 0x02 is refused
};

TEST(ScramblePassword, GivesTheKnownForms)
{
    for (const KnownForm& known : knownForms)
        EXPECT_EQ(Scrambled(known.text), known.form) << "password \"" << known.text << "\"";
}

TEST(ScramblePassword, KeepsTwentyBytesAndEveryOneCounts)
{
    const std::string password = "ABCDEFGHIJKLMNOPQRST";
    std::string form = Scrambled(password);
    ASSERT_EQ(form.size(), 20u);
    EXPECT_EQ(form, "\xE4\xE0\x52\xB6\xB2\x56\xE4\xB9\xA1\x56\xF7\xF3\x56\xA1\xA9\x4A\xE3\xF4\x41\xA2");
    std::string lastChanged = password;
    lastChanged.back() = 'U';
    EXPECT_NE(Scrambled(lastChanged), form);
    // Every position depends on the length.
    EXPECT_NE(Scrambled(password.substr(0, 19)), form.substr(0, 19));
}

TEST(ScramblePassword, IgnoresLetterCaseButNotDoubleByteTrails)
{
    EXPECT_EQ(Scrambled("secret"), Scrambled("SECRET"));
    EXPECT_EQ(Scrambled("SeCrEt9"), Scrambled("sEcReT9"));
    // "パ" is 0x83 0x70: its trail byte is no letter 'p' and stays as it is.
    EXPECT_EQ(Scrambled("パa"), Scrambled("パA"));
    EXPECT_NE(Scrambled("パ"), Scrambled("\x83P"));
}

TEST(MixByte, StoresOnlyAcceptedBytes)
{
    for (unsigned before = 0; before < 256; ++before) {
        for (unsigned value = 0; value < 256; ++value) {
            BYTE b = BYTE(before);
            BOOL stored = MixByte(b, WORD(0x1200 | value));  // only the low byte mixes
            unsigned mixed = before ^ value;
            if (IsAccepted(mixed)) {
                ASSERT_EQ(stored, 1);
                ASSERT_EQ(b, mixed);
            } else {
                ASSERT_EQ(stored, 0) << before << " ^ " << value;
                ASSERT_EQ(b, before);
            }
        }
    }
}

TEST(MixByte, AcceptsExactlyTheProfileSafeBytes)
{
    const struct {
        BYTE value;
        bool accepted;
    } edges[] = {
        {0x00, false}, {0x20, false}, {0x21, true},  {0x3C, true},  {0x3D, false}, {0x3E, true},
        {0x5B, false}, {0x5C, true},  {0x5D, false}, {0x7E, true},  {0x7F, false}, {0x90, false},
        {0x91, true},  {0x92, true},  {0x93, false}, {0x9F, false}, {0xA0, true},  {0xFF, true},
    };
    for (const auto& edge : edges) {
        BYTE b = 0;
        EXPECT_EQ(MixByte(b, edge.value) == 1, edge.accepted) << int(edge.value);
    }
}

TEST(ScramblePassword, TextOfAcceptedBytesStaysAccepted)
{
    std::srand(20);
    for (int round = 0; round < 2000; ++round) {
        int length = 1 + std::rand() % 20;
        char buffer[passwordBufferSize] = {};
        for (int i = 0; i < length; ++i) {
            unsigned b;
            do
                b = unsigned(std::rand() % 256);
            while (!IsAccepted(b));
            buffer[i] = char(b);
        }
        ScramblePassword(buffer);
        ASSERT_EQ(std::strlen(buffer), std::size_t(length));
        for (int i = 0; i < length; ++i)
            ASSERT_TRUE(IsAccepted(BYTE(buffer[i]))) << "byte " << i << " of round " << round;
    }
}

}  // namespace
