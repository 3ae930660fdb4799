#!/usr/bin/env python3
"""End-to-end: `sorane` in hack mode on a real X server (Xvfb).

A window of the test's own (x11_probe host), as a daemon makes one, gets the
scene drawn into it, follows it from 320 x 240 to 640 x 480, ends on SIGTERM
and when the window goes away; every scene the program offers shows; a window
id that is no window and an unknown scene are said, with exit code 2; the
preview window is titled, resizable and ends when closed. A missing tool is
a failure.
"""
import argparse
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_e2e import Failure, check, missing_tools, run, run_suite  # noqa: E402

HOST_COLOUR = (0x12, 0x34, 0x56)  # x11_probe's windows
CRAB_COLOURS = [(255, 0, 0), (255, 0, 255), (255, 255, 0), (0, 255, 255), (0, 255, 0)]
TITLE = "ソラネ"


def colours(display, path, box):
    """The colours of a box (x, y, w, h) of the screen, as {rgb: count}."""
    run(["import", "-window", "root", path], display)
    x, y, w, h = box
    out = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-format", "%c", "histogram:info:-"],
                         check=True, capture_output=True, text=True).stdout
    found = {}
    for line in out.splitlines():
        m = re.match(r"\s*(\d+):\s*\(\s*(\d+),\s*(\d+),\s*(\d+)", line)
        if m:
            found[tuple(int(v) for v in m.group(2, 3, 4))] = int(m.group(1))
    return found


def poll(what, predicate, timeout=5.0):
    end = time.monotonic() + timeout
    last = None
    while time.monotonic() < end:
        last = predicate()
        if last:
            return last
        time.sleep(0.1)
    raise Failure(f"timed out waiting for {what}")


class Host:
    """x11_probe host: a window for a hack, resized and destroyed on request."""

    def __init__(self, probe, display, width, height):
        self.proc = subprocess.Popen([probe, "host", str(width), str(height)], env=dict(os.environ, DISPLAY=display),
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline().split()
        check(line[:1] == ["window"], f"x11_probe host said {line}")
        self.window = line[1]

    def say(self, command, answer):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline().strip()
        check(line.startswith(answer), f"x11_probe answered {line!r} to {command!r}")
        return line

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()


class Hack:
    """sorane with the desktop's forms, in a Windows directory of its own."""

    def __init__(self, args, display, workdir, tag, options, env_extra=None, wrapper=()):
        self.windir = tempfile.mkdtemp(prefix=tag + "-windows-", dir=workdir)
        self.err_path = os.path.join(workdir, tag + ".err")
        env = {k: v for k, v in os.environ.items() if not k.startswith("SORANE_") and k != "XSCREENSAVER_WINDOW"}
        env.update({"DISPLAY": display, "SORANE_SCALE": "1", "SORANE_WINDIR": self.windir, "SDL_AUDIODRIVER": "dummy",
                    "XDG_RUNTIME_DIR": workdir})
        env.update(env_extra or {})
        self.err = open(self.err_path, "w")
        self.proc = subprocess.Popen([*wrapper, args.program, *options], env=env, stdout=subprocess.DEVNULL,
                                     stderr=self.err)

    def running(self, what):
        check(self.proc.poll() is None, f"sorane ended ({self.proc.returncode}) {what}: {self.stderr()!r}")

    def ends(self, what, timeout=1.0):
        """Exit code and standard error, once it has ended within `timeout`."""
        try:
            code = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"sorane did not end within {timeout} s {what}")
        return code, self.stderr()

    def stderr(self):
        self.err.flush()
        with open(self.err_path) as f:
            return f.read()

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.err.close()


