#!/usr/bin/env python3
"""End-to-end: configuring ソラネ on a real X server (Xvfb), as a person would.

Runs `sorane /c` through the SDL backend, finds its dialogs by their titles,
clicks their controls where their dialog units put them, types and presses
Tab, Enter and Escape with xdotool, then checks sorane.ini and what the next
`sorane /s` does. A missing tool is a failure.
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_e2e import Failure, Shot, check, missing_tools, run, run_suite  # noqa: E402
from scene_list import keys_to, listed_scenes  # noqa: E402

SCREEN_W, SCREEN_H = 1024, 768
UNIT = 2                        # pixels per dialog unit, across and down
CLIENT_LEFT, CLIENT_TOP = 4, 24  # a dialog's client area inside its window: frame, caption
BLACK, WHITE, FACE, RED = (0, 0, 0), (255, 255, 255), (192, 192, 192), (255, 0, 0)

SETTINGS, CHANGE, BALLOON = "ソラネの設定", "パスワードの設定", "Balloonの設定"
SECTION, PASSWORDS = "ScreenSaver.Bomb", "スクリーン セーバー"

# Controls by their place in dialog units: x, y, cx, cy.
SCENE_LIST = (8, 6, 104, 67)
SCENE_ARROW = (SCENE_LIST[0] + SCENE_LIST[2] - 8, 6, 8, 12)  # its drop-down button, at the right end
OK = (125, 6, 55, 14)
BALLOON_BUTTON = (126, 26, 54, 14)
FAST = (32, 45, 35, 10)
SOUND = (125, 65, 54, 10)
SET_PASSWORD = (98, 118, 80, 14)
PROTECT = (13, 105, 165, 10)
CANCEL = (126, 46, 55, 14)
BURST_SOUND = (106, 47, 62, 10)
DROPPED = (8, 18, 104, 55)  # where the scene list drops, below its field (rows of 16 pixels from its top + 1)
HELP = "ソラネ ヘルプ"
NAVY = (0, 0, 128)


class Program:
    """sorane (or another program of ours) on the display, in the test's Windows directory."""

    def __init__(self, binary, args, display, workdir, tag):
        self.err_path = os.path.join(workdir, tag + ".err")
        env = {k: v for k, v in os.environ.items() if not k.startswith("SORANE_")}
        env.update({"DISPLAY": display, "SORANE_BACKEND": "sdl", "SORANE_SCALE": "1",
                    "SORANE_WINDIR": os.path.join(workdir, "windows"), "SDL_AUDIODRIVER": "dummy",
                    "XDG_RUNTIME_DIR": workdir})
        self.display = display
        self.err = open(self.err_path, "w")
        self.proc = subprocess.Popen([binary, *args], env=env, stdout=subprocess.DEVNULL, stderr=self.err)

    def shown(self, title):
        """The visible X windows of that title. (xdotool's own search matches the
        Latin-1 WM_NAME, which SDL fills with mangled bytes; the UTF-8 name is right.)"""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."],
                               env=dict(os.environ, DISPLAY=self.display), capture_output=True, text=True)
        ids = []
        for window in found.stdout.split():
            name = subprocess.run(["xdotool", "getwindowname", window], env=dict(os.environ, DISPLAY=self.display),
                                  capture_output=True, text=True).stdout.strip()
            if name == title:
                ids.append(window)
        return ids

    def window(self, title, timeout=10.0):
        """The X window of that title: its left, top, width and height."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            check(self.proc.poll() is None, f"ended ({self.proc.returncode}) before {title!r} showed")
            ids = self.shown(title)
            if ids:
                shell = run(["xdotool", "getwindowgeometry", "--shell", ids[-1]], self.display)
                geometry = dict(line.split("=") for line in shell.split())
                time.sleep(0.2)  # painted
                return Dialog(self.display, *(int(geometry[k]) for k in ("X", "Y", "WIDTH", "HEIGHT")))
            time.sleep(0.05)
        raise Failure(f"no window {title!r} within {timeout} s")

    def gone(self, title, timeout=5.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if not self.shown(title):
                return
            time.sleep(0.05)
        raise Failure(f"{title!r} is still shown after {timeout} s")

    def key(self, *keys):
        for k in keys:
            run(["xdotool", "key", k], self.display)
            time.sleep(0.05)

    def type(self, text):
        run(["xdotool", "type", "--delay", "30", text], self.display)
        time.sleep(0.05)

    def fill(self, *texts):
        """Types each text into the next field, Tab between them, then presses Enter."""
        for i, text in enumerate(texts):
            if i:
                self.key("Tab")
            self.type(text)
        self.key("Return")

    def alive(self):
        return self.proc.poll() is None

    def finish(self, timeout=10.0):
        try:
            code = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise Failure(f"did not end within {timeout} s")
        self.err.close()
        with open(self.err_path) as f:
            check(code in (0, 1), f"exit code {code}: {f.read()}")
        return code

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.err.close()


class Dialog:
    """A dialog on the screen; controls are found by their dialog units."""

    def __init__(self, display, left, top, width, height):
        self.display, self.left, self.top, self.width, self.height = display, left, top, width, height

    def centre(self, rect):
        x, y, cx, cy = rect
        return (self.left + CLIENT_LEFT + (2 * x + cx) * UNIT // 2,
                self.top + CLIENT_TOP + (2 * y + cy) * UNIT // 2)

    def click(self, rect):
        x, y = self.centre(rect)
        run(["xdotool", "mousemove", str(x), str(y), "click", "1"], self.display)
        time.sleep(0.1)

    def area(self, shot, rect):
        """The pixels of a place in dialog units, row by row, from a screenshot."""
        x, y, cx, cy = rect
        left, top = self.left + CLIENT_LEFT + x * UNIT, self.top + CLIENT_TOP + y * UNIT
        return b"".join(shot.raw[3 * ((top + row) * shot.width + left):3 * ((top + row) * shot.width + left + cx * UNIT)]
                        for row in range(cy * UNIT))

    def check_box(self, shot, rect):
        """A check box's square: the leftmost pixels of the control, clear of its text."""
        return self.area(shot, (rect[0], rect[1], 7, rect[3]))

    def capture(self, path):
        """The dialog alone, cut from a screenshot of the root window at 1:1."""
        whole = path + ".root.png"
        run(["import", "-window", "root", whole], self.display)
        run(["convert", whole, "-crop", f"{self.width}x{self.height}+{self.left}+{self.top}", "+repage", path],
            self.display)
        os.remove(whole)


