/*
 * Gives a scene an off-screen place to draw on and builds the bitmaps, colours and sounds that
 * tests feed it or compare with. A SceneScreen fills the global sceneContext on construction and
 * empties it on destruction, so two alive at once would overwrite each other's handles. Bytes from
 * FourBitDib can go into a PictureModule, and loadPictures takes bitmaps from whichever module the
 * SceneScreen was constructed with. PaletteColour and DibColour give the colours to expect when
 * pixels are read back.
 */
#include "scene_screen.h"

#include <cstring>

#include "scenes/scene_catalogue.h"

SceneScreen::SceneScreen(int width, int height, HINSTANCE instance) : width_(width), height_(height)
{
    ResetSceneStates();
    sceneContext = {};
    moduleInstance = instance;
    sceneContext.screenDc = CreateCompatibleDC(HDC());
    screenBitmap_ = CreateCompatibleBitmap(sceneContext.screenDc, width, height);
    // The bitmap selected before is kept, because the destructor must put it back before it can
    // delete screenBitmap_.
    stockBitmap_ = SelectObject(sceneContext.screenDc, screenBitmap_);
    sceneContext.screenRect = {0, 0, short(width), short(height)};
    sceneContext.bufferDc = CreateCompatibleDC(sceneContext.screenDc);
    // Made to the screen's size but not selected into bufferDc here; that is left to whoever draws
    // through the buffer.
    sceneContext.bufferBitmap = CreateCompatibleBitmap(sceneContext.screenDc, width, height);
    sceneContext.spriteDc = CreateCompatibleDC(sceneContext.screenDc);
}

SceneScreen::~SceneScreen()
{
    DeleteDC(sceneContext.spriteDc);
    DeleteObject(sceneContext.bufferBitmap);
    DeleteDC(sceneContext.bufferDc);
    SelectObject(sceneContext.screenDc, stockBitmap_);
    DeleteObject(screenBitmap_);
    DeleteDC(sceneContext.screenDc);
    for (HBITMAP picture : sceneContext.pictureSlots)
        if (picture)
            DeleteObject(picture);
    sceneContext = {};
}

void SceneScreen::loadPictures(short sceneId)
{
    const SceneCatalogueRow* scene = FindScene(sceneId);
    // An id without a catalogue row gives a null scene and loads nothing. A slot without a picture
    // name keeps what it held.
    for (int slot = 0; scene && slot < pictureSlotCount; ++slot) {
        if (scene->pictures[slot])
            sceneContext.pictureSlots[slot] = LoadBitmap(moduleInstance, scene->pictures[slot]);
    }
}

COLORREF SceneScreen::pixel(int x, int y) const
{
    return GetPixel(sceneContext.screenDc, x, y);
}

void SceneScreen::fill(COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all{0, 0, short(width_), short(height_)};
    FillRect(sceneContext.screenDc, &all, brush);
    DeleteObject(brush);
}

int SceneScreen::nonBlackCount(int left, int top, int right, int bottom) const
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (pixel(x, y) != 0)
                ++count;
    return count;
}

unsigned SeedWhere(const std::function<bool(ClassicRand&)>& wanted)
{
    // The search has no upper end, so a condition that no seed meets never returns. Each seed gets
    // a fresh generator, so draws made for one candidate do not shift the next.
    for (unsigned seed = 1;; ++seed) {
        ClassicRand generator(seed);
        if (wanted(generator))
            return seed;
    }
}

namespace {

// Low byte first: 0x1234 is stored as 34 12. Put32 relies on this and puts the low half first.
void Put16(std::vector<unsigned char>& out, unsigned value)
{
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void Put32(std::vector<unsigned char>& out, unsigned value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutText(std::vector<unsigned char>& out, const char* text)
{
    out.insert(out.end(), text, text + std::strlen(text));
}

}  // namespace

COLORREF DibColour(int index)
{
    if (index == 0)
        return RGB(0, 0, 0);
    // Entry 1 gives (31, 243, 37) and entry 15 gives (255, 75, 43).
    return RGB(BYTE(index * 16 + 15), BYTE(255 - index * 12), BYTE(index * 37 % 256));
}

std::vector<unsigned char> FourBitDib(int width, int height, const std::function<int(int, int)>& pixel)
{
    std::vector<unsigned char> dib;
    // Rows are padded to whole 32-bit units: 9 pixels need 36 bits, (36 + 31) / 32 = 2 units, so 8
    // bytes.
    int stride = (width * 4 + 31) / 32 * 4;
    Put32(dib, 40);
    Put32(dib, unsigned(width));
    Put32(dib, unsigned(height));
    Put16(dib, 1);
    Put16(dib, 4);
    Put32(dib, BI_RGB);
    Put32(dib, unsigned(stride * height));
    Put32(dib, 0);
    Put32(dib, 0);
    Put32(dib, 16);
    Put32(dib, 0);
    for (int index = 0; index < 16; ++index) {
        COLORREF colour = DibColour(index);
        dib.push_back(GetBValue(colour));
        dib.push_back(GetGValue(colour));
        dib.push_back(GetRValue(colour));
        dib.push_back(0);
    }
    for (int y = height - 1; y >= 0; --y) {
        std::vector<unsigned char> row(std::size_t(stride), 0);
        // Two pixels share a byte, the left one in the high half: x = 4 and x = 5 both land in
        // byte 2.
        for (int x = 0; x < width; ++x)
            row[std::size_t(x / 2)] |= static_cast<unsigned char>((pixel(x, y) & 15) << (x % 2 == 0 ? 4 : 0));
        dib.insert(dib.end(), row.begin(), row.end());
    }
    return dib;
}

PictureModule::PictureModule(const char* description, std::vector<Picture> pictures) : pictures_(std::move(pictures))
{
    // The entries point into the byte vectors of pictures_, so pictures_ must not change while the
    // module is loaded.
    for (const Picture& picture : pictures_)
        entries_.push_back({nullptr, 2, picture.first, 0, picture.second.data(), picture.second.size()});
    image_ = {"SORANE", description, entries_};
    instance_ = plat::LoadModuleImage(image_);
}

PictureModule::~PictureModule()
{
    plat::FreeModuleImage(instance_);
}

std::vector<unsigned char> WaveImage(int samples, unsigned char fill)
{
    std::vector<unsigned char> wave;
    PutText(wave, "RIFF");
    // The size counts what follows it: 4 bytes of "WAVE", 24 of format chunk, 8 of data heading,
    // then the samples.
    Put32(wave, unsigned(36 + samples));
    PutText(wave, "WAVEfmt ");
    Put32(wave, 16);
    Put16(wave, 1);     // PCM
    Put16(wave, 1);     // mono
    Put32(wave, 8000);  // frames per second
    Put32(wave, 8000);  // bytes per second
    Put16(wave, 1);     // bytes per frame
    Put16(wave, 8);     // bits per sample
    PutText(wave, "data");
    Put32(wave, unsigned(samples));
    wave.insert(wave.end(), std::size_t(samples), fill);
    return wave;
}

COLORREF PaletteColour(int index)
{
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 1, 1);
    HBITMAP previous = SelectObject(dc, bitmap);
    SetPixel(dc, 0, 0, PALETTEINDEX(WORD(index)));
    COLORREF colour = GetPixel(dc, 0, 0);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return colour;
}
