#!/usr/bin/env python3
"""End-to-end check of the dialog manager on a real X server.

Starts Xvfb, runs dialog_demo (the test dialog with every kind of control)
through the SDL backend, types into it, clicks and presses its controls with
xdotool, opens and answers its message box, and checks the screenshots and
the values the demo reports when OK is pressed. A missing tool is a failure.
Helpers come from run_e2e.py beside it.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_e2e import Demo, Failure, Shot, Xvfb, check, run, missing_tools  # noqa: E402

FACE, NAVY, GREY, BLACK, WHITE = (192, 192, 192), (0, 0, 128), (128, 128, 128), (0, 0, 0), (255, 255, 255)


class Dialog:
    """The demo's dialog on the screen, from the places it logged."""

    def __init__(self, demo):
        self.demo = demo
        self.places = {}
        for line in demo.lines():
            words = line.split()
            if words and words[0] == "dialog":
                self.frame = tuple(int(w) for w in words[1:5])
            elif words and words[0] == "at":
                self.places[int(words[1])] = tuple(int(w) for w in words[2:6])

    def middle(self, control):
        left, top, right, bottom = self.places[control]
        return (left + right) // 2, (top + bottom) // 2

    def click(self, x, y):
        run(["xdotool", "mousemove", str(x), str(y), "click", "1"], self.demo.display)

    def click_on(self, control):
        self.click(*self.middle(control))

    def key(self, *keys):
        run(["xdotool", "key", "--delay", "30", *keys], self.demo.display)

    def type(self, text):
        run(["xdotool", "type", "--delay", "30", text], self.demo.display)

    def type_into(self, control, text):
        """Characters the keyboard lacks are given keys of their own first: xdotool would
        map each onto a spare key only for a moment, and a loaded client may read the
        key after the map went back. Then one character at a time, each seen by the
        edit field before the next."""
        spare = iter(free_keycodes(self.demo.display))
        extra = sorted({ch for ch in text if ord(ch) > 0x7e})
        run(["xmodmap"] + [arg for ch in extra for arg in ("-e", f"keycode {next(spare)} = U{ord(ch):04X}")],
            self.demo.display)
        for ch in text:
            seen = self.commands().count((control, 0x0300))
            self.type(ch)
            self.demo.wait_for(lambda: self.commands().count((control, 0x0300)) > seen, f"{ch!r} in field {control}")

    def box(self):
        """Where the message box stands, as the demo logged it."""
        for line in self.demo.lines():
            if line.startswith("messagebox at "):
                return tuple(int(w) for w in line.split()[2:6])
        raise Failure("the demo did not say where its message box is")

    def commands(self):
        return [tuple(int(w) for w in line.split()[1:3]) for line in self.demo.lines() if line.startswith("command ")]

    def wait_command(self, control, code=0):
        self.demo.wait_for(lambda: (control, code) in self.commands(), f"command {control} {code}")


def free_keycodes(display):
    """Key codes that the X server's keyboard map leaves empty."""
    table = run(["xmodmap", "-pke"], display)
    return [int(line.split()[1]) for line in table.splitlines() if line.split()[3:] == []]


def save_cropped(shot, rects, folder, name):
    """The screenshot cut to the windows shown, with a margin, into the folder."""
    margin = 8
    left = max(0, min(r[0] for r in rects) - margin)
    top = max(0, min(r[1] for r in rects) - margin)
    right = min(shot.width, max(r[2] for r in rects) + margin)
    bottom = min(shot.height, max(r[3] for r in rects) + margin)
    subprocess.run(["convert", shot.path, "-crop", f"{right - left}x{bottom - top}+{left}+{top}", "+repage",
                    os.path.join(folder, name)], check=True)


def shot_when(demo, display, path, ready, what, timeout=10.0):
    """A screenshot once `ready` holds for it: what the demo drew is on the screen."""
    end = time.monotonic() + timeout
    while True:
        check(demo.proc.poll() is None, f"demo ended early ({demo.proc.returncode}) waiting for {what}")
        shot = Shot(display, path)
        if ready(shot):
            return shot
        check(time.monotonic() < end, f"timed out waiting for {what} on the screen")
        time.sleep(0.1)


