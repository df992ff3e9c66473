#!/usr/bin/env python3
"""scripts/include-graph against small trees: an include that runs up and a
folder in no layer fail, naming the file; includes down the layers, within
a folder and of headers that are no file of the tree pass; so does the
real tree.

    include_graph_test.py INCLUDE_GRAPH REAL_SRC
"""
import os
import subprocess
import sys
import tempfile

SCRIPT, REAL_SRC = sys.argv[1], sys.argv[2]
CASES = [
    # (file, its include, exit code, what stderr must name)
    ("world/figure.h", '#include "display/surface.h"', 0, ""),
    ("world/figure.h", '#include "world/other.h"', 0, ""),
    ("world/figure.h", '#include "shooter_version.h"', 0, ""),
    ("platform/sdl/a.cpp", '#include "platform/clock.h"', 0, ""),
    ("archive/zip.cpp", '#include "shell/game.h"', 1, "archive includes shell, which lies above it: archive/zip.cpp"),
    ("platform/clock.cpp", '#include "platform/sdl/a.h"', 1, "platform includes platform/sdl"),
    ("gadgets/thing.cpp", '#include "platform/clock.h"', 1, "gadgets is in no layer"),
]
HEADERS = ["display/surface.h", "world/other.h", "platform/clock.h", "shell/game.h", "platform/sdl/a.h"]


def run(src):
    return subprocess.run([sys.executable, SCRIPT, src], capture_output=True, text=True)


failures = []
for path, line, code, named in CASES:
    with tempfile.TemporaryDirectory() as src:
        for header in HEADERS:
            os.makedirs(os.path.dirname(os.path.join(src, header)), exist_ok=True)
            open(os.path.join(src, header), "w").close()
        os.makedirs(os.path.dirname(os.path.join(src, path)), exist_ok=True)
        with open(os.path.join(src, path), "a") as f:
            f.write("#include <cstdint>\n" + line + "\n")
        result = run(src)
        if result.returncode != code or named not in result.stderr:
            failures.append("%s with %s: exit %d, stderr %r (expected %d naming %r)"
                            % (path, line, result.returncode, result.stderr, code, named))
real = run(REAL_SRC)
if real.returncode != 0:
    failures.append("the real tree: exit %d: %s" % (real.returncode, real.stderr))
for failure in failures:
    print("FAIL: " + failure, file=sys.stderr)
if failures:
    sys.exit(1)
print(real.stdout, end="")
print("include-graph: %d small trees judged as expected, the real tree passes" % len(CASES))
