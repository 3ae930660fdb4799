/*
 * Plays sounds from memory without waiting, so a slot's bytes must stay locked while its sound
 * plays.
 */
#include "scenes/scene_kit.h"

void PlaySceneSound(int slot, short soundOn)
{
    void* data = sceneContext.waveSlots[slot].data;
    if (soundOn != 0 && data != nullptr)
        sndPlaySound(static_cast<LPCSTR>(data), SND_ASYNC | SND_NODEFAULT | SND_MEMORY);
}
