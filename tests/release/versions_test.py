#!/usr/bin/env python3
"""The one version number, the project's, is the one that `sorane --version`,
both man pages, sorane.xml and debian/changelog say."""
import argparse
import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--version", required=True, help="the project's version, from CMakeLists.txt")
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--program", required=True)
    args = parser.parse_args()
    said = {}
    run = subprocess.run([args.program, "--version"], capture_output=True, text=True,
                         env=dict(os.environ, DISPLAY="", WAYLAND_DISPLAY=""), timeout=30)
    said["sorane --version"] = run.stdout.strip() if run.returncode == 0 else f"exit {run.returncode}"
    for page in ("sorane", "sorane-capture"):
        with open(os.path.join(args.build, "share", f"{page}.1"), encoding="utf-8") as f:
            th = f.readline()
        found = re.match(r'\.TH \S+ 1 "[^"]*" "sorane (\S+)"', th)
        said[f"{page}.1"] = found.group(1) if found else th.strip()
    with open(os.path.join(args.build, "share", "sorane.xml"), encoding="utf-8") as f:
        found = re.search(r"^Version (\S+)\.$", f.read(), re.M)
        said["sorane.xml"] = found.group(1) if found else "no version line"
    with open(os.path.join(args.source, "debian", "changelog"), encoding="utf-8") as f:
        found = re.match(r"sorane \(([^)]+)\)", f.readline())
        said["debian/changelog"] = found.group(1) if found else "no version"
    wanted = {"sorane --version": f"sorane {args.version}"}
    wrong = [f"{where} says {what!r}, not {wanted.get(where, args.version)!r}"
             for where, what in said.items() if what != wanted.get(where, args.version)]
    for w in wrong:
        print("FAIL " + w)
    if not wrong:
        print(f"PASS every place says version {args.version}")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