def profile(workdir):
    """sorane.ini as {(section, key): value}, and its bytes ('' when there is none)."""
    path = os.path.join(workdir, "windows", "sorane.ini")
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except FileNotFoundError:
        return {}, b""
    values, section = {}, None
    for line in raw.decode("cp932").splitlines():
        if line.startswith("["):
            section = line.strip("[]")
        elif "=" in line:
            key, value = line.split("=", 1)
            values[(section, key)] = value
    return values, raw


def store(workdir, key, value):
    """Sets one key of the settings section in sorane.ini, as a hand edit does."""
    path = os.path.join(workdir, "windows", "sorane.ini")
    lines = []
    if os.path.exists(path):
        with open(path, encoding="cp932") as f:
            lines = f.read().splitlines()
    if f"[{SECTION}]" not in lines:
        lines.append(f"[{SECTION}]")
    start = lines.index(f"[{SECTION}]")
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("[")), len(lines))
    at = next((i for i in range(start + 1, end) if lines[i].startswith(key + "=")), None)
    if at is None:
        lines.insert(start + 1, f"{key}={value}")
    else:
        lines[at] = f"{key}={value}"
    with open(path, "w", encoding="cp932") as f:
        f.write("\n".join(lines) + "\n")


def scene_on_screen(display, workdir, tag):
    """'crab' or 'fireworks', from three screenshots a second apart: the crab
    battle always shows its crabs' white eyes; the fireworks draw in colours
    of the palette's first 19 entries, never in white."""
    white, coloured = [], []
    for i in range(3):
        time.sleep(1.0)
        shot = Shot(display, os.path.join(workdir, f"{tag}-{i}.png"))
        white.append(shot.count(WHITE))
        coloured.append(shot.width * shot.height - shot.count(BLACK) - shot.count(WHITE))
    if all(w > 0 for w in white):
        return "crab"
    if all(w == 0 for w in white) and max(coloured) > 0:
        return "fireworks"
    raise Failure(f"neither scene: white pixels {white}, coloured {coloured}")


