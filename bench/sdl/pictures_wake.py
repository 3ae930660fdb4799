#!/usr/bin/env python3
"""The picture show never holds up the wake, and its memory is bounded by the screen.

Runs the real `sorane /s` under Xvfb at 1920x1080 with a folder holding one
large picture and reports, each beside its reference:
- key -> exit while the picture is being read and decoded (a 6000x4000 PNG,
  a 4000x3000 JPEG), from starting xdotool (goal: 60 ms at most);
- key -> exit with a slow file: strace attached to the picture worker thread
  delays each of its reads by 100 ms (32 KB each) (goal: 60 ms at most);
- SIGTERM -> exit in hack mode (--root) while the photo loads, at full speed
  and slowed so (goal: 50 ms at most);
- the peak resident memory (VmHWM) with the 6000x4000 PNG, an 8192x8192 PNG
  and a 1 KB run-length bitmap claiming 16384x16384, beside the built-in
  picture alone (goal: at most two frames and 64 MB more).
The pictures are made once by ImageMagick into --files (kept for the next run).
"""
import argparse
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_bench import start_xvfb  # noqa: E402
from saver_exit import KeyboardWatch  # noqa: E402
from saver_run import MapWatch, peak_memory_mb, start_saver  # noqa: E402

WIDTH, HEIGHT = 1920, 1080
FRAME_MB = WIDTH * HEIGHT * 4 / 2**20


def rle_bomb(path):
    """A bitmap file of 1 KB whose RLE8 header says 16384 x 16384."""
    bits = bytes(1024)  # end-of-line escapes
    header = struct.pack("<IiiHHIIiiII", 40, 16384, 16384, 1, 8, 1, len(bits), 0, 0, 2, 0)
    table = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    offset = 14 + len(header) + len(table)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(bits), 0, 0, offset) + header + table + bits)


def make_files(folder):
    """One folder per picture: png6000, png8192, jpeg4000, bomb, and an empty one."""
    def made(name, file, *command):
        os.makedirs(os.path.join(folder, name), exist_ok=True)
        path = os.path.join(folder, name, file)
        if not os.path.exists(path):
            print(f"making {path} ...", flush=True)
            subprocess.run(["convert", *command, path], check=True)
        return path
    png = made("png6000", "photo.png", "-seed", "1", "-size", "6000x4000", "plasma:fractal", "-blur", "0x1")
    made("png8192", "photo.png", png, "-resize", "8192x8192!")
    made("jpeg4000", "photo.jpg", png, "-resize", "4000x3000!", "-quality", "90")
    os.makedirs(os.path.join(folder, "bomb"), exist_ok=True)
    rle_bomb(os.path.join(folder, "bomb", "bomb.bmp"))
    os.makedirs(os.path.join(folder, "none"), exist_ok=True)


def profile(folder):
    return f"ﾋﾞｯﾄﾏｯﾌﾟﾃﾞｨﾚｸﾄﾘ={folder}/\nスクリーン設定=ビットマップ劇場\n"


def worker_thread(pid, timeout=5):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            for tid in os.listdir(f"/proc/{pid}/task"):
                with open(f"/proc/{pid}/task/{tid}/comm") as f:
                    if f.read().strip() == "picture worker":
                        return int(tid)
        except FileNotFoundError:
            return None
        time.sleep(0.001)
    return None


def slow_down(tid):
    """strace on that thread alone: each read waits 100 ms before it starts."""
    tracer = subprocess.Popen(["strace", "-qq", "-o", "/dev/null", "-p", str(tid), "-e", "trace=read",
                               "-e", "inject=read:delay_enter=100000"], stderr=subprocess.DEVNULL)
    time.sleep(0.3)  # attached, and the read under way waits
    return tracer


