#!/usr/bin/env python3
"""What the crab battle's sounds cost beside a real sound server.

SDL's dummy driver, which the other benches use, hides the sound server: it
wakes once a buffer while a sound plays, and a device opened for each sound
and closed after it costs it too. This starts a PulseAudio of its own with a
null sink (nothing is heard; Debian: pulseaudio), runs `sorane /s` with the
crab battle (the default scene), sound on and sound off, at the same time, each
on an X server of its own, and gives over the same seconds the share of one
core of each saver (all its threads), of its X server and of the sound
server, which only the saver with sound talks to. --repeats times, one after
the other, with the medians.
"""
import argparse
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
from saver_cpu import cpu_ns  # noqa: E402
from saver_run import start_saver, stop  # noqa: E402

# A sink that plays into nothing, and the socket the saver finds it by.
PULSE_SCRIPT = "load-module module-null-sink sink_name=null\nload-module module-native-protocol-unix\n" \
               "set-default-sink null\n"


def start_pulse(workdir):
    with open(os.path.join(workdir, "default.pa"), "w") as f:
        f.write(PULSE_SCRIPT)
    env = dict(os.environ, HOME=workdir, XDG_RUNTIME_DIR=workdir)
    proc = subprocess.Popen(["pulseaudio", "-n", "-F", os.path.join(workdir, "default.pa"), "--daemonize=no",
                             "--exit-idle-time=-1", "--log-target=stderr"],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    socket = os.path.join(workdir, "pulse", "native")
    end = time.monotonic() + 10
    while not os.path.exists(socket):
        if proc.poll() is not None or time.monotonic() > end:
            sys.exit(f"PulseAudio did not start ({proc.poll()})")
        time.sleep(0.05)
    return proc, f"unix:{socket}"


def one_run(program, servers, workdir, pulse, server, seconds):
    """(own, X server) of the saver with sound and without, and the sound server's share."""
    savers = []
    try:
        for sound, (_, display) in zip((1, 0), servers):
            run_dir = tempfile.mkdtemp(dir=workdir)  # an instance lock each
            savers.append(start_saver(program, display, run_dir, f"サウンド={sound}\n", SDL_AUDIODRIVER="pulseaudio",
                                      PULSE_SERVER=server))
        time.sleep(2.0)
        for proc in savers:
            if proc.poll() is not None:
                sys.exit(f"the saver ended early ({proc.returncode})")
        watched = [p.pid for p in savers] + [x.pid for x, _ in servers] + [pulse.pid]
        before, started = [cpu_ns(pid) for pid in watched], time.monotonic()
        time.sleep(seconds)
        elapsed = time.monotonic() - started
        share = [1e-7 * (cpu_ns(pid) - b) / elapsed for pid, b in zip(watched, before)]
        return (share[0], share[2]), (share[1], share[3]), share[4]
    finally:
        for proc in savers:
            stop(proc)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="sorane")
    parser.add_argument("--seconds", type=float, default=30.0)
    parser.add_argument("--repeats", type=int, default=3)
    args = parser.parse_args()
    for tool in ("Xvfb", "pulseaudio"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing (Debian: xvfb, pulseaudio)")
    workdir = tempfile.mkdtemp(prefix="sorane-sound-cpu-")
    started = []
    try:
        servers = [start_xvfb(1920, 1080) for _ in range(2)]
        started += [x for x, _ in servers]
        pulse, server = start_pulse(workdir)
        started.append(pulse)
        on, off, pulses = [], [], []
        for _ in range(args.repeats):
            with_sound, without, sound_server = one_run(args.program, servers, workdir, pulse, server, args.seconds)
            on.append(sum(with_sound) + sound_server)
            off.append(sum(without))
            pulses.append(sound_server)
            print(f"sound on: {with_sound[0]:.3f} % own + {with_sound[1]:.3f} % X server + {sound_server:.3f} % "
                  f"sound server = {on[-1]:.3f} %; sound off: {without[0]:.3f} % own + {without[1]:.3f} % "
                  f"X server = {off[-1]:.3f} %; over {args.seconds:.0f} s", flush=True)
        print(f"crab battle at 1920x1080, medians of {args.repeats}: sound on {statistics.median(on):.3f} % of one "
              f"core (the sound server {statistics.median(pulses):.3f} %), sound off {statistics.median(off):.3f} %")
    finally:
        for proc in started:
            stop(proc)
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
