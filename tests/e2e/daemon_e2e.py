#!/usr/bin/env python3
"""End-to-end: the real XScreenSaver daemon runs ソラネ as its hack.

XScreenSaver refuses to launch hacks as root. Run by a user, the daemon runs
as that user with a home of the test's own; run by root, as an unprivileged
user made for the run (useradd), named after the test's process so that two
build trees keep apart, and removed with its home at the end. ~/.xscreensaver names a copy of sorane as its one hack.
`xscreensaver-command -activate` brings the crab battle on screen;
`-deactivate` ends the hack with exit code 0 (under the sanitizers: nothing
leaked) and nothing left running. A missing tool is a failure."""
import argparse
import os
import pwd
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hack_e2e import CRAB_COLOURS, colours, poll  # noqa: E402
from run_e2e import Failure, Xvfb, check  # noqa: E402

USER_PREFIX = "sorane-e2e-"  # and the process id: the daemon's user when root runs the test
# runuser, useradd and userdel live in the system folders, which a PATH may lack.
TOOL_PATH = os.pathsep.join([os.environ.get("PATH", ""), "/usr/sbin", "/sbin"])
# Runs the hack and keeps its process id and exit code: the daemon's SIGTERM goes on to it.
WRAPPER = """#!/bin/sh
trap 'kill -TERM $child 2>/dev/null' TERM INT HUP
"$SORANE" "$@" & child=$!
echo $child > "$HOME/hack-pid"
wait $child; wait $child; echo $? > "$HOME/hack-exit"
"""


def tool(name):
    return shutil.which(name, path=TOOL_PATH)


class DaemonUser:
    """Who runs the daemon, and its home: the test's own user as root, else the caller with a folder for home."""

    def __init__(self, out):
        self.made = os.geteuid() == 0
        if self.made:
            for left in pwd.getpwall():  # by runs that were killed
                pid = left.pw_name[len(USER_PREFIX):]
                if left.pw_name.startswith(USER_PREFIX) and pid.isdigit() and not os.path.exists(f"/proc/{pid}"):
                    remove_user(left.pw_name)
            self.name = f"{USER_PREFIX}{os.getpid()}"
            subprocess.run([tool("useradd"), "--system", "--create-home", self.name], check=True)
            self.home = pwd.getpwnam(self.name).pw_dir
        else:
            self.home = os.path.join(out, "home")
            os.makedirs(self.home)

    def command(self, display, *cmd):
        env = ["env", f"HOME={self.home}", f"DISPLAY={display}", "SDL_AUDIODRIVER=dummy",
               f"XDG_RUNTIME_DIR={self.home}"]
        env += [f"{k}={os.environ[k]}" for k in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS") if k in os.environ]
        return ([tool("runuser"), "-u", self.name, "--"] if self.made else []) + env + list(cmd)

    def give(self, path):
        """A file of the test's, copied into the home; the build tree may lie where only root enters (/root)."""
        copy = os.path.join(self.home, os.path.basename(path))
        shutil.copy(path, copy)
        if self.made:
            shutil.chown(copy, self.name)
        return copy


def remove_user(name):
    # --remove takes the home along; it says that the user had no mail spool.
    subprocess.run([tool("userdel"), "--remove", name], check=True, stderr=subprocess.DEVNULL)


def lsan_options_for(user):
    """LSAN_OPTIONS with the suppressions file copied to where the daemon's user can read it."""
    parts = []
    for part in filter(None, os.environ.get("LSAN_OPTIONS", "").split(":")):
        if part.startswith("suppressions="):
            part = "suppressions=" + user.give(part[len("suppressions="):])
        parts.append(part)
    return ":".join(parts)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    tools = [("xscreensaver", "xscreensaver"), ("xscreensaver-command", "xscreensaver")]
    if os.geteuid() == 0:
        tools += [("runuser", "util-linux"), ("useradd", "passwd"), ("userdel", "passwd")]
    for name, package in tools:
        if not tool(name):
            print(f"FAIL: {name} is missing (Debian package {package}; scripts/deps.sh test installs it)")
            return 1
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    user = DaemonUser(args.out)
    try:
        return run_daemon(args, user)
    finally:
        if user.made:
            remove_user(user.name)
        else:
            shutil.rmtree(user.home)


def run_daemon(args, user):
    if "LSAN_OPTIONS" in os.environ:
        os.environ["LSAN_OPTIONS"] = lsan_options_for(user)
    home = user.home
    wrapper = os.path.join(home, "hack.sh")
    with open(wrapper, "w") as f:
        f.write(WRAPPER.replace('"$SORANE"', f'"{user.give(os.path.abspath(args.program))}"'))
    os.chmod(wrapper, 0o755)
    with open(os.path.join(home, ".xscreensaver"), "w") as f:
        f.write(f"mode: one\nselected: 0\nlock: False\nfade: False\nunfade: False\nsplash: False\n"
                f"timeout: 0:30:00\nprograms: \"Sorane\" {wrapper} --root \\n\n")
    if user.made:
        for name in (".xscreensaver", "hack.sh"):
            shutil.chown(os.path.join(home, name), user.name)
    exit_file = os.path.join(home, "hack-exit")

    xvfb = Xvfb(800, 600)
    daemon = subprocess.Popen(user.command(xvfb.display, "xscreensaver", "-no-splash", "-verbose"),
                              stdout=subprocess.DEVNULL, stderr=open(os.path.join(args.out, "xscreensaver.log"), "w"))
    failed = None
    try:
        poll("the daemon", lambda: subprocess.run(user.command(xvfb.display, "xscreensaver-command", "-time"),
                                                  capture_output=True).returncode == 0, timeout=10.0)
        subprocess.run(user.command(xvfb.display, "xscreensaver-command", "-activate"), check=True,
                       capture_output=True)
        shot = os.path.join(args.out, "activated.png")
        poll("the crab battle on screen",
             lambda: sum(1 for k in CRAB_COLOURS if k in colours(xvfb.display, shot, (0, 0, 800, 600))) >= 3,
             timeout=10.0)
        subprocess.run(user.command(xvfb.display, "xscreensaver-command", "-deactivate"), check=True,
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
        pid = int(open(os.path.join(home, "hack-pid")).read())
        check(not os.path.exists(f"/proc/{pid}"), f"sorane (process {pid}) is still running")
        print("PASS XScreenSaver runs, shows and ends the hack")
    except (Failure, subprocess.CalledProcessError) as e:
        failed = e
        print(f"FAIL XScreenSaver: {e}")
    finally:
        subprocess.run(user.command(xvfb.display, "xscreensaver-command", "-exit"), capture_output=True)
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
