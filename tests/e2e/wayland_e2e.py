#!/usr/bin/env python3
"""End-to-end: ソラネ on Wayland alone, a headless sway with no Xwayland.

sway refuses to run as root, so the compositor and everything on it run as
the daemon's test runs XScreenSaver (daemon_e2e.DaemonUser: run by root, as a
user made for the run and removed after it; else as the caller with a home
of the test's own), with XDG_RUNTIME_DIR of its own and no DISPLAY: SDL can only take its Wayland driver. Screenshots come from
grim, keys from wtype (a virtual keyboard), and sway's own IPC says what
its windows are. Checked: `sorane /s` with each scene covers the output with
that scene's pixels and ends on a key; with protection on, a key brings the
password prompt and Return (the empty password) ends it; `sorane /c`, driven
with keys, stores a changed scene; `sorane --window` is a window titled
ソラネ that the compositor sizes and closes; --root and --window-id say in
one line that they need X, exit 2; on an output at scale 2 the saver's
pixels are shown two by two; `swayidle -w timeout 2 'sorane /s'`
starts the saver after 2 s without input. The headless backend has no
pointer, so the wake on a click or a move is not driven here (the X tests
drive it; the rules are the backend's, whatever the display). LeakSanitizer
is off for these runs: SDL's Wayland and GL libraries are unloaded before it
looks, so their own allocations cannot be told from ours (the headless and
X tests check ours). A missing tool is a failure.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from daemon_e2e import DaemonUser, remove_user, tool  # noqa: E402
from run_e2e import Failure, check, end_process, run_cases  # noqa: E402

WIDTH, HEIGHT = 1024, 768
SECTION, PASSWORDS = "ScreenSaver.Bomb", "スクリーン セーバー"
SETTING = "スクリーン設定"
BACKGROUND = (0x3F, 0x3F, 0x3F)  # sway's own, where no window covers the output
BLACK, WHITE, FACE = (0, 0, 0), (255, 255, 255), (192, 192, 192)
CRAB_COLOURS = [(255, 0, 0), (255, 0, 255), (255, 255, 0), (0, 255, 255), (0, 255, 0)]
PICTURE = (0x20, 0xC0, 0x40)
KEY_AFTER_MS = 9000  # each program is up and checked by then, under the sanitizers too
IDLE_KEY_MS = 10000  # the one picture the picture show is given
# The stored name of each scene, and what its picture has that an empty screen has not.
SCENES = [
    ("カニとり合戦", "crab", lambda seen: sum(1 for k in CRAB_COLOURS if seen.get(k, 0) > 50) >= 3),
    ("ふうせんふわふわ", "balloons", lambda seen: lit(seen) > 300),
    ("闇夜のうちあげ花火", "fireworks", lambda seen: lit(seen) > 300 and not seen.get(WHITE)),
    ("ろくろ回し", "curve", lambda seen: lit(seen) > 100),
    ("くるくる日本列島", "islands", lambda seen: lit(seen) > 300),
    ("ビットマップ劇場", "pictures", lambda seen: seen.get(PICTURE, 0) > 1000),
]


def lit(seen):
    return sum(n for k, n in seen.items() if k not in (BLACK, BACKGROUND))


class Session:
    """sway headless as the test's user, and what runs on it."""

    def __init__(self, user, out):
        self.user, self.home, self.out = user, user.home, out
        home = user.home
        self.runtime = os.path.join(home, "run")
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        self.own(self.runtime)
        config = os.path.join(home, "sway.config")
        with open(config, "w") as f:
            f.write(f"xwayland disable\noutput HEADLESS-1 resolution {WIDTH}x{HEIGHT}\n")
        env = self.env({"WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"})
        self.sway = subprocess.Popen(self.as_user(env, "sway", "-c", config), stdout=subprocess.DEVNULL,
                                     stderr=open(os.path.join(out, "sway.log"), "w"))
        end = time.monotonic() + 15
        while time.monotonic() < end and not self.sockets():
            check(self.sway.poll() is None, f"sway ended ({self.sway.returncode}); see sway.log")
            time.sleep(0.1)
        check(self.sockets(), "sway made no sockets within 15 s")
        wayland, ipc = self.sockets()
        self.base = {"WAYLAND_DISPLAY": wayland, "SWAYSOCK": os.path.join(self.runtime, ipc)}

    def sockets(self):
        names = os.listdir(self.runtime)
        wayland = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
        ipc = [n for n in names if n.startswith("sway-ipc.")]
        return (wayland[0], ipc[0]) if wayland and ipc else None

    def env(self, extra=None):
        env = {"HOME": self.home, "XDG_RUNTIME_DIR": self.runtime, "PATH": f"{self.home}/bin:/usr/bin:/bin",
               "SDL_AUDIODRIVER": "dummy", "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"}
        env.update({k: os.environ[k] for k in ("UBSAN_OPTIONS",) if k in os.environ})
        env.update(getattr(self, "base", {}))
        env.update(extra or {})
        return env

    def own(self, path):
        if self.user.made:
            subprocess.run(["chown", "-R", self.user.name, path], check=True)

    def as_user(self, env, *cmd):
        runner = [tool("runuser"), "-u", self.user.name, "--"] if self.user.made else []
        return runner + ["env", "-i", *[f"{k}={v}" for k, v in env.items()], *cmd]

    def start(self, tag, *cmd, extra=None):
        err = open(os.path.join(self.out, tag + ".err"), "w")
        return subprocess.Popen(self.as_user(self.env(extra), *cmd), stdout=subprocess.DEVNULL, stderr=err)

    def run(self, *cmd, extra=None):
        return subprocess.run(self.as_user(self.env(extra), *cmd), capture_output=True, text=True, timeout=30)

    def typist(self, tag, *steps):
        """One wtype, started before the program it types to: (milliseconds to wait, key) in turn.
        SDL 2.26 on Wayland crashes now and then when a keyboard appears while it runs, and each
        wtype is a new virtual keyboard: one that is there from the start is what a user has."""
        cmd = ["wtype"]
        for wait, key in steps:
            cmd += ["-s", str(wait), "-k", key]
        return self.start(tag + "-wtype", *cmd)

    def colours(self, tag):
        """The output's colours, as {rgb: count}, from a grim screenshot kept as tag.png."""
        got = subprocess.run(self.as_user(self.env(), "grim", "-t", "ppm", "-"), capture_output=True, timeout=30)
        check(got.returncode == 0, f"grim: {got.stderr.decode(errors='replace').strip()}")
        data = got.stdout
        # P6, width, height and the largest value, each ended by one blank.
        fields, at = [], 0
        while len(fields) < 4:
            while data[at:at + 1].isspace():
                at += 1
            start = at
            while not data[at:at + 1].isspace():
                at += 1
            fields.append(data[start:at])
        at += 1
        width, height = int(fields[1]), int(fields[2])
        pixels = data[at:at + 3 * width * height]
        subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", "rgb:-",
                        os.path.join(self.out, tag + ".png")], input=pixels, check=False)
        seen = {}
        for i in range(0, len(pixels), 3):
            k = pixels[i:i + 3]
            seen[k] = seen.get(k, 0) + 1
        return {tuple(k): n for k, n in seen.items()}

    def windows(self):
        """sway's windows: (name, app_id, width, height, focused)."""
        tree = json.loads(self.run("swaymsg", "-t", "get_tree", "-r").stdout)
        found = []

        def walk(node):
            if node.get("type") in ("con", "floating_con") and node.get("pid"):
                r = node["rect"]
                found.append((node.get("name"), node.get("app_id"), r["width"], r["height"], node.get("focused")))
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(tree)
        return found

    def stop(self):
        end_process(self.sway, timeout=10)


