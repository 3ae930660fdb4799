#!/usr/bin/env python3
"""Timing of the SDL backend under Xvfb at 1920x1080, with fullscreen_demo.

Prints:
- the CPU time the demo costs over 10 s with its 50 ms timer and an empty
  tick (goal: under 0.5 % of one core), and with the moving square;
- the time from a key press sent with xdotool to the demo's exit (goal:
  under 50 ms), median of several runs, with xdotool's own run time beside it.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

TICKS_PER_SECOND = os.sysconf("SC_CLK_TCK")


def start_xvfb(width, height):
    read_fd, write_fd = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24",
                             "-noreset", "-nolisten", "tcp"],
                            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        return proc, ":" + f.readline().strip()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS_PER_SECOND  # utime + stime


def start_demo(demo, display, workdir, *args):
    log = os.path.join(workdir, "demo.log")
    if os.path.exists(log):
        os.remove(log)
    env = dict(os.environ, DISPLAY=display, SORANE_BACKEND="sdl", SORANE_SCALE="1", SORANE_E2E_LOG=log,
               SORANE_WINDIR=os.path.join(workdir, "windows"), XDG_RUNTIME_DIR=workdir, SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen([demo, *args], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    end = time.monotonic() + 10
    while time.monotonic() < end:
        if os.path.exists(log) and "cursor hidden" in open(log).read():
            return proc
        time.sleep(0.02)
    proc.kill()
    sys.exit("the demo did not come up")


def idle_cost(demo, display, workdir, seconds, *args):
    proc = start_demo(demo, display, workdir, *args)
    time.sleep(1.0)  # past start-up
    before, started = cpu_seconds(proc.pid), time.monotonic()
    time.sleep(seconds)
    used, elapsed = cpu_seconds(proc.pid) - before, time.monotonic() - started
    proc.kill()
    proc.wait()
    return 100.0 * used / elapsed


def key_to_exit(demo, display, workdir):
    proc = start_demo(demo, display, workdir, "empty")
    time.sleep(0.3)
    env = dict(os.environ, DISPLAY=display)
    pressed = time.monotonic()
    subprocess.run(["xdotool", "key", "Escape"], env=env, check=True)
    sent = time.monotonic()
    proc.wait(timeout=5)
    ended = time.monotonic()
    return 1000 * (ended - pressed), 1000 * (sent - pressed), proc.returncode


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--demo", required=True)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--presses", type=int, default=7)
    args = parser.parse_args()
    xvfb, display = start_xvfb(1920, 1080)
    workdir = tempfile.mkdtemp(prefix="sorane-bench-")
    try:
        empty = idle_cost(args.demo, display, workdir, args.seconds, "empty")
        print(f"idle cpu, empty 50 ms tick, {args.seconds:.0f} s at 1920x1080: {empty:.3f} % of one core (goal < 0.5 %)")
        moving = idle_cost(args.demo, display, workdir, args.seconds)
        print(f"idle cpu, moving square,    {args.seconds:.0f} s at 1920x1080: {moving:.3f} % of one core")
        full = idle_cost(args.demo, display, workdir, args.seconds, "full")
        print(f"cpu, whole screen each tick, {args.seconds:.0f} s at 1920x1080: {full:.3f} % of one core")
        runs = [key_to_exit(args.demo, display, workdir) for _ in range(args.presses)]
        if any(code != 0 for _, _, code in runs):
            sys.exit(f"a demo ended with {[code for _, _, code in runs]}")
        total = statistics.median(r[0] for r in runs)
        xdotool = statistics.median(r[1] for r in runs)
        print(f"key press to exit, median of {len(runs)}: {total:.1f} ms from starting xdotool "
              f"(xdotool itself {xdotool:.1f} ms; goal < 50 ms); worst {max(r[0] for r in runs):.1f} ms")
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
