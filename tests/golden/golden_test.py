#!/usr/bin/env python3
"""Replays every golden round of a folder with one program and compares the
line that sums the replay up with the one kept beside the recording, byte
for byte: the same rounds, scores, names, frames and game time, and every
checkpoint of the recorded game's state matched on the way. The Linux
program and the Windows program under Wine (on a prefix of the test's own)
replay the same recordings; either needs a display, so the test brings a
virtual X server of its own.

    golden_test.py linux GAME FOLDER
    golden_test.py wine SHOOTER_EXE FOLDER
"""
import contextlib
import glob
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e  # noqa: E402

KIND, PROGRAM, FOLDER = sys.argv[1], sys.argv[2], sys.argv[3]
# A replay as fast as the machine can took up to five minutes with the Linux
# program and up to thirteen under Wine while other tests ran beside it.
REPLAY_MINUTES = 15


@contextlib.contextmanager
def linux_replayer(work):
    def replay(recording, summary):
        return e2e.run_program([PROGRAM, "--replay", recording, "--fast", "--summary", summary],
                               minutes=REPLAY_MINUTES)
    yield replay


@contextlib.contextmanager
def wine_replayer(work):
    """Wine takes Windows paths: the files sit in the prefix's reach through Z:."""
    with e2e.wine_prefix(work) as prefix:
        exe = os.path.join(work, "shooter.exe")
        shutil.copy(PROGRAM, exe)

        def replay(recording, summary):
            return prefix.run(exe, "--replay", e2e.windows_path(recording), "--fast",
                              "--summary", e2e.windows_path(summary), minutes=REPLAY_MINUTES)
        yield replay


REPLAYERS = {"linux": linux_replayer, "wine": wine_replayer}


def golden_rounds(folder):
    """(name, recording, the summary kept beside it) of each round, by name."""
    rounds = []
    for recording in sorted(glob.glob(os.path.join(folder, "*.rec"))):
        name = os.path.basename(recording)[:-len(".rec")]
        expected = os.path.join(folder, name + ".summary")
        if not os.path.isfile(expected):
            raise e2e.Failure("%s: no %s.summary beside the recording" % (name, name))
        rounds.append((name, recording, expected))
    if not rounds:
        raise e2e.Failure("no golden rounds in %s" % folder)
    return rounds


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def shown(data):
    return data.decode(errors="replace").strip()


def check_round(replay, work, name, recording, expected):
    summary = os.path.join(work, name + ".summary")
    started = time.monotonic()
    code, said = replay(recording, summary)
    took = time.monotonic() - started
    if not os.path.isfile(summary):
        raise e2e.Failure("%s: no summary written (exit code %d): %s" % (name, code, said))
    got, wanted = read_bytes(summary), read_bytes(expected)
    if code != 0:
        raise e2e.Failure("%s: exit code %d: %s %s" % (name, code, shown(got), said))
    if got != wanted:
        raise e2e.Failure("%s: the replay sums up as\n%s\nwhere the golden round says\n%s"
                          % (name, shown(got), shown(wanted)))
    print("%s: %s (%d s)" % (name, shown(wanted), took), flush=True)


def main():
    if KIND not in REPLAYERS:
        raise e2e.Failure("unknown kind %s" % KIND)
    if KIND == "wine":
        e2e.need_wine()
    if not os.path.isfile(PROGRAM):
        raise e2e.Failure("%s is missing" % PROGRAM)
    rounds = golden_rounds(FOLDER)
    with e2e.scratch("shooter-golden-") as work, e2e.x_server(), REPLAYERS[KIND](work) as replay:
        for name, recording, expected in rounds:
            check_round(replay, work, name, recording, expected)
    print("%d golden rounds replayed by the %s program as recorded" % (len(rounds), KIND))


e2e.run_test(main)
