#!/usr/bin/env python3
"""End-to-end: ソラネ started by the real lockers from Debian on Xvfb.

xss-lock runs `sorane /s` when the X server's own idle timer (`xset s 2 0`)
fires: the crab battle covers the screen after the idle time, never before,
and a key ends it with exit code 0. xsecurelock runs sorane as its saver
(XSECURELOCK_SAVER) in a window of its own, named in XSCREENSAVER_WINDOW: the
scene shows there, and unlocking (SIGTERM to xsecurelock, as a session
manager unlocks) ends it with exit code 0. xss-lock will not run without
systemd-logind, which CI lacks: the test gives it a bus of its own
(dbus-daemon) with fake_logind on it. A missing tool is a failure.
"""
import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hack_e2e import CRAB_COLOURS, colours, poll  # noqa: E402
from run_e2e import check, missing_tools, run, run_suite  # noqa: E402

SCREEN = (0, 0, 800, 600)
BLACK = (0, 0, 0)  # the scene's sea; Xvfb's root is white, so a screen left uncovered shows
# Runs sorane and leaves its exit code and XSCREENSAVER_WINDOW beside it; a
# locker's SIGTERM goes on to it.
WRAPPER = """#!/bin/sh
echo "$XSCREENSAVER_WINDOW" > "$OUT.window"
trap 'kill -TERM $child 2>/dev/null' TERM INT HUP
"$SORANE" "$@" 2> "$OUT.err" & child=$!
wait $child; wait $child; echo $? > "$OUT.exit"
"""


class Saver:
    """A wrapper script for a locker to start, in a Windows directory of its own."""

    def __init__(self, args, workdir, tag):
        self.out = os.path.join(workdir, tag)
        self.path = self.out + ".sh"
        with open(self.path, "w") as f:
            f.write(WRAPPER.replace('"$SORANE"', f'"{os.path.abspath(args.program)}"').replace('"$OUT', f'"{self.out}'))
        os.chmod(self.path, 0o755)
        windir = tempfile.mkdtemp(prefix=tag + "-windows-", dir=workdir)
        self.env = {k: v for k, v in os.environ.items() if not k.startswith("SORANE_") and k != "XSCREENSAVER_WINDOW"}
        self.env.update({"SORANE_SCALE": "1", "SORANE_WINDIR": windir, "SDL_AUDIODRIVER": "dummy",
                         "XDG_RUNTIME_DIR": workdir})

    def said(self, what):
        try:
            with open(f"{self.out}.{what}") as f:
                return f.read().strip()
        except FileNotFoundError:
            return None

    def exit_code(self, what):
        return poll(f"the saver's end {what}", lambda: self.said("exit"), timeout=5.0)


def crabs_cover(display, shot):
    found = colours(display, shot, SCREEN)
    return found.get(BLACK, 0) > SCREEN[2] * SCREEN[3] // 2 and sum(1 for k in CRAB_COLOURS if k in found) >= 3


def stop(proc):
    if proc.poll() is None:
        proc.kill()
    proc.wait()


class SystemBus:
    """A private dbus-daemon as the system bus, with fake_logind owning logind's name on it."""

    def __init__(self, args, workdir):
        self.address = f"unix:path={os.path.join(workdir, 'system_bus')}"
        self.daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", f"--address={self.address}"],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.logind = None
        env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=self.address)
        self.log = open(os.path.join(workdir, "fake_logind.log"), "w")
        poll("the bus", lambda: os.path.exists(self.address[len("unix:path="):]))
        self.logind = subprocess.Popen([args.logind], env=env, stdout=subprocess.PIPE, stderr=self.log, text=True)
        line = self.logind.stdout.readline().strip()
        check(line == "ready", f"fake_logind said {line!r}")

    def stop(self):
        for proc in (self.logind, self.daemon):
            if proc:
                stop(proc)
        self.log.close()


def xss_lock_on_idle(args, display, workdir):
    saver = Saver(args, workdir, "xss-lock")
    bus = SystemBus(args, workdir)
    env = dict(saver.env, DISPLAY=display, DBUS_SYSTEM_BUS_ADDRESS=bus.address)
    locker = subprocess.Popen(["xss-lock", "--", saver.path, "/s"], env=env, stdout=subprocess.DEVNULL,
                              stderr=open(os.path.join(workdir, "xss-lock.log"), "w"))
    try:
        time.sleep(1.0)  # xss-lock listening before the timer is set
        run(["xset", "s", "2", "0"], display)
        run(["xset", "s", "reset"], display)
        idle_from = time.monotonic()
        check(not crabs_cover(display, os.path.join(workdir, "xss-lock-before.png")), "the saver came before 2 s idle")
        poll("the saver after 2 s idle", lambda: crabs_cover(display, os.path.join(workdir, "xss-lock-idle.png")),
             timeout=15.0)
        check(time.monotonic() - idle_from >= 2.0, "the saver came before 2 s idle")
        check(saver.said("exit") is None, "the saver ended by itself")
        run(["xdotool", "key", "space"], display)
        code = saver.exit_code("after a key")
        check(code == "0", f"the saver's exit code was {code}")
    finally:
        run(["xset", "s", "off"], display)
        stop(locker)
        bus.stop()


def xsecurelock_saver(args, display, workdir):
    saver = Saver(args, workdir, "xsecurelock")
    env = dict(saver.env, DISPLAY=display, XSECURELOCK_SAVER=saver.path)
    locker = subprocess.Popen(["xsecurelock"], env=env, stdout=subprocess.DEVNULL,
                              stderr=open(os.path.join(workdir, "xsecurelock.log"), "w"))
    try:
        poll("the scene in xsecurelock's window",
             lambda: crabs_cover(display, os.path.join(workdir, "xsecurelock.png")), timeout=15.0)
        window = saver.said("window")
        check(window and int(window, 0) > 0, f"XSCREENSAVER_WINDOW was {window!r}")
        check(saver.said("exit") is None, "the saver ended by itself")
        locker.send_signal(signal.SIGTERM)
        code = saver.exit_code("on unlocking")
        check(code == "0", f"the saver's exit code was {code}")
        locker.wait(timeout=5.0)
    finally:
        stop(locker)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True, help="sorane")
    parser.add_argument("--logind", required=True, help="fake_logind")
    parser.add_argument("--out", help="folder for logs and screenshots (default: a temporary one)")
    args = parser.parse_args()

    lockers = {"xss-lock": "xss-lock", "xsecurelock": "xsecurelock", "xset": "x11-xserver-utils",
               "dbus-daemon": "dbus-daemon"}
    if (missing := missing_tools(lockers)) is not None:
        return missing
    cases = [("xss-lock on the X server's idle timer", xss_lock_on_idle),
             ("xsecurelock's saver", xsecurelock_saver)]
    return run_suite(cases, args, "sorane-lockers-", SCREEN[2], SCREEN[3])


if __name__ == "__main__":
    sys.exit(main())
