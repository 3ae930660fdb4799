// LoadBitmap from a module's resources: a packed image (info header, colour
// table, bits) becomes a fresh bitmap on every call.
#include <array>
#include <cstring>
#include <vector>

#include "gdi_fixture.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/module.h"

namespace {

using Bytes = std::vector<unsigned char>;

// 4 x 2 at 4 bits: the top line red, green, blue, white; the bottom line black
// but for a yellow last pixel.
Bytes PackedPicture() {
    // The header is 40 bytes and gives 4 x 2 pixels at 4 bits. A positive height means the lines
    // are stored from the bottom up.
    const BITMAPINFOHEADER h{40, 4, 2, 1, 4, BI_RGB, 0, 0, 0, 16, 0};
    // An entry holds blue, green, red, so {0, 0, 255, 0} at index 1 is red. The ten entries not
    // written out are zero, hence black.
    const RGBQUAD table[16] = {{0, 0, 0, 0},   {0, 0, 255, 0},     {0, 255, 0, 0},
                               {255, 0, 0, 0}, {255, 255, 255, 0}, {0, 255, 255, 0}};
    // The high half of a byte is the left pixel: 0x12, 0x34 reads as indices 1, 2, 3, 4. Four
    // pixels fill two bytes, and two more pad the line to a multiple of four.
    const unsigned char bits[8] = {0x00, 0x05, 0, 0, 0x12, 0x34, 0, 0};  // bottom line first
    Bytes out(sizeof h + sizeof table + sizeof bits);
    std::memcpy(out.data(), &h, sizeof h);
    std::memcpy(out.data() + sizeof h, table, sizeof table);
    std::memcpy(out.data() + sizeof h + sizeof table, bits, sizeof bits);
    return out;
}

// Loads a small module whose resource entries point straight into picture_ and garbage_. Both are
// filled when the fixture is constructed, before SetUp takes their addresses.
class LoadBitmapTest : public GdiTest {
protected:
    void SetUp() override {
        // The base counts live objects first, so whatever loading the module adds must be gone
        // again by TearDown.
        GdiTest::SetUp();
        // The cut entry is one byte short of the 40 + 64 + 8 = 112 the picture needs. The "WAVE"
        // entry holds the complete picture, so only its type can rule it out.
        entries_ = {{
            {nullptr, 2, "ﾄﾘ", 0, picture_.data(), picture_.size()},
            {nullptr, 2, nullptr, 7, picture_.data(), picture_.size()},
            {nullptr, 2, "Cut", 0, picture_.data(), picture_.size() - 1},
            {nullptr, 2, "Garbage", 0, garbage_.data(), garbage_.size()},
            {"WAVE", 0, "Sound", 0, picture_.data(), picture_.size()},
        }};
        image_ = {"TEST", "test module", entries_};
        instance_ = plat::LoadModuleImage(image_);
        ASSERT_TRUE(instance_);
    }
    void TearDown() override {
        // The module goes before the base compares the counts, or its own objects could show up as
        // left behind.
        plat::FreeModuleImage(instance_);
        GdiTest::TearDown();
    }

    HINSTANCE instance_;

private:
    Bytes picture_ = PackedPicture();
    // 60 bytes are more than the 40 of a header, so the refusal has to come from what the header
    // says and not from its length alone.
    Bytes garbage_ = Bytes(60, 0xEE);
    std::array<plat::ResourceEntry, 5> entries_;
    plat::ModuleImage image_;
};

TEST_F(LoadBitmapTest, GivesTheResourcesPicture) {
    HBITMAP bitmap = LoadBitmap(instance_, "ﾄﾘ");
    ASSERT_TRUE(bitmap);
    BITMAP record;
    ASSERT_EQ(GetObject(bitmap, sizeof record, &record), 14);
    EXPECT_EQ(record.bmWidth, 4);
    EXPECT_EQ(record.bmHeight, 2);
    HDC dc = CreateCompatibleDC({});
    HBITMAP old = SelectObject(dc, bitmap);
    const COLORREF top[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};
    const COLORREF bottom[4] = {0, 0, 0, RGB(255, 255, 0)};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(GetPixel(dc, x, 0), top[x]) << x;
        EXPECT_EQ(GetPixel(dc, x, 1), bottom[x]) << x;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST_F(LoadBitmapTest, EveryCallGivesAFreshCopy) {
    Canvas first(4, 2), second(4, 2);
    HBITMAP a = LoadBitmap(instance_, MAKEINTRESOURCE(7));
    HBITMAP b = LoadBitmap(instance_, MAKEINTRESOURCE(7));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    HDC dc = CreateCompatibleDC({});
    HBITMAP old = SelectObject(dc, a);
    RECT all{0, 0, 4, 2};
    FillRect(dc, &all, GetStockObject(BLACK_BRUSH));  // as a scene blacks out cells of its picture
    // Selecting b also releases a, and the old bitmap later releases b, so both can be deleted at
    // the end.
    SelectObject(dc, b);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0)) << "the other copy is untouched";
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(a);
    DeleteObject(b);
}

TEST_F(LoadBitmapTest, WhatIsNoUsablePictureGivesNoBitmap) {
    for (const char* name : {"Missing", "Cut", "Garbage", "Sound"}) EXPECT_FALSE(LoadBitmap(instance_, name)) << name;
    EXPECT_FALSE(LoadBitmap(HINSTANCE(), "ﾄﾘ"));
}

}  // namespace
