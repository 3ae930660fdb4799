// Scene 3, the fireworks: up to five bursts at a time, each drawn as eight
// growing rose curves in random colours and then wiped by the same curves in
// black. Frames are composed in the back buffer and copied to the screen whole.
#pragma once

#include "platform/win16.h"

inline constexpr int burstSlotCount = 5;

struct FireworksState {
    short burstX[burstSlotCount];  // centre of the burst
    short burstY[burstSlotCount];
    short burstAge[burstSlotCount];    // 0: free; else the tick counter, 10 to 24 at launch
    short burstLimit[burstSlotCount];  // the age at which growth ends
};

extern FireworksState fireworksState;

void FireworksTick(HWND window);
