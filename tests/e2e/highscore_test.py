#!/usr/bin/env python3
"""The highscore table across runs of the real game, as a player meets it: a
short round of the scoring test gallery, in which every shot hits once the
figures cover the view, a name typed into the row the score brings and
Enter; the next start shows it on the board; SIGTERM in the middle of a
round ends the game with exit code 0 and the table saved; a table edited
outside the game gives way to the built-in rows.

    highscore_test.py GAME SHOTS
"""
import os
import re
import sys

import e2e

GAME, SHOTS = sys.argv[1], sys.argv[2]
NAME = "E2Etable"  # the scoring gallery's table
# The names column of the board, away from the blinking score at the bottom.
NAMES = (300, 350, 40, 80)


def board(game, name):
    """From the title to the uncovered table; its screenshot is SHOTS/name.png."""
    game.key("Escape")
    game.wait("state", "highscore")
    game.wait("curtain", "up")
    return game.picture(os.path.join(SHOTS, name + ".png"))


def back_to_title(game):
    game.key("Return")
    game.wait("state", "title")


def stored_table(store):
    if not os.path.exists(store):
        raise e2e.Failure("the table was not stored when the game ended")
    with open(store, "rb") as f:
        return f.read().decode("latin-1")


def main():
    os.makedirs(SHOTS, exist_ok=True)
    if os.path.exists("/var/games/shooter"):
        print("skipped: this machine has a shared highscore folder, /var/games/shooter, which the game would use")
        sys.exit(77)
    with e2e.scratch("shooter-highscore-") as work, e2e.x_server():
        store = os.path.join(work, "data", "shooter", "Software", "Marrowdale", NAME + ".values")

        # 1. The built-in board; then a round, and a name typed into the row the score brings.
        game = e2e.Game(GAME, work)
        try:
            game.start()
            builtin = board(game, "board-builtin")
            back_to_title(game)
            game.click(320, 240)
            game.wait("state", "playing")
            shots = game.shoot_until_over()
            game.wait("state", "highscore")
            game.wait("curtain", "up")
            game.wait("name-entry")
            score = game.round_score()
            game.type("Robin")
            game.key("Return")
            game.wait("name-taken", "Robin")
            typed = game.picture(os.path.join(SHOTS, "board-typed.png"))
            game.escape_out()
        finally:
            game.stop()
        rows = re.findall(r"^Robin, (\d+)$", stored_table(store), re.M)
        if not rows:
            raise e2e.Failure("the typed name is not in the stored table: %s" % stored_table(store))
        if int(rows[0]) != score or score <= 0:
            raise e2e.Failure("the table holds Robin with %s, the round scored %d" % (rows[0], score))
        print("the round scored %d after %d shots: the typed name is in the table" % (score, shots))

        # 2. Start again: the name is on the board. Then SIGTERM during a round.
        game = e2e.Game(GAME, work)
        try:
            game.start()
            kept = board(game, "board-kept")
            if e2e.differs(typed, kept, NAMES):
                raise e2e.Failure("the board differs from the one the name was typed into")
            if not e2e.differs(builtin, kept, NAMES):
                raise e2e.Failure("the stored name is not on the board")
            back_to_title(game)
            game.click(320, 240)
            game.wait("state", "playing")
            before = os.stat(store).st_mtime_ns
            game.signal(e2e.SIGTERM)
            game.wait_exit(0)
        finally:
            game.stop()
        if os.stat(store).st_mtime_ns == before:
            raise e2e.Failure("SIGTERM did not save the table")
        if not re.search(r"^Robin, ", stored_table(store), re.M):
            raise e2e.Failure("the name was lost on SIGTERM")

        # 3. One digit changed outside the game: the built-in rows come back.
        text = stored_table(store)
        if not re.search(r"^Quillon, 900$", text, re.M):
            raise e2e.Failure("the stored table has no row 'Quillon, 900' to edit: %s" % text)
        with open(store, "wb") as f:
            f.write(re.sub(r"^Quillon, 900$", "Quillon, 901", text, flags=re.M).encode("latin-1"))
        game = e2e.Game(GAME, work)
        try:
            game.start()
            edited = board(game, "board-edited")
            if not e2e.differs(kept, edited, NAMES):
                raise e2e.Failure("the edited table is still on the board")
            if e2e.differs(builtin, edited, NAMES):
                raise e2e.Failure("the board does not show the built-in rows")
            game.escape_out()
        finally:
            game.stop()
        text = stored_table(store)
        if not re.search(r"^Quillon, 900$", text, re.M):
            raise e2e.Failure("the built-in rows were not stored again")
        if "Robin" in text:
            raise e2e.Failure("the edited table's rows survived")
    print("highscore test passed")


e2e.run_test(main)
