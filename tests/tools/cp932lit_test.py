#!/usr/bin/env python3
"""tools/cp932/cp932lit.py against GCC: every literal the step escapes, in the tree
and in a table of awkward cases, must be stored as the same bytes as GCC
stores the original with -fexec-charset=CP932."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = sys.argv.pop(1) if len(sys.argv) > 1 else os.getcwd()
sys.path.insert(0, os.path.join(ROOT, "tools", "cp932"))
import cp932lit  # noqa: E402
import glibc_iconv  # noqa: E402

DIRS = ["host", "settings", "password", "scenes", "module", "platform", "tools", "tests", "bench", "fuzz"]

# Sources of the awkward cases: the literals GCC must agree on, and text the
# step must leave as it is.
CASES = r'''
const char* a = "ソA";            // ソ is 83 5C: the A would join a hex escape
const char* b = "設定\n";
const char* c = "ａＢｃ" "x" "日本";
const char* d = "\x41" "円9";
const char* e = "～－￥¬";        // the ambiguous ones, as glibc maps them
const char* f = "\u30bd\u0041";   // universal character names
int g = 1'000 + 'x';              // a digit separator is no quote
int h = 'ア';
const char* i = "a\"ネ\\";
'''
UNTOUCHED = r'''
// コメント "ソ"
/* 'ラ' */
const char8_t* u = u8"ソラネ";
const char* plain = "ascii only \x83";
'''


def compile_data(symbols, charset_flags, workdir, name):
    """Each symbol's initialised data as GCC's assembly lists it."""
    source = os.path.join(workdir, name + ".cpp")
    with open(source, "w", encoding="utf-8") as f:
        for index, (kind, literal) in enumerate(symbols):
            if kind == "'":
                f.write(f"extern const int t{index} = {literal};\n")
            else:
                f.write(f"extern const char t{index}[] = {literal};\n")
    assembly = os.path.join(workdir, name + ".s")
    subprocess.run(["g++", "-std=c++20", "-w", "-S", "-o", assembly, source, *charset_flags], check=True)
    blocks = {}
    current = None
    with open(assembly, encoding="latin-1") as f:
        for line in f:
            label = re.match(r"^(t\d+):", line)
            if label:
                current = label.group(1)
                blocks[current] = []
            elif current and re.match(r"^\s+\.(string|ascii|byte|long|zero)\b", line):
                blocks[current].append(line.strip())
            elif current and line.strip().startswith(".") is False:
                current = None
    return blocks


class Cp932LiteralsTest(unittest.TestCase):
    def setUp(self):
        if shutil.which("g++") is None:
            self.fail("g++ is missing: GCC's -fexec-charset is what the step is held against")
        self.encoder = glibc_iconv.Converter("UTF-8", "CP932")
        self.workdir = tempfile.mkdtemp(prefix="cp932lit-")

    def tearDown(self):
        shutil.rmtree(self.workdir)

    def assertSameAsGcc(self, literals, where):
        symbols = [(literal.text[-1], literal.text) for literal in literals]
        escaped = [(literal.text[-1], literal.escaped) for literal in literals]
        ours = compile_data(escaped, [], self.workdir, "escaped")
        gcc = compile_data(symbols, ["-finput-charset=UTF-8", "-fexec-charset=CP932"], self.workdir, "original")
        self.assertEqual(len(gcc), len(literals))
        for index, literal in enumerate(literals):
            name = f"t{index}"
            self.assertEqual(ours[name], gcc[name], f"{where[index]}: {literal.text} stored as {literal.escaped}")

    def test_every_literal_of_the_tree_matches_gcc(self):
        sources = cp932lit.list_sources(ROOT, DIRS, self.encoder)
        literals, where = [], []
        for rel in sources:
            with open(os.path.join(ROOT, rel), encoding="utf-8") as f:
                for literal in cp932lit.escaped_literals(f.read(), self.encoder):
                    literals.append(literal)
                    where.append(f"{rel}:{literal.line}")
        # The system's texts live in these; a lister that finds none is broken.
        for rel in ["scenes/scene_catalogue.h", "settings/config_dialog.cpp", "password/change_password.cpp"]:
            self.assertIn(rel, sources)
        self.assertGreater(len(literals), 100)
        self.assertSameAsGcc(literals, where)

    def test_awkward_cases_match_gcc(self):
        literals = cp932lit.escaped_literals(CASES, self.encoder)
        self.assertEqual(len(literals), 9)
        self.assertIn('"\\x83\\x5C" "A"', [literal.escaped for literal in literals])
        self.assertIn('"\\x89\\x7E" "9"', [literal.escaped for literal in literals])
        self.assertSameAsGcc(literals, [f"case line {literal.line}" for literal in literals])

    def test_comments_wide_and_ascii_texts_stay(self):
        self.assertEqual(cp932lit.escaped_literals(UNTOUCHED, self.encoder), [])

    def test_a_text_without_a_cp932_form_is_refused(self):
        with self.assertRaisesRegex(cp932lit.LiteralError, "line 2: 'é' has no CP932 form"):
            cp932lit.literals('int x;\nconst char* s = "café";\n', self.encoder)

    def test_escaped_copy_finds_its_includes(self):
        folder = os.path.join(self.workdir, "tree", "area")
        os.makedirs(folder)
        with open(os.path.join(folder, "plain.h"), "w") as f:
            f.write("#pragma once\n")
        with open(os.path.join(folder, "texts.h"), "w", encoding="utf-8") as f:
            f.write('#pragma once\ninline const char* kName = "ソラネ";\n')
        with open(os.path.join(folder, "user.cpp"), "w", encoding="utf-8") as f:
            f.write('#include "plain.h"\n#include "texts.h"\n#include "missing.h"\nconst char* s = "設定";\n')
        root, out = os.path.join(self.workdir, "tree"), os.path.join(self.workdir, "out")
        text = cp932lit.escape_file(root, out, "area/user.cpp", self.encoder)
        self.assertIn(f'#include "{folder}/plain.h"', text)
        self.assertIn(f'#include "{out}/area/texts.h"', text)
        self.assertIn('#include "missing.h"', text)
        self.assertTrue(text.startswith('#include'))
        header = cp932lit.escape_file(root, out, "area/texts.h", self.encoder)
        self.assertTrue(header.startswith(f'#line 1 "{root}/area/texts.h"\n'))


if __name__ == "__main__":
    unittest.main()
