// Scene 4, the spinning curve: a random smooth space curve drawn straight
// onto the screen, a little further turned about the vertical axis on each
// tick and never cleared, until nearly one turn has left a lathe-like
// figure in one colour. The figure stays on view a while, then the screen
// is cleared for a new curve in a new colour.
#pragma once

#include "platform/win16.h"
#include "scenes/geometry_kit.h"

inline constexpr int curvePointLimit = 100;

struct SpinningCurveState {
    // The spin of the frame; it also rules when the curve is rebuilt (above
    // 15) and when frames are drawn (up to 6.5). Above 15 at start.
    double curveSpin = 100.0;
    Point3 curvePoints[curvePointLimit];  // the curve's samples, never turned in place
    short curvePointCount;
    WORD curveColorIndex;  // palette index 1..19
};

extern SpinningCurveState spinningCurveState;

void SpinningCurveTick(HWND window);
