// Scene 5, the tumbling islands: the outline of one of the four main islands
// of Japan turns about all three axes and drifts over the screen, bouncing
// back near the edges, in a colour that changes every few ticks. About once
// a turn a new island is picked. Each frame is built in the back buffer and
// shown whole.
#pragma once

#include "platform/win16.h"

struct TumblingIslandsState {
    short islandX;  // the screen position of the figure's origin
    short islandY;
    short islandDX;  // added to the position each tick
    short islandDY;
    short islandIndex;         // which outline, 0..3
    short islandColorCounter;  // 80..199 once running; a tenth of it is the palette index
    double islandAngle;        // the tumble, in radians
};

extern TumblingIslandsState tumblingIslandsState;

void TumblingIslandsTick(HWND window);
