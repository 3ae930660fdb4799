#include "scenes/geometry_kit.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "scenes/scene_drawing.h"

namespace {

constexpr double viewTilt = 0.5;

struct SineAndCosine {
    double s;
    double c;
};

// A figure's points all turn by the same few angles a frame: the last few
// angles' sines and cosines are kept (matched bit for bit, so a value is
// exactly what sin and cos give).
SineAndCosine SinCos(double angle)
{
    struct Kept {
        std::uint64_t angle;
        SineAndCosine value;
    };
    static Kept kept[4];
    static int filled = 0, next = 0;
    std::uint64_t bits;
    std::memcpy(&bits, &angle, sizeof bits);
    for (int i = 0; i < filled; ++i)
        if (kept[i].angle == bits)
            return kept[i].value;
    const SineAndCosine value{std::sin(angle), std::cos(angle)};
    kept[next] = {bits, value};
    next = (next + 1) % 4;
    filled = filled < 4 ? filled + 1 : 4;
    return value;
}

}  // namespace

short ToCoordinate(double value)
{
    // Within int32 the conversion drops the fraction and wraps as wanted;
    // beyond it, fmod of a whole number by 2^16 is exact, and keeps the low
    // 16 bits whatever the size of the value.
    if (std::fabs(value) < 2147483648.0)
        return short(std::uint16_t(std::int32_t(value)));
    double low = std::fmod(std::trunc(value), 65536.0);
    return short(std::uint16_t(std::int32_t(low)));
}

void RotateX(short&, short& y, short& z, double angle)
{
    const auto [s, c] = SinCos(angle);
    double oldY = y;
    double oldZ = z;
    y = ToCoordinate(oldY * c - oldZ * s);
    z = ToCoordinate(oldZ * c + oldY * s);
}

void RotateY(short& x, short&, short& z, double angle)
{
    const auto [s, c] = SinCos(angle);
    double oldX = x;
    double oldZ = z;
    x = ToCoordinate(oldX * c + oldZ * s);
    z = ToCoordinate(oldZ * c - oldX * s);
}

void RotateZ(short& x, short& y, short&, double angle)
{
    const auto [s, c] = SinCos(angle);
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