def window_follows_resize(args, display, workdir):
    """The crab battle in a 320 x 240 window, then over all of it at 640 x 480;
    SIGTERM ends it with 0, quietly, and the profile is left alone."""
    host = Host(args.probe, display, 320, 240)
    hack = Hack(args, display, workdir, "resize", ["--window-id", host.window, "--scene", "crab"])
    try:
        shot = os.path.join(workdir, "resize-320.png")
        seen = poll("the crabs in the 320 x 240 window",
                    lambda: (c := colours(display, shot, (0, 0, 320, 240))) and HOST_COLOUR not in c
                    and sum(1 for k in CRAB_COLOURS if k in c) >= 3 and c)
        check(seen, "no crab colours")
        host.say("resize 640 480", "resized 640 480")
        hack.running("after the resize")
        shot = os.path.join(workdir, "resize-640.png")
        # The new part is the scene's too: black, never the window's own colour,
        # and the scene draws there (the formation drifts, the urchin bounces).
        poll("the scene over the new part of the window",
             lambda: (c := colours(display, shot, (0, 240, 640, 240))) and HOST_COLOUR not in c
             and sum(1 for k in CRAB_COLOURS if k in c) >= 1, timeout=15.0)
        check(HOST_COLOUR not in colours(display, shot, (320, 0, 320, 480)), "the right half is not the scene's")
        hack.proc.send_signal(signal.SIGTERM)
        code, err = hack.ends("on SIGTERM")
        check(code == 0 and "ERROR" not in err and "sorane:" not in err, f"exit code {code}, stderr {err!r}")
        check(os.listdir(hack.windir) == [], f"the Windows directory holds {os.listdir(hack.windir)}")
    finally:
        hack.kill()
        host.stop()


def known_scenes(args, display, workdir):
    """The scenes the program offers, from its own answer to a name it lacks."""
    hack = Hack(args, display, workdir, "unknown", ["--window", "--scene", "no-such-scene"])
    try:
        code, err = hack.ends("for an unknown scene", timeout=5.0)
    finally:
        hack.kill()
    check(code == 2, f"exit code {code} for an unknown scene")
    m = re.search(r"no scene is called no-such-scene; the scenes are:(.*)", err)
    check(m, f"stderr {err!r}")
    names = m.group(1).split()
    check("crab" in names and "fireworks" in names, f"the scenes offered: {names}")
    return names


def every_scene(args, display, workdir):
    """Each scene the program offers draws into the window, and ends on SIGINT and SIGHUP."""
    names = known_scenes(args, display, workdir)
    for i, name in enumerate(names):
        host = Host(args.probe, display, 320, 240)
        hack = Hack(args, display, workdir, f"scene-{name}", ["--window-id", host.window, "--scene", name])
        try:
            line = host.say("watch", "drawn")
            hack.running(f"with --scene {name} ({line})")
            hack.proc.send_signal(signal.SIGINT if i % 2 else signal.SIGHUP)
            code, err = hack.ends(f"on a signal, scene {name}")
            check(code == 0, f"scene {name}: exit code {code}, stderr {err!r}")
        finally:
            hack.kill()
            host.stop()
    print(f"  scenes: {' '.join(names)}")


def window_goes_away(args, display, workdir):
    """The daemon destroys the window under the running hack: exit code 0, nothing said."""
    host = Host(args.probe, display, 320, 240)
    hack = Hack(args, display, workdir, "gone", ["--window-id", host.window])
    try:
        host.say("watch", "drawn")
        host.say("destroy", "destroyed")
        code, err = hack.ends("after its window went away")
        check(code == 0 and err.strip() == "", f"exit code {code}, stderr {err!r}")
    finally:
        hack.kill()
        host.stop()


def bad_window(args, display, workdir):
    """A number that is no window, in the option and in the daemon's variable: said, exit code 2."""
    for tag, options, env in (("bad-id", ["--window-id", "0x7fffff"], None),
                              ("bad-variable", ["--root"], {"XSCREENSAVER_WINDOW": "12345"}),
                              ("bad-form", ["--window-id", "zebra"], None)):
        hack = Hack(args, display, workdir, tag, options, env)
        try:
            code, err = hack.ends(f"with {options} {env or ''}", timeout=5.0)
        finally:
            hack.kill()
        check(code == 2 and "sorane: " in err and "window" in err, f"{tag}: exit code {code}, stderr {err!r}")


