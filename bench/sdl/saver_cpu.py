#!/usr/bin/env python3
"""CPU cost of `sorane /s` under Xvfb, per scene, side by side with XScreenSaver.

For every scene, and beside it its nearest XScreenSaver hack at the same 20
frames a second (drawing on the root window), measures over `--seconds` after a
second of warming up the share of one core that the program and the X server
use (all threads, from the scheduler's nanoseconds), and for the saver also the
time from starting it to its window being mapped (its first frame goes out in
the same present), its peak resident memory, and its 20 frames a second as
frames per CPU-second beside a memcpy of one frame. A scene and its hack run
at the same time, each on an X server of its own, and are measured over the
same seconds: on a shared machine a busy moment then falls on both. That is
done --repeats times at once, each pair on X servers of its own (by turns,
one pair's ratio moved by half between runs; at once, a program beside
itself came out within a few per cent), and a table of the pairs' medians
(of the ratios too) ends it. Goals at 1920x1080: every scene at most 0.5 x its hack, the
light ones (the crab battle, the islands) under 0.3 % of one core; at
3840x2160 and scale 1, the fireworks under 5 %.

With --floor PARTS_REPLAY and --parts DIR (what `bench_damage --parts DIR`
wrote), a third program runs beside each pair, on an X server of its own:
parts_replay, which puts the scene's own parts, frame by frame, and does
nothing else. Its cost is the floor that waking 20 times a second and
sending those changes set, which no drawing can go under; the table gives it
beside the hack too.

With --hack X11_PROBE it compares instead, side by side in one run, each
scene in `/s` and in hack mode (`--root --scene NAME`) with XScreenSaver's
fireworkx (-root), each as its own CPU plus the X server's share (goal: hack
mode no dearer than /s); then in hack mode into a window of x11_probe's at
1920x1080, the start to the first frame (goal under 100 ms) and SIGTERM to
the exit (goal under 50 ms), medians of 5, for a scene with sound (the
crab battle: closing SDL's audio device waits for its thread) and without.
"""
import argparse
import ctypes
import glob
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_bench import TICKS_PER_SECOND, start_xvfb  # noqa: E402
from saver_run import MapWatch, cpu_seconds, peak_memory_mb, start_saver, stop  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from scene_list import offered_scenes  # noqa: E402


def scenes_of(xml_path):
    """Each scene the program offers, from sorane.xml (made from the scene registry): its short
    name (hack mode's --scene), its setting for /s (none for a scene the settings do not offer)
    and the XScreenSaver hack it is weighed against, if any."""
    return [(short, short, f"スクリーン設定={name}\n" if name else None, PEERS.get(short))
            for short, name in offered_scenes(xml_path)]

HACKS = "/usr/libexec/xscreensaver"
# The XScreenSaver hack a scene is weighed against, by short name, with the
# arguments that make it draw 20 frames a second on the root window.
PEERS = {"crab": ["qix", "-delay", "50000"], "fireworks": ["fireworkx", "-delay", "50000"],
         "balloons": ["fluidballs", "-count", "10", "-delay", "50000"], "curve": ["helix", "-subdelay", "50000"],
         "islands": ["qix", "-poly", "7", "-segments", "2", "-delay", "50000"],
         "pictures": ["slidescreen", "-delay", "50000"]}
LIGHT = ("crab", "islands")
LIGHT_GOAL, PEER_GOAL = 0.3, 0.5
FIREWORKX = os.path.join(HACKS, "fireworkx")


