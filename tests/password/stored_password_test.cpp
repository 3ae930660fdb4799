#include "password/stored_password.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <string>
#include <vector>

#include "module/resource_strings.h"
#include "password/scramble.h"
#include "tests/host/saver_fixture.h"

namespace {

using StoredPasswordTest = SaverTest;

std::string ReadStored()
{
    char stored[passwordBufferSize];
    std::memset(stored, 'x', sizeof stored);
    ReadStoredPassword(stored);
    return stored;
}

TEST_F(StoredPasswordTest, NoFileOrNoKeyReadsAsNoPassword)
{
    EXPECT_EQ(ReadStored(), "");
    WriteSetting("PWProtected", "1");  // the file now exists, without the key
    EXPECT_EQ(ReadStored(), "");
}

TEST_F(StoredPasswordTest, EmptyPasswordIsStoredAsAnEmptyValue)
{
    StorePassword("");
    EXPECT_EQ(ReadStored(), "");
    char value[8] = "unset";
    GetPrivateProfileString(passwordSection, passwordKey, "unset", value, sizeof value, profileFile);
    EXPECT_STREQ(value, "") << "the key is kept, with an empty value";
}

TEST_F(StoredPasswordTest, HandEditedLongValueReadsAsItsFirstTwentyBytes)
{
    WritePrivateProfileString(passwordSection, passwordKey, "ABCDEFGHIJKLMNOPQRSTUVWXY", profileFile);
    EXPECT_EQ(ReadStored(), "ABCDEFGHIJKLMNOPQRST");
}

// Any typed password, blanks and double-byte characters included, comes back
// from the profile as the same form, so the right entry always matches. The
// profile keeps no blanks around a value: no form may begin or end with one.
TEST_F(StoredPasswordTest, EveryFormComesBackFromTheProfileAsWritten)
{
    std::vector<std::string> passwords = {" ", "  ", " secret", "secret ", "  20 bytes of text  "};
    std::srand(7);
    for (int round = 0; round < 60; ++round) {
        int length = std::rand() % 21;
        std::string password;
        for (int i = 0; i < length; ++i)
            password += char(0x20 + std::rand() % (0x100 - 0x20));
        passwords.push_back(password);
    }
    for (std::size_t round = 0; round < passwords.size(); ++round) {
        const std::string& password = passwords[round];
        StorePassword(password);

        char entry[passwordBufferSize] = {};
        password.copy(entry, passwordBufferSize - 1);
        ScramblePassword(entry);
        std::string stored = ReadStored();
        ASSERT_EQ(stored, std::string(entry)) << "round " << round;
        ASSERT_EQ(lstrcmpi(entry, stored.c_str()), 0);
    }
}

}  // namespace
