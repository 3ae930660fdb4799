// Finding and loading resources, and LoadString's cutting, on a small
// hand-made module image.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/kernel.h"
#include "platform/kernel/module.h"
#include "platform/kernel/objects.h"

namespace {

// These arrays have no terminating zero: their length comes from sizeof, and LoadString has to add
// the terminator itself.
const unsigned char kHello[] = {'h', 'e', 'l', 'l', 'o'};
// "あいう" in CP932: three double-byte characters
const unsigned char kKana[] = {0x82, 0xA0, 0x82, 0xA2, 0x82, 0xA4};
// "aソb": ソ's trail byte is 0x5C, a backslash when read alone
const unsigned char kSo[] = {'a', 0x83, 0x5C, 'b'};
const unsigned char kWave[] = {'R', 'I', 'F', 'F'};

// The order matters: FindResource's handle holds an entry's position counted from 1, and the tests
// below expect those numbers. Type and name are each a string, or a number when the string is
// null; 6 is RT_STRING and 2 is RT_BITMAP.
const plat::ResourceEntry kEntries[] = {
    {nullptr, 6, nullptr, 1, kHello, sizeof kHello},
    {nullptr, 6, nullptr, 2, kKana, sizeof kKana},
    {nullptr, 6, nullptr, 3, kSo, sizeof kSo},
    {nullptr, 6, nullptr, 4, nullptr, 0},
    {"WAVE", 0, "Boom", 0, kWave, sizeof kWave},
    {nullptr, 2, "\x83\x4a\x83\x6a", 0, kHello, sizeof kHello},  // カニ
    {nullptr, 2, nullptr, 123, kKana, sizeof kKana},
};
const plat::ModuleImage kImage{"TEST", "test module", kEntries};

class ResourceRuntime : public ::testing::Test {
protected:
    void SetUp() override { instance = plat::LoadModuleImage(kImage); }
    void TearDown() override { plat::FreeModuleImage(instance); }
    HINSTANCE instance;
};

// Loading the same image twice gives two handles. Once freed, a handle leads to no image, and a
// search through it finds nothing even though kEntries still exists.
TEST_F(ResourceRuntime, InstancesNameTheirImage) {
    HINSTANCE second = plat::LoadModuleImage(kImage);
    EXPECT_NE(second, instance);
    EXPECT_EQ(plat::ModuleImageOf(second), &kImage);
    plat::FreeModuleImage(second);
    EXPECT_EQ(plat::ModuleImageOf(second), nullptr);
    EXPECT_EQ(plat::ModuleImageOf(HINSTANCE()), nullptr);
    EXPECT_FALSE(FindResource(second, "Boom", "WAVE"));
}

// Folding must skip double-byte characters: カニ and ニニ differ only in 0x4A against 0x6A, which are
// J and j in ASCII, so folding byte by byte would wrongly find entry 6. A name "#123" means the
// number 123; other characters, no digits or a value beyond 16 bits find nothing.
TEST_F(ResourceRuntime, NamesAndTypesMatchIgnoringAsciiCase) {
    struct Case {
        LPCSTR name;
        LPCSTR type;
        int entry;  // 0 = not found
    } cases[] = {
        {"Boom", "WAVE", 5},
        {"BOOM", "wave", 5},
        {"boom", "Wave", 5},
        {"Boo", "WAVE", 0},
        {"Boom", "WAV", 0},
        {"Boom", RT_BITMAP, 0},
        {"\x83\x4a\x83\x6a", RT_BITMAP, 6},
        {"\x83\x6a\x83\x6a", RT_BITMAP, 0},  // ニニ: a different first trail byte, no folding of DBCS
        {MAKEINTRESOURCE(123), RT_BITMAP, 7},
        {"#123", RT_BITMAP, 7},
        {"#123", "#2", 7},
        {"#0123", RT_BITMAP, 7},
        {"#12a", RT_BITMAP, 0},
        {"#70000", RT_BITMAP, 0},
        {"#", RT_BITMAP, 0},
        {MAKEINTRESOURCE(1), RT_STRING, 1},
        {MAKEINTRESOURCE(1), RT_BITMAP, 0},
    };
    for (const Case& c : cases) {
        // A name made by MAKEINTRESOURCE is a number in a pointer's place, and building a string
        // from it would read address 123.
        SCOPED_TRACE(IS_INTRESOURCE(c.name) ? std::to_string(std::uintptr_t(c.name)) : std::string(c.name));
        EXPECT_EQ(FindResource(instance, c.name, c.type).value, c.entry);
    }
}

TEST_F(ResourceRuntime, LoadedResourceGivesItsBytesAndIsFreed) {
    // Counts are compared with this snapshot, not with zero, so objects that were alive before do
    // not disturb the test.
    const auto before = plat::LiveObjects();
    HRSRC found = FindResource(instance, "Boom", "WAVE");
    ASSERT_TRUE(found);
    EXPECT_EQ(SizeofResource(instance, found), sizeof kWave);
    HGLOBAL loaded = LoadResource(instance, found);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(plat::LiveObjects()[plat::ObjectKind::Resource], before[plat::ObjectKind::Resource] + 1);
    const void* bytes = LockResource(loaded);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::memcmp(bytes, kWave, sizeof kWave), 0);
    GlobalUnlock(loaded);
    // FreeResource returns FALSE for success, the reverse of most Windows calls.
    EXPECT_EQ(FreeResource(loaded), FALSE);
    EXPECT_NE(FreeResource(loaded), FALSE);  // already freed
    EXPECT_EQ(plat::LiveObjects(), before) << plat::LiveObjects().describe();
}

