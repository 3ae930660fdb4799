#!/usr/bin/env python3
"""Writes the layer's CP932 tables (platform/kernel/codepage.cpp reads them)
from the build machine's iconv: every code of CP932 to its Unicode character
and every Unicode character to its code, with glibc's choice where several
codes share a character. What iconv can only approximate is left out, as the
layer refuses it.

  cp932tables.py OUT.cpp
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glibc_iconv  # noqa: E402

LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAIL_FIRST = 0x40
TRAILS = 0x100 - TRAIL_FIRST


def character(decoder, code):
    data = decoder.convert(code, strict=True)
    if data is None or len(data) != 4:
        return None
    return int.from_bytes(data, "little")


def rows(name, ctype, values, width, per_line=16):
    lines = [f"extern const {ctype} {name}[{len(values) // width}][{width}] = {{"]
    for start in range(0, len(values), width):
        lines.append("    {")
        row = values[start:start + width]
        for chunk in range(0, width, per_line):
            lines.append("        " + ", ".join(f"0x{v:04X}" for v in row[chunk:chunk + per_line]) + ",")
        lines.append("    },")
    lines.append("};")
    return lines


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with glibc_iconv.Converter("CP932", "UTF-32LE") as decoder, glibc_iconv.Converter("UTF-32LE", "CP932") as encoder:
        # 0xFFFF stands for "no character": CP932 has no code for U+FFFF.
        single = [character(decoder, bytes([b])) for b in range(0x100)]
        single = [0xFFFF if c is None or c > 0xFFFF else c for c in single]
        double = []
        for lead in LEADS:
            for trail in range(TRAIL_FIRST, 0x100):
                c = character(decoder, bytes([lead, trail]))
                double.append(0xFFFF if c is None or c > 0xFFFF else c)
        # Unicode to CP932 in pages of 256 characters (0 no code); a page without
        # any code is 0xFFFF in the index.
        pages = []
        page_index = []
        for page in range(0x100):
            codes = []
            for low in range(0x100):
                point = page << 8 | low
                data = None if 0xD800 <= point < 0xE000 else encoder.convert(point.to_bytes(4, "little"), strict=True)
                codes.append(0 if data is None else (data[0] if len(data) == 1 else data[0] << 8 | data[1]))
            if page == 0 or any(codes):
                page_index.append(len(pages) // 0x100)
                pages.extend(codes)
            else:
                page_index.append(0xFFFF)
    lines = [
        "// Made by tools/cp932/cp932tables.py from the build machine's iconv; do not edit.",
        "#include <cstdint>",
        "",
        "namespace plat::kernel::cp932 {",
        "",
        f"extern const std::uint8_t kLeads[{len(LEADS)}] = {{" + ", ".join(f"0x{b:02X}" for b in LEADS) + "};",
    ]
    lines += rows("kSingle", "char16_t", single, 0x100)
    lines += rows("kDouble", "char16_t", double, TRAILS)
    lines += rows("kPageIndex", "std::uint16_t", page_index, 0x100)
    lines += rows("kPages", "std::uint16_t", pages, 0x100)
    lines += ["", "}  // namespace plat::kernel::cp932", ""]
    with open(argv[1] + ".tmp", "w", encoding="ascii") as f:
        f.write("\n".join(lines))
    os.replace(argv[1] + ".tmp", argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
