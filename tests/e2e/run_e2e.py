#!/usr/bin/env python3
"""End-to-end checks of the layer on a real X server.

Starts Xvfb (white root, so any part the demo fails to cover shows), runs
fullscreen_demo through the SDL backend, drives it with xdotool and checks
screenshots taken with ImageMagick's import. A missing tool is a failure.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SCREEN_W, SCREEN_H = 1280, 720
WHITE, BLACK, YELLOW, CYAN = (255, 255, 255), (0, 0, 0), (255, 255, 0), (0, 255, 255)


class Failure(Exception):
    pass


def end_process(proc, timeout=5):
    """Asks a process to end, and kills it if it has not within `timeout` seconds."""
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def check(condition, message):
    if not condition:
        raise Failure(message)


class Xvfb:
    """An X server of our own on a free display number."""

    def __init__(self, width=SCREEN_W, height=SCREEN_H):
        read_fd, write_fd = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24",
             "-noreset", "-nolisten", "tcp", "-wr"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        check(number, "Xvfb did not start")
        self.display = ":" + number

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(timeout=10)


class Demo:
    """fullscreen_demo running on a display, with its log and standard error."""

    def __init__(self, args, display, workdir, scale, extra_args=(), env_extra=None):
        self.log = os.path.join(workdir, f"demo-{scale}.log")
        self.err = os.path.join(workdir, f"demo-{scale}.err")
        if os.path.exists(self.log):
            os.remove(self.log)  # a log left from an earlier run must not answer for this one
        env = dict(os.environ)
        env.pop("SORANE_BACKEND", None)
        env.update({"SORANE_BACKEND": "sdl", "SORANE_SCALE": str(scale), "SORANE_E2E_LOG": self.log,
                    "SORANE_WINDIR": os.path.join(workdir, "windows"), "SDL_AUDIODRIVER": "dummy",
                    "XDG_RUNTIME_DIR": workdir})
        if display is None:
            env.pop("DISPLAY", None)
            env.pop("WAYLAND_DISPLAY", None)
        else:
            env["DISPLAY"] = display
        env.update(env_extra or {})
        self.errfile = open(self.err, "w")
        self.proc = subprocess.Popen([args.demo, *extra_args], env=env, stderr=self.errfile,
                                     stdout=subprocess.DEVNULL)

    def lines(self):
        try:
            with open(self.log) as f:
                return [line.strip() for line in f]
        except FileNotFoundError:
            return []

    def ticks(self):
        return sum(1 for line in self.lines() if line.startswith("tick "))

    def wait_for(self, predicate, what, timeout=10.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if predicate():
                return
            check(self.proc.poll() is None, f"demo ended early ({self.proc.returncode}) waiting for {what}")
            time.sleep(0.02)
        raise Failure(f"timed out waiting for {what}; log: {self.lines()[-5:]}")

    def wait_line(self, line, timeout=10.0):
        self.wait_for(lambda: line in self.lines(), repr(line), timeout)

    def finish(self, timeout=5.0):
        try:
            code = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise Failure(f"demo did not end within {timeout} s")
        self.errfile.close()
        with open(self.err) as f:
            return code, f.read()

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.errfile.close()


def run(cmd, display):
    env = dict(os.environ, DISPLAY=display)
    return subprocess.run(cmd, env=env, check=True, capture_output=True, text=True).stdout


class Shot:
    """A screenshot of the root window, as rows of RGB triples."""

    def __init__(self, display, path):
        run(["import", "-window", "root", path], display)
        raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
        size = run(["identify", "-format", "%w %h", path], display).split()
        self.width, self.height = int(size[0]), int(size[1])
        self.raw = raw
        self.path = path

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.raw[i:i + 3])

    def count(self, colour):
        c = bytes(colour)
        return sum(1 for i in range(0, len(self.raw), 3) if self.raw[i:i + 3] == c)


def chain_at_scale(args, display, workdir, scale):
    """Covers the screen, hides and grabs, animates, enlarges, maps and warps the pointer, ends on a key."""
    demo = Demo(args, display, workdir, scale)
    try:
        layer_w, layer_h = SCREEN_W // scale, SCREEN_H // scale
        demo.wait_line(f"screen {layer_w} {layer_h}")
        demo.wait_for(lambda: demo.ticks() >= 3, "three ticks")
        if args.probe:
            state = run([args.probe], display).strip()
            check(state == "cursor=hidden keyboard=grabbed pointer=grabbed", f"X server reports {state!r}")
        first = Shot(display, os.path.join(workdir, f"shot-{scale}-a.png"))
        seen = demo.ticks()
        demo.wait_for(lambda: demo.ticks() >= seen + 4, "four more ticks")
        second = Shot(display, os.path.join(workdir, f"shot-{scale}-b.png"))
        check((first.width, first.height) == (SCREEN_W, SCREEN_H), f"screenshot is {first.width}x{first.height}")
        check(first.raw != second.raw, "the picture did not change between two screenshots")
        # The root is white: white beyond the demo's one marker pixel is uncovered screen.
        check(first.count(WHITE) == scale * scale, f"{first.count(WHITE)} white pixels: screen not covered")
        check(first.count(YELLOW) == 24 * 24 * scale * scale, "the moving square is not 24 layer pixels wide")
        m = 4 * scale
        check(first.at(m, m) == WHITE and first.at(m + scale - 1, m + scale - 1) == WHITE, "marker not enlarged")
        check(first.at(m + scale, m) == BLACK and first.at(m - 1, m) == BLACK, "marker smeared")
        corner = 3 * scale
        check(first.at(layer_w * scale - corner, layer_h * scale - 1) == CYAN, "corner block not at the edge")
        check(first.at(layer_w * scale - corner - 1, layer_h * scale - 1) == BLACK, "corner block too wide")
        check("cursor hidden" in demo.lines(), "SDL reports the cursor shown")
        if args.screenshot and scale == 1:
            shutil.copyfile(first.path, args.screenshot)

        run(["xdotool", "mousemove", str(10 * scale + scale - 1), str(20 * scale)], display)
        demo.wait_line("mouse 10 20")
        run(["xdotool", "mousemove", str(10 * scale + scale), str(20 * scale)], display)
        demo.wait_line("mouse 11 20")

        run(["xdotool", "click", "1"], display)
        demo.wait_line("cursor 12 21")
        where = run(["xdotool", "getmouselocation"], display).split()[:2]
        check(where == [f"x:{12 * scale}", f"y:{21 * scale}"], f"the real cursor went to {where}")
        run(["xdotool", "mousemove", str(SCREEN_W - 1), str(SCREEN_H - 1), "click", "1"], display)
        demo.wait_line(f"cursor {layer_w - 1} {layer_h - 1}")  # stopped at the corner

        run(["xdotool", "key", "Escape"], display)
        code, err = demo.finish()
        check(code == 0, f"exit code {code}: {err}")
        check("key 27" in demo.lines() and "exit 0" in demo.lines(), f"log ends {demo.lines()[-3:]}")
    finally:
        demo.kill()


def sparse_dots(tick):
    """The dots fullscreen_demo's "sparse" mode draws on a tick, as its generator makes them."""
    s, dots = (tick * 2654435761) & 0xFFFFFFFF, set()
    for _ in range(6):
        s = (s * 1103515245 + 12345) & 0xFFFFFFFF
        x = (s >> 8) % SCREEN_W
        s = (s * 1103515245 + 12345) & 0xFFFFFFFF
        dots.add((x, (s >> 8) % SCREEN_H))
    return dots


