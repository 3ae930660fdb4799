#include "scenes/spinning_curve.h"

#include "scenes/random_range.h"
#include "scenes/scene_context.h"
#include "scenes/scene_kit.h"

SpinningCurveState spinningCurveState;

namespace {

SpinningCurveState& curve = spinningCurveState;

// The step of the curve's parameter, its differences and the spin, kept
// as the single-precision value it was.
constexpr double step = double(0.1f);
constexpr double rebuildAbove = 15.0;
constexpr double drawUpTo = 6.5;
constexpr double parameterEnd = 1.01;
constexpr int controlPointCount = 10;
constexpr short colourCount = 19;

short Midpoint(short a, short b)
{
    return short((a + b) / 2);
}

// Sizes come from the width alone, depth and height too.
Point3 RandomControlPoint(short W)
{
    Point3 c;
    c.x = short(W / 3 - rnd(short(2 * (W / 3))));
    c.y = short(W / 5 - rnd(short(W / 2)));
    c.z = short(W / 5 - rnd(short(W / 2)));
    return c;
}

// One quadratic Bezier piece from p0 through p1 toward p2, sampled at
// t = 0, 0.1, ... 1.0 by forward differences.
void AddSegment(const Point3& p0, const Point3& p1, const Point3& p2)
{
    double dx = 2 * (p1.x - p0.x);
    double dy = 2 * (p1.y - p0.y);
    double dz = 2 * (p1.z - p0.z);
    double ex = step * (p0.x + p2.x - 2 * p1.x);
    double ey = step * (p0.y + p2.y - 2 * p1.y);
    double ez = step * (p0.z + p2.z - 2 * p1.z);
    double t = 0.0;
    for (;;) {
        if (curve.curvePointCount == curvePointLimit)
            return;
        Point3& sample = curve.curvePoints[curve.curvePointCount];
        sample.x = ToCoordinate(p0.x + t * dx);
        sample.y = ToCoordinate(p0.y + t * dy);
        sample.z = ToCoordinate(p0.z + t * dz);
        ++curve.curvePointCount;
        dx += ex;
        dy += ey;
        dz += ez;
        t += step;
        if (t >= parameterEnd)
            return;
    }
}

// A spline through the midpoints of ten random control points: eight
// pieces of eleven samples.
void RebuildCurve()
{
    FillRect(sceneContext.screenDc, &sceneContext.screenRect, GetStockObject(BLACK_BRUSH));
    short W = ScreenWidth();
    Point3 c[controlPointCount];
    for (Point3& point : c)
        point = RandomControlPoint(W);
    curve.curvePointCount = 0;
    for (int i = 1; i <= controlPointCount - 2; ++i) {
        Point3 p0 = {Midpoint(c[i - 1].x, c[i].x), Midpoint(c[i - 1].y, c[i].y), Midpoint(c[i - 1].z, c[i].z)};
        Point3 p2 = {Midpoint(c[i].x, c[i + 1].x), Midpoint(c[i].y, c[i + 1].y), Midpoint(c[i].z, c[i + 1].z)};
        AddSegment(p0, c[i], p2);
    }
    curve.curveSpin = step;
    curve.curveColorIndex = WORD(rnd(colourCount) + 1);
}

void DrawCurve()
{
    const RECT& r = sceneContext.screenRect;
    for (short j = 0; j < curve.curvePointCount; ++j) {
        Point3 p = curve.curvePoints[j];
        SpinAndTilt(p.x, p.y, p.z, curve.curveSpin);
        PlotProjected(r.left, r.top, r.right, r.bottom, sceneContext.screenDc, p.x, p.y, j, PS_SOLID,
                      PALETTEINDEX(curve.curveColorIndex));
    }
}

}  // namespace

void SpinningCurveTick(HWND)
{
    if (curve.curveSpin > rebuildAbove)
        RebuildCurve();
    curve.curveSpin += step;
    if (curve.curveSpin > drawUpTo)
        return;
    DrawCurve();
}
