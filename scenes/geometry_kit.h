// Integer 3-D points for the two line scenes: rotations about the axes, the
// viewing transform both use, and a plot that puts the model origin at the
// centre of the screen with y upward. Every operation changes the three
// coordinates it is given in place; nothing keeps state.
#pragma once

#include "platform/win16.h"

struct Point3 {
    short x;
    short y;
    short z;
};

// A computed value as a coordinate: its fraction dropped, then its low 16
// bits as a signed value, so that a value beyond the range wraps around.
short ToCoordinate(double value);

void RotateX(short& x, short& y, short& z, double angle);
void RotateY(short& x, short& y, short& z, double angle);
void RotateZ(short& x, short& y, short& z, double angle);

// A spin about the vertical axis, then the fixed tilt toward the viewer.
void SpinAndTilt(short& x, short& y, short& z, double spin);

// PlotPoint at the point seen from the front: x to the right and y upward
// from the centre of the rectangle; z is dropped.
void PlotProjected(short left, short top, short right, short bottom, HDC dc, short x, short y, short lineFlag,
                   short penStyle, COLORREF colour);