def window_titles(display):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."], env=dict(os.environ, DISPLAY=display),
                           capture_output=True, text=True).stdout.split()
    return {w: run(["xdotool", "getwindowname", w], display).strip() for w in found}


def preview_window(args, display, workdir):
    """--window: a window titled ソラネ showing the scene, which follows a resize
    and ends the program with 0 when the desktop asks it to close."""
    hack = Hack(args, display, workdir, "preview", ["--window", "--scene", "fireworks"])
    try:
        window = poll("the preview window", lambda: next((w for w, t in window_titles(display).items() if t == TITLE),
                                                         None))
        run(["xdotool", "windowmove", window, "0", "0", "windowsize", window, "500", "400"], display)
        shot = os.path.join(workdir, "preview.png")
        poll("fireworks over the resized preview",
             lambda: (c := colours(display, shot, (0, 0, 500, 400))) and len(c) > 1, timeout=10.0)
        geometry = run(["xdotool", "getwindowgeometry", window], display)
        check("500x400" in geometry, f"the preview is not resizable: {geometry!r}")
        hack.running("after the resize")
        run([args.probe, "close", window], display)
        code, err = hack.ends("when its window was closed")
        check(code == 0, f"exit code {code}, stderr {err!r}")
    finally:
        hack.kill()


def settings_unreadable(args, display, workdir):
    """As a user who cannot read sorane.ini (root's own 0600 file, protection and the
    picture show of an empty folder in it, which stays black): the default scene
    runs, the crab battle, and standard error says once which file cannot be read and why."""
    host = Host(args.probe, display, 320, 240)
    nobody = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"]
    hack = None
    try:
        windir = tempfile.mkdtemp(prefix="unreadable-windows-", dir=workdir)
        profile = os.path.join(windir, "sorane.ini")
        with open(profile, "w", encoding="cp932") as f:
            f.write("[ScreenSaver.Bomb]\nスクリーン設定=ビットマップ劇場\nﾋﾞｯﾄﾏｯﾌﾟﾃﾞｨﾚｸﾄﾘ=/nowhere/\nPWProtected=1\n")
        os.chmod(profile, 0o600)
        os.chmod(workdir, 0o755)
        os.chown(windir, 65534, 65534)
        hack = Hack(args, display, workdir, "unreadable", ["--window-id", host.window],
                    {"SORANE_WINDIR": windir}, wrapper=nobody)
        shot = os.path.join(workdir, "unreadable.png")
        poll("the crabs, the default scene", lambda: (c := colours(display, shot, (0, 0, 320, 240)))
             and sum(1 for k in CRAB_COLOURS if k in c) >= 3)
        hack.proc.send_signal(signal.SIGTERM)
        code, err = hack.ends("on SIGTERM")
        said = f"sorane: cannot read the settings file {profile}: Permission denied; running on the default settings\n"
        check(code == 0 and said in err and err.count("sorane:") == 1, f"exit code {code}, stderr {err!r}")
    finally:
        if hack:
            hack.kill()
        host.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True, help="sorane")
    parser.add_argument("--probe", required=True, help="x11_probe")
    parser.add_argument("--out", help="folder for logs and screenshots (default: a temporary one)")
    args = parser.parse_args()

    if (missing := missing_tools({"setpriv": "util-linux"})) is not None:
        return missing
    cases = [("into a window that is resized", window_follows_resize), ("every scene", every_scene),
             ("the window goes away", window_goes_away), ("no such window", bad_window),
             ("the preview window", preview_window), ("settings the user cannot read", settings_unreadable)]
    return run_suite(cases, args, "sorane-hack-", 1024, 768)


if __name__ == "__main__":
    sys.exit(main())
