#!/usr/bin/env python3
"""End-to-end: two monitors side by side, each 640 x 480, on one desktop.

Xvfb gives SDL only one display however its monitors are set (xrandr
--setmonitor, +xinerama), so this runs a real X server, Xorg with its dummy
video driver, whose outputs DUMMY0 and DUMMY1 xrandr places side by side:
SDL sees two displays, as on a desktop with two monitors. `sorane /s` covers
both with its windows, one on each monitor showing its part of one picture
(neither half is left the server's white), puts them back over their monitors
when another client moves or resizes them, and a key ends it with 0; hack
mode on the root window draws over both too. A missing tool is a failure.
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
from hack_e2e import CRAB_COLOURS, Hack, colours, poll  # noqa: E402
from run_e2e import Failure, check, missing_tools, run, run_cases  # noqa: E402

MONITOR_W, MONITOR_H = 640, 480
BLACK, WHITE = (0, 0, 0), (255, 255, 255)  # the scene's sea; the server's root, so a part left uncovered shows
# One device, its virtual screen big enough for both monitors.
XORG_CONF = f"""Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 16384
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual {2 * MONITOR_W} {MONITOR_H}
    EndSubSection
EndSection
"""


class TwoMonitors:
    """Xorg with the dummy driver on a free display, its two outputs side by side."""

    def __init__(self, workdir):
        conf = os.path.join(workdir, "xorg.conf")
        with open(conf, "w") as f:
            f.write(XORG_CONF)
        read_fd, write_fd = os.pipe()
        self.proc = subprocess.Popen(["Xorg", "-displayfd", str(write_fd), "-config", conf, "-noreset", "-nolisten",
                                      "tcp", "-wr", "-logfile", os.path.join(workdir, "xorg.log")],
                                     pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
                                     stderr=open(os.path.join(workdir, "xorg.err"), "w"))
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        check(number, "Xorg did not start (see xorg.err)")
        self.display = ":" + number

    def arrange(self):
        mode = f"{MONITOR_W}x{MONITOR_H}e2e"
        run(["xrandr", "--newmode", mode, "25.175", "640", "656", "752", "800", "480", "490", "492", "525"],
            self.display)
        for output in ("DUMMY0", "DUMMY1"):
            run(["xrandr", "--addmode", output, mode], self.display)
        run(["xrandr", "--fb", f"{2 * MONITOR_W}x{MONITOR_H}", "--output", "DUMMY0", "--mode", mode, "--pos", "0x0",
             "--output", "DUMMY1", "--mode", mode, "--pos", f"{MONITOR_W}x0"], self.display)
        monitors = run(["xrandr", "--listactivemonitors"], self.display)
        check("Monitors: 2" in monitors, f"xrandr says {monitors!r}")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(timeout=10)


def both_covered(display, shot):
    """Each monitor mostly the scene's black, and the crabs somewhere."""
    halves = [colours(display, shot, (x, 0, MONITOR_W, MONITOR_H)) for x in (0, MONITOR_W)]
    crabs = set().union(*halves) & set(CRAB_COLOURS)
    return all(h.get(BLACK, 0) > MONITOR_W * MONITOR_H // 2 for h in halves) and len(crabs) >= 3


def saver_over_both(args, display, workdir):
    bare = colours(display, os.path.join(workdir, "bare.png"), (0, 0, 2 * MONITOR_W, MONITOR_H))
    check(bare.get(WHITE, 0) == 2 * MONITOR_W * MONITOR_H, f"the bare desktop is not white: {bare}")
    saver = Hack(args, display, workdir, "saver", ["/s"])
    try:
        poll("the saver over both monitors", lambda: both_covered(display, os.path.join(workdir, "saver.png")),
             timeout=10.0)
        tree = run(["xwininfo", "-root", "-children"], display)
        windows = {}
        for x in (0, MONITOR_W):
            place = f"{MONITOR_W}x{MONITOR_H}+{x}+0"
            check(place in tree, f"no window of the saver's over the monitor at {x}: {tree}")
            windows[place] = next(line.split()[0] for line in tree.splitlines() if f" {place} " in f" {line} ")
        # Another client moves one and shrinks the other: both go back within 0.5 s.
        first, second = windows.values()
        run(["xdotool", "windowmove", second, "100", "100"], display)
        run(["xdotool", "windowsize", first, "200", "150"], display)
        started = time.monotonic()
        while True:
            tree = run(["xwininfo", "-root", "-children"], display)
            if all(place in tree for place in windows):
                break
            check(time.monotonic() - started < 0.5, f"moved and resized, not back after 0.5 s: {tree}")
            time.sleep(0.01)
        print(f"  both windows back over their monitors in {(time.monotonic() - started) * 1000:.0f} ms")
        poll("the saver over both monitors again",
             lambda: both_covered(display, os.path.join(workdir, "saver-again.png")), timeout=2.0)
        run(["xdotool", "key", "space"], display)
        code, err = saver.ends("after a key", timeout=5.0)
        check(code == 0, f"exit code {code}, stderr {err!r}")
    finally:
        saver.kill()


def root_over_both(args, display, workdir):
    hack = Hack(args, display, workdir, "root", ["--root", "--scene", "crab"])
    try:
        poll("the hack over both monitors", lambda: both_covered(display, os.path.join(workdir, "root.png")),
             timeout=10.0)
        hack.proc.send_signal(signal.SIGTERM)
        code, err = hack.ends("on SIGTERM", timeout=5.0)
        check(code == 0, f"exit code {code}, stderr {err!r}")
    finally:
        hack.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True, help="sorane")
    parser.add_argument("--out", help="folder for logs and screenshots (default: a temporary one)")
    args = parser.parse_args()

    if (missing := missing_tools()) is not None:
        return missing
    for tool, package in (("Xorg", "xserver-xorg-core"), ("xrandr", "x11-xserver-utils"), ("xwininfo", "x11-utils")):
        if not shutil.which(tool):
            print(f"FAIL: {tool} is missing (scripts/deps.sh test installs {package})")
            return 1
    if not os.path.exists("/usr/lib/xorg/modules/drivers/dummy_drv.so"):
        print("FAIL: Xorg's dummy driver is missing (scripts/deps.sh test installs xserver-xorg-video-dummy)")
        return 1

    workdir = args.out or tempfile.mkdtemp(prefix="sorane-monitors-")
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir)
    server = TwoMonitors(workdir)
    cases = [("/s over both monitors", saver_over_both), ("hack mode on the root over both", root_over_both)]
    try:
        server.arrange()
        failures = run_cases(cases, args, server.display, workdir)
    except (Failure, subprocess.CalledProcessError) as e:
        print(f"FAIL two monitors side by side: {e}")
        failures = 1
    finally:
        server.stop()
    print(f"logs and screenshots in {workdir}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