def leader_ended(pid):
    """Whether the program's own thread has ended: it is a zombie waiting
    only for a traced thread to be reaped by its tracer, or gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
    except FileNotFoundError:
        return True


def wait_exit(proc, since, limit=10, watch=None):
    """Milliseconds from `since` to the program's end and to the process reaped
    (and to the keyboard given back, with a watch)."""
    ended = released = None
    while proc.poll() is None:
        now = time.monotonic()
        if ended is None and leader_ended(proc.pid):
            ended = now
        if watch and released is None and not watch.grabbed():
            released = now
        if now - since > limit:
            proc.kill()
            proc.wait()
            return float("nan"), float("nan"), float("nan")
        time.sleep(0.0005)
    reaped = time.monotonic()
    ended = ended or reaped
    return 1000 * (ended - since), 1000 * (reaped - since), 1000 * (min(released or reaped, reaped) - since)


def key_exit(args, display, workdir, watch, folder, slow):
    proc = start_saver(args.program, display, workdir, profile(folder), SORANE_SCALE="1")
    tracer = None
    try:
        if os.listdir(folder):
            tid = worker_thread(proc.pid)
            if tid is None:
                sys.exit("no picture worker thread")
            if slow:
                tracer = slow_down(tid)
        end = time.monotonic() + 10
        while not watch.grabbed():
            if proc.poll() is not None or time.monotonic() > end:
                sys.exit(f"the saver did not take the keyboard ({proc.poll()})")
            time.sleep(0.005)
        pressed = time.monotonic()
        subprocess.Popen(["xdotool", "key", "Escape"], env=dict(os.environ, DISPLAY=display))
        return wait_exit(proc, pressed, watch=watch)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        if tracer:
            tracer.kill()
            tracer.wait()


def sigterm_exit(args, display, workdir, folder, slow):
    windir = tempfile.mkdtemp(prefix="windows-", dir=workdir)
    with open(os.path.join(windir, "sorane.ini"), "w", encoding="cp932") as f:
        f.write("[ScreenSaver.Bomb]\n" + profile(folder))
    env = {k: v for k, v in os.environ.items() if not k.startswith("SORANE_")}
    env.update(DISPLAY=display, SORANE_WINDIR=windir, XDG_RUNTIME_DIR=workdir, SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen([args.program, "--root", "--scene", "pictures"], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    tracer = None
    try:
        tid = worker_thread(proc.pid)
        if tid is None:
            sys.exit("no picture worker thread in hack mode")
        if slow:
            tracer = slow_down(tid)
        else:
            time.sleep(0.1)  # well into the photo
        asked = time.monotonic()
        proc.send_signal(signal.SIGTERM)
        return wait_exit(proc, asked)[:2]
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        if tracer:
            tracer.kill()
            tracer.wait()


def peak(args, display, workdir, folder, seconds):
    proc = start_saver(args.program, display, workdir, profile(folder), SORANE_SCALE="1")
    try:
        time.sleep(seconds)  # the picture shown, and got ready again for its next turn
        if proc.poll() is not None:
            sys.exit(f"the saver ended ({proc.returncode})")
        return peak_memory_mb(proc.pid)
    finally:
        proc.kill()
        proc.wait()


def convert_peak_mb(folder):
    """ImageMagick's `convert -resize` of the folder's picture to fit the screen: its peak resident set."""
    picture = os.path.join(folder, os.listdir(folder)[0])
    proc = subprocess.Popen(["convert", picture, "-resize", f"{WIDTH}x{HEIGHT}", "null:"])
    _, _, usage = os.wait4(proc.pid, 0)
    return usage.ru_maxrss / 1024


def summary(runs):
    """Medians and worst of the end, the reaping and (for a key) the keyboard given back."""
    def part(i):
        values = [r[i] for r in runs]
        return f"{statistics.median(values):.1f} ms (worst {max(values):.1f})"
    text = f"program ended {part(0)}, process reaped {part(1)}"
    return text + (f", keyboard free {part(2)}" if len(runs[0]) > 2 else "")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="sorane")
    parser.add_argument("--files", default=os.path.join(tempfile.gettempdir(), "sorane-bench-pictures"))
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "strace", "convert"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing")
    make_files(args.files)
    workdir = tempfile.mkdtemp(prefix="sorane-pictures-wake-")
    xvfb, display = start_xvfb(WIDTH, HEIGHT)
    watch = KeyboardWatch(display)
    folder = lambda name: os.path.join(args.files, name)  # noqa: E731
    try:
        for name, what in (("png6000", "6000x4000 PNG"), ("jpeg4000", "4000x3000 JPEG"), ("none", "built-in")):
            runs = [key_exit(args, display, workdir, watch, folder(name), False) for _ in range(args.runs)]
            print(f"key -> exit, {what} loading: {summary(runs)} (goal <= 60 ms)", flush=True)
        runs = [key_exit(args, display, workdir, watch, folder("png6000"), True) for _ in range(args.runs)]
        print(f"key -> exit, 6000x4000 PNG read at 100 ms per 32 KB: {summary(runs)} (goal <= 60 ms)", flush=True)
        for slow in (False, True):
            runs = [sigterm_exit(args, display, workdir, folder("png6000"), slow) for _ in range(args.runs)]
            print(f"SIGTERM -> exit, hack mode, 6000x4000 PNG {'read slowly' if slow else 'loading'}: "
                  f"{summary(runs)} (goal <= 50 ms)", flush=True)
        bird = peak(args, display, workdir, folder("none"), 3)
        print(f"peak memory, built-in picture alone: {bird:.0f} MB")
        for name, what, seconds in (("png6000", "6000x4000 PNG", 8), ("jpeg4000", "4000x3000 JPEG", 4),
                                    ("png8192", "8192x8192 PNG", 12), ("bomb", "RLE bomb 16384x16384", 3)):
            mb = peak(args, display, workdir, folder(name), seconds)
            reference = "" if name == "bomb" else f"; convert -resize {convert_peak_mb(folder(name)):.0f} MB"
            print(f"peak memory, {what}: {mb:.0f} MB, {mb - bird:.0f} MB over the built-in picture "
                  f"(goal <= {2 * FRAME_MB + 64:.0f} MB: two frames and 64 MB){reference}", flush=True)
    finally:
        watch.close()
        xvfb.terminate()
        xvfb.wait(timeout=10)
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
