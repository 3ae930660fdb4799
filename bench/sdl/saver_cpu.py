#!/usr/bin/env python3
"""CPU cost of `sorane /s` under Xvfb at 1920x1080, per scene.

Runs the saver for 20 s with each scene stored (crab battle, fireworks), reads
its utime + stime from /proc before ending it with a key, and prints the share
of one core. Goals: the crab battle under 2 %, the fireworks under 10 %.

With --hack X11_PROBE it compares instead, side by side in one run, each
scene in `/s` and in hack mode (`--root --scene NAME`) with XScreenSaver's
fireworkx (-root), each as its own CPU plus the X server's share (goal: hack
mode no dearer than /s); then in hack mode into a window of x11_probe's at
1920x1080, the start to the first frame (goal under 100 ms) and SIGTERM to
the exit (goal under 50 ms), medians of 5, for a scene with sound (the
crab battle: closing SDL's audio device waits for its thread) and without.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_bench import cpu_seconds, start_xvfb  # noqa: E402

SCENES = [("crab battle", "", 2.0), ("fireworks", "スクリーン設定=闇夜のうちあげ花火\n", 10.0)]
HACK_SCENES = {"crab battle": "crab", "fireworks": "fireworks"}
FIREWORKX = "/usr/libexec/xscreensaver/fireworkx"


def scene_cost(program, display, workdir, setting, seconds):
    windir = tempfile.mkdtemp(prefix="windows-", dir=workdir)
    with open(os.path.join(windir, "sorane.ini"), "w", encoding="cp932") as f:
        f.write("[ScreenSaver.Bomb]\n" + setting)
    env = {k: v for k, v in os.environ.items() if not k.startswith("SORANE_")}
    env.update(DISPLAY=display, SORANE_WINDIR=windir, SDL_AUDIODRIVER="dummy", XDG_RUNTIME_DIR=workdir)
    proc = subprocess.Popen([program, "/s"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        started = time.monotonic()
        time.sleep(seconds)
        if proc.poll() is not None:
            sys.exit(f"the saver ended early ({proc.returncode})")
        used, elapsed = cpu_seconds(proc.pid), time.monotonic() - started
        subprocess.run(["xdotool", "key", "Escape"], env=dict(os.environ, DISPLAY=display), check=True)
        proc.wait(timeout=5)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    return 100.0 * used / elapsed


def hack_mode(args, xvfb, display, workdir):
    """The comparison and the timings that --hack asks for."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("SORANE_") and k != "XSCREENSAVER_WINDOW"}
    env.update(DISPLAY=display, SORANE_WINDIR=tempfile.mkdtemp(prefix="windows-", dir=workdir),
               SDL_AUDIODRIVER="dummy", XDG_RUNTIME_DIR=workdir)

    def cost(cmd, setting="", key=False):
        with open(os.path.join(env["SORANE_WINDIR"], "sorane.ini"), "w", encoding="cp932") as f:
            f.write("[ScreenSaver.Bomb]\n" + setting)
        x_before = cpu_seconds(xvfb.pid)
        proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        started = time.monotonic()
        time.sleep(args.seconds)
        if proc.poll() is not None:
            sys.exit(f"{cmd} ended early ({proc.returncode})")
        own, x, elapsed = cpu_seconds(proc.pid), cpu_seconds(xvfb.pid) - x_before, time.monotonic() - started
        if key:
            subprocess.run(["xdotool", "key", "Escape"], env=env, check=True)
        else:
            proc.terminate()
        proc.wait(timeout=5)
        return f"{100 * own / elapsed:5.2f} % + X {100 * x / elapsed:5.2f} % = {100 * (own + x) / elapsed:5.2f} %"

    print(f"own CPU + the X server's share, of one core over {args.seconds:.0f} s, start-up included:")
    for name, setting, _ in SCENES:
        print(f"  {name:12} /s    {cost([args.program, '/s'], setting, key=True)}")
        print(f"  {name:12} hack  {cost([args.program, '--root', '--scene', HACK_SCENES[name]])}")
    print(f"  {'fireworkx':12} -root {cost([FIREWORKX, '-root'])}")

    for scene in HACK_SCENES.values():
        first_frame_and_end(args, env, scene)


def first_frame_and_end(args, env, scene):
    """Hack mode into a 1920x1080 window of x11_probe's: start to first frame, SIGTERM to exit."""
    first, end = [], []
    for _ in range(5):
        host = subprocess.Popen([args.hack, "host", "1920", "1080"], env=env, stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, text=True)
        window = host.stdout.readline().split()[1]
        host.stdin.write("cover\n")
        host.stdin.flush()
        proc = subprocess.Popen([args.program, "--window-id", window, "--scene", scene], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        first.append(int(host.stdout.readline().split()[1]))
        time.sleep(0.5)
        asked = time.monotonic()
        proc.send_signal(signal.SIGTERM)
        proc.wait(timeout=5)
        end.append(1000 * (time.monotonic() - asked))
        host.kill()
        host.wait()
    print(f"hack mode, {scene}, at 1920x1080: start to first frame {statistics.median(first):.0f} ms"
          f" (goal under 100 ms), SIGTERM to exit {statistics.median(end):.1f} ms (goal under 50 ms), medians of 5")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="sorane")
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--hack", metavar="X11_PROBE", help="compare hack mode with /s and fireworkx instead")
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool") + ((FIREWORKX, ) if args.hack else ()):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing")
    workdir = tempfile.mkdtemp(prefix="sorane-saver-cpu-")
    xvfb, display = start_xvfb(1920, 1080)
    try:
        if args.hack:
            return hack_mode(args, xvfb, display, workdir)
        for name, setting, goal in SCENES:
            share = scene_cost(args.program, display, workdir, setting, args.seconds)
            print(f"{name}: {share:.2f} % of one core over {args.seconds:.0f} s, start-up included"
                  f" (goal under {goal:.0f} %)")
    finally:
        xvfb.terminate()
        xvfb.wait(timeout=10)
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
