// What the scene tests and benchmarks share: the scene context on memory
// contexts standing in for the saver window's screen, the classic generator to
// foresee the scenes' draws, and small in-memory pictures and wave images.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/kernel/module.h"
#include "scenes/scene_context.h"

// Fills sceneContext as the scene host would: a screen-sized memory context as
// the screen, the back buffer and the sprite context. Also zeroes the scenes'
// states, as at program start. The destructor releases everything, the
// picture slots included, and empties the context.
class SceneScreen {
public:
    SceneScreen(int width, int height, HINSTANCE instance = HINSTANCE());
    ~SceneScreen();
    SceneScreen(const SceneScreen&) = delete;
    SceneScreen& operator=(const SceneScreen&) = delete;

    // The scene's pictures from the instance into their slots, as the scene
    // host loads them when the saver window is created.
    void loadPictures(short sceneId);

    int width() const { return width_; }
    int height() const { return height_; }
    COLORREF pixel(int x, int y) const;
    void fill(COLORREF colour);
    // Pixels of the screen that are not black, inside [left, right) x [top, bottom).
    int nonBlackCount(int left, int top, int right, int bottom) const;
    int nonBlackCount() const { return nonBlackCount(0, 0, width_, height_); }

private:
    int width_;
    int height_;
    HBITMAP screenBitmap_;
    HBITMAP stockBitmap_;
};

// The generator the layer replaces rand with, written out here on its own.
struct ClassicRand {
    std::uint32_t state;
    explicit ClassicRand(unsigned seed) : state(seed) {}
    int next()
    {
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7FFF);
    }
    int rnd(int n)
    {
        int value = next();
        return n > 0 ? value % n : 0;
    }
};

// The first seed from 1 on whose draws satisfy `wanted`.
unsigned SeedWhere(const std::function<bool(ClassicRand&)>& wanted);

// A 16-colour device-independent bitmap as a BITMAP resource holds it: the
// information header, 16 colours (entry 0 black) and bottom-up rows. pixel(x, y)
// gives the colour index of each pixel.
std::vector<unsigned char> FourBitDib(int width, int height, const std::function<int(int, int)>& pixel);
// The colour that entry `index` of FourBitDib's colour table shows as.
COLORREF DibColour(int index);

// Pictures by resource name as a module of their own, for a scene's slots.
class PictureModule {
public:
    using Picture = std::pair<const char*, std::vector<unsigned char>>;
    PictureModule(const char* description, std::vector<Picture> pictures);
    ~PictureModule();
    PictureModule(const PictureModule&) = delete;
    PictureModule& operator=(const PictureModule&) = delete;

    HINSTANCE instance() const { return instance_; }

private:
    std::vector<Picture> pictures_;
    std::vector<plat::ResourceEntry> entries_;
    plat::ModuleImage image_{};
    HINSTANCE instance_;
};

// A playable RIFF wave image: 8-bit mono PCM, `samples` bytes of `fill`.
std::vector<unsigned char> WaveImage(int samples, unsigned char fill);

// The colour that palette entry `index` of a memory context shows as.
COLORREF PaletteColour(int index);
