#!/usr/bin/env python3
"""End-to-end: `sorane /s` on a real X server (Xvfb), woken as a person would.

Each case runs the saver through the SDL backend in a Windows directory of its
own, drives it with xdotool and checks screenshots: it covers the screen,
animates, ends on a key, a click or a mouse move of more than 3 pixels
(relative, or absolute as remote desktops and tablets send them), shows
the fireworks when they are stored, asks for the password when the
protection is on, holds the screen and the keyboard against another
client that puts a window over it and takes the focus, moves or resizes its
window, or holds the grabs as it starts, and leaves no typed password in
its memory. A missing tool is a failure.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from configure_e2e import Program  # noqa: E402
from run_e2e import Shot, check, missing_tools, run, run_suite  # noqa: E402

SCREEN_W, SCREEN_H = 1024, 768
BLACK, WHITE, FACE = (0, 0, 0), (255, 255, 255), (192, 192, 192)
TILE = 16
SECTION, PASSWORDS = "ScreenSaver.Bomb", "スクリーン セーバー"


class Saver(Program):
    """`sorane /s` in a fresh Windows directory holding the given sorane.ini;
    the backend is left for the program to choose (SDL, with a display)."""

    def __init__(self, binary, display, workdir, tag, profile="", real_audio=False):
        windir = tempfile.mkdtemp(prefix=tag + "-windows-", dir=workdir)
        if profile:
            with open(os.path.join(windir, "sorane.ini"), "w", encoding="cp932") as f:
                f.write(profile)
        self.err_path = os.path.join(workdir, tag + ".err")
        env = {k: v for k, v in os.environ.items() if not k.startswith("SORANE_")}
        env.update({"DISPLAY": display, "SORANE_SCALE": "1", "SORANE_WINDIR": windir, "XDG_RUNTIME_DIR": workdir})
        if not real_audio:
            env["SDL_AUDIODRIVER"] = "dummy"
        self.display, self.workdir, self.tag, self.shots = display, workdir, tag, 0
        self.err = open(self.err_path, "w")
        self.proc = subprocess.Popen([binary, "/s"], env=env, stdout=subprocess.DEVNULL, stderr=self.err)
        time.sleep(1.5)  # up, covering the screen
        check(self.alive(), f"the saver ended at once ({self.proc.returncode})")

    def shot(self):
        self.shots += 1
        return Shot(self.display, os.path.join(self.workdir, f"{self.tag}-{self.shots}.png"))

    def move(self, dx, dy):
        # Relative moves, as a hand makes them; each one is a motion of its own.
        run(["xdotool", "mousemove_relative", "--", str(dx), str(dy)], self.display)
        time.sleep(0.2)

    def still_running(self, after, what):
        time.sleep(after)
        check(self.alive(), f"the saver ended ({self.proc.returncode}) {what}")

    def ends_with_0(self, what):
        code = self.finish(timeout=5.0)
        check(code == 0, f"exit code {code} {what}")


def coloured(shot):
    return shot.width * shot.height - shot.count(BLACK) - shot.count(WHITE)


def uncovered(shot):
    """Where the white root still shows: a whole white tile, or a whole white
    screen edge (a strip the window missed). The scenes' own white is in small
    spots: the crabs' eyes."""
    white_row = bytes(WHITE) * TILE
    stride = 3 * shot.width
    for ty in range(0, shot.height - TILE + 1, TILE):
        for tx in range(0, shot.width - TILE + 1, TILE):
            if all(shot.raw[(ty + y) * stride + 3 * tx:(ty + y) * stride + 3 * (tx + TILE)] == white_row
                   for y in range(TILE)):
                return f"tile at {tx},{ty}"
    edges = {"top": [(x, 0) for x in range(shot.width)],
             "bottom": [(x, shot.height - 1) for x in range(shot.width)],
             "left": [(0, y) for y in range(shot.height)],
             "right": [(shot.width - 1, y) for y in range(shot.height)]}
    for name, points in edges.items():
        if all(shot.at(x, y) == WHITE for x, y in points):
            return f"{name} edge"
    return None


