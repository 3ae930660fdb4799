#!/usr/bin/env python3
"""End-to-end: the two line scenes chosen in `sorane /c` with the keyboard, then shown by `sorane /s`.

The curve ("ろくろ回し") must grow on the screen over the first seconds in one colour; the islands
("くるくる日本列島") must show an outline, one colour at a time, that moves and turns from shot to shot
without leaving a trace. A missing tool is a failure.
"""
import argparse
import os
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from configure_e2e import SECTION, SETTINGS, Program, profile  # noqa: E402
from run_e2e import Shot, check, missing_tools, run_suite  # noqa: E402
from scene_list import keys_to, listed_scenes  # noqa: E402

SCREEN_W, SCREEN_H = 800, 600


def lit(shot):
    """The shot's pixels that are not black: {(x, y): colour}."""
    raw, width, found = shot.raw, shot.width, {}
    for i in range(0, len(raw), 3):
        if raw[i] or raw[i + 1] or raw[i + 2]:
            found[(i // 3 % width, i // 3 // width)] = tuple(raw[i:i + 3])
    return found


def choose(args, display, workdir, keys, name):
    """Opens the settings, moves through the sorted scene list with keys, and takes it with Enter."""
    config = Program(args.program, ["/c"], display, workdir, "choose-" + name)
    try:
        config.window(SETTINGS)
        config.key(*keys, "Return")
        check(config.finish() == 1, "/c did not end with 1")
    finally:
        config.kill()
    values, _ = profile(workdir)
    check(values.get((SECTION, "スクリーン設定")) == name, f"stored {values}")


def shots(args, display, workdir, tag, count, gap):
    """`sorane /s`: the first screenshot that shows the scene, then more, gap seconds apart;
    then Escape."""
    saver = Program(args.program, ["/s"], display, workdir, tag)
    taken = []
    try:
        end = time.monotonic() + 10.0
        # Until the saver covers the white root window with its scene.
        while not taken or not 0 < len(taken[0]) < SCREEN_W * SCREEN_H // 2:
            check(time.monotonic() < end, "nothing shown within 10 s")
            check(saver.alive(), "the saver ended by itself")
            taken = [lit(Shot(display, os.path.join(workdir, f"{tag}-0.png")))]
        started = time.monotonic()
        for i in range(1, count):
            time.sleep(max(0.0, started + i * gap - time.monotonic()))
            check(saver.alive(), "the saver ended by itself")
            taken.append(lit(Shot(display, os.path.join(workdir, f"{tag}-{i}.png"))))
        saver.key("Escape")
        check(saver.finish() == 0, "the saver did not end on a key")
    finally:
        saver.kill()
    return taken


def spinning_curve(args, display, workdir):
    """The curve's frames are drawn over one another for about three seconds: each shot holds
    the one before, and all of it is one colour."""
    choose(args, display, workdir, keys_to(listed_scenes(args.scenes), "ろくろ回し"), "ろくろ回し")
    taken = shots(args, display, workdir, "curve", 3, 0.6)
    counts = [len(shot) for shot in taken]
    check(counts[0] < counts[1] < counts[2], f"the figure does not grow: {counts} pixels")
    colours = set().union(*(shot.values() for shot in taken))
    check(len(colours) == 1, f"the figure is drawn in {len(colours)} colours")
    kept = sum(1 for pixel in taken[0] if pixel in taken[2])
    check(kept > 0.98 * counts[0], f"only {kept} of the first shot's {counts[0]} pixels are still there")


def tumbling_islands(args, display, workdir):
    """Each shot of the islands shows one outline in one colour, not the traces of the frames
    before it, and it has moved or turned from one shot to the next."""
    choose(args, display, workdir, keys_to(listed_scenes(args.scenes), "くるくる日本列島"), "くるくる日本列島")
    taken = shots(args, display, workdir, "islands", 4, 0.6)
    for i, shot in enumerate(taken):
        check(50 < len(shot) < 4000, f"shot {i}: {len(shot)} lit pixels, not one outline")
        check(len(set(shot.values())) == 1, f"shot {i}: {len(set(shot.values()))} colours")
    for before, after in zip(taken, taken[1:]):
        same = len(set(before) & set(after))
        check(same < 0.5 * len(after), f"the outline did not move: {same} of {len(after)} pixels in place")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True, help="sorane")
    parser.add_argument("--scenes", required=True, help="sorane.xml, for the scene list's names")
    parser.add_argument("--out", help="folder for logs and screenshots (default: a temporary one)")
    args = parser.parse_args()

    if (missing := missing_tools()) is not None:
        return missing
    cases = [("the spinning curve", spinning_curve), ("the tumbling islands", tumbling_islands)]
    return run_suite(cases, args, "sorane-lines-", SCREEN_W, SCREEN_H, keep=True)


if __name__ == "__main__":
    sys.exit(main())