def save_screen(args, display, workdir, tag):
    """Starts `sorane /s`; the caller ends it."""
    saver = Program(args.program, ["/s"], display, workdir, tag)
    time.sleep(1.0)
    check(saver.alive(), "the saver ended at once")
    return saver


def unlock(saver, display, workdir, password, tag):
    """Wakes the saver with a key: the prompt must come, and the password end it."""
    before = Shot(display, os.path.join(workdir, tag + "-before.png")).count(FACE)
    saver.key("shift")
    time.sleep(1.0)
    check(saver.alive(), "the saver closed on a key without asking for the password")
    # The prompt's grey face, some 370 x 190 pixels, over the scene.
    face = Shot(display, os.path.join(workdir, tag + "-prompt.png")).count(FACE)
    check(face > before + 30000, f"no prompt on the screen ({before} grey pixels before, {face} after)")
    saver.type(password)
    saver.key("Return")
    check(saver.finish() == 0, "the saver did not end with 0 on the right password")


def choose_fireworks(args, display, workdir):
    """The default saver shows the crab battle; choosing the fireworks with the mouse and
    OK stores them, and the next saver shows them."""
    saver = save_screen(args, display, workdir, "crab")
    try:
        check(scene_on_screen(display, workdir, "crab") == "crab", "the default scene is not the crab battle")
        saver.key("Escape")
        check(saver.finish() == 0, "the saver did not end on a key")
    finally:
        saver.kill()

    config = Program(args.program, ["/c"], display, workdir, "choose")
    try:
        dialog = config.window(SETTINGS)
        if args.docs:
            dialog.capture(os.path.join(args.docs, "settings-dialog.png"))
        dialog.click(SCENE_ARROW)
        config.key(*keys_to(listed_scenes(args.scenes), "闇夜のうちあげ花火"), "Return")
        dialog.click(OK)
        check(config.finish() == 1, "/c did not end with 1")
    finally:
        config.kill()
    values, _ = profile(workdir)
    check(values.get((SECTION, "スクリーン設定")) == "闇夜のうちあげ花火", f"stored {values}")

    saver = save_screen(args, display, workdir, "fireworks")
    try:
        check(scene_on_screen(display, workdir, "fireworks") == "fireworks", "the saver does not show fireworks")
        saver.key("Escape")
        check(saver.finish() == 0, "the saver did not end on a key")
    finally:
        saver.kill()


def set_password(args, display, workdir):
    """With the keyboard alone: protection switched on (Alt+P), a password set through the
    button next to it (Shift+Tab, Space), OK. The next saver asks for that password."""
    config = Program(args.program, ["/c"], display, workdir, "set")
    try:
        config.window(SETTINGS)
        config.key("alt+p", "shift+Tab", "space")
        change = config.window(CHANGE)
        if args.docs:
            change.capture(os.path.join(args.docs, "password-dialog.png"))
        config.fill("hoshi", "HOSHI")
        config.gone(CHANGE)
        config.key("Return")  # the dialog gave the focus back to OK
        check(config.finish() == 1, "/c did not end with 1")
    finally:
        config.kill()
    values, _ = profile(workdir)
    check(values.get((SECTION, "PWProtected")) == "1", f"protection not stored: {values}")
    check(values.get((PASSWORDS, "パスワード")), f"no password stored: {values}")

    saver = save_screen(args, display, workdir, "asks")
    try:
        unlock(saver, display, workdir, "Hoshi", "asks")
    finally:
        saver.kill()


def change_password(args, display, workdir):
    """Changing the password asks for the old one first: a wrong one is refused with a
    message, the right one lets the new one in. Keyboard alone, after the button."""
    _, before = profile(workdir)
    config = Program(args.program, ["/c"], display, workdir, "change")
    try:
        dialog = config.window(SETTINGS)
        dialog.click(SET_PASSWORD)
        config.window(CHANGE)
        config.fill("tsuki", "tsuki", "tsuki")  # the focus starts in the old field: a wrong old password
        config.window("パスワード変更")
        config.key("Return")
        config.gone("パスワード変更")
        config.fill("hoshi", "tsuki", "tsuki")
        config.gone(CHANGE)
        config.key("Return")
        check(config.finish() == 1, "/c did not end with 1")
    finally:
        config.kill()
    _, after = profile(workdir)
    check(after != before, "the stored password did not change")

    saver = save_screen(args, display, workdir, "changed")
    try:
        unlock(saver, display, workdir, "tsuki", "changed")
    finally:
        saver.kill()