def animates(saver, what):
    """Shots half a second apart until the picture has changed and shows colour:
    fireworks can leave the sky dark for a moment between two bursts."""
    shots = [saver.shot()]
    check((shots[0].width, shots[0].height) == (SCREEN_W, SCREEN_H),
          f"screenshot is {shots[0].width}x{shots[0].height}")
    for _ in range(8):
        time.sleep(0.5)
        shots.append(saver.shot())
        changed = any(a.raw != b.raw for a, b in zip(shots, shots[1:]))
        if changed and coloured(shots[-1]) > 0:
            return shots[-1]
    check(changed, f"{what}: the picture did not change in 4 s")
    check(False, f"{what}: no coloured pixels in 4 s")


def covers_and_animates(args, display, workdir):
    """The default scene: the crab battle over the whole screen, moving; a key ends it.
    With the machine's own audio, which may have no device: sound is optional, and
    the sound library's own reports of a missing card stay off the terminal."""
    saver = Saver(args.program, display, workdir, "crab", real_audio=True)
    try:
        shot = animates(saver, "crab battle")
        where = uncovered(shot)
        check(where is None, f"screen not covered: white {where}")
        check(shot.count(WHITE) < shot.width * shot.height // 100, f"{shot.count(WHITE)} white pixels")
        saver.key("Escape")
        saver.ends_with_0("on a key")
        with open(saver.err_path) as f:
            err = f.read()
        check("ALSA lib" not in err, f"the sound library's reports on the terminal: {err[:200]!r}")
    finally:
        saver.kill()


def click_ends(args, display, workdir):
    saver = Saver(args.program, display, workdir, "click")
    try:
        run(["xdotool", "click", "1"], display)
        saver.ends_with_0("on a click")
    finally:
        saver.kill()


# The first mouse message only records the reference. The window appearing under
# the pointer may send it (then the reference is where the pointer was at the
# start, P) or our first 1-pixel move does (P + 1): the moves below hold for both.
def move_of_4_ends(args, display, workdir):
    """3 pixels from the reference do not wake; 4 or more do."""
    saver = Saver(args.program, display, workdir, "move4")
    try:
        saver.move(1, 0)
        saver.move(2, 0)  # 3 from P, 2 from P + 1
        saver.still_running(0.5, "3 pixels from where the pointer was")
        saver.move(0, 2)  # 5 from P, 4 from P + 1
        saver.ends_with_0("on a move of 4 pixels")
    finally:
        saver.kill()


def move_of_3_stays(args, display, workdir):
    """A move back and down, 3 pixels in all from the reference, does not wake; a key then does."""
    saver = Saver(args.program, display, workdir, "move3")
    try:
        saver.move(1, 0)
        saver.move(-2, 0)
        saver.move(0, 1)  # 3 from P + 1, 2 from P
        saver.still_running(1.0, "on a move of 3 pixels")
        saver.key("Escape")
        saver.ends_with_0("on a key after the small move")
    finally:
        saver.kill()


def jump(display, x, y):
    """An absolute move, as remote desktops, VNC, tablets and touch screens send them."""
    run(["xdotool", "mousemove", str(x), str(y)], display)
    time.sleep(0.2)


def absolute_move(distance, wakes):
    """The pointer put at P before the saver starts, then at P + (1, 0), then
    `distance` pixels down from there: a wake exactly when that is more than 3."""
    def case(args, display, workdir):
        x, y = SCREEN_W // 4, SCREEN_H // 4
        jump(display, x, y)
        saver = Saver(args.program, display, workdir, f"jump{distance}")
        try:
            jump(display, x + 1, y)
            jump(display, x + 1, y + distance)  # distance from P + 1, one more from P
            if wakes:
                saver.ends_with_0(f"on an absolute move of {distance} pixels")
            else:
                saver.still_running(1.0, f"on an absolute move of {distance} pixels")
                saver.key("Escape")
                saver.ends_with_0("on a key after the small absolute move")
        finally:
            saver.kill()
    return case


def fireworks(args, display, workdir):
    """With the fireworks stored: a scene that animates and, unlike the crab battle,
    draws no white (the crabs' eyes always show), with no white root left."""
    saver = Saver(args.program, display, workdir, "fireworks", f"[{SECTION}]\nスクリーン設定=闇夜のうちあげ花火\n")
    try:
        time.sleep(2.0)  # the first rockets up
        shot = animates(saver, "fireworks")
        check(shot.count(WHITE) == 0, f"{shot.count(WHITE)} white pixels: the crab battle, or uncovered screen")
        saver.key("Escape")
        saver.ends_with_0("on a key")
    finally:
        saver.kill()


def red_in_prompt(shot):
    """Red pixels in the middle of the screen, inside the prompt's frame, which is centred."""
    half_w, half_h = 170, 90
    cx, cy = shot.width // 2, shot.height // 2
    red = bytes((255, 0, 0))
    return sum(1 for y in range(cy - half_h, cy + half_h) for x in range(cx - half_w, cx + half_w)
               if shot.raw[3 * (y * shot.width + x):3 * (y * shot.width + x) + 3] == red)


def grey(saver):
    return saver.shot().count(FACE)


def password(args, display, workdir):
    """Protection on, an empty password stored: a key brings the prompt over the scene;
    a wrong entry shows the notice, and the saver goes on; the empty entry ends it."""
    profile = f"[{SECTION}]\nPWProtected=1\n\n[{PASSWORDS}]\nパスワード=\n"
    saver = Saver(args.program, display, workdir, "password", profile)
    try:
        before = grey(saver)
        saver.key("shift")
        saver.still_running(1.0, "on a key without asking for the password")
        # The prompt's grey face, some 370 x 190 pixels, over the scene.
        prompt = grey(saver)
        check(prompt > before + 30000, f"no prompt ({before} grey pixels before, {prompt} with it)")
        asking = red_in_prompt(saver.shot())
        check(asking < 20, f"{asking} red pixels in the prompt before the wrong entry")

        saver.type("x")
        saver.key("Return")
        saver.still_running(1.0, "on a wrong password")
        # The notice's red stop icon, inside the prompt where the scene cannot show through.
        shown = red_in_prompt(saver.shot())
        check(shown > 100, f"no notice after the wrong password ({shown} red pixels in the prompt, {asking} before)")
        saver.key("Return")
        saver.still_running(1.0, "after the notice")
        after = animates(saver, "after the wrong password")
        check(after.count(FACE) < before + 5000, f"prompt still shown: {after.count(FACE)} grey pixels")

        saver.key("shift")
        saver.still_running(1.0, "on the second wake without asking")
        check(grey(saver) > before + 30000, "no prompt on the second wake")
        saver.key("Return")
        saver.ends_with_0("on the empty password")
    finally:
        saver.kill()


SECRET = "Zq7Kx9WmPv"  # typed into the prompt; no text of the program holds it


def memory_of(saver):
    """What a core of the saver would hold: every readable mapping the kernel would
    dump (not those marked do-not-dump), read through /proc/PID/mem as root may read a
    process that cannot be dumped, as gcore would through ptrace. Not gcore itself: the
    sanitizers reserve terabytes of address space, which gcore writes out whole."""
    pid = saver.proc.pid
    mappings, flags = [], {}
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            fields = line.split()
            if "-" in fields[0] and len(fields) >= 5:
                start, end = (int(x, 16) for x in fields[0].split("-"))
                mappings.append((start, end, fields[1]))
            elif fields[0] == "VmFlags:":
                flags[mappings[-1]] = fields[1:]
    memory = bytearray()
    with open(f"/proc/{pid}/mem", "rb", buffering=0) as mem:
        for mapping in mappings:
            start, end, perms = mapping
            if perms[0] != "r" or "dd" in flags.get(mapping, []):
                continue
            for at in range(start, end, 1 << 24):
                try:
                    mem.seek(at)
                    memory += mem.read(min(end, at + (1 << 24)) - at)
                except OSError:
                    break  # [vvar] and the like
    return bytes(memory)


def copies_of_secret(memory):
    """Where the typed text, or the upper-cased form the check makes, or their first
    six characters, still show."""
    forms = {SECRET, SECRET.upper(), SECRET[:6], SECRET.upper()[:6]}
    return sorted(form for form in forms if form.encode() in memory)


def no_password_left_behind(args, display, workdir):
    """Protection on: a distinctive wrong password typed into the prompt is in the
    saver's memory while the prompt is open (so the core shows what it holds), and
    nowhere in it once the prompt has closed."""
    profile = f"[{SECTION}]\nPWProtected=1\n\n[{PASSWORDS}]\nパスワード=\n"
    saver = Saver(args.program, display, workdir, "secret", profile)
    try:
        before = grey(saver)
        saver.key("shift")
        saver.still_running(1.0, "on a key without asking for the password")
        check(grey(saver) > before + 30000, "no prompt")
        saver.type(SECRET)
        time.sleep(0.3)
        held = memory_of(saver)
        print(f"  {len(held) >> 20} MB of memory read")
        open_copies = copies_of_secret(held)
        check(SECRET in open_copies, f"the core taken with the prompt open does not hold what was typed: {open_copies}")
        saver.key("Return")
        saver.still_running(1.0, "on a wrong password")
        saver.key("Return")  # the notice
        saver.still_running(1.0, "after the notice")
        check(grey(saver) < before + 5000, "the prompt is still open")
        left = copies_of_secret(memory_of(saver))
        check(not left, f"the core taken once the prompt closed holds {left}")
        print(f"  with the prompt open the core holds {open_copies}; once it closed, none")
        saver.key("shift")
        saver.still_running(1.0, "on the second wake")
        saver.key("Return")
        saver.ends_with_0("on the empty password")
    finally:
        saver.kill()


class Intruder:
    """Another client (x11_probe intruder): a window of its own, mapped over
    the saver, noting the focus changes and keys it gets."""
    COLOUR = (0x12, 0x34, 0x56)

    def __init__(self, probe, display, workdir, tag):
        self.probe, self.display = probe, display
        self.log_path = os.path.join(workdir, tag + "-intruder.log")
        self.log = open(self.log_path, "w")
        self.proc = subprocess.Popen([probe, "intruder"], env=dict(os.environ, DISPLAY=display),
                                     stdout=self.log, stderr=subprocess.STDOUT)
        end = time.monotonic() + 5.0
        while not any(line.startswith("window ") for line in self.lines()):
            check(self.proc.poll() is None and time.monotonic() < end, f"the intruder's window: {self.lines()}")
            time.sleep(0.01)
        self.window = self.lines()[0].split()[1]

    def lines(self):
        with open(self.log_path) as f:
            return [line.strip() for line in f]

    def keys(self):
        return [line for line in self.lines() if line.startswith("key ")]

    def take_focus(self, what):
        """Takes the keyboard focus; the saver must then be the top window, with the
        focus and the grabs, within 0.5 s. Prints how long it took."""
        run(["xdotool", "windowfocus", self.window], self.display)
        started = time.monotonic()
        while True:
            top, size, focus = run([self.probe, "top"], self.display).split()
            elapsed = time.monotonic() - started
            if top != f"top={self.window}" and size == f"{SCREEN_W}x{SCREEN_H}+0+0" and focus == f"focus={top[4:]}":
                break
            check(elapsed < 0.5, f"{what}: after {elapsed:.2f} s {top} {size} {focus}, the intruder {self.window}")
            time.sleep(0.01)
        grabs = run([self.probe], self.display).split()[1:]
        check(grabs == ["keyboard=grabbed", "pointer=grabbed"], f"{what}: {grabs} after taking the screen back")
        check("focus in" in self.lines(), f"{what}: the intruder never had the focus: {self.lines()}")
        print(f"  {what}: the screen back in {elapsed * 1000:.0f} ms")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait()
        self.log.close()


def intruder_shut_out(args, display, workdir):
    """A window mapped over the saver and given the focus: the saver is on top with
    the focus again within 0.5 s, and the key then typed ends it, never reaching the
    other window."""
    saver = Saver(args.program, display, workdir, "intruder")
    intruder = None
    try:
        intruder = Intruder(args.probe, display, workdir, "intruder")
        intruder.take_focus("focus taken")
        # On top again, the saver repaints what the intruder covered with its next frame.
        started = time.monotonic()
        while saver.shot().count(Intruder.COLOUR) != 0:
            check(time.monotonic() - started < 0.5, "the intruder's window shows over the saver")
            time.sleep(0.02)
        saver.still_running(0.3, "when another client took the focus")
        intruder.take_focus("focus taken again")
        saver.key("Escape")
        saver.ends_with_0("on a key after another client took the focus")
        time.sleep(0.2)
        check(not intruder.keys(), f"the intruder got keys: {intruder.keys()}")
    finally:
        saver.kill()
        if intruder:
            intruder.stop()


def moved_and_resized(args, display, workdir):
    """Another client moves and resizes the saver's window: within 0.5 s it covers the
    whole screen again, on top, and the desktop does not show around it."""
    saver = Saver(args.program, display, workdir, "moved")
    try:
        window = run([args.probe, "top"], display).split()[0][4:]
        whole = f"{SCREEN_W}x{SCREEN_H}+0+0"
        for what, commands in (("moved", [["windowmove", window, "200", "150"]]),
                               ("resized", [["windowsize", window, "300", "200"]]),
                               ("moved and resized", [["windowmove", window, "500", "400"],
                                                      ["windowsize", window, "100", "100"]])):
            for command in commands:
                run(["xdotool"] + command, display)
            started = time.monotonic()
            while True:
                top, geometry, _ = run([args.probe, "top"], display).split()
                elapsed = time.monotonic() - started
                if top == f"top={window}" and geometry == whole:
                    break
                check(elapsed < 0.5, f"{what}: after {elapsed:.2f} s {top} {geometry}, the saver {window}")
                time.sleep(0.01)
            time.sleep(0.2)  # the next frames
            where = uncovered(saver.shot())
            check(where is None, f"{what}: the desktop shows, white {where}")
            print(f"  {what}: the whole screen covered again in {elapsed * 1000:.0f} ms")
        saver.key("Escape")
        saver.ends_with_0("on a key after its window was moved")
    finally:
        saver.kill()


def grab_taken_when_let_go(args, display, workdir):
    """Another client holds the keyboard and pointer as the saver starts: the saver
    animates meanwhile, has them within 0.5 s of their being let go, and a key then
    ends it."""
    holder = subprocess.Popen([args.probe, "hold", "4000"], env=dict(os.environ, DISPLAY=display),
                              stdout=subprocess.PIPE, text=True)
    saver = None
    try:
        check(holder.stdout.readline().strip() == "grabbed", "the other client could not take the grabs")
        saver = Saver(args.program, display, workdir, "held")
        first = saver.shot()
        time.sleep(0.5)
        check(saver.shot().raw != first.raw, "the saver stood still while another client held the grabs")
        check(holder.stdout.readline().strip() == "released", "the other client did not let the grabs go")
        started = time.monotonic()
        while (grabs := run([args.probe], display).split()[1:]) != ["keyboard=grabbed", "pointer=grabbed"]:
            elapsed = time.monotonic() - started
            check(elapsed < 0.5, f"{elapsed:.2f} s after the other client let them go: {grabs}")
            time.sleep(0.01)
        print(f"  the grabs taken {(time.monotonic() - started) * 1000:.0f} ms after they were let go")
        saver.key("Escape")
        saver.ends_with_0("on a key once it holds the keyboard")
    finally:
        if saver:
            saver.kill()
        holder.kill()
        holder.wait()
        holder.stdout.close()


def typed_in_field(shot):
    """Black pixels of the characters in the prompt's entry field (the white box in
    the centred prompt), the caret left out: a column as tall as the text."""
    cx, cy = shot.width // 2, shot.height // 2
    white_run = bytes(WHITE) * 100
    rows = [y for y in range(cy - 90, cy + 90)
            if white_run in shot.raw[3 * (y * shot.width + cx - 170):3 * (y * shot.width + cx + 170)]]
    check(rows, "no entry field in the prompt")
    middle = rows[len(rows) // 2]
    xs = [x for x in range(cx - 170, cx + 170) if shot.at(x, middle) == WHITE]
    total = 0
    for x in range(min(xs), max(xs) + 1):
        black = sum(1 for y in range(rows[0], rows[-1] + 1) if shot.at(x, y) == BLACK)
        if black < 12:
            total += black
    return total


def intruder_shut_out_of_the_prompt(args, display, workdir):
    """Protection on: after another client took the focus a key still brings the prompt,
    and with the focus taken again while it is open the keys typed still come to it,
    each shown as the same mask character, and none to the other window."""
    profile = f"[{SECTION}]\nPWProtected=1\n\n[{PASSWORDS}]\nパスワード=\n"
    saver = Saver(args.program, display, workdir, "intruder-prompt", profile)
    intruder = None
    try:
        before = grey(saver)
        intruder = Intruder(args.probe, display, workdir, "intruder-prompt")
        intruder.take_focus("focus taken before the prompt")
        saver.key("shift")
        saver.still_running(1.0, "on a key without asking for the password")
        check(grey(saver) > before + 30000, "no prompt after another client took the focus")
        check(typed_in_field(saver.shot()) == 0, "the entry field is not empty")

        intruder.take_focus("focus taken with the prompt open")
        saver.type("a")
        time.sleep(0.2)  # drawn
        one = typed_in_field(saver.shot())
        saver.type("bc")
        time.sleep(0.2)
        three = typed_in_field(saver.shot())
        check(one > 0 and three == 3 * one, f"{one} pixels for one character typed, {three} for three")
        check(not intruder.keys(), f"the intruder got keys: {intruder.keys()}")
        saver.key("BackSpace", "BackSpace", "BackSpace", "Return")
        saver.ends_with_0("on the empty password")
    finally:
        saver.kill()
        if intruder:
            intruder.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True, help="sorane")
    parser.add_argument("--probe", required=True, help="x11_probe")
    parser.add_argument("--out", help="folder for logs and screenshots (default: a temporary one)")
    args = parser.parse_args()

    if (missing := missing_tools()) is not None:
        return missing
    cases = [("covers the screen and animates", covers_and_animates), ("a click ends it", click_ends),
             ("a move of 4 pixels ends it", move_of_4_ends), ("a move of 3 pixels does not", move_of_3_stays),
             *((f"an absolute move of {d} pixels {'ends it' if wakes else 'does not'}", absolute_move(d, wakes))
               for d, wakes in ((4, True), (400, True), (2, False))),
             ("the fireworks", fireworks), ("the password prompt", password),
             ("another client shut out", intruder_shut_out),
             ("another client shut out of the prompt", intruder_shut_out_of_the_prompt),
             ("the grabs taken once another client lets them go", grab_taken_when_let_go),
             ("moved and resized by another client", moved_and_resized),
             ("no password left behind in its memory", no_password_left_behind)]
    return run_suite(cases, args, "sorane-saver-", SCREEN_W, SCREEN_H)


if __name__ == "__main__":
    sys.exit(main())
