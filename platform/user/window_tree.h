// How windows stand to each other: the z-order of the top-level windows,
// parents, children and owners, and where a window lies on the picture of its
// top-level window and on the screen.
#pragma once

#include <vector>

#include "platform/user/window.h"

namespace plat::user {

// Top-level windows, bottom first.
const std::vector<HWND>& ZOrder();
void AddTopLevel(HWND window);  // at the top of its band
void RemoveTopLevel(HWND window);
// To the top of its band; its owner group comes along and stays beneath the
// windows it owns.
void RaiseTopLevel(HWND window);
// After a change of the top-most style: the top-most band lies above the
// rest, every owned window above its owner.
void RestoreZOrderRules();
// Top-most by its own style or through its owner.
bool IsTopmost(HWND window);

HWND TopLevelOf(HWND window);               // the window itself when it is no child
bool IsWithin(HWND window, HWND ancestor);  // the ancestor itself or a child of a child...
bool IsOwnedBy(HWND window, HWND owner);    // directly or through owners in between

// Drawing places, in pixels of the top-level window's surface.
Surface* SurfaceOf(const Window& window);
PixelRect WindowOnSurface(const Window& window);
PixelRect ClientOnSurface(const Window& window);
// The part that drawing may touch: cut to every parent's client area.
PixelRect VisibleOnSurface(const Window& window, bool withNonClient);
// The whole window or its client area in screen coordinates.
PixelRect OnScreen(const Window& window, bool withNonClient);
bool Contains(const PixelRect& r, POINT p);
// Where the client area's (0, 0) is on the screen.
POINT ClientOriginOnScreen(const Window& window);
int ClientWidth(const Window& window);
int ClientHeight(const Window& window);

// The window and its parents are all visible.
bool IsShown(const Window& window);
// The window and its parents are all enabled.
bool IsUsable(const Window& window);

}  // namespace plat::user
