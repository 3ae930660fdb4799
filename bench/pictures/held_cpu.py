#!/usr/bin/env python3
"""CPU cost of the picture show's held picture, `sorane /s` under Xvfb at 1920x1080.

The saver shows a folder of one 800x600 picture. Screenshots are polled until
the picture stands whole and exact on the screen (the hold has begun), then the
saver's CPU time (all its threads, from /proc/PID/task/*/schedstat) is taken
over the next 4 s of the 4.95 s hold, with no screenshot in between. Prints the
share of one core for that, and for one whole cycle of reveal and hold.
Goal: the hold under 0.5 % of one core.
"""
import argparse
import glob
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sdl"))
from e2e_bench import start_xvfb  # noqa: E402

WIDTH, HEIGHT = 800, 600
HELD = 4.0


def write_picture(path):
    """A 24-bit picture without black; its rows, top first, as RGB bytes."""
    rows = [bytes(c for x in range(WIDTH) for c in (30 + x % 200, 30 + y % 200, 90)) for y in range(HEIGHT)]
    bits = b"".join(b"".join(row[i:i + 3][::-1] for i in range(0, len(row), 3)) for row in reversed(rows))
    header = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", 54 + len(bits), 0, 0, 54, 40, WIDTH, HEIGHT, 1, 24, 0,
                         len(bits), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + bits)
    return b"".join(rows)


def cpu_ns(pid):
    total = 0
    for stat in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(stat) as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that just ended
    return total


def held(display, path, pixels):
    env = dict(os.environ, DISPLAY=display)
    subprocess.run(["import", "-window", "root", path], env=env, check=True)
    box = subprocess.run(["convert", path, "-format", "%@", "info:"], capture_output=True, text=True,
                         check=True).stdout.strip()
    w, rest = box.split("x")
    h, place = rest.split("+", 1)
    if (int(w), int(h)) != (WIDTH, HEIGHT):
        return False
    raw = subprocess.run(["convert", path, "-crop", f"{WIDTH}x{HEIGHT}+{place}", "+repage", "-depth", "8", "rgb:-"],
                         capture_output=True, check=True).stdout
    return raw == pixels


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="sorane")
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "import", "convert"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing")
    workdir = tempfile.mkdtemp(prefix="sorane-held-cpu-")
    pictures = os.path.join(workdir, "pictures")
    os.makedirs(pictures)
    pixels = write_picture(os.path.join(pictures, "a.bmp"))
    windir = os.path.join(workdir, "windows")
    os.makedirs(windir)
    with open(os.path.join(windir, "sorane.ini"), "w", encoding="cp932") as f:
        f.write(f"[ScreenSaver.Bomb]\nスクリーン設定=ビットマップ劇場\nﾋﾞｯﾄﾏｯﾌﾟﾃﾞｨﾚｸﾄﾘ={pictures}/\n")
    xvfb, display = start_xvfb(1920, 1080)
    env = {k: v for k, v in os.environ.items() if not k.startswith("SORANE_")}
    env.update(DISPLAY=display, SORANE_WINDIR=windir, SDL_AUDIODRIVER="dummy", XDG_RUNTIME_DIR=workdir)
    proc = subprocess.Popen([args.program, "/s"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 30
        while not held(display, os.path.join(workdir, "shot.png"), pixels):
            if time.monotonic() > deadline or proc.poll() is not None:
                sys.exit("the picture was never held")
            time.sleep(0.1)
        start_cpu, start = cpu_ns(proc.pid), time.monotonic()
        time.sleep(HELD)
        hold = (cpu_ns(proc.pid) - start_cpu) / 1e9 / (time.monotonic() - start)
        # The next picture starts at the end of the hold; one whole cycle from there.
        while held(display, os.path.join(workdir, "shot.png"), pixels):
            time.sleep(0.05)
        start_cpu, start = cpu_ns(proc.pid), time.monotonic()
        while not held(display, os.path.join(workdir, "shot.png"), pixels):
            time.sleep(0.05)
        time.sleep(HELD)
        cycle = (cpu_ns(proc.pid) - start_cpu) / 1e9 / (time.monotonic() - start)
        print(f"held picture: {100 * hold:.3f} % of one core over {HELD:.0f} s (goal under 0.5 %)")
        print(f"reveal and hold of an {WIDTH}x{HEIGHT} picture: {100 * cycle:.2f} % of one core, screenshots "
              "polled during the reveal")
        subprocess.run(["xdotool", "key", "Escape"], env=dict(os.environ, DISPLAY=display), check=True)
        proc.wait(timeout=5)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        xvfb.terminate()
        xvfb.wait(timeout=10)
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
