#!/usr/bin/env python3
"""The Windows program under Wine plays for a board of its own (WinHTTP):
it holds a ticket at the title, plays a short round left without a name,
and the round it sends as the game closes is verified by the board as one
played on Windows, with the score the game ended the round with.

    board_wine.py BOARD_PROGRAM EXE LINUX_GAME

LINUX_GAME carries the same data as EXE: the board is started with it.
"""
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e  # noqa: E402


def need(condition, what):
    if not condition:
        raise e2e.Failure(what)


def summary_line(path, pattern, what, seen, minutes=3):
    def found():
        if not os.path.exists(path):
            return None
        with open(path, errors="replace") as f:
            return re.search(pattern, f.read(), re.M)
    return e2e.wait_for(what, found, minutes, seen)


def main():
    e2e.need_wine()
    board_program, exe, linux_game = sys.argv[1:4]
    if not os.path.isfile(exe):
        raise e2e.Failure("%s is missing" % exe)
    with e2e.scratch("board-wine-") as work, e2e.x_server(), e2e.wine_prefix(work) as prefix:
        os.chmod(work, 0o755)
        shutil.copy(exe, os.path.join(work, "shooter.exe"))
        board = e2e.BoardUp(os.path.join(work, "board"), linux_game, board_program)
        try:
            summary = os.path.join(work, "wine.summary")
            game = e2e.start_wine_game(prefix, os.path.join(work, "shooter.exe"), work,
                                       ["--board", board.url, "--board-name", "Wine",
                                        "--summary", e2e.windows_path(summary)])
            try:
                summary_line(summary, r"^board: playing for ", "the game to hold a ticket from the board", game.seen)
                score = game.brief_round()
            finally:
                game.stop()
            sent = summary_line(summary, r"^board: round (\d+) sent", "the round to be sent", game.seen)
            round_id = int(sent.group(1))

            def judged():
                state = board.request("GET", "/api/rounds/%d" % round_id)[1]
                return state if state.get("status") != "pending" else None
            state = e2e.wait_for("round %d to be judged" % round_id, judged, 3,
                                 lambda: board.request("GET", "/api/rounds/%d" % round_id))
            need(state.get("status") == "verified" and state.get("score") == score and state.get("name") == "Wine",
                 "the Windows program's round: %r, not verified with %d for Wine" % (state, score))
            listed = board.request("GET", "/api/board")[1]["week"]
            need(any(row["id"] == round_id and row["platform"] == "windows" for row in listed),
                 "the round is not listed as played on Windows: %r" % listed)
        finally:
            code = board.stop()
        need(code == 0, "scripts/board-up ended with %d after SIGTERM: %s" % (code, board.said()))
    print("board: the Windows program's round (%d points) went out through WinHTTP and was verified" % score)


if __name__ == "__main__":
    e2e.run_test(main)
