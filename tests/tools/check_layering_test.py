#!/usr/bin/env python3
"""Runs check_layering.py on small trees and checks its verdict and findings."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layering.py")

# Externs of every accepted form, each defined in its header's own .cpp; an
# extern "C" object, a function declaration and commented-out includes that must
# all be left alone.
CLEAN = {
    "base/names.h": 'extern std::atomic<int> countOnly;\nextern char failureMessage[kNameSize];\n'
                    'extern "C" int cCounter;\nextern int Helper(int a);\n',
    "base/names.cpp": '#include "base/names.h"\nstd::atomic<int> countOnly{0};\n'
                      'char failureMessage[kNameSize];\n',
    "engine/worker.h": '#include "base/names.h"\nextern InstallerState* installerState;\n'
                       'extern WNDPROC buttonClassProc;\n',
    "engine/worker.cpp": '#include "engine/worker.h"\n#include <windows.h>\n'
                         '// #include "app/gone.h"\n/*\n#include "app/gone.h"\n*/\n'
                         'InstallerState* installerState = nullptr;\nWNDPROC buttonClassProc;\n',
    "app/main.cpp": '#include "engine/worker.h"\n#include "base/names.h"\n',
}

CASES = [  # name, extra files, exit status, what the output must say
    ("clean tree passes", {}, 0,
     ["layering: 3 folders, 3 modules, no circle; 4 globals defined beside their headers"]),
    ("folder circle", {"shell/frame.h": "", "app/state.h": "",
                       "app/entry.cpp": '#include "shell/frame.h"\n',
                       "shell/frame.cpp": '#include "shell/frame.h"\n#include "app/state.h"\n'}, 1,
     ["folder cycle: app -> shell -> app", "shell/frame.cpp:2 -> app/state.h",
      "1 folder circle(s), 0 module circle(s)"]),
    ("module circles inside one folder",
     {"engine/a.h": "", "engine/a.cpp": '#include "engine/b.h"\n',
      "engine/b.h": "", "engine/b.cpp": '#include "engine/a.h"\n',
      "engine/c.h": '#include "engine/d.h"\n', "engine/d.h": '#include "c.h"\n'}, 1,
     ["module cycle: engine/a -> engine/b -> engine/a", "engine/b.cpp:1 -> engine/a.h",
      "module cycle: engine/c -> engine/d -> engine/c", "0 folder circle(s), 2 module circle(s)"]),
    ("misplaced extern global",
     {"app/state.h": "extern int quitting;\nextern ATOM windowAtom;\n",
      "app/state.cpp": "ATOM windowAtom = 0;\n", "app/entry.cpp": "int quitting = 0;\n"}, 1,
     ["misplaced global: quitting, extern in app/state.h:1", "app/entry.cpp:1 instead",
      "1 misplaced global(s)"]),
    ("missing header after a move", {"app/text.h": "", "app/entry.cpp": '\n#include "shell/text.h"\n'}, 1,
     ['app/entry.cpp:2 includes "shell/text.h"', "did you mean app/text.h?",
      "1 missing header(s)"]),
]


class CheckLayeringTest(unittest.TestCase):
    def test_cases(self):
        for name, extra, status, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                for path, text in {**CLEAN, **extra}.items():
                    os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                    with open(os.path.join(root, path), "w") as f:
                        f.write(text)
                run = subprocess.run([sys.executable, CHECKER, root],
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                for text in expected:
                    self.assertIn(text, run.stdout)


if __name__ == "__main__":
    unittest.main()
