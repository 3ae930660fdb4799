// Scene 1, the crab battle: a 4 x 4 formation of sea creatures drifts over the
// screen and a bouncing sea urchin knocks them out one by one. Draws straight
// onto the screen and tells hits by reading pixels back from it.
#pragma once

#include "platform/win16.h"

inline constexpr int crabCellCount = 16;

// Its pictures, in picture slots 0 to 2: the formation in poses A and B,
// which the scene reloads by name for every fresh formation, and the urchin.
inline constexpr char formationPictureA[] = "ｲﾝﾍﾞｰﾀﾞｰG";
inline constexpr char formationPictureB[] = "ｲﾝﾍﾞｰﾀﾞｰH";
inline constexpr char urchinPicture[] = "ｳﾆ";

struct CrabBattleState {
    short moveCountdown;   // ticks until the formation next moves
    short formationWidth;  // drawn size of formation picture A
    short formationHeight;
    short urchinWidth;  // drawn size of the urchin, also one cell on the screen
    short urchinHeight;
    short formationX;
    short formationY;
    short formationDx;
    short formationDy;
    short frameIndex;               // the formation picture drawn last, 0 or 1
    BYTE cellAlive[crabCellCount];  // nonzero while the creature is present
    short urchinState;              // < 0 pause, 0 launch, 1..4 in flight from left, top, right, bottom
    short urchinX;
    short urchinY;
    short urchinDx;
    short urchinDy;
};

extern CrabBattleState crabBattleState;

void CrabBattleTick(HWND window, short soundOn);
