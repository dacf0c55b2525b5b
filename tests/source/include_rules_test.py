#!/usr/bin/python3
"""The include check on small made-up trees: each case plants one fault (or none)
in a map of three rooms and says what the check must report."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "include_rules.py")

# base/ is the bottom, skin/ and controls/ sit on it side by side, and the
# backend under platform/ is a room of its own, apart from the contract above it.
ROWS = {
    "base": "| `src/base/` | what everyone uses | the standard library only |",
    "skin": "| `src/skin/` | skin drawing | `src/base/` |",
    "controls": "| `src/controls/` | the buttons | `src/base/`, `src/skin/` (its `Painter`) |",
    "platform": "| `src/platform/` | the contract | `src/base/` |",
    "backend": "| `src/platform/linux/` | a backend | `src/platform/` |",
}
FILES = {
    "src/base/log.h": "#pragma once\n#include <string>\n",
    "src/skin/draw.h": '#pragma once\n#include "base/log.h"\n#include "skin/other.h"\n',
    "src/skin/other.h": "#pragma once\n",
    "src/controls/button.cpp": '#include "base/log.h"\n#include "skin/draw.h"\n',
    "src/platform/window.h": '#pragma once\n#include "base/log.h"\n',
    "src/platform/linux/window.cpp": '#include "platform/window.h"\n',
}

CASES = [
    # (name, rows changed (None: row left out), files changed, problems expected)
    ("a tree that keeps the map passes", {}, {}, []),
    ("an include the map does not allow names its file and line", {},
     {"src/skin/draw.h": '#pragma once\n#include "base/log.h"\n#include "controls/button.h"\n',
      "src/controls/button.h": "#pragma once\n"},
     ['src/skin/draw.h:3: `src/skin/` may not include "controls/button.h" (`src/controls/`)']),
    ("a backend is not its contract's room", {},
     {"src/platform/window.h": '#pragma once\n#include "platform/linux/window.h"\n',
      "src/platform/linux/window.h": "#pragma once\n"},
     ['src/platform/window.h:2: `src/platform/` may not include "platform/linux/window.h"']),
    ("two rooms that include each other are named with both places",
     {"skin": "| `src/skin/` | skin drawing | `src/base/`, `src/controls/` |"},
     {"src/skin/draw.h": '#pragma once\n#include "controls/state.h"\n', "src/controls/state.h": "#pragma once\n"},
     ["`src/controls/` and `src/skin/` may include each other",
      "`src/controls/` and `src/skin/` include each other: src/controls/button.cpp:2 and src/skin/draw.h:2"]),
    ("a map that lets two rooms include each other fails before any code does",
     {"skin": "| `src/skin/` | skin drawing | `src/base/`, `src/controls/` |"}, {},
     ["`src/controls/` and `src/skin/` may include each other"]),
    ("a file in a folder the map leaves out", {}, {"src/extra/new.cpp": "\n"},
     ["src/extra/new.cpp: lies in no room"]),
    ("an include of a folder the map leaves out", {}, {"src/base/log.h": '#pragma once\n#include "extra/new.h"\n'},
     ['src/base/log.h:2: includes "extra/new.h", which lies in no room']),
    ("a May include entry that is no room, or misspells one", {"base": "| `src/base/` | what everyone uses | `src/std/`, `src/skin` |"}, {},
     ["`src/std/` may be included, but it is no room of the table",
      "`src/skin` may be included, but it is no room of the table"]),
    ("a row left out of the map leaves its files in no room", {"backend": None}, {},
     ["src/platform/linux/window.cpp: lies in no room"]),
]


def plant(root, rows, files):
    table = [row for row in (rows.get(name, ROWS[name]) for name in ROWS) if row is not None]
    text = "# The map\n\n## The rooms\n\n| Folder | What lives there | May include |\n|---|---|---|\n"
    text += "\n".join(table) + "\n\n## Something else\n\n| Folder | Tests |\n|---|---|\n| `src/other/` | none |\n"
    os.makedirs(os.path.join(root, "docs"))
    with open(os.path.join(root, "docs", "architecture.md"), "w", encoding="utf-8") as out:
        out.write(text)
    for path, content in {**FILES, **files}.items():
        os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as out:
            out.write(content)


class IncludeRulesTest(unittest.TestCase):
    def test_cases(self):
        for name, rows, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                plant(root, rows, files)
                run = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True, check=False)
                self.assertEqual(run.returncode, 1 if expected else 0, run.stderr)
                for problem in expected:
                    self.assertIn(problem, run.stderr)
                self.assertEqual(len(run.stderr.splitlines()), len(expected), run.stderr)


if __name__ == "__main__":
    unittest.main()
