#!/usr/bin/env python3
"""How fast `sorane /s` gives the screen back after a key, sound on and off.

Runs the saver under Xvfb with SDL's disk audio driver writing to /dev/null
(a device that really consumes its buffer, as a sound card does), and, where
PulseAudio is installed, once more with sound through a PulseAudio of its own
(a null sink), presses a key with xdotool and reports, from the moment
xdotool is started: when the keyboard grab is gone (the screen is the user's
again) and when the process has ended. Median and worst of several runs per
setting; the screen should come back alike in all of them.
"""
import argparse
import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_bench import start_xvfb  # noqa: E402
from saver_run import start_saver  # noqa: E402
from sound_cpu import start_pulse  # noqa: E402

GRAB_SUCCESS, ALREADY_GRABBED, GRAB_MODE_ASYNC = 0, 1, 1


class KeyboardWatch:
    """Another client of the X server, asking whether someone holds the keyboard."""

    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                         ctypes.c_ulong]
        self.x.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(display.encode())
        if not self.display:
            sys.exit(f"cannot open {display}")
        self.root = self.x.XDefaultRootWindow(self.display)

    def grabbed(self):
        status = self.x.XGrabKeyboard(self.display, self.root, 0, GRAB_MODE_ASYNC, GRAB_MODE_ASYNC, 0)
        if status == GRAB_SUCCESS:
            self.x.XUngrabKeyboard(self.display, 0)
            self.x.XSync(self.display, 0)
        return status == ALREADY_GRABBED

    def close(self):
        self.x.XCloseDisplay(self.display)


def one_exit(program, display, workdir, watch, sound, audio):
    proc = start_saver(program, display, workdir, f"サウンド={1 if sound else 0}\n", SORANE_SCALE="1", **audio)
    try:
        # Asking only once the saver is up, so that the watch's own grab never
        # stands in the way of the saver's.
        time.sleep(1.5)
        end = time.monotonic() + 10
        while not watch.grabbed():
            if proc.poll() is not None or time.monotonic() > end:
                sys.exit(f"the saver did not take the keyboard ({proc.poll()})")
            time.sleep(0.02)
        time.sleep(0.5)  # the scene runs and its sounds play
        pressed = time.monotonic()
        subprocess.Popen(["xdotool", "key", "Escape"], env=dict(os.environ, DISPLAY=display))
        released = None
        while proc.poll() is None or released is None:
            if released is None and not watch.grabbed():
                released = time.monotonic()
            if time.monotonic() - pressed > 5:
                sys.exit("the saver did not end within 5 s")
            time.sleep(0.0005)
        exited = time.monotonic()
        if proc.returncode != 0:
            sys.exit(f"the saver ended with {proc.returncode}")
        # The exit is seen by polling, so a release seen after it is taken as at it.
        return 1000 * (min(released, exited) - pressed), 1000 * (exited - pressed)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="sorane")
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing")
    workdir = tempfile.mkdtemp(prefix="sorane-saver-exit-")
    xvfb, display = start_xvfb(1024, 768)
    watch = KeyboardWatch(display)
    pulse = None
    disk = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "/dev/null"}
    settings = [("sound off", False, disk), ("sound on", True, disk)]
    try:
        if shutil.which("pulseaudio"):
            pulse, server = start_pulse(workdir)
            settings.append(("sound on, PulseAudio", True, {"SDL_AUDIODRIVER": "pulseaudio", "PULSE_SERVER": server}))
        for name, sound, audio in settings:
            runs = [one_exit(args.program, display, workdir, watch, sound, audio) for _ in range(args.runs)]
            back = [r[0] for r in runs]
            gone = [r[1] for r in runs]
            print(f"{name}: keyboard free after {statistics.median(back):.1f} ms "
                  f"(worst {max(back):.1f}), process ended after {statistics.median(gone):.1f} ms "
                  f"(worst {max(gone):.1f}); median of {len(runs)} from starting xdotool")
    finally:
        watch.close()
        if pulse:
            pulse.terminate()
            pulse.wait(timeout=10)
        xvfb.terminate()
        xvfb.wait(timeout=10)
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