def poll(what, predicate, timeout=10.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        got = predicate()
        if got:
            return got
        time.sleep(0.2)
    raise Failure(f"timed out waiting for {what}")


def finish(proc, what, timeout=8.0):
    try:
        return proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        raise Failure(f"still running {what}")


def stop(proc):
    """SIGTERM, which runuser passes on (a SIGKILL would end runuser alone), then SIGKILL."""
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def windir(session, tag, profile=""):
    folder = os.path.join(session.home, "windows-" + tag)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    if profile:
        with open(os.path.join(folder, "sorane.ini"), "w", encoding="cp932") as f:
            f.write(profile)
    subprocess.run(["convert", "-size", "96x64", f"xc:rgb{PICTURE}", "BMP3:" + os.path.join(folder, "green.bmp")],
                   check=True)
    session.own(folder)
    return folder


def saver(session, tag, profile):
    folder = windir(session, tag, profile)
    proc = session.start(tag, "sorane", "/s", extra={"SORANE_WINDIR": folder, "SORANE_SCALE": "1"})
    return proc, folder


def each_scene(session):
    for name, tag, shows in SCENES:
        typist = session.typist(tag, (KEY_AFTER_MS, "Escape"))
        proc, _ = saver(session, tag, f"[{SECTION}]\n{SETTING}={name}\n")
        started = time.monotonic()
        try:
            seen = poll(f"the {tag} scene over the whole output",
                        lambda: (lambda s: s if not s.get(BACKGROUND) and shows(s) else None)(session.colours(tag)),
                        timeout=KEY_AFTER_MS / 1000 - 1.5)
            check(proc.poll() is None, f"the saver ended ({proc.returncode}) before the key")
            print(f"  {tag}: {lit(seen)} lit pixels, none of sway's background, "
                  f"{time.monotonic() - started:.1f} s after the start")
            code = finish(proc, f"after a key ({tag})", timeout=KEY_AFTER_MS / 1000 + 5)
            check(code == 0, f"exit code {code} after a key ({tag})")
        finally:
            stop(proc)
            stop(typist)


def output_scale(session):
    """An output at scale 2: the saver sees half the pixels each way and covers all of it,
    each of its pixels shown as two by two; the crab battle's pixels four times as many."""
    counts = {}
    for scale in (1, 2):
        got = session.run("swaymsg", "output", "HEADLESS-1", "scale", str(scale))
        check(got.returncode == 0, f"swaymsg output scale {scale}: {got.stdout} {got.stderr}")
        typist = session.typist(f"scale-{scale}", (KEY_AFTER_MS, "Escape"))
        proc, _ = saver(session, f"scale-{scale}", f"[{SECTION}]\n{SETTING}=カニとり合戦\n")
        try:
            seen = poll(f"the crab battle over the output at scale {scale}",
                        lambda: (lambda s: s if not s.get(BACKGROUND) and SCENES[0][2](s) else None)(
                            session.colours(f"scale-{scale}")), timeout=KEY_AFTER_MS / 1000 - 1.5)
            counts[scale] = sum(seen.get(k, 0) for k in CRAB_COLOURS)
            code = finish(proc, f"after a key (scale {scale})", timeout=KEY_AFTER_MS / 1000 + 5)
            check(code == 0, f"exit code {code} after a key (scale {scale})")
        finally:
            stop(proc)
            stop(typist)
    session.run("swaymsg", "output", "HEADLESS-1", "scale", "1")
    print(f"  the crabs' colours: {counts[1]} pixels at scale 1, {counts[2]} at scale 2")
    check(3.5 < counts[2] / counts[1] < 4.5, f"not enlarged twice: {counts}")


def password(session):
    typist = session.typist("password", (KEY_AFTER_MS, "Shift_L"), (KEY_AFTER_MS, "Return"))
    proc, _ = saver(session, "password", f"[{SECTION}]\nPWProtected=1\n\n[{PASSWORDS}]\nパスワード=\n")
    try:
        before = poll("the saver on the output",
                      lambda: (lambda s: s if not s.get(BACKGROUND) else None)(session.colours("password-0")),
                      timeout=KEY_AFTER_MS / 1000 - 1.5)
        prompt = poll("the password prompt after the key",
                      lambda: (lambda s: s if s.get(FACE, 0) > before.get(FACE, 0) + 30000 else None)(
                          session.colours("password-1")), timeout=KEY_AFTER_MS / 1000 + 2)
        check(proc.poll() is None, "the saver ended on a key without asking for the password")
        print(f"  the prompt: {prompt.get(FACE)} grey pixels")
        code = finish(proc, "after the empty password", timeout=KEY_AFTER_MS / 1000 + 5)
        check(code == 0, f"exit code {code} after the empty password")
    finally:
        stop(proc)
        stop(typist)


def configure(session):
    folder = windir(session, "configure")
    typist = session.typist("configure", (KEY_AFTER_MS, "Up"), (500, "Return"))
    proc = session.start("configure", "sorane", "/c", extra={"SORANE_WINDIR": folder, "SORANE_SCALE": "1"})
    try:
        poll("the settings dialog, focused", lambda: any(w[4] for w in session.windows()),
             timeout=KEY_AFTER_MS / 1000 - 1.5)
        print(f"  sway's windows: {session.windows()}")
        # The dialog's grey face, floating over sway's background.
        poll("the settings dialog's face", lambda: session.colours("configure").get(FACE, 0) > 20000,
             timeout=KEY_AFTER_MS / 1000 - 3)
        code = finish(proc, "after Enter in the settings", timeout=KEY_AFTER_MS / 1000 + 5)
        check(code == 1, f"/c ended with {code}")
        with open(os.path.join(folder, "sorane.ini"), encoding="cp932") as f:
            stored = f.read()
        check(f"{SETTING}=ろくろ回し" in stored, f"stored:\n{stored}")
    finally:
        stop(proc)
        stop(typist)


def preview_window(session):
    folder = windir(session, "window")
    proc = session.start("window", "sorane", "--window", "--scene", "crab", extra={"SORANE_WINDIR": folder})
    try:
        ours = poll("a window titled ソラネ", lambda: [w for w in session.windows() if w[0] == "ソラネ"], timeout=15.0)
        # sway tiles it over the output: the compositor chooses its size.
        name, app, w, h, _ = ours[0]
        check((w, h) != (640, 480), f"the window kept its first size {w} x {h}: not sized by the compositor")
        poll("the crab battle in it",
             lambda: sum(1 for k in CRAB_COLOURS if session.colours("window").get(k, 0) > 50) >= 3)
        print(f"  the window: {w} x {h}")
        got = session.run("swaymsg", "[title=ソラネ]", "kill")
        check(got.returncode == 0, f"swaymsg kill: {got.stdout} {got.stderr}")
        code = finish(proc, "after its window was closed")
        check(code == 0, f"exit code {code} after its window was closed")
    finally:
        stop(proc)
    for args in (["--root"], ["--window-id", "0x400001"], []):
        extra = {"SORANE_WINDIR": folder}
        if not args:
            extra["XSCREENSAVER_WINDOW"] = "0x400001"
        got = session.run("sorane", *args, extra=extra)
        said = got.stderr.strip().splitlines()
        check(got.returncode == 2 and len(said) == 1 and "X" in said[0], f"{args}: {got.returncode} {said}")
    print(f"  --root: {said[0]}")


def idle(session):
    folder = windir(session, "idle")
    typist = session.typist("idle", (IDLE_KEY_MS, "Escape"))
    proc = session.start("idle", "swayidle", "-w", "timeout", "2", "sorane /s",
                         extra={"SORANE_WINDIR": folder, "SORANE_SCALE": "1"})
    try:
        started = time.monotonic()
        time.sleep(1.0)
        check(not any(w[1] == "sorane" for w in session.windows()), "the saver came before 2 s without input")
        poll("the saver started by swayidle", lambda: any(w[1] == "sorane" for w in session.windows()), timeout=10.0)
        print(f"  the saver came {time.monotonic() - started:.1f} s after swayidle started")
        poll("the crab battle", lambda: sum(1 for k in CRAB_COLOURS if session.colours("idle").get(k, 0) > 50) >= 3)
        poll("the saver ended on a key", lambda: not any(w[1] == "sorane" for w in session.windows()),
             timeout=IDLE_KEY_MS / 1000 + 5)
    finally:
        stop(proc)
        stop(typist)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    tools = [("sway", "sway"), ("swaymsg", "sway"), ("grim", "grim"), ("wtype", "wtype"), ("swayidle", "swayidle"),
             ("convert", "imagemagick")]
    if os.geteuid() == 0:
        tools += [("runuser", "util-linux"), ("useradd", "passwd"), ("userdel", "passwd")]
    for name, package in tools:
        if not tool(name):
            print(f"FAIL: {name} is missing (Debian package {package})")
            return 1
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    user = DaemonUser(args.out)
    failures = 1
    session = None
    try:
        os.makedirs(os.path.join(user.home, "bin"))
        os.rename(user.give(os.path.abspath(args.program)), os.path.join(user.home, "bin", "sorane"))
        session = Session(user, args.out)
        session.own(os.path.join(user.home, "bin"))
        cases = [("the settings store a changed scene", configure),
                 ("every scene full screen, ended by a key", each_scene), ("the password prompt", password),
                 ("the preview window", preview_window), ("the output's scale", output_scale),
                 ("swayidle starts the saver", idle)]
        failures = run_cases([(n, lambda a, d, w, c=c: c(session)) for n, c in cases], args, None, args.out)
    except Failure as e:
        print(f"FAIL the session: {e}")
    finally:
        if session:
            session.stop()
        if user.made:
            left = subprocess.run(["ps", "-o", "pid=,comm=", "-u", user.name], capture_output=True, text=True).stdout
            hacks = []
            for line in left.splitlines():  # the user's, made by this test: nothing else can be among them
                pid, name = line.split(None, 1)
                os.kill(int(pid), 9)
                if name.strip() == "sorane":
                    hacks.append(pid)
            if hacks:
                print(f"FAIL sorane still running at the end: {hacks}")
                failures += 1
            remove_user(user.name)
        else:
            shutil.rmtree(user.home, ignore_errors=True)
    print(f"logs and screenshots in {args.out}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
