#!/usr/bin/env python3
"""CPU cost of `sorane /s` under Xvfb at 1920x1080, per scene.

Runs the saver for 20 s with each scene stored (crab battle, fireworks), reads
its utime + stime from /proc before ending it with a key, and prints the share
of one core. Goals: the crab battle under 2 %, the fireworks under 10 %.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_bench import cpu_seconds, start_xvfb  # noqa: E402

SCENES = [("crab battle", "", 2.0), ("fireworks", "スクリーン設定=闇夜のうちあげ花火\n", 10.0),
          ("picture show (the bird)", "スクリーン設定=ビットマップ劇場\n", 2.0)]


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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="sorane")
    parser.add_argument("--seconds", type=float, default=20.0)
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing")
    workdir = tempfile.mkdtemp(prefix="sorane-saver-cpu-")
    xvfb, display = start_xvfb(1920, 1080)
    try:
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
