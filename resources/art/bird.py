#!/usr/bin/env python3
"""The recipe of bird.bmp.txt, the picture show's built-in picture "とり":
a red-crowned crane flying over the sea towards the rising sun, in the 16
colours of palette.txt. Shapes are filled in order, back to front; the sky,
the sun's glow and the sea are ordered-dithered between neighbouring colours.
Run it to make the pixel art again: python3 bird.py > bird.bmp.txt"""
import math

W, H = 400, 200
KEYS = {"black": ".", "dark-red": "r", "dark-green": "g", "dark-yellow": "y", "dark-blue": "b",
        "dark-magenta": "p", "dark-cyan": "c", "light-grey": "l", "dark-grey": "d", "red": "R",
        "green": "G", "yellow": "Y", "blue": "B", "magenta": "M", "cyan": "C", "white": "W"}
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
HORIZON = 150
SUN = (112, 146, 30)

art = [["." for _ in range(W)] for _ in range(H)]


def dither(x, y, ramp, t):
    """Colour at t (0..1) along a ramp of keys, dithered between neighbours."""
    t = min(max(t, 0.0), 0.9999) * (len(ramp) - 1)
    i = int(t)
    return ramp[i + 1] if (t - i) * 16 > BAYER[y % 4][x % 4] + 0.5 else ramp[i]


def fill(inside, key):
    for y in range(H):
        for x in range(W):
            if inside(x, y):
                art[y][x] = key(x, y) if callable(key) else key


def ellipse(cx, cy, rx, ry, angle=0.0):
    c, s = math.cos(angle), math.sin(angle)
    return lambda x, y: ((((x - cx) * c + (y - cy) * s) / rx) ** 2 + ((-(x - cx) * s + (y - cy) * c) / ry) ** 2) <= 1


def polygon(points):
    def inside(x, y):
        px, py, hit = x + 0.5, y + 0.5, False
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            if (y1 > py) != (y2 > py) and px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit
    return inside


def stroke(points, width):
    def inside(x, y):
        for (x1, y1), (x2, y2) in zip(points, points[1:]):
            dx, dy = x2 - x1, y2 - y1
            t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
            if math.hypot(x - x1 - t * dx, y - y1 - t * dy) <= width / 2:
                return True
        return False
    return inside


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


# Dawn sky: night blue at the top through violet and red to gold at the sea.
sky = ["b", "p", "r", "R", "Y"]
fill(lambda x, y: y < HORIZON, lambda x, y: dither(x, y, sky, (y / HORIZON) ** 1.3))
# The sun's glow and its disc, half risen.
sx, sy, sr = SUN
glow = ["R", "Y", "W"]
fill(lambda x, y: y < HORIZON and math.hypot(x - sx, y - sy) < sr * 2.2,
     lambda x, y: dither(x, y, [art[y][x]] + glow, 1 - math.hypot(x - sx, y - sy) / (sr * 2.2)))
fill(lambda x, y: y < HORIZON and math.hypot(x - sx, y - sy) < sr, "Y")
fill(lambda x, y: y < HORIZON and math.hypot(x - sx, y - sy) < sr * 0.6, "W")
# A far mountain with snow on its top, dark against the dawn.
fuji = polygon([(228, HORIZON), (286, 104), (300, 98), (314, 104), (376, HORIZON)])
fill(fuji, lambda x, y: dither(x, y, ["p", "b"], (y - 98) / 52))
fill(both(fuji, lambda x, y: y < 110 + 3 * math.sin(x / 3.0)), "l")
fill(both(fuji, lambda x, y: y < 106 + 2 * math.sin(x / 2.0)), "W")
# The sea, dark blue, with the sun's path in broken streaks.
fill(lambda x, y: y >= HORIZON, lambda x, y: dither(x, y, ["b", "p", "b"], (y - HORIZON) / (H - HORIZON)))
for y in range(HORIZON, H):
    half = sr * (1.1 - 0.6 * (y - HORIZON) / (H - HORIZON))
    for x in range(W):
        ripple = math.sin(x * 0.35 + y * 1.7) + math.sin(x * 0.11 - y * 0.9)
        if abs(x - sx) < half and ripple > 0.4:
            art[y][x] = "Y" if abs(x - sx) < half * 0.45 and ripple > 1.0 else "R"

# The crane, flying right: far wing, legs, body, near wing, neck and head.
far_wing = polygon([(262, 62), (286, 30), (318, 6), (306, 30), (282, 64)])
fill(far_wing, "l")
fill(both(far_wing, lambda x, y: y < 24), "d")
fill(stroke([(204, 74), (150, 82)], 2.6), ".")
fill(stroke([(150, 82), (142, 84)], 1.6), ".")
fill(stroke([(204, 76), (152, 88)], 2.6), ".")
fill(stroke([(152, 88), (144, 91)], 1.6), ".")
body = ellipse(238, 70, 34, 11, -0.08)
fill(body, "W")
fill(both(body, lambda x, y: y > 74), "l")
tail = polygon([(200, 66), (212, 62), (218, 72), (204, 82), (194, 78)])
fill(tail, ".")
near_wing = polygon([(214, 66), (192, 40), (166, 12), (150, 2), (176, 4), (206, 24), (236, 48), (252, 64)])
fill(near_wing, "W")
fill(both(near_wing, lambda x, y: y > 44), "l")
# Black secondaries along the trailing edge, ragged at their tips; the
# primaries at the wing's end stay white, as on the real bird.
trailing = stroke([(168, 14), (192, 40), (214, 66)], 9.0)
fill(both(near_wing, lambda x, y: trailing(x, y) and (x + y) % 6 != 0), ".")
fill(both(far_wing, stroke([(290, 34), (282, 64)], 6.0)), "d")
fill(stroke([(264, 66), (286, 58), (312, 52), (326, 50)], 6.0), ".")
head = ellipse(330, 49, 6.5, 5, -0.1)
fill(head, ".")
fill(stroke([(322, 52), (316, 56)], 3.0), "W")
fill(ellipse(329, 44.5, 3.4, 1.8), "R")
fill(stroke([(336, 49), (352, 52)], 2.4), "y")
fill(stroke([(336, 50), (352, 52)], 1.0), "l")
art[47][332] = "W"

print("# とり: the picture show's built-in picture, a red-crowned crane flying over")
print("# the sea towards the rising sun. Made by bird.py; change the recipe, not")
print("# these rows, and make it again.")
print("include palette.txt")
print(f"size {W} {H}")
print()
print("sprite bird")
for row in art:
    print("".join(row))
print("end")
print()
print("place bird 0 0")
