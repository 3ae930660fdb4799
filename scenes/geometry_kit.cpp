#include "scenes/geometry_kit.h"

#include <cmath>
#include <cstdint>

#include "scenes/scene_drawing.h"

namespace {

constexpr double viewTilt = 0.5;

}  // namespace

short ToCoordinate(double value)
{
    // fmod of a whole number by 2^16 is exact, and keeps the low 16 bits
    // whatever the size of the value.
    double low = std::fmod(std::trunc(value), 65536.0);
    return short(std::uint16_t(std::int32_t(low)));
}

void RotateX(short&, short& y, short& z, double angle)
{
    double c = std::cos(angle);
    double s = std::sin(angle);
    double oldY = y;
    double oldZ = z;
    y = ToCoordinate(oldY * c - oldZ * s);
    z = ToCoordinate(oldZ * c + oldY * s);
}

void RotateY(short& x, short&, short& z, double angle)
{
    double c = std::cos(angle);
    double s = std::sin(angle);
    double oldX = x;
    double oldZ = z;
    x = ToCoordinate(oldX * c + oldZ * s);
    z = ToCoordinate(oldZ * c - oldX * s);
}

void RotateZ(short& x, short& y, short&, double angle)
{
    double c = std::cos(angle);
    double s = std::sin(angle);
    double oldX = x;
    double oldY = y;
    x = ToCoordinate(oldX * c - oldY * s);
    y = ToCoordinate(oldY * c + oldX * s);
}

void SpinAndTilt(short& x, short& y, short& z, double spin)
{
    // The tilt works on the z the spin has stored, truncated.
    RotateY(x, y, z, spin);
    RotateX(x, y, z, viewTilt);
}

void PlotProjected(short left, short top, short right, short bottom, HDC dc, short x, short y, short lineFlag,
                   short penStyle, COLORREF colour)
{
    short halfWidth = short(short(right - left) / 2);
    short halfHeight = short(short(bottom - top) / 2);
    PlotPoint(dc, short(halfWidth + x), short(halfHeight - y), lineFlag, penStyle, colour);
}
