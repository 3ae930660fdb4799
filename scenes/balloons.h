// Scene 2, the balloons: ten balloons with faces rise from below the screen,
// swaying from side to side, and float off the top, unless one bursts in the
// upper quarter first. Frames are built in the back buffer and copied whole.
#pragma once

#include "platform/win16.h"

inline constexpr int balloonCount = 10;

// Picture slots 0 to 3 hold the balloons, slot 4 the burst.
inline constexpr int burstSlot = 4;

struct BalloonsState {
    // Top-left corner; a balloon at or above -boxHeight waits to be sent up.
    short balloonX[balloonCount];
    short balloonY[balloonCount];
    short boxWidth;  // slot 0's size, the box every picture is painted in; 0: not started
    short boxHeight;
    short sideStep;  // bounds of the sway and the rise per tick
    short riseStep;
};

extern BalloonsState balloonsState;

void BalloonsTick(HWND window, short soundOn, short balloonSpeed);
