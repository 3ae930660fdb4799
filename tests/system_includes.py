#!/usr/bin/env python3
"""The system's folders include downwards only, as HACKING.md's table says: host on top, then settings,
password, scenes, and module at the bottom; each may also include resources/ and platform/. Names every
include that breaks the order and ends nonzero."""
import pathlib
import re
import sys

MAY_INCLUDE = {
    "host": {"settings", "password", "scenes", "module"},
    "settings": {"password", "scenes", "module"},  # the settings dialog opens the password's dialog
    "password": {"scenes", "module"},  # the prompt keeps the run's protection when the file cannot be read
    "scenes": {"module"},
    "module": set(),
}
EVERYONE = {"platform", "resources"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/', re.MULTILINE)


def main():
    root = pathlib.Path(sys.argv[1])
    wrong = []
    for folder, allowed in MAY_INCLUDE.items():
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            for included in INCLUDE.findall(source.read_text(encoding="utf-8")):
                if included != folder and included not in allowed | EVERYONE:
                    wrong.append(f"{source.relative_to(root)} includes {included}/")
    for line in wrong:
        print(line)
    print(f"system includes: {len(wrong)} against the order" if wrong else "system includes: all point down")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
