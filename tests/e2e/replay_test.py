#!/usr/bin/env python3
"""Record and replay with the real game: a short session played through the
X server is recorded; it is replayed as fast as possible without touching
the stored table, and at its own pace until Escape stops it. A cut
recording plays what it holds and ends with 2; a damaged one, one of other
game data or of another format version, and a file that is no recording, are
refused before the game's first frame. Prints the recording's size and the
share of its time the fast replay took.

    replay_test.py GAME SHOTS
"""
import hashlib
import os
import sys
import time

import e2e

GAME, SHOTS = sys.argv[1], sys.argv[2]
LANDSCAPE = (640, 340, 0, 60)
OLD_TIME = 946684800  # 2000-01-01, the stored table's time once recorded


def shot(name):
    return os.path.join(SHOTS, name + ".png")


def shoot(game, x, y):
    """A click in the round; while cartridges are left, waits until the game took it."""
    left = game.state.last("shots")
    game.click(x, y)
    if left != "0":
        e2e.wait_for("the shot at %d,%d to be taken (%s cartridges left)" % (x, y, left),
                     lambda: game.state.last("shots") != left, 2, game.seen)


def record_session(game):
    """A round with shots, a reload, keys and the mouse at the edge, then the
    table and the end screen."""
    game.start()
    game.click(320, 240)
    game.wait("state", "playing")
    full = game.state.last("shots")
    for x in (100, 220, 340, 460, 560, 200, 300, 400, 500, 600, 320):
        shoot(game, x, 200)
    left = game.state.last("shots")
    game.click(320, 200, button=3)
    if left != full:
        e2e.wait_for("the reload to fill the magazine (%s of %s)" % (left, full),
                     lambda: game.state.last("shots") == full, 2, game.seen)
    before_edge = game.picture(os.path.join(game.work, "before-edge.png"))
    game.key("Right", "Right", "Right")
    game.move(639, 200)
    game.wait("scroll", "right")
    e2e.wait_picture_change(game, before_edge, os.path.join(game.work, "at-edge.png"), LANDSCAPE,
                            "the landscape to scroll at the right edge")
    game.move(320, 240)
    e2e.screenshot(shot("replay-recorded"))
    game.escape_out()


def digest(path):
    with open(path, "rb") as f:
        return hashlib.md5(f.read()).hexdigest()


def replay_fast(path, work, name):
    """A replay as fast as possible; returns (exit code, output, state log)."""
    state_log = os.path.join(work, name + ".state")
    code, said = e2e.run_program([GAME, "--state-log", state_log, "--replay", path, "--fast"], minutes=3)
    with open(state_log, errors="replace") as f:
        return code, said, f.read()


def expect_refusal(path, message, work):
    code, said, states = replay_fast(path, work, "refused")
    if code != 2:
        raise e2e.Failure("%s ended with %d: %s" % (path, code, said))
    if message not in said:
        raise e2e.Failure("%s: expected '%s', got: %s" % (path, message, said))
    if states:
        raise e2e.Failure("%s was refused only after the game had started: %s" % (path, states.strip()))


def damaged(recording, work, name, change):
    with open(recording, "rb") as f:
        data = f.read()
    path = os.path.join(work, name)
    with open(path, "wb") as f:
        f.write(change(data))
    return path


def main():
    os.makedirs(SHOTS, exist_ok=True)
    with e2e.scratch("shooter-replay-") as work, e2e.x_server(screen="1280x1024x24"):
        recording = os.path.join(work, "round.rec")
        table = os.path.join(work, "data", "shooter", "Software", "Marrowdale", "Shooter.values")

        started = time.monotonic()
        game = e2e.Game(GAME, work, ["--record", recording])
        try:
            record_session(game)
        finally:
            game.stop()
        recorded = time.monotonic() - started
        if not os.path.exists(recording) or os.path.getsize(recording) == 0:
            raise e2e.Failure("no recording was written: %s" % game.seen())
        if not os.path.exists(table):
            raise e2e.Failure("the recorded game kept no table at %s" % table)
        before = digest(table)
        os.utime(table, (OLD_TIME, OLD_TIME))

        # As fast as possible: the same game, no window input needed, the table untouched.
        fast_started = time.monotonic()
        code, said, _ = replay_fast(recording, work, "fast")
        fast = time.monotonic() - fast_started
        if code != 0:
            raise e2e.Failure("the fast replay failed with %d: %s" % (code, said))
        if digest(table) != before:
            raise e2e.Failure("the replay changed the stored table")
        if int(os.stat(table).st_mtime) != OLD_TIME:
            raise e2e.Failure("the replay wrote the stored table")
        print("recording: %d bytes for %.1f s; fast replay %.1f s (share %.3f)"
              % (os.path.getsize(recording), recorded, fast, fast / recorded))

        # At the recorded pace, stopped by Escape once the round runs: the game ends with 0.
        game = e2e.Game(GAME, work, ["--replay", recording])
        try:
            game.start()
            game.wait("state", "playing")
            e2e.screenshot(shot("replay-paced"))
            game.key("Escape")
            game.wait_exit(0, minutes=2)
        finally:
            game.stop()

        # Cut in the middle: what the file holds is played, then the exit code says it was cut.
        size = os.path.getsize(recording)
        cut = damaged(recording, work, "cut.rec", lambda data: data[:size // 2])
        code, said, _ = replay_fast(cut, work, "cut")
        if code != 2:
            raise e2e.Failure("a cut recording ended with %d: %s" % (code, said))
        if "cut.rec: the " not in said:
            raise e2e.Failure("a cut recording was not named: %s" % said)

        # Refused before the game starts: a damaged header, other game data, another version, no recording.
        expect_refusal(damaged(recording, work, "header-cut.rec", lambda data: data[:20]), "ends inside its header",
                       work)
        expect_refusal(damaged(recording, work, "other-data.rec", lambda data: data[:10] + b"\xde\xad" + data[12:]),
                       "recorded with other game data", work)
        expect_refusal(damaged(recording, work, "version.rec", lambda data: data[:8] + b"\x09\x00" + data[10:]),
                       "format version 9", work)
        expect_refusal(GAME, "not a recording of this game", work)
    print("PASS: record and replay")


e2e.run_test(main)
