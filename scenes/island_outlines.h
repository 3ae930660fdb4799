// The outlines of the four main islands of Japan, in pixels about each
// island's origin, north at negative y. Each is flat (every z is 0) and
// closed: its last point repeats its first.
#pragma once

#include "scenes/geometry_kit.h"

inline constexpr int hokkaidoOutlinePoints = 75;
inline constexpr int shikokuOutlinePoints = 37;
inline constexpr int kyushuOutlinePoints = 78;
inline constexpr int honshuOutlinePoints = 140;

extern const Point3 HokkaidoOutline[hokkaidoOutlinePoints];
extern const Point3 ShikokuOutline[shikokuOutlinePoints];
extern const Point3 KyushuOutline[kyushuOutlinePoints];
extern const Point3 HonshuOutline[honshuOutlinePoints];

struct IslandOutline {
    const Point3* points;
    short pointCount;
};

// By island index: Hokkaido, Shikoku, Kyushu, Honshu.
inline constexpr int islandCount = 4;

extern const IslandOutline islandOutlines[islandCount];