def dialog_driven_by_hand(args, display, workdir):
    demo = Demo(args, display, workdir, 1)
    demo.display = display
    try:
        demo.wait_line("ready")
        d = Dialog(demo)
        left, top, right, bottom = d.frame
        shot = shot_when(demo, display, os.path.join(workdir, "start.png"),
                         lambda s: s.at(right - 20, top + 10) == NAVY, "the active caption")
        check(shot.at(left + 300, top + 24 + 200) == FACE, "the dialog's face is not grey")
        ok_left, ok_top, ok_right, _ = d.places[1]
        check(shot.at((ok_left + ok_right) // 2, ok_top + 1) == BLACK, "the default button has no heavy border")

        # The name field has the focus; the keyboard follows the pointer on a bare X server.
        d.click_on(11)
        d.type("sorane")
        d.wait_command(11, 0x0300)
        d.key("Tab")
        d.type("pw12")
        # The scene list: opened with the mouse, its third row picked.
        d.click_on(15)
        demo.wait_for(lambda: (15, 7) in d.commands(), "the list dropping")
        c_left, _, _, c_bottom = d.places[15]
        d.click(c_left + 20, c_bottom + 1 + 16 * 2 + 8)
        demo.wait_for(lambda: (15, 8) in d.commands(), "the list closing")
        d.click_on(16)
        d.wait_command(16)
        d.click_on(22)
        d.wait_command(22)
        # Back into the name field for Japanese, typed at its end.
        d.click_on(11)
        d.key("End")
        d.type_into(11, "ソラネ")
        d.click_on(17)  # the plain check box: it only tells, and takes the focus for the picture
        d.wait_command(17)
        s_left, s_top, _, _ = d.places[16]
        shot = shot_when(demo, display, os.path.join(workdir, "dialog.png"),
                         lambda s: s.at(s_left + 6, (s_top + d.places[16][3]) // 2) == BLACK, "the checked box")
        if args.screenshots:
            save_cropped(shot, [d.frame], args.screenshots, "dialog.png")

        d.key("alt+m")
        demo.wait_line("messagebox up")
        box = d.box()
        shot = shot_when(demo, display, os.path.join(workdir, "messagebox.png"),
                         lambda s: s.at(box[2] - 20, box[1] + 10) == NAVY, "the message box")
        check(shot.at(right - 20, top + 10) == GREY, "the dialog's caption is still active under its message box")
        check(abs((box[0] + box[2]) // 2 - shot.width // 2) <= 1, "the message box is not centred")
        if args.screenshots:
            save_cropped(shot, [d.frame, box], args.screenshots, "messagebox.png")
        d.key("Return")
        demo.wait_line("messagebox 1")

        d.click_on(1)
        code, err = demo.finish()
        lines = demo.lines()
        check(code == 0, f"exit code {code}: {err}")
        expected = ["name soraneソラネ", "secret pw12", "scene カニとり合戦", "sound 1", "manual 0", "speed 22", "exit 1"]
        for line in expected:
            check(line in lines, f"{line!r} not in the log's end {lines[-8:]}")
    finally:
        demo.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--demo", required=True)
    parser.add_argument("--out", help="folder for logs and screenshots (default: a temporary one)")
    parser.add_argument("--screenshots", help="copy dialog.png and messagebox.png here")
    args = parser.parse_args()

    if (missing := missing_tools()) is not None:
        return missing
    workdir = args.out or tempfile.mkdtemp(prefix="sorane-e2e-dialog-")
    os.makedirs(workdir, exist_ok=True)
    xvfb = Xvfb()
    started = time.monotonic()
    try:
        dialog_driven_by_hand(args, xvfb.display, workdir)
        print(f"PASS dialog driven by hand ({time.monotonic() - started:.1f} s)")
        failed = False
    except (Failure, subprocess.CalledProcessError) as e:
        print(f"FAIL dialog driven by hand: {e}")
        failed = True
    finally:
        xvfb.stop()
    print(f"logs and screenshots in {workdir}")
    return 1 if failed else 0


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    sys.exit(main())