// Entry 4 has null data and size 0, yet its handle must be non-null: an empty resource is not a
// failed load.
TEST_F(ResourceRuntime, EmptyResourceLoadsAndFrees) {
    const auto before = plat::LiveObjects();
    HRSRC found = FindResource(instance, MAKEINTRESOURCE(4), RT_STRING);
    EXPECT_EQ(SizeofResource(instance, found), 0u);
    HGLOBAL loaded = LoadResource(instance, found);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(FreeResource(loaded), FALSE);
    EXPECT_EQ(plat::LiveObjects(), before) << plat::LiveObjects().describe();
}

TEST_F(ResourceRuntime, BadHandlesGiveNothing) {
    EXPECT_FALSE(LoadResource(instance, HRSRC()));
    // One past the last entry, the first position that does not exist.
    EXPECT_FALSE(LoadResource(instance, HRSRC(WORD(std::size(kEntries) + 1))));
    // HRSRC(1) is good in a loaded module, so the null instance is what makes the size 0.
    EXPECT_EQ(SizeofResource(HINSTANCE(), HRSRC(1)), 0u);
    EXPECT_FALSE(FindResource(HINSTANCE(), "Boom", "WAVE"));
}

// The size includes the terminator. Size 6 leaves 5 bytes for three kana of 2 bytes each: two fit,
// and the result is 4, with the fifth byte left unused.
TEST_F(ResourceRuntime, LoadStringCutsWholeCharactersAndTerminates) {
    struct Case {
        UINT id;
        int size;
        const char* expected;
    } cases[] = {
        {1, 6, "hello"},
        {1, 100, "hello"},
        {1, 5, "hell"},
        {1, 1, ""},
        {2, 7, "\x82\xA0\x82\xA2\x82\xA4"},
        {2, 6, "\x82\xA0\x82\xA2"},  // the third character does not fit whole
        {2, 5, "\x82\xA0\x82\xA2"},
        {2, 4, "\x82\xA0"},
        {2, 2, ""},
        {3, 3, "a"},  // never half of ソ
        {3, 4, "a\x83\x5C"},
        {4, 10, ""},
        {99, 10, ""},  // no such string
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("string " + std::to_string(c.id) + " into " + std::to_string(c.size));
        char buffer[128];
        // The filling makes a missing terminator and a write at buffer[size] visible. A new case's
        // size must stay below 128, or that check reads outside the buffer.
        std::memset(buffer, 'X', sizeof buffer);
        int n = LoadString(instance, c.id, buffer, c.size);
        EXPECT_EQ(n, int(std::strlen(c.expected)));
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(buffer[c.size], 'X');  // nothing written past the buffer
    }
    char buffer[4] = "abc";
    // With size 0 there is no room even for a terminator, so the buffer must stay as it was.
    EXPECT_EQ(LoadString(instance, 1, buffer, 0), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(LoadString(instance, 1, nullptr, 10), 0);
}

}  // namespace
