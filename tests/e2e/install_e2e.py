#!/usr/bin/env python3
"""`cmake --install` into a temporary prefix: every file in place, the desktop
entry accepted by desktop-file-validate, sorane.xml parsed and offering every
scene the program knows, the icons of their sizes, both man pages read by man."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

SIZES = [16, 22, 24, 32, 48, 64, 128, 256]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True)
    args = parser.parse_args()
    for tool in ("desktop-file-validate", "identify", "man"):
        if not shutil.which(tool):
            print(f"FAIL: {tool} is missing (desktop-file-utils, imagemagick, man-db)")
            return 1
    prefix = tempfile.mkdtemp(prefix="sorane-install-")
    failures = []
    try:
        subprocess.run(["cmake", "--install", args.build, "--prefix", prefix], check=True, capture_output=True)
        files = {"bin/sorane", "bin/sorane-capture", "share/applications/sorane.desktop",
                 "share/xscreensaver/config/sorane.xml", "share/man/man1/sorane.1",
                 "share/man/man1/sorane-capture.1"}
        files |= {f"share/icons/hicolor/{s}x{s}/apps/sorane.png" for s in SIZES}
        installed = {os.path.relpath(os.path.join(d, f), prefix) for d, _, fs in os.walk(prefix) for f in fs}
        if installed != files:
            failures.append(f"missing {sorted(files - installed)}, unexpected {sorted(installed - files)}")
        if not os.access(os.path.join(prefix, "bin/sorane"), os.X_OK):
            failures.append("bin/sorane is not executable")
        for s in SIZES:
            path = os.path.join(prefix, f"share/icons/hicolor/{s}x{s}/apps/sorane.png")
            if os.path.exists(path):
                size = subprocess.run(["identify", "-format", "%w %h %A", path], capture_output=True, text=True).stdout
                if not size.startswith(f"{s} {s} ") or "False" in size:
                    failures.append(f"icon {s}: {size!r} (want {s}x{s} with alpha)")
        validated = subprocess.run(["desktop-file-validate", os.path.join(prefix, "share/applications/sorane.desktop")],
                                   capture_output=True, text=True)
        if validated.returncode != 0 or validated.stdout.strip():
            failures.append(f"desktop-file-validate: {validated.stdout}{validated.stderr}")
        with open(os.path.join(prefix, "share/applications/sorane.desktop")) as f:
            if "Exec=sorane /c" not in f.read():
                failures.append("the desktop entry does not run sorane /c")

        hack = ElementTree.parse(os.path.join(prefix, "share/xscreensaver/config/sorane.xml")).getroot()
        offered = [o.get("arg-set") for o in hack.iter("option") if o.get("arg-set", "").startswith("--scene ")]
        unknown = subprocess.run([os.path.join(prefix, "bin/sorane"), "--window", "--scene", "no-such-scene"],
                                 capture_output=True, text=True, env=dict(os.environ, DISPLAY=""))
        known = re.search(r"the scenes are:(.*)", unknown.stderr)
        if unknown.returncode != 2 or not known:
            failures.append(f"the installed program on an unknown scene: {unknown.returncode} {unknown.stderr!r}")
        elif offered != [f"--scene {n}" for n in known.group(1).split()]:
            failures.append(f"sorane.xml offers {offered}, the program knows {known.group(1).split()}")
        sounds = {o.get("arg-set") for o in hack.iter("option")} & {"--sound", "--no-sound"}
        if hack.find("command").get("arg") != "--root" or sounds != {"--sound", "--no-sound"}:
            failures.append("sorane.xml lacks --root or the sound switch")

        page = subprocess.run(["man", "-l", os.path.join(prefix, "share/man/man1/sorane.1")], capture_output=True,
                              text=True, env=dict(os.environ, MANPAGER="cat", MANWIDTH="100"))
        for word in ("--window-id", "--root", "--window", "--scene", "SORANE_WINDIR", "SORANE_SCALE",
                     "SORANE_BACKEND", "XSCREENSAVER_WINDOW", "sorane.ini"):
            if word not in page.stdout.replace("\u2010", "-"):
                failures.append(f"the man page lacks {word}")
        page = subprocess.run(["man", "-l", os.path.join(prefix, "share/man/man1/sorane-capture.1")],
                              capture_output=True, text=True, env=dict(os.environ, MANPAGER="cat", MANWIDTH="100"))
        for word in ("--scene", "--speed", "--pictures", "--seconds", "--size", "--out"):
            if word not in page.stdout.replace("\u2010", "-"):
                failures.append(f"sorane-capture's man page lacks {word}")
    finally:
        shutil.rmtree(prefix, ignore_errors=True)
    for f in failures:
        print("FAIL " + f)
    if not failures:
        print("PASS cmake --install puts every file in place")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