def cpu_ns(pid):
    """The CPU time of the process, in nanoseconds: its live threads' from the scheduler (clock ticks are too
    coarse for 0.1 %), and in clock ticks what threads that ended took (a sound's)."""
    live_ns = live_ticks = 0
    for task in glob.glob(f"/proc/{pid}/task/*"):
        try:
            with open(f"{task}/schedstat") as f:
                ns = int(f.read().split()[0])
            with open(f"{task}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except (FileNotFoundError, ProcessLookupError):
            continue  # a thread that just ended
        live_ns += ns
        live_ticks += int(fields[11]) + int(fields[12])
    ended_ticks = round(cpu_seconds(pid) * TICKS_PER_SECOND) - live_ticks
    return live_ns + max(ended_ticks, 0) * 1_000_000_000 // TICKS_PER_SECOND


def measure(runs, seconds):
    """For each (program, X server) of `runs`, their shares of one core over the same `seconds`,
    after a second's warm-up."""
    time.sleep(1.0)
    for proc, _ in runs:
        if proc.poll() is not None:
            sys.exit(f"{proc.args[0]} ended early ({proc.returncode})")
    before, started = [(cpu_ns(p.pid), cpu_ns(x.pid)) for p, x in runs], time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - started
    return [(1e-7 * (cpu_ns(p.pid) - own) / elapsed, 1e-7 * (cpu_ns(x.pid) - server) / elapsed)
            for (p, x), (own, server) in zip(runs, before)]


def start_hack(hack, display):
    return subprocess.Popen([os.path.join(HACKS, hack[0]), "-root", *hack[1:]],
                            env=dict(os.environ, DISPLAY=display), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def saver_costs(program, servers, workdir, setting, seconds, scale, hack, floor):
    """One run of the saver on each (X server, display, peer X server, peer display, floor X server, floor
    display) of `servers`, each beside `hack` (if any) on its peer and the command `floor` (if any) on the
    third, all measured over the same seconds. For each: the saver's shares (own, X server), the start to its
    first frame, its peak memory, the hack's shares and the floor's (or None)."""
    extra = {"SORANE_SCALE": scale} if scale else {}
    runs, peers, floors, starts = [], [], [], []
    try:
        for xvfb, display, *_ in servers:  # one by one, for each start's time
            watch = MapWatch(display)
            started = time.monotonic()
            try:
                runs.append((start_saver(program, display, tempfile.mkdtemp(dir=workdir), setting, **extra), xvfb))
                mapped = watch.wait_for_map(10)
            finally:
                watch.close()
            if mapped is None:
                sys.exit("the saver mapped no window")
            starts.append(1000 * (mapped - started))
        if hack:
            peers = [(start_hack(hack, peer_display), peer_xvfb) for _, _, peer_xvfb, peer_display, _, _ in servers]
        if floor:
            floors = [(subprocess.Popen(floor, env=dict(os.environ, DISPLAY=floor_display), stdout=subprocess.DEVNULL),
                       floor_xvfb)
                      for *_, floor_xvfb, floor_display in servers]
        shares = measure(runs + peers + floors, seconds)
        memories = [peak_memory_mb(proc.pid) for proc, _ in runs]
        for (proc, _), (_, display, *_) in zip(runs, servers):
            subprocess.run(["xdotool", "key", "Escape"], env=dict(os.environ, DISPLAY=display), check=True)
            proc.wait(timeout=5)
    finally:
        for proc, _ in runs + peers + floors:
            stop(proc)
    beside = shares[len(runs):len(runs) + len(peers)] or [None] * len(runs)
    under = shares[len(runs) + len(peers):] or [None] * len(runs)
    return [(own, server, start, memory, hack_shares, floor_shares)
            for (own, server), start, memory, hack_shares, floor_shares in zip(shares, starts, memories, beside, under)]


def memcpy_frames_per_cpu_second(width, height):
    """How many frame-sized copies (memmove of C) one CPU-second makes."""
    size = width * height * 4
    a, b = ctypes.create_string_buffer(size), ctypes.create_string_buffer(size)
    ctypes.memmove(a, b, size)
    count, started = 0, time.process_time()
    while time.process_time() - started < 0.5:
        ctypes.memmove(a, b, size)
        count += 1
    return count / (time.process_time() - started)


def hack_mode(args, scenes, xvfb, display, workdir):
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
    for name, short, setting, _ in scenes:
        if setting is not None:
            print(f"  {name:24} /s    {cost([args.program, '/s'], setting, key=True)}")
        print(f"  {name:24} hack  {cost([args.program, '--root', '--scene', short])}")
    print(f"  {'fireworkx':24} -root {cost([FIREWORKX, '-root'])}")

    for _, short, _, _ in scenes:
        first_frame_and_end(args, env, short)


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
        # A wait with a timeout polls at doubling steps (31.5 ms, then 63.5):
        # the plain wait returns at the exit, and the timer ends a hang.
        guard = threading.Timer(5.0, proc.kill)
        guard.start()
        asked = time.monotonic()
        proc.send_signal(signal.SIGTERM)
        proc.wait()
        end.append(1000 * (time.monotonic() - asked))
        guard.cancel()
        if proc.returncode == -signal.SIGKILL:
            sys.exit(f"{scene} in hack mode did not end within 5 s of SIGTERM")
        host.kill()
        host.wait()
    print(f"hack mode, {scene}, at 1920x1080: start to first frame {statistics.median(first):.0f} ms"
          f" (goal under 100 ms), SIGTERM to exit {statistics.median(end):.1f} ms (goal under 50 ms), medians of 5")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="sorane")
    parser.add_argument("--scenes", required=True, help="sorane.xml, the scenes the program offers")
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--repeats", type=int, default=3, help="runs of each scene and its hack, at the same time")
    parser.add_argument("--size", default="1920x1080", help="the X screen, WIDTHxHEIGHT")
    parser.add_argument("--scale", default="", help="SORANE_SCALE for the saver (default: its own choice)")
    parser.add_argument("--no-peers", action="store_true", help="leave out XScreenSaver's hacks")
    parser.add_argument("--hack", metavar="X11_PROBE", help="compare hack mode with /s and fireworkx instead")
    parser.add_argument("--floor", metavar="PARTS_REPLAY", help="run parts_replay beside each pair")
    parser.add_argument("--parts", metavar="DIR", help="the parts bench_damage --parts wrote (with --floor)")
    args = parser.parse_args()
    if bool(args.floor) != bool(args.parts):
        sys.exit("--floor and --parts go together")
    for tool in ("Xvfb", "xdotool") + ((FIREWORKX, ) if args.hack else ()):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing")
    peers = not args.no_peers
    scenes = scenes_of(args.scenes)
    for _, _, _, hack in scenes:
        if peers and hack and not os.access(os.path.join(HACKS, hack[0]), os.X_OK):
            sys.exit(f"{HACKS}/{hack[0]} is missing (Debian: xscreensaver-data, xscreensaver-data-extra)")
    width, height = (int(v) for v in args.size.split("x"))
    workdir = tempfile.mkdtemp(prefix="sorane-saver-cpu-")
    xvfbs = []  # every X server started, ended at the end

    def server():
        proc, display = start_xvfb(width, height)
        xvfbs.append(proc)
        return proc, display

    try:
        if args.hack:
            return hack_mode(args, scenes, *server(), workdir)
        # The repeats run at the same time, each with X servers of its own.
        servers = [(*server(), *(server() if peers else (None, None)), *(server() if args.floor else (None, None)))
                   for _ in range(args.repeats)]
        memcpy = memcpy_frames_per_cpu_second(width, height)
        pairs = []
        for name, short, setting, hack in scenes:
            if setting is None:
                continue  # /s runs only what the settings offer
            savers, peers_seen, ratios, floors = [], [], [], []
            parts = os.path.join(args.parts, f"{short}.parts") if args.floor else None
            if parts and not os.path.exists(parts):
                sys.exit(f"{parts} is missing: run bench_damage --parts {args.parts}")
            for own, server, start, memory, beside, under in saver_costs(args.program, servers, workdir, setting,
                                                                         args.seconds, args.scale,
                                                                         hack if peers else None,
                                                                         [args.floor, parts] if parts else None):
                savers.append(own + server)
                print(f"{name}: {own + server:.3f} % of one core ({own:.3f} own + {server:.3f} X server) "
                      f"over {args.seconds:.0f} s; {2000 / max(own + server, 0.01):.0f} frames per CPU-second "
                      f"(one memcpy of the frame: {memcpy:.0f}); start to first frame {start:.0f} ms; "
                      f"peak memory {memory:.1f} MB", flush=True)
                if beside:
                    hown, hserver = beside
                    peers_seen.append(hown + hserver)
                    ratios.append((own + server) / max(hown + hserver, 1e-9))
                    print(f"  {' '.join(hack)}, at the same time: {hown + hserver:.3f} % ({hown:.3f} + {hserver:.3f})"
                          f", {ratios[-1]:.2f} x", flush=True)
                if under and beside:
                    fown, fserver = under
                    floors.append((fown + fserver, (fown + fserver) / max(sum(beside), 1e-9)))
                    print(f"  parts_replay of its parts, at the same time: {fown + fserver:.3f} % ({fown:.3f} + "
                          f"{fserver:.3f}), {floors[-1][1]:.2f} x the hack", flush=True)
            if peers_seen:
                floor = (statistics.median(f for f, _ in floors), statistics.median(r for _, r in floors)) \
                    if floors else None
                pairs.append((name, statistics.median(savers), " ".join(hack), statistics.median(peers_seen),
                              statistics.median(ratios), floor))
        if pairs:
            print(f"\neach scene beside its hack, own CPU + the X server's share at {args.size}, medians of"
                  f" {args.repeats} (of the ratios too; goals: at most"
                  f" {PEER_GOAL} x the hack; {', '.join(LIGHT)} under {LIGHT_GOAL} %):")
            for name, saver, hack, peer, ratio, floor in pairs:
                light = name in LIGHT and saver >= LIGHT_GOAL
                verdict = "missed" if ratio > PEER_GOAL or light else "met"
                floor_text = f"   floor {floor[0]:6.3f} % = {floor[1]:4.2f} x the hack" if floor else ""
                print(f"  {name:24} {saver:6.3f} %   {hack:36} {peer:6.3f} %   {ratio:5.2f} x   {verdict}{floor_text}")
    finally:
        for proc in xvfbs:
            proc.terminate()
            proc.wait(timeout=10)
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
