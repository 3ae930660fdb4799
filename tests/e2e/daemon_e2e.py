#!/usr/bin/env python3
"""End-to-end: the real XScreenSaver daemon runs ソラネ as its hack.

XScreenSaver refuses to launch hacks as root, so the daemon runs as an
unprivileged user of the test's own (made with useradd when missing), with
~/.xscreensaver naming sorane as its one hack. `xscreensaver-command
-activate` brings the crab battle on screen; `-deactivate` ends the hack
with exit code 0 (under the sanitizers: nothing leaked) and
nothing left running. A missing tool is a failure."""
import argparse
import os
import pwd
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hack_e2e import CRAB_COLOURS, colours, poll  # noqa: E402
from run_e2e import Failure, Xvfb, check  # noqa: E402

USER = "sorane-e2e"
# Runs the hack and keeps its exit code: the daemon's SIGTERM goes on to it.
WRAPPER = """#!/bin/sh
trap 'kill -TERM $child 2>/dev/null' TERM INT HUP
"$SORANE" "$@" & child=$!
wait $child; wait $child; echo $? > "$HOME/hack-exit"
"""


def as_user(home, display, *cmd, **kw):
    env = ["env", f"HOME={home}", f"DISPLAY={display}", "SDL_AUDIODRIVER=dummy", f"XDG_RUNTIME_DIR={home}"]
    env += [f"{k}={os.environ[k]}" for k in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS") if k in os.environ]
    return ["runuser", "-u", USER, "--", *env, *cmd]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    for tool in ("xscreensaver", "xscreensaver-command", "runuser", "useradd"):
        if not shutil.which(tool):
            print(f"FAIL: {tool} is missing (scripts/deps.sh test installs xscreensaver)")
            return 1
    if os.geteuid() != 0:
        print("FAIL: the daemon's user is made and used as root (CI runs as root)")
        return 1
    try:
        pwd.getpwnam(USER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--create-home", USER], check=True)
    home = pwd.getpwnam(USER).pw_dir
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    wrapper = os.path.join(home, "hack.sh")
    with open(wrapper, "w") as f:
        f.write(WRAPPER.replace('"$SORANE"', f'"{os.path.abspath(args.program)}"'))
    os.chmod(wrapper, 0o755)
    with open(os.path.join(home, ".xscreensaver"), "w") as f:
        f.write(f"mode: one\nselected: 0\nlock: False\nfade: False\nunfade: False\nsplash: False\n"
                f"timeout: 0:30:00\nprograms: \"Sorane\" {wrapper} --root \\n\n")
    for name in (".xscreensaver", "hack.sh"):
        shutil.chown(os.path.join(home, name), USER)
    exit_file = os.path.join(home, "hack-exit")
    if os.path.exists(exit_file):
        os.remove(exit_file)
    # The build is read and run by that user: every folder on the way must let it through.
    path = os.path.abspath(args.program)
    while path != "/":
        path = os.path.dirname(path)
        os.chmod(path, os.stat(path).st_mode | 0o005)

    xvfb = Xvfb(800, 600)
    daemon = subprocess.Popen(as_user(home, xvfb.display, "xscreensaver", "-no-splash", "-verbose"),
                              stdout=subprocess.DEVNULL, stderr=open(os.path.join(args.out, "xscreensaver.log"), "w"))
    failed = None
    try:
        poll("the daemon", lambda: subprocess.run(as_user(home, xvfb.display, "xscreensaver-command", "-time"),
                                                  capture_output=True).returncode == 0, timeout=10.0)
        subprocess.run(as_user(home, xvfb.display, "xscreensaver-command", "-activate"), check=True,
                       capture_output=True)
        shot = os.path.join(args.out, "activated.png")
        poll("the crab battle on screen",
             lambda: sum(1 for k in CRAB_COLOURS if k in colours(xvfb.display, shot, (0, 0, 800, 600))) >= 3,
             timeout=10.0)
        subprocess.run(as_user(home, xvfb.display, "xscreensaver-command", "-deactivate"), check=True,
                       capture_output=True)
        # A hang fails; how fast it ends is bench_saver_cpu --hack's (a loaded machine under the sanitizers takes longer).
        asked = time.monotonic()
        deadline = asked + 5.0
        while time.monotonic() < deadline and not (os.path.exists(exit_file) and open(exit_file).read().strip()):
            time.sleep(0.02)
        check(os.path.exists(exit_file), "the hack did not end within 5 s of -deactivate")
        print(f"  the hack ended {time.monotonic() - asked:.2f} s after -deactivate")
        code = open(exit_file).read().strip()
        check(code == "0", f"the hack's exit code was {code}")
        running = subprocess.run(["pgrep", "-u", USER, "-x", "sorane"], capture_output=True, text=True).stdout
        check(running.strip() == "", f"still running: {running}")
        print("PASS XScreenSaver runs, shows and ends the hack")
    except (Failure, subprocess.CalledProcessError) as e:
        failed = e
        print(f"FAIL XScreenSaver: {e}")
    finally:
        subprocess.run(as_user(home, xvfb.display, "xscreensaver-command", "-exit"), capture_output=True)
        try:
            daemon.wait(timeout=5)
        except subprocess.TimeoutExpired:
            daemon.kill()
            daemon.wait()
        xvfb.stop()
    print(f"logs and screenshots in {args.out}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
