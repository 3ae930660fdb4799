#!/usr/bin/env python3
"""The Debian package as a user meets it: installed with apt, then used from
the files it put in place and removed without a trace.

- `apt-get install ./sorane_*.deb` installs it;
- `sorane --version` says the package's version, both man pages render, and
  the hack is where XScreenSaver looks (/usr/libexec/xscreensaver);
- XScreenSaver's daemon, as a user the test makes, with a ~/.xscreensaver
  that names only `sorane --root`, shows the crab battle;
- xscreensaver-settings, as that user, reads the installed sorane.xml, which
  describes the hack and offers its scenes;
- `dpkg -r sorane` leaves none of the package's files behind.

Installing needs root: as anyone else it says so in one line and passes.
The package is removed and the user deleted at the end, whatever happened."""
import argparse
import os
import pwd
import shutil
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from hack_e2e import CRAB_COLOURS, colours, poll  # noqa: E402
from run_e2e import Failure, Xvfb, check, end_process  # noqa: E402

USER = "sorane-package-e2e"
CONFIG = "/usr/share/xscreensaver/config/sorane.xml"


def as_user(home, display, *cmd):
    env = ["env", f"HOME={home}", f"DISPLAY={display}", "SDL_AUDIODRIVER=dummy", f"XDG_RUNTIME_DIR={home}",
           "NO_AT_BRIDGE=1", "PATH=/usr/bin:/bin"]
    return ["runuser", "-u", USER, "--", *env, *cmd]


def run(*cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=120, **kw)


def package_files():
    listed = run("dpkg", "-L", "sorane").stdout.split()
    return [p for p in listed if os.path.islink(p) or os.path.isfile(p)]


def check_installed(version):
    said = run("sorane", "--version", env=dict(os.environ, DISPLAY="", WAYLAND_DISPLAY="")).stdout.strip()
    check(said == f"sorane {version}", f"sorane --version says {said!r}, the package is {version}")
    hack = "/usr/libexec/xscreensaver/sorane"
    check(os.access(hack, os.X_OK) and os.path.realpath(hack) == "/usr/bin/sorane",
          f"{hack} is not the program")
    for page, words in (("sorane", ("--window-id", "--root", "sorane.ini")),
                        ("sorane-capture", ("--scene", "--out"))):
        shown = run("man", page, env=dict(os.environ, MANPAGER="cat", MANWIDTH="100"))
        text = shown.stdout.replace("\u2010", "-")
        check(shown.returncode == 0 and all(w in text for w in words) and version in text,
              f"man {page}: {shown.returncode} {shown.stderr.strip()!r}")
    described = ElementTree.parse(CONFIG).getroot()
    scenes = [o.get("arg-set") for o in described.iter("option") if (o.get("arg-set") or "").startswith("--scene")]
    check(described.findtext("_description", "").strip() and len(scenes) >= 6,
          f"{CONFIG} lacks its description or its scenes ({scenes})")


def check_daemon(home, display, out):
    daemon = subprocess.Popen(as_user(home, display, "xscreensaver", "-no-splash", "-verbose"),
                              stdout=subprocess.DEVNULL, stderr=open(os.path.join(out, "xscreensaver.log"), "w"))
    try:
        poll("the daemon", lambda: run(*as_user(home, display, "xscreensaver-command", "-time")).returncode == 0,
             timeout=10.0)
        check(run(*as_user(home, display, "xscreensaver-command", "-activate")).returncode == 0, "-activate failed")
        shot = os.path.join(out, "daemon.png")
        poll("the crab battle on screen",
             lambda: sum(1 for k in CRAB_COLOURS if k in colours(display, shot, (0, 0, 800, 600))) >= 3, timeout=10.0)
        run(*as_user(home, display, "xscreensaver-command", "-deactivate"))
        poll("the hack's end", lambda: run("pgrep", "-u", USER, "-x", "sorane").stdout.strip() == "", timeout=5.0)
    finally:
        run(*as_user(home, display, "xscreensaver-command", "-exit"))
        try:
            daemon.wait(timeout=5)
        except subprocess.TimeoutExpired:
            daemon.kill()
            daemon.wait()


def check_settings_app(home, display, out):
    log_path = os.path.join(out, "xscreensaver-settings.log")
    with open(log_path, "w") as log:
        app = subprocess.Popen(as_user(home, display, "xscreensaver-settings", "--debug"), stdout=log, stderr=log)
    try:
        def read_it():
            with open(log_path) as f:
                return f"reading {CONFIG}" in f.read()
        poll("xscreensaver-settings reading sorane.xml", read_it, timeout=15.0)
        time.sleep(1.0)
        run("import", "-display", display, "-window", "root", os.path.join(out, "xscreensaver-settings.png"))
    finally:
        end_process(app)
    with open(log_path) as f:
        logged = f.read()
    check("error" not in logged.lower(), f"its log: {logged[-400:]!r}")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--deb", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    if os.geteuid() != 0:
        print("SKIP installing the package needs root")
        return 0
    for tool in ("apt-get", "dpkg", "man", "xscreensaver", "xscreensaver-settings", "runuser", "useradd"):
        if not shutil.which(tool):
            print(f"FAIL {tool} is missing (scripts/deps.sh test installs the tools)")
            return 1
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    version = run("dpkg-deb", "-f", args.deb, "Version").stdout.strip()
    failed = None
    xvfb = None
    made_user = False
    files = []
    try:
        installed = run("apt-get", "install", "-y", "-q", os.path.abspath(args.deb),
                        env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
        check(installed.returncode == 0, f"apt-get install: {installed.stdout[-400:]}{installed.stderr[-400:]}")
        files = package_files()
        check(files, "dpkg -L sorane lists no files")
        check_installed(version)
        try:
            pwd.getpwnam(USER)  # left by a killed run: used, and removed at the end
        except KeyError:
            subprocess.run(["useradd", "--create-home", USER], check=True)
        made_user = True
        home = pwd.getpwnam(USER).pw_dir
        with open(os.path.join(home, ".xscreensaver"), "w") as f:
            f.write("mode: one\nselected: 0\nlock: False\nfade: False\nunfade: False\nsplash: False\n"
                    "timeout: 0:30:00\nprograms: \"Sorane\" sorane --root \\n\n")
        shutil.chown(os.path.join(home, ".xscreensaver"), USER)
        xvfb = Xvfb(800, 600)
        check_daemon(home, xvfb.display, args.out)
        check_settings_app(home, xvfb.display, args.out)
        print(f"PASS the package {version} installs, runs under XScreenSaver and is described in its settings")
    except (Failure, subprocess.SubprocessError, OSError) as e:
        failed = e
        print(f"FAIL {e}")
    finally:
        if xvfb:
            xvfb.stop()
        if made_user:
            run("pkill", "-KILL", "-u", USER)
            run("userdel", "--remove", USER)
        removed = run("dpkg", "-r", "sorane")
        left = [p for p in files if os.path.lexists(p)]
        if removed.returncode != 0 or left:
            failed = failed or True
            print(f"FAIL dpkg -r sorane: {removed.returncode}, left behind: {left}")
        elif files:
            print(f"PASS dpkg -r sorane removed all {len(files)} of its files")
    print(f"logs and screenshots in {args.out}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
