#!/usr/bin/env python3
"""Figures of the web edition: the size of what the page loads (goal at most
3 MB, at most 1.5 MB compressed with gzip -9), the load to the first frame in
headless Chromium (goal at most 500 ms, median of 5), and the CPU of the
browser showing the fireworks at 1920x1080 beside the desktop saver's
(`sorane /s` under Xvfb, with the X server's share) in the same run (goal at
most 3 x the desktop figure). Chromium runs without a GPU, so it composes
the page in software.

  web_figures.py --program BUILD/sorane --page build-web [--seconds 10]
"""
import argparse
import gzip
import json
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "sdl"))
from e2e_bench import start_xvfb  # noqa: E402
from saver_run import cpu_seconds, start_saver, stop  # noqa: E402

PAGE_FILES = ["index.html", "page.js", "page.css", "sorane.js", "sorane.wasm"]
FIREWORKS = "スクリーン設定=闇夜のうちあげ花火\n"


def sizes(page):
    raw = packed = 0
    for name in PAGE_FILES:
        with open(os.path.join(page, name), "rb") as f:
            data = f.read()
        raw += len(data)
        packed += len(gzip.compress(data, 9))
    return raw, packed


def desktop_fireworks(program, seconds, workdir):
    xvfb, display = start_xvfb(1920, 1080)
    try:
        proc = start_saver(program, display, workdir, FIREWORKS)
        try:
            time.sleep(1.0)
            if proc.poll() is not None:
                sys.exit(f"the saver ended early ({proc.returncode})")
            own, server, started = cpu_seconds(proc.pid), cpu_seconds(xvfb.pid), time.monotonic()
            time.sleep(seconds)
            elapsed = time.monotonic() - started
            return 100 * (cpu_seconds(proc.pid) - own + cpu_seconds(xvfb.pid) - server) / elapsed
        finally:
            stop(proc)
    finally:
        stop(xvfb)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="the desktop's sorane (a build without sanitizers)")
    parser.add_argument("--page", required=True, help="build-web/")
    parser.add_argument("--seconds", type=float, default=10.0)
    args = parser.parse_args()

    raw, packed = sizes(args.page)
    print(f"what the page loads: {raw / 1e6:.2f} MB (goal at most 3 MB), {packed / 1e6:.2f} MB with gzip -9"
          f" (goal at most 1.5 MB)")
    workdir = os.path.abspath(os.path.join(args.page, ".obj", "bench"))
    os.makedirs(workdir, exist_ok=True)
    desktop = desktop_fireworks(args.program, args.seconds, workdir)
    out = subprocess.run(["node", os.path.join(HERE, "browser_figures.js"), args.page, "1920x1080",
                          str(args.seconds)], check=True, capture_output=True, text=True).stdout
    browser = json.loads(out.strip().splitlines()[-1])
    loads = ", ".join(f"{ms:.0f}" for ms in browser["loadsMs"])
    print(f"load to the first frame: {browser['firstFrameMs']:.0f} ms, median of {loads} (goal at most 500 ms)")
    ratio = browser["fireworksPercent"] / desktop if desktop > 0 else float("inf")
    print(f"fireworks at 1920x1080, share of one core: desktop {desktop:.2f} % (saver and X server), "
          f"browser {browser['fireworksPercent']:.2f} % (all of Chromium, canvas {browser['canvas'][0]}x"
          f"{browser['canvas'][1]}): {ratio:.1f} x (goal at most 3 x)")
    print(f"  the same browser showing the start screen, nothing moving: {browser['idlePercent']:.2f} %; a square put"
          f" on a full-window canvas 20 times a second (reference.html): {browser['referencePercent']:.2f} %")


if __name__ == "__main__":
    main()
