#!/usr/bin/env python3
"""End-to-end: XScreenSaver's settings app (xscreensaver-settings) previews ソラネ.

The app runs under Xvfb as the daemon's test does (daemon_e2e.DaemonUser: run
by root, as a user made for the run and removed after it; else as the
caller with a home of the test's own), with a copy of the build's sorane on
that user's PATH and ~/.xscreensaver naming "sorane --root" as the one hack.
The app reads hack descriptions only from /usr/share/xscreensaver/config:
when sorane.xml is not there, root places a link to the build's for the
test's time and removes it after (a file that is there is never touched);
without root and without the file the test skips, saying so. The pane (the window the app hands over in
XSCREENSAVER_WINDOW) must show the stored scene, the crab battle; then the
fireworks are chosen in the app's own settings for the hack (its first
menu, opened with a click and moved with the keys; no window manager runs,
so the buttons are clicked where the app lays them out), and the app's
--debug log must show the command with --scene, the hack in the pane must
run with it, and the pane must light more than the crab battle ever can. A
missing tool is a failure.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import time
from xml.etree import ElementTree

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from daemon_e2e import DaemonUser, lsan_options_for, remove_user, tool  # noqa: E402
from hack_e2e import CRAB_COLOURS, colours, poll  # noqa: E402
from run_e2e import Failure, Xvfb, check, end_process  # noqa: E402

SKIPPED = 77  # ctest's SKIP_RETURN_CODE for this test
CONFIG = "/usr/share/xscreensaver/config/sorane.xml"
SKY = (0, 0, 0)


def as_user(user, display, *cmd):
    env = ["env", f"HOME={user.home}", f"DISPLAY={display}", "SDL_AUDIODRIVER=dummy",
           f"XDG_RUNTIME_DIR={user.home}/run", f"PATH={user.home}/bin:/usr/bin:/bin", "NO_AT_BRIDGE=1"]
    env += [f"{k}={os.environ[k]}" for k in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS") if k in os.environ]
    return ([tool("runuser"), "-u", user.name, "--"] if user.made else []) + env + list(cmd)


def xdo(display, *args):
    return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display), check=True,
                          capture_output=True, text=True).stdout


def geometry(display, window):
    """(x, y, w, h) of a window on the screen."""
    out = subprocess.run(["xwininfo", "-id", window], env=dict(os.environ, DISPLAY=display), check=True,
                         capture_output=True, text=True).stdout
    field = {k: int(v) for k, v in re.findall(r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", out)}
    return field["Absolute upper-left X"], field["Absolute upper-left Y"], field["Width"], field["Height"]


class SettingsApp:
    def __init__(self, user, display, log_path):
        self.log_path = log_path
        self.proc = subprocess.Popen(as_user(user, display, "xscreensaver-settings", "--debug"),
                                     stdout=subprocess.DEVNULL, stderr=open(log_path, "w"))

    def log(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def stop(self):
        end_process(self.proc)


def prepare_home(user, program):
    home = user.home
    for name in ("bin", "run"):
        os.makedirs(os.path.join(home, name), mode=0o700)
    os.rename(user.give(os.path.abspath(program)), os.path.join(home, "bin", "sorane"))
    with open(os.path.join(home, ".xscreensaver"), "w") as f:
        f.write("mode: one\nselected: 0\nlock: False\nfade: False\nunfade: False\nsplash: False\n"
                "timeout: 0:30:00\nprograms: \"Sorane\" sorane --root \\n\n")
    if user.made:
        for name in ("bin", "run", ".xscreensaver"):
            shutil.chown(os.path.join(home, name), user.name)


def scene_menu():
    """The ids of the scene menu in the description the app reads."""
    menu = ElementTree.parse(CONFIG).getroot().find("select[@id='scene']")
    return [option.get("id") for option in menu.findall("option")]


def pane_of(app):
    """The pane's window, from the app's log, once it started the hack there."""
    found = re.findall(r"XSCREENSAVER_WINDOW=(0x[0-9A-Fa-f]+)", app.log())
    return found[-1] if found else None


def check_preview(app, display, out):
    """The stored scene in the pane, then the fireworks chosen in the hack's settings."""
    window = poll("the app to start sorane in its pane", lambda: pane_of(app), timeout=20.0)
    check(re.search(r"forked \d+ \(sorane\)", app.log()), "the app did not start sorane")
    box = geometry(display, window)
    print(f"  the pane is {window} at {box}")
    shot = os.path.join(out, "pane-crab.png")
    poll("the crab battle in the pane",
         lambda: sum(1 for k in CRAB_COLOURS if k in colours(display, shot, box)) >= 3, timeout=15.0)
    check("only one of" not in app.log(), "sorane refused the pane's command line")
    print("PASS the pane shows the crab battle")

    # The hack's own settings. No window manager runs and GTK draws its
    # buttons itself, so "Settings..." is clicked where the app lays it out:
    # under the pane, towards its right.
    forked = len(re.findall(r"forked \d+ \(sorane\)", app.log()))
    before = set(xdo(display, "search", "--onlyvisible", "--name", "").split())
    x, y, w, h = box
    xdo(display, "mousemove", "--sync", str(x + w * 74 // 100), str(y + h + 128), "click", "1")
    dialog = poll("the hack's settings dialog",
                  lambda: [v for v in xdo(display, "search", "--onlyvisible", "--name", "Settings").split()
                           if v not in before], timeout=10.0)[0]
    time.sleep(1.0)
    dx, dy, dw, dh = geometry(display, dialog)
    # Its first menu is the scene: opened with a click on the stored scene,
    # the fireworks are as many down as the description the app read says; then Save.
    xdo(display, "mousemove", "--sync", str(dx + 146), str(dy + 62), "click", "1")
    time.sleep(0.5)
    for _ in range(scene_menu().index("fireworks")):
        xdo(display, "key", "Down")
        time.sleep(0.1)
    xdo(display, "key", "Return")
    time.sleep(0.5)
    xdo(display, "mousemove", "--sync", str(dx + dw - 58), str(dy + dh - 20), "click", "1")
    poll("the command with the chosen scene", lambda: re.search(r'preview "sorane --root --scene fireworks"',
                                                                 app.log()), timeout=10.0)
    poll("the pane's hack started again",
         lambda: len(re.findall(r"forked \d+ \(sorane\)", app.log())) > forked, timeout=10.0)
    print("PASS the scene chosen in the app's settings reaches the command")
    pid = re.findall(r"forked (\d+) \(sorane\)", app.log())[-1]
    def hack_argv():
        with open(f"/proc/{pid}/cmdline") as f:
            argv = f.read().split("\0")
        return argv if os.path.basename(argv[0]) == "sorane" else None
    argv = poll("the app's child to become sorane", hack_argv)
    check("--scene" in argv and "fireworks" in argv and "--window-id" in argv, f"the pane's hack runs as {argv}")
    box = geometry(display, pane_of(app))
    shot = os.path.join(out, "pane-fireworks.png")

    # The crab battle lights at most its formation (128 x 128) and its urchin
    # (32 x 32), whatever their colours, which bursts share; overlapping
    # bursts light more than that.
    crab_most = 128 * 128 + 32 * 32

    def bursts():
        return sum(n for k, n in colours(display, shot, box).items() if k != SKY) > crab_most
    poll("more lit than the crab battle ever shows: bursts of fireworks", bursts, timeout=30.0)
    check("only one of" not in app.log() and "usage:" not in app.log(), "sorane refused the pane's command line")
    print("PASS the pane shows the fireworks")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--config", required=True, help="the build's sorane.xml")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    tools = [("xscreensaver-settings", "xscreensaver"), ("xdotool", "xdotool"), ("xwininfo", "x11-utils"),
             ("import", "imagemagick")]
    if os.geteuid() == 0:
        tools += [("runuser", "util-linux"), ("useradd", "passwd"), ("userdel", "passwd")]
    for name, package in tools:
        if not tool(name):
            print(f"FAIL: {name} is missing (Debian package {package})")
            return 1
    if not os.path.lexists(CONFIG) and os.geteuid() != 0:
        print(f"SKIP: {CONFIG} is not there, and only root may place it for the test")
        return SKIPPED
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    placed = False
    if not os.path.lexists(CONFIG):
        os.symlink(os.path.abspath(args.config), CONFIG)
        placed = True
    else:
        print(f"  {CONFIG} is there already; it is used as it is")
    user = DaemonUser(args.out)
    xvfb = None
    app = None
    failed = None
    try:
        if "LSAN_OPTIONS" in os.environ:
            os.environ["LSAN_OPTIONS"] = lsan_options_for(user)
        prepare_home(user, args.program)
        xvfb = Xvfb(1800, 1024)  # the app puts the hack's settings beside its 1280 wide window
        app = SettingsApp(user, xvfb.display, os.path.join(args.out, "xscreensaver-settings.log"))
        check_preview(app, xvfb.display, args.out)
    except (Failure, subprocess.CalledProcessError, subprocess.TimeoutExpired, IndexError) as e:
        failed = e
        print(f"FAIL the preview pane: {e}")
        if xvfb:
            subprocess.run(["import", "-window", "root", os.path.join(args.out, "failed.png")],
                           env=dict(os.environ, DISPLAY=xvfb.display))
    finally:
        if app:
            app.stop()
        if user.made:
            # The user's, made by this test: nothing else can be among them. GTK may
            # leave a session bus of its own; a hack left running is a fault.
            left = subprocess.run(["ps", "-o", "pid=,comm=", "-u", user.name], capture_output=True, text=True).stdout
            hacks = []
            for line in left.splitlines():
                pid, name = line.split(None, 1)
                os.kill(int(pid), 9)
                if name.strip() == "sorane":
                    hacks.append(pid)
            if hacks and not failed:
                failed = Failure(f"sorane still running after the app ended: {hacks}")
                print(f"FAIL {failed}")
            remove_user(user.name)
        else:
            shutil.rmtree(user.home)
        if xvfb:
            xvfb.stop()
        if placed and os.path.islink(CONFIG) and os.readlink(CONFIG) == os.path.abspath(args.config):
            os.remove(CONFIG)
    print(f"logs and screenshots in {args.out}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
