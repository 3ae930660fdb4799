#!/usr/bin/env python3
"""Stores the program's texts as CP932 whatever the compiler: every narrow
string and character literal holding characters beyond ASCII is rewritten
with those characters as their CP932 bytes in escapes, so a compiler without
-fexec-charset=CP932 (clang, em++) builds the same bytes GCC stored with it.

  cp932lit.py list ROOT DIR...          the sources under ROOT/DIR... that need it
  cp932lit.py escape ROOT OUTROOT FILE  ROOT/FILE escaped into OUTROOT/FILE
  cp932lit.py check ROOT LIST STAMP DIR...
                                        fails when the sources that need it are no
                                        longer those of the file LIST, touching
                                        STAMP so that CMake configures again
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glibc_iconv  # noqa: E402

PREFIXES = {"u8", "u", "U", "L"}
RAW_PREFIXES = {"R", "u8R", "uR", "UR", "LR"}
HEX = "0123456789abcdefABCDEF"
SIMPLE_ESCAPES = "'\"?\\abfnrtv\n"
SOURCE_SUFFIXES = (".cpp", ".h")


class LiteralError(Exception):
    pass


class Literal:
    """One literal of a source: where it starts and ends, its text, and its
    escaped form (None when it stays as it is)."""

    def __init__(self, start, end, line, text, escaped):
        self.start, self.end, self.line, self.text, self.escaped = start, end, line, text, escaped


def _skip_quoted(text, i, quote):
    """Index past the closing quote of a literal whose opening quote is at i."""
    i += 1
    while i < len(text):
        c = text[i]
        if c == "\\":
            i += 2
            continue
        if c == quote:
            return i + 1
        if c == "\n":
            break
        i += 1
    raise LiteralError("a literal runs to the end of its line")


def _escape_body(body, quote, encoder):
    """The literal's body with its characters beyond ASCII as CP932 escapes;
    None when it holds none. In strings a hex escape followed by a hex digit is
    ended by splitting the literal; character literals get octal escapes,
    which never take more than three digits."""
    out = []
    changed = False
    after_hex = False
    i = 0
    while i < len(body):
        c = body[i]
        if c == "\\":
            kind = body[i + 1]
            if kind in "uU":
                width = 4 if kind == "u" else 8
                code = body[i + 2:i + 2 + width]
                if len(code) != width or any(h not in HEX for h in code):
                    raise LiteralError("a universal character name is cut short")
                chars = chr(int(code, 16))
                i += 2 + width
            else:
                end = i + 2
                if kind == "x":
                    while end < len(body) and body[end] in HEX:
                        end += 1
                elif kind in "01234567":
                    while end < len(body) and end < i + 4 and body[end] in "01234567":
                        end += 1
                elif kind not in SIMPLE_ESCAPES:
                    raise LiteralError(f"unknown escape \\{kind}")
                out.append(body[i:end])
                after_hex = kind == "x"
                i = end
                continue
        elif ord(c) < 0x80:
            if after_hex and c in HEX:
                out.append('" "')
            out.append(c)
            after_hex = False
            i += 1
            continue
        else:
            end = i
            while end < len(body) and ord(body[end]) >= 0x80:
                end += 1
            chars = body[i:end]
            i = end
        data = encoder.convert(chars.encode("utf-8"))
        if data is None:
            raise LiteralError(f"{chars!r} has no CP932 form")
        changed = True
        if quote == "'":
            out.extend(f"\\{b:03o}" for b in data)
        else:
            out.extend(f"\\x{b:02X}" for b in data)
            after_hex = True
    return "".join(out) if changed else None


def literals(text, encoder):
    """Every string and character literal of a C++ source, in order."""
    found = []
    i = 0
    line = 1
    n = len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            if end < 0:
                raise LiteralError(f"line {line}: a comment is never closed")
            line += text.count("\n", i, end)
            i = end + 2
        elif c.isdigit() or (c == "." and i + 1 < n and text[i + 1].isdigit()):
            # A number, whose digit separators (1'000) are no literals.
            i += 1
            while i < n and (text[i].isalnum() or text[i] in "_.'" or
                             (text[i] in "+-" and text[i - 1] in "eEpP")):
                i += 1
        elif c.isalpha() or c == "_":
            start = i
            while i < n and (text[i].isalnum() or text[i] == "_"):
                i += 1
            word = text[start:i]
            if i < n and text[i] == '"' and word in RAW_PREFIXES:
                open_paren = text.find("(", i)
                delimiter = ")" + text[i + 1:open_paren] + '"'
                end = text.find(delimiter, open_paren)
                if end < 0:
                    raise LiteralError(f"line {line}: a raw string is never closed")
                end += len(delimiter)
                if word == "R" and any(ord(ch) >= 0x80 for ch in text[i:end]):
                    raise LiteralError(f"line {line}: a raw string holds text beyond ASCII; write it as a plain literal")
                line += text.count("\n", i, end)
                i = end
            elif i < n and text[i] in "\"'" and word in PREFIXES:
                end = _skip_quoted(text, i, text[i])
                found.append(Literal(start, end, line, text[start:end], None))
                i = end
        elif c in "\"'":
            end = _skip_quoted(text, i, c)
            try:
                escaped = _escape_body(text[i + 1:end - 1], c, encoder)
            except LiteralError as error:
                raise LiteralError(f"line {line}: {error}") from None
            found.append(Literal(i, end, line, text[i:end], None if escaped is None else c + escaped + c))
            i = end
        else:
            i += 1
    return found


def escaped_literals(text, encoder):
    return [literal for literal in literals(text, encoder) if literal.escaped is not None]


def needs_escaping(path, encoder):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if all(ord(c) < 0x80 for c in text):
        return False
    return bool(escaped_literals(text, encoder))


def list_sources(root, dirs, encoder):
    found = []
    for top in dirs:
        for folder, subdirs, files in os.walk(os.path.join(root, top)):
            subdirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(folder, name)
                    try:
                        if needs_escaping(path, encoder):
                            found.append(os.path.relpath(path, root))
                    except LiteralError as error:
                        raise LiteralError(f"{path}: {error}") from None
    return found


INCLUDE = re.compile(r'^(\s*#\s*include\s*)"([^"]+)"', re.MULTILINE)


def escape_file(root, out_root, rel, encoder):
    """The escaped text of root/rel as it is to stand at out_root/rel. A quoted
    include found beside the original is named by its full path (the escaped
    copy's where that file is escaped too), as the copy stands elsewhere."""
    source = os.path.join(root, rel)
    with open(source, encoding="utf-8") as f:
        text = f.read()
    parts = []
    last = 0
    for literal in escaped_literals(text, encoder):
        parts.append(text[last:literal.start])
        parts.append(literal.escaped)
        last = literal.end
    parts.append(text[last:])
    text = "".join(parts)

    def beside(match):
        name = match.group(2)
        original = os.path.normpath(os.path.join(os.path.dirname(source), name))
        if not os.path.exists(original):
            return match.group(0)
        if needs_escaping(original, encoder):
            original = os.path.join(out_root, os.path.relpath(original, root))
        return f'{match.group(1)}"{original}"'

    text = INCLUDE.sub(beside, text)
    # A header's diagnostics name the original; a source's name the copy (at
    # the same lines), as GCC takes a main file under another name for a header.
    return f'#line 1 "{source}"\n' + text if rel.endswith(".h") else text


def main(argv):
    with glibc_iconv.Converter("UTF-8", "CP932") as encoder:
        try:
            if len(argv) >= 3 and argv[1] == "list":
                print("\n".join(list_sources(argv[2], argv[3:], encoder)))
                return 0
            if len(argv) >= 5 and argv[1] == "check":
                root, listed, stamp = argv[2:5]
                with open(listed, encoding="utf-8") as f:
                    expected = f.read().split()
                found = list_sources(root, argv[5:], encoder)
                if found == expected:
                    return 0
                os.utime(stamp)
                changed = sorted(set(found) ^ set(expected))
                print(f"cp932lit: the texts beyond ASCII moved ({' '.join(changed)}): build again, "
                      "which configures anew", file=sys.stderr)
                return 1
            if len(argv) == 5 and argv[1] == "escape":
                root, out_root, rel = argv[2:]
                text = escape_file(root, out_root, rel, encoder)
                out = os.path.join(out_root, rel)
                os.makedirs(os.path.dirname(out), exist_ok=True)
                with open(out + ".tmp", "w", encoding="utf-8") as f:
                    f.write(text)
                os.replace(out + ".tmp", out)
                return 0
        except LiteralError as error:
            print(f"cp932lit: {error}", file=sys.stderr)
            return 1
        except OSError as error:
            print(f"cp932lit: {error}", file=sys.stderr)
            return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
