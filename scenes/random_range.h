// rnd(n): one draw of the run-time generator reduced to 0 .. n - 1. An empty
// range (n <= 0, as on a screen smaller than a scene needs) gives 0 but still
// makes its draw, so every later draw comes out as on a large screen.
#pragma once

#include <cstdlib>

inline short rnd(short n)
{
    int value = rand();
    return n > 0 ? short(value % n) : short(0);
}
