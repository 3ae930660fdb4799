// What every scene needs of the scene context besides drawing: the screen's
// size, its sounds, and borrowing a context for an object of its own.
#pragma once

#include "platform/win16.h"
#include "scenes/scene_context.h"

// The client area's size; its left and top are 0.
inline short ScreenWidth()
{
    return sceneContext.screenRect.right;
}

inline short ScreenHeight()
{
    return sceneContext.screenRect.bottom;
}

// Plays the sound of wave slot `slot` without waiting, cutting off the one
// before; nothing when the sound is off or the slot is empty.
void PlaySceneSound(int slot, short soundOn);

// Selects an object into a context for the life of the guard and selects the
// one it replaced back at the end. A selection that fails changes nothing and
// leaves nothing to put back; the guard then tests false.
template <typename Handle>
class SelectedObject {
public:
    SelectedObject(HDC dc, Handle object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject()
    {
        if (previous_)
            SelectObject(dc_, previous_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

    explicit operator bool() const { return bool(previous_); }

private:
    HDC dc_;
    Handle previous_;
};