def cancel(args, display, workdir):
    """Cancel changes nothing, whatever was changed in the dialog: Escape, and the Close of
    the system menu."""
    _, before = profile(workdir)
    for how in ("escape", "close"):
        config = Program(args.program, ["/c"], display, workdir, "cancel-" + how)
        try:
            dialog = config.window(SETTINGS)
            config.key("Up")                 # the other scene
            dialog.click(SOUND)
            dialog.click(PROTECT)
            if how == "escape":
                config.key("Escape")
            else:
                config.key("alt+F4")
            check(config.finish() == 1, "/c did not end with 1")
        finally:
            config.kill()
        _, after = profile(workdir)
        check(after == before, f"{how}: sorane.ini changed")


# sorane on a full disk: in a mount namespace of its own, a tmpfs of 1 MB over the Windows
# directory ($1) holds a copy of sorane.ini and a file that fills the rest. When the program
# ($2 $3) ends, the copy comes back out to $4 as the program left it.
FULL_DISK = ('cp "$1/sorane.ini" "$4" && mount -t tmpfs -o size=1m tmpfs "$1" && cp "$4" "$1/sorane.ini" && '
             '{ dd if=/dev/zero of="$1/filler" bs=4k 2>/dev/null; true; } && '
             '"$2" "$3"; code=$?; cp "$1/sorane.ini" "$4"; exit $code')


def stop_box(config, title, path):
    """The message box of that title, captured to path: it must show the stop sign, a red
    disc of some 400 pixels."""
    box = config.window(title)
    box.capture(path)
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    red = sum(1 for i in range(0, len(raw), 3) if raw[i:i + 3] == bytes(RED))
    check(red > 300, f"{title!r}: no stop sign in {path} ({red} red pixels)")


def full_disk(args, display, workdir):
    """On a full disk, another scene and a new password are not stored, and a stop box says
    so each time: the dialogs stay open, Escape leaves them, and sorane.ini is as it was, so
    the old password stays in force. Skipped, with a line, where no tmpfs can be mounted."""
    check(shutil.which("unshare"), "unshare missing: install the Debian package util-linux")
    windows = os.path.join(workdir, "windows")
    private = ["unshare", "--mount", "--propagation", "private"]
    probe = subprocess.run(private + ["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", windows],
                           capture_output=True, text=True)
    if probe.returncode != 0:
        print(f"SKIP a full disk: no tmpfs can be mounted here: {probe.stderr.strip()}")
        return
    _, before = profile(workdir)
    kept = os.path.join(workdir, "full-disk.ini")
    config = Program(private[0], private[1:] + ["sh", "-c", FULL_DISK, "sh", windows, args.program, "/c", kept],
                     display, workdir, "full-disk")
    try:
        dialog = config.window(SETTINGS)
        config.key(*keys_to(listed_scenes(args.scenes), "カニとり合戦"))
        dialog.click(SET_PASSWORD)
        config.window(CHANGE)
        config.fill("tsuki", "yoru", "yoru")
        stop_box(config, "パスワード変更", os.path.join(workdir, "full-disk-password.png"))
        config.key("Return")
        config.gone("パスワード変更")
        config.window(CHANGE)
        config.key("Escape")
        config.gone(CHANGE)
        config.key("Return")  # OK of the settings dialog
        stop_box(config, "ソラネ設定", os.path.join(workdir, "full-disk-settings.png"))
        config.key("Return")
        config.gone("ソラネ設定")
        config.window(SETTINGS)
        config.key("Escape")
        check(config.finish() == 1, "/c did not end with 1")
    finally:
        config.kill()
    with open(kept, "rb") as f:
        check(f.read() == before, "sorane.ini changed on the full disk")


