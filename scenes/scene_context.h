// The scene context: the drawing surfaces, pictures and sounds of the current
// scene, the timer and the settings. The scene host fills it when the saver
// window is created and releases it when the window is destroyed; the scenes
// borrow its objects during a tick and select back whatever they selected.
#pragma once

#include "module/module.h"
#include "module/saver_settings.h"
#include "platform/win16.h"

inline constexpr int pictureSlotCount = 5;
inline constexpr int waveSlotCount = 2;

struct WaveSlot {
    HGLOBAL resource;      // the loaded "WAVE" resource; 0 = empty slot
    void* data = nullptr;  // its locked bytes, a whole wave image; null = nothing to play
};

struct SceneContext {
    HWND saverWindow;      // 0 while configuring
    HDC screenDc;          // draws straight onto the screen
    RECT screenRect;       // the client area: right is the width, bottom the height
    HDC bufferDc;          // the back buffer's context, also a blit source
    HBITMAP bufferBitmap;  // screen-sized; selected nowhere between ticks
    HDC spriteDc;          // source of pictures painted into the back buffer
    HBITMAP pictureSlots[pictureSlotCount];
    WaveSlot waveSlots[waveSlotCount];
    UINT timerId;  // 200 while the timer runs, 0 when it could not be set
    SaverSettings settings;
};

extern SceneContext sceneContext;