def sparse_frames(args, display, workdir):
    """Scattered one-pixel changes reach the screen, every one: the last
    tick's dots stand alone in its colour, and every dot blackened since is black."""
    demo = Demo(args, display, workdir, 1, extra_args=["sparse"])
    try:
        demo.wait_line("frozen")
        time.sleep(0.3)
        shot = Shot(display, os.path.join(workdir, "shot-sparse.png"))
        last = sparse_dots(40)
        colour = (255, 40 * 37 % 256, 128)
        lit = {(i // 3 % shot.width, i // 3 // shot.width) for i in range(0, len(shot.raw), 3)
               if shot.raw[i:i + 3] != bytes(BLACK)}
        check(all(shot.at(x, y) == colour for x, y in last), "a dot of the last tick is missing or in another colour")
        check(lit == last, f"{len(lit - last)} pixels lit that no dot of the last tick holds")
        run(["xdotool", "key", "Escape"], display)
        code, err = demo.finish()
        check(code == 0, f"exit code {code}: {err}")
    finally:
        demo.kill()


def display_goes_away(args, workdir):
    """The X server ends under the running demo: it ends too, with a message."""
    xvfb = Xvfb(640, 480)
    demo = Demo(args, xvfb.display, workdir, "gone")
    try:
        demo.wait_for(lambda: demo.ticks() >= 2, "two ticks")
        xvfb.stop()
        code, err = demo.finish()
        check(code == 2 and "display went away" in err, f"exit code {code}, stderr {err!r}")
    finally:
        demo.kill()
        xvfb.stop()


def no_display(args, workdir):
    """With the SDL backend asked for and no display: a message and exit code 2, also
    when SDL would fall back on its offscreen driver."""
    for env in ({"SDL_VIDEODRIVER": "x11"}, {}):
        demo = Demo(args, None, workdir, "none", env_extra=env)
        code, err = demo.finish()
        check(code == 2 and "no display" in err, f"with {env}: exit code {code}, stderr {err!r}")


def run_cases(cases, args, display, workdir, stop_at_failure=False):
    """Runs each (name, case) in turn, printing PASS or FAIL; returns how many failed."""
    failures = 0
    for name, case in cases:
        started = time.monotonic()
        try:
            case(args, display, workdir)
            print(f"PASS {name} ({time.monotonic() - started:.1f} s)")
        except (Failure, subprocess.CalledProcessError) as e:
            failures += 1
            print(f"FAIL {name}: {e}")
            if stop_at_failure:
                break
    return failures


def run_suite(cases, args, prefix, width, height, stop_at_failure=False, keep=False):
    """Runs the cases on an Xvfb of that size, in the work folder: --out, or a temporary one
    named with `prefix`, made afresh (with `keep`, only its windows/ folder is); 0 when all
    passed. Says where the logs and screenshots are."""
    workdir = args.out or tempfile.mkdtemp(prefix=prefix)
    fresh = os.path.join(workdir, "windows") if keep else workdir
    shutil.rmtree(fresh, ignore_errors=True)
    os.makedirs(fresh, exist_ok=True)
    xvfb = Xvfb(width, height)
    try:
        failures = run_cases(cases, args, xvfb.display, workdir, stop_at_failure)
    finally:
        xvfb.stop()
    print(f"logs and screenshots in {workdir}")
    return 1 if failures else 0


# Each tool the scripts run, and the Debian package it comes in.
TOOLS = {"Xvfb": "xvfb", "xdotool": "xdotool", "import": "imagemagick", "convert": "imagemagick",
         "identify": "imagemagick", "xmodmap": "x11-xserver-utils"}


def missing_tools(extra=None):
    """1, after saying what to install, when a tool is missing; None when all are here.
    `extra` maps more tools that a script runs to their Debian packages."""
    tools = {**TOOLS, **(extra or {})}
    missing = [tool for tool in tools if not shutil.which(tool)]
    if not missing:
        return None
    packages = sorted({tools[tool] for tool in missing})
    print(f"FAIL: {', '.join(missing)} missing: install the Debian package(s) {' '.join(packages)}")
    return 1


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--demo", required=True)
    parser.add_argument("--probe", help="x11_probe, to ask the X server about cursor and grabs")
    parser.add_argument("--out", help="folder for logs and screenshots (default: a temporary one)")
    parser.add_argument("--screenshot", help="copy the first screenshot at scale 1 here")
    parser.add_argument("--use-display", action="store_true", help="use $DISPLAY instead of an Xvfb of our own")
    args = parser.parse_args()

    if (missing := missing_tools()) is not None:
        return missing

    workdir = args.out or tempfile.mkdtemp(prefix="sorane-e2e-")
    os.makedirs(workdir, exist_ok=True)
    own = None if args.use_display and os.environ.get("DISPLAY") else Xvfb()
    display = own.display if own else os.environ["DISPLAY"]
    failures = 0
    cases = [("chain at scale 1", lambda: chain_at_scale(args, display, workdir, 1)),
             ("chain at scale 2", lambda: chain_at_scale(args, display, workdir, 2)),
             ("sparse frames", lambda: sparse_frames(args, display, workdir)),
             ("display goes away", lambda: display_goes_away(args, workdir)),
             ("no display", lambda: no_display(args, workdir))]
    try:
        for name, case in cases:
            started = time.monotonic()
            try:
                case()
                print(f"PASS {name} ({time.monotonic() - started:.1f} s)")
            except (Failure, subprocess.CalledProcessError) as e:
                failures += 1
                print(f"FAIL {name}: {e}")
    finally:
        if own:
            own.stop()
    print(f"logs and screenshots in {workdir}")
    return 1 if failures else 0


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    sys.exit(main())