def bmp_file(path, width, height, colour):
    """A 24-bit bottom-up file whose pixel (x, y) is colour(x, y); its rows, top first, as RGB bytes."""
    pad = (4 - width * 3 % 4) % 4
    rows = [b"".join(bytes(colour(x, y)) for x in range(width)) for y in range(height)]
    bits = b"".join(b"".join(row[i:i + 3][::-1] for i in range(0, len(row), 3)) + bytes(pad) for row in reversed(rows))
    header = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", 54 + len(bits), 0, 0, 54, 40, width, height, 1, 24, 0,
                         len(bits), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + bits)
    return b"".join(rows)


def shown_picture(display, path):
    """The screen's bounding box of what is not black (width, height, left, top, or None),
    and the RGB bytes inside it."""
    run(["import", "-window", "root", path], display)
    # A black border first, so that the box is of what is not black even when
    # the picture reaches the screen's corners.
    box = run(["convert", path, "-bordercolor", "black", "-border", "1", "-format", "%@", "info:"], display).strip()
    w, rest = box.split("x")
    h, x, y = rest.split("+")
    w, h, x, y = int(w), int(h), int(x) - 1, int(y) - 1
    if w <= 1 and h <= 1 and (x, y) == (-1, -1):  # ImageMagick's box of an all-black screen
        return None, b""
    raw = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "rgb:-"],
                         check=True, capture_output=True).stdout
    return (w, h, x, y), raw


def wait_for_picture(display, workdir, tag, size, pixels, timeout):
    """Polls screenshots until the picture of that size is held exactly as its file's pixels
    on a black screen; returns how many shots showed it part-revealed before."""
    partial, end, i = 0, time.monotonic() + timeout, 0
    while time.monotonic() < end:
        box, raw = shown_picture(display, os.path.join(workdir, f"{tag}-{i}.png"))
        i += 1
        if box and box[:2] == size and raw == pixels:
            return partial
        partial += box is not None and box[0] <= size[0] and box[1] <= size[1]
        time.sleep(0.3)
    raise Failure(f"{tag}: the {size[0]}x{size[1]} picture was not held within {timeout} s")


def show_pictures(args, display, workdir):
    """A folder of two pictures set as the picture show's directory with the keyboard (the
    scene chosen first, Alt+D, the folder typed, Enter); the saver then reveals the first
    over a few seconds, holds it exactly as its file's pixels, then shows the second."""
    folder = os.path.join(workdir, "pictures")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    first = bmp_file(os.path.join(folder, "a.bmp"), 200, 100, lambda x, y: (40 + x, 250 - 2 * y, 120))
    second = bmp_file(os.path.join(folder, "b.bmp"), 160, 120, lambda x, y: (200, 30 + y, 30 + x))

    config = Program(args.program, ["/c"], display, workdir, "pictures-choose")
    try:
        config.window(SETTINGS)
        config.key(*keys_to(listed_scenes(args.scenes), "ビットマップ劇場"))
        config.key("alt+d", "End", *["BackSpace"] * 12)  # the field held "\windows\"
        config.type(folder)
        config.key("Return")
        check(config.finish() == 1, "/c did not end with 1")
    finally:
        config.kill()
    values, _ = profile(workdir)
    check(values.get((SECTION, "スクリーン設定")) == "ビットマップ劇場", f"stored {values}")
    check(values.get((SECTION, "ﾋﾞｯﾄﾏｯﾌﾟﾃﾞｨﾚｸﾄﾘ")) == folder + "\\", f"stored {values}")

    saver = save_screen(args, display, workdir, "pictures")
    try:
        started = time.monotonic()
        partial = wait_for_picture(display, workdir, "pictures-first", (200, 100), first, 15.0)
        revealed = time.monotonic() - started
        check(partial >= 2 and revealed > 2.0, f"the first picture came whole at once ({partial} shots in part, "
                                               f"{revealed:.1f} s)")
        box, raw = shown_picture(display, os.path.join(workdir, "pictures-held.png"))
        check(box and box[:2] == (200, 100) and raw == first, "the first picture was not held")
        wait_for_picture(display, workdir, "pictures-second", (160, 120), second, 20.0)
        unlock(saver, display, workdir, "tsuki", "pictures")
    finally:
        saver.kill()


