// The scene host: the saver window's procedure. It owns the scene context,
// sets it up when the window is created, runs one tick of the current scene
// per timer message, paints the background black and releases everything
// when the window is destroyed. All else goes on to SaverDefaultProc.
#pragma once

#include "platform/win16.h"

// The scene's timer: number 200, one tick per period.
inline constexpr UINT sceneTimerId = 200;

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
