/*
 * Checks the byte forms of dialog templates and icon groups: what is serialized must parse back
 * equal, and damaged bytes must be refused as a whole. The dialog tests each serialize the same
 * sample afresh and then shorten, lengthen or alter the bytes. The icon group test does all this
 * on one buffer.
 */
#include <gtest/gtest.h>

#include "platform/kernel/dialog_template.h"
#include "platform/kernel/icon_group.h"

namespace {

plat::DialogTemplate Sample() {
    plat::DialogTemplate d;
    d.style = 0x80C80080;
    d.exStyle = 0x00000001;
    d.x = -5;
    d.y = 40;
    d.cx = 185;
    d.cy = 96;
    d.caption = "<スクリーン セーバー>";
    d.pointSize = 8;
    d.faceName = "System";
    d.items = {
        {-1, "STATIC", "パスワード:", 0x50020000, 0, 36, 58, 45, 8},
        {107, "EDIT", "", 0x508100A0, 0, 85, 55, 80, 14},
        {0x7FFF, "BUTTON", "OK", 0x50010001, 0x20, 47, 76, 40, 14},
    };
    return d;
}

TEST(DialogTemplate, RoundTrip) {
    const auto bytes = plat::SerializeDialogTemplate(Sample());
    auto parsed = plat::ParseDialogTemplate(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, Sample());
    // The id must come back signed, as -1 and not 65535.
    EXPECT_EQ(parsed->items[0].id, -1);
}

TEST(DialogTemplate, EveryTruncationAndAnyTrailingByteIsRefused) {
    auto bytes = plat::SerializeDialogTemplate(Sample());
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(plat::ParseDialogTemplate(std::span(bytes.data(), n))) << "first " << n << " bytes";
    bytes.push_back(0);
    EXPECT_FALSE(plat::ParseDialogTemplate(bytes));
}

TEST(DialogTemplate, ItemCountBeyondTheDataIsRefused) {
    auto bytes = plat::SerializeDialogTemplate(Sample());
    // The two 32-bit styles take bytes 0 to 7, so the count starts at byte 8, low byte first.
    bytes[8] = 0xFF;  // the item count's low byte: 255 items announced, 3 present
    EXPECT_FALSE(plat::ParseDialogTemplate(bytes));
    bytes[9] = 0xFF;  // 65535: more than a dialog may hold
    EXPECT_FALSE(plat::ParseDialogTemplate(bytes));
}

TEST(IconGroup, RoundTripAndDamage) {
    const std::vector<plat::IconGroupEntry> entries = {{32, 32, 16, 0, 1, 4, 744, 1}, {16, 16, 0, 0, 1, 8, 1384, 9}};
    auto bytes = plat::SerializeIconGroup(entries);
    EXPECT_EQ(plat::ParseIconGroup(bytes), entries);
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(plat::ParseIconGroup(std::span(bytes.data(), n))) << "first " << n << " bytes";
    bytes.push_back(0);
    EXPECT_FALSE(plat::ParseIconGroup(bytes));
    // Taking the extra byte off makes the data valid again, so the changed type alone must cause
    // the next refusal.
    bytes.pop_back();
    bytes[2] = 2;  // not an icon group (a cursor's would say 2)
    EXPECT_FALSE(plat::ParseIconGroup(bytes));
}

}  // namespace