def photo_png(path, width, height):
    """A photo-like PNG: a gradient with a few shapes over it, nowhere black."""
    subprocess.run(["convert", "-size", f"{width}x{height}", "gradient:#3060c0-#e0b050",
         "-fill", "#30c040", "-draw", f"circle {width // 3},{height // 3} {width // 2},{height // 2}",
         "-fill", "#d02030", "-draw", f"rectangle {width * 3 // 5},{height * 3 // 5} {width * 9 // 10},{height * 7 // 8}",
         "-fill", "#f0f0f0", "-draw", f"polygon {width // 8},{height * 9 // 10} {width // 3},{height * 2 // 3} "
                                      f"{width // 2},{height * 19 // 20}", path], check=True)


def mean_difference(a, b):
    return sum(abs(x - y) for x, y in zip(a, b)) / len(a) if a and len(a) == len(b) else 255


def show_a_photo(args, display, workdir):
    """A folder holding only a 1600 x 1200 PNG photo is accepted in /c; the saver then shows
    it whole, scaled to fit the screen, its colours those of ImageMagick's own scaling."""
    folder = os.path.join(workdir, "photos")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    photo = os.path.join(folder, "photo.png")
    photo_png(photo, 1600, 1200)
    fitted = (SCREEN_W, SCREEN_W * 1200 // 1600)
    expected = subprocess.run(["convert", photo, "-resize", f"{fitted[0]}x{fitted[1]}!", "-depth", "8", "rgb:-"],
                              check=True, capture_output=True).stdout

    config = Program(args.program, ["/c"], display, workdir, "photo-choose")
    try:
        config.window(SETTINGS)
        config.key("alt+d", "End", *["BackSpace"] * (len(folder) + 8))  # the field held the pictures' folder
        config.type(folder)
        config.key("Return")
        check(config.finish() == 1, "/c did not end with 1: the folder of a photo was refused")
    finally:
        config.kill()
    values, _ = profile(workdir)
    check(values.get((SECTION, "ﾋﾞｯﾄﾏｯﾌﾟﾃﾞｨﾚｸﾄﾘ")) == folder + "\\", f"stored {values}")

    saver = save_screen(args, display, workdir, "photo")
    try:
        end, i, seen = time.monotonic() + 12.0, 0, None
        while time.monotonic() < end:
            box, raw = shown_picture(display, os.path.join(workdir, f"photo-{i}.png"))
            i += 1
            if box and box[:2] == fitted:
                seen = mean_difference(raw, expected)
                if seen <= 1.0:
                    break
            time.sleep(0.3)
        check(seen is not None and seen <= 1.0,
              f"the photo was not shown whole at {fitted[0]}x{fitted[1]} (last box {box}, mean difference {seen})")
        unlock(saver, display, workdir, "tsuki", "photo")
    finally:
        saver.kill()


def balloon_dialog(args, display, workdir):
    """The balloon settings on their own, as balloon_dialog_demo shows them: the fast
    speed and no sound, OK."""
    if not args.balloon:
        return
    shown = Program(args.balloon, [], display, workdir, "balloon")
    try:
        dialog = shown.window(BALLOON)
        if args.docs:
            dialog.capture(os.path.join(args.docs, "balloon-dialog.png"))
        dialog.click((32, 45, 35, 10))   # 速い
        dialog.click((106, 47, 62, 10))  # こわれる音
        shown.key("Return")
        check(shown.finish() == 1, "the balloon dialog did not end with 1")
    finally:
        shown.kill()
    values, _ = profile(workdir)
    check(values.get((SECTION, "Balloonのｽﾋﾟｰﾄﾞ")) == "3" and values.get((SECTION, "サウンド")) == "0",
          f"stored {values}")


def balloons_rise(display, workdir, tag, count=6):
    """From screenshots half a second apart: the colours of the four balloons seen on the
    screen, and how fast the picture's rows of colour move up (pixels a second, the median
    over the pairs), each pair's move taken as the upward shift that best lays the later
    shot's row profile over the earlier one's."""
    shown, profiles, times = set(), [], []
    for i in range(count):
        time.sleep(0.5)
        times.append(time.monotonic())
        path = os.path.join(workdir, f"{tag}-{i}.png")
        run(["import", "-window", "root", path], display)
        histogram = run(["convert", path, "-format", "%c", "histogram:info:-"], display)
        shown |= {name for name, hex_ in (("green", "#00FF00"), ("yellow", "#FFFF00"), ("red", "#FF0000"),
                                          ("cyan", "#00FFFF")) if hex_ in histogram}
        rows = subprocess.run(["convert", path, "-fill", "white", "+opaque", "black", "-colorspace", "gray",
                               "-scale", f"1x{SCREEN_H}!", "-depth", "8", "gray:-"],
                              check=True, capture_output=True).stdout
        profiles.append(list(rows))

    def overlap(first, second, shift):  # second[y] against first[y - shift]
        return sum(min(second[y], first[y - shift]) for y in range(max(0, shift), min(SCREEN_H, SCREEN_H + shift)))

    speeds = []
    for i in range(1, count):
        best = max(range(-400, 101, 2), key=lambda shift: overlap(profiles[i - 1], profiles[i], shift))
        speeds.append(-best / (times[i] - times[i - 1]))
    return shown, sorted(speeds)[len(speeds) // 2]


def choose_balloons(args, display, workdir):
    """The balloons chosen by keyboard (Home, then Down to their place in the sorted list), their
    settings opened from the settings dialog, "速い" and OK, then OK. The next saver shows
    balloons of all four colours rising fast, and asks for the password set before."""
    config = Program(args.program, ["/c"], display, workdir, "balloons")
    try:
        dialog = config.window(SETTINGS)
        config.key(*keys_to(listed_scenes(args.scenes), "ふうせんふわふわ"))
        dialog.click(BALLOON_BUTTON)
        balloon = config.window(BALLOON)
        balloon.click(FAST)
        config.key("Return")
        config.gone(BALLOON)
        config.key("Return")  # the focus is back on OK
        check(config.finish() == 1, "/c did not end with 1")
    finally:
        config.kill()
    values, _ = profile(workdir)
    check(values.get((SECTION, "スクリーン設定")) == "ふうせんふわふわ", f"stored {values}")
    check(values.get((SECTION, "Balloonのｽﾋﾟｰﾄﾞ")) == "3", f"stored {values}")

    saver = save_screen(args, display, workdir, "balloons")
    try:
        shown, speed = balloons_rise(display, workdir, "balloons")
        check(shown == {"green", "yellow", "red", "cyan"}, f"balloon colours on the screen: {shown}")
        # Fast: 1 to 30 pixels a tick, some 300 a second; normal would be some 60.
        check(speed > 150, f"the balloons rise at {speed:.0f} pixels a second")
        print(f"balloons seen: {sorted(shown)}, rising at {speed:.0f} pixels a second")
        unlock(saver, display, workdir, "tsuki", "balloons")
    finally:
        saver.kill()


def scene_list_leaves_nothing(args, display, workdir):
    """The scene list dropped and "ふうせんふわふわ" clicked: the list closes, and what it
    covered shows at once as it was before it dropped; OK stores the balloons."""
    store(workdir, "スクリーン設定", "カニとり合戦")
    config = Program(args.program, ["/c"], display, workdir, "drop")
    try:
        dialog = config.window(SETTINGS)
        before = dialog.area(Shot(display, os.path.join(workdir, "drop-before.png")), DROPPED)
        dialog.click(SCENE_ARROW)
        time.sleep(0.3)
        dropped = dialog.area(Shot(display, os.path.join(workdir, "drop-open.png")), DROPPED)
        check(dropped != before, "the scene list did not drop")
        x, y = dialog.centre((DROPPED[0], DROPPED[1], DROPPED[2], 0))
        row = listed_scenes(args.scenes).index("ふうせんふわふわ")  # 16 pixels each, below a 1-pixel border
        run(["xdotool", "mousemove", str(x), str(y + 1 + 16 * row + 8), "click", "1"], display)
        time.sleep(0.3)
        after = dialog.area(Shot(display, os.path.join(workdir, "drop-after.png")), DROPPED)
        check(after == before, "the closed list's picture is still on the dialog (drop-after.png)")
        dialog.click(OK)
        check(config.finish() == 1, "/c did not end with 1")
    finally:
        config.kill()
    values, _ = profile(workdir)
    check(values.get((SECTION, "スクリーン設定")) == "ふうせんふわふわ", f"stored {values}")


def sound_box_holds(args, display, workdir):
    """The balloons and the sound stored: "音を出す" cleared (Alt+S), back to the scene list
    (Shift+Tab four times; its focus reads the stored settings again) and on to "Balloonの設定"
    (Tab, Tab, Space). Its "こわれる音" shows clear, as "音を出す" does; its Escape leaves
    "音を出す" clear, and OK stores the sound off."""
    store(workdir, "スクリーン設定", "ふうせんふわふわ")
    store(workdir, "サウンド", "1")
    config = Program(args.program, ["/c"], display, workdir, "sound")
    try:
        dialog = config.window(SETTINGS)
        checked = dialog.check_box(Shot(display, os.path.join(workdir, "sound-on.png")), SOUND)
        config.key("alt+s")
        time.sleep(0.2)
        cleared = dialog.check_box(Shot(display, os.path.join(workdir, "sound-off.png")), SOUND)
        check(cleared != checked, "Alt+S did not clear \"音を出す\"")
        config.key("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "Tab", "Tab", "space")
        balloon = config.window(BALLOON)
        burst = balloon.check_box(Shot(display, os.path.join(workdir, "sound-balloon.png")), BURST_SOUND)
        check(burst == cleared, "\"こわれる音\" is not clear as \"音を出す\" shows it (sound-balloon.png)")
        config.key("Escape")
        config.gone(BALLOON)
        time.sleep(0.2)
        back = dialog.check_box(Shot(display, os.path.join(workdir, "sound-back.png")), SOUND)
        check(back == cleared, "\"音を出す\" is checked again after the balloon dialog's Escape (sound-back.png)")
        config.key("Return")  # the focus is back on OK
        check(config.finish() == 1, "/c did not end with 1")
    finally:
        config.kill()
    values, _ = profile(workdir)
    check(values.get((SECTION, "サウンド")) == "0", f"stored {values}")


def settings_help(args, display, workdir):
    """F1 in the settings opens their topic, its title a heading in the help window beside
    the dialog (no message box); Escape closes it, and the settings' Escape then cancels."""
    config = Program(args.program, ["/c"], display, workdir, "help")
    try:
        dialog = config.window(SETTINGS)
        config.key("F1")
        help_window = config.window(HELP)
        path = os.path.join(workdir, "settings-help.png")
        help_window.capture(path)
        if args.docs:
            shutil.copy(path, os.path.join(args.docs, "settings-help.png"))
        check(not config.shown("ソラネ"), "a message box came up")
        shot = Shot(display, os.path.join(workdir, "help-root.png"))
        heading = sum(1 for y in range(help_window.top + 24, help_window.top + 48)
                      for x in range(help_window.left + 8, help_window.left + 8 + 6 * 16) if shot.at(x, y) == NAVY)
        check(heading > 40, f"no heading in the help window ({heading} navy pixels; {path})")
        config.key("Escape")
        config.gone(HELP)
        check(config.shown(SETTINGS), "the settings went with the help window")
        config.key("Escape")
        check(config.finish() == 1, "/c did not end with 1")
    finally:
        config.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True, help="sorane")
    parser.add_argument("--balloon", help="balloon_dialog_demo, the balloon dialog on its own")
    parser.add_argument("--scenes", required=True, help="sorane.xml, for the scene list's names")
    parser.add_argument("--out", help="folder for logs and screenshots (default: a temporary one)")
    parser.add_argument("--docs", help="folder for the dialogs' pictures at 1:1")
    args = parser.parse_args()

    if (missing := missing_tools()) is not None:
        return missing

    if args.docs:
        os.makedirs(args.docs, exist_ok=True)
    # One story: each case starts from what the one before stored.
    cases = [("choose the fireworks", choose_fireworks), ("set a password", set_password),
             ("change the password", change_password), ("cancel changes nothing", cancel),
             ("nothing stored on a full disk", full_disk), ("choose the balloons", choose_balloons),
             ("show my pictures", show_pictures), ("show a photo", show_a_photo),
             ("balloon settings", balloon_dialog), ("the scene list leaves nothing behind", scene_list_leaves_nothing),
             ("the sound box holds what the user made it", sound_box_holds), ("the settings' help", settings_help)]
    return run_suite(cases, args, "sorane-configure-", SCREEN_W, SCREEN_H, stop_at_failure=True, keep=True)

if __name__ == "__main__":
    sys.exit(main())
