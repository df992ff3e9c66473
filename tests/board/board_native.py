#!/usr/bin/env python3
"""The native game plays for a board of its own (scripts/board-up on a real
PostgreSQL, started with the same game data): under Xvfb, a short round of
the scoring gallery with --board, a name typed into the table; the game
says the board verified the round with the score the round ended with, on
standard output and in --summary's file, and the board lists it with that
name. Once in plain HTTP, once through a proxy that ends TLS with a
certificate authority of the test's own, which the game trusts only when
told (SSL_CERT_FILE). A board that cannot be reached, or whose certificate
is not trusted, is said once and the game plays on.

    board_native.py BOARD_PROGRAM GAME
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e  # noqa: E402
import tls_proxy  # noqa: E402

NAME = "Native"


def need(condition, what):
    if not condition:
        raise e2e.Failure(what)


def said_line(game, pattern, what, minutes=3):
    """Waits for a line of the game's output that matches pattern."""
    def found():
        match = re.search(pattern, game.said(), re.M)
        if match is None and game.process.poll() is not None:
            match = re.search(pattern, game.said(), re.M)
            if match is None:
                raise e2e.Failure("the game ended while waiting for %s: %s" % (what, game.seen()))
        return match
    return e2e.wait_for(what, found, minutes, game.seen)


def played_round(game):
    """From the title through a round to the name typed; the round's score."""
    game.click(320, 240)
    game.wait("state", "playing")
    game.shoot_until_over()
    game.wait("state", "highscore")
    game.wait("name-entry")
    score = game.round_score()
    game.type(NAME)
    game.key("Return")
    game.wait("name-taken", NAME)
    return score


def verified(board, url, game, work, env=None):
    summary = os.path.join(work, "round-%d.summary" % e2e.free_port())
    game = e2e.Game(game, work, ["--board", url, "--board-name", "Spare", "--summary", summary], env)
    try:
        game.start()
        said_line(game, r"^board: playing for ", "the game to hold a ticket from the board")
        score = played_round(game)
        need(score > 0, "the round scored nothing: %s" % game.seen())
        found = said_line(game, r"^board: round (\d+) (verified|refused)(.*)$", "the board's verdict on the round")
        need(found.group(2) == "verified", "the round was %s%s" % (found.group(2), found.group(3)))
        line = found.group(0)
        need(re.search(r"verified: %d points, rank \d+ of \d+$" % score, line),
             "the game said %r of a round that scored %d" % (line, score))
        game.escape_out()
    finally:
        game.stop()
    with open(summary) as f:
        kept = f.read()
    need(line in kept.splitlines(), "--summary's file lacks %r: %r" % (line, kept))
    round_id = int(found.group(1))
    state = board.request("GET", "/api/rounds/%d" % round_id)[1]
    need(state.get("status") == "verified" and state.get("score") == score and state.get("name") == NAME,
         "the board has round %d as %r, not verified with %d for %s" % (round_id, state, score, NAME))
    listed = board.request("GET", "/api/board")[1]["week"]
    need(any(row["id"] == round_id and row["name"] == NAME and row["score"] == score for row in listed),
         "the round is not listed this week: %r" % listed)
    print("board: the native game's round (%d points) went to %s, verified as round %d and listed"
          % (score, url, round_id))


def unreachable(game, work, url, why):
    """A board the game cannot reach: said once, the game plays as without one."""
    game = e2e.Game(game, work, ["--board", url])
    try:
        game.start()
        said_line(game, r"^board: no ticket from the board \(%s: %s\); playing as without a board$"
                  % (re.escape(url), why), "the game to say the board cannot be reached (%s)" % why)
        game.escape_out()
        lines = [line for line in game.said().splitlines() if line.startswith("board:")]
    finally:
        game.stop()
    need(len(lines) == 1, "the game said more than once that the board is away: %r" % lines)


def main():
    board_program, game = sys.argv[1:3]
    with e2e.scratch("board-native-") as work, e2e.x_server():
        os.chmod(work, 0o755)
        board = e2e.BoardUp(os.path.join(work, "board"), game, board_program)
        authority, cert, key = tls_proxy.make_authority(work)
        proxy = tls_proxy.TlsProxy(("127.0.0.1", board.port), cert, key)
        try:
            verified(board, board.url, game, work)
            verified(board, proxy.url, game, work, dict(os.environ, SSL_CERT_FILE=authority))
            unreachable(game, work, proxy.url, "its certificate is not trusted here")
        finally:
            proxy.close()
            code = board.stop()
        need(code == 0, "scripts/board-up ended with %d after SIGTERM: %s" % (code, board.said()))
        unreachable(game, work, "http://127.0.0.1:%d" % e2e.free_port(), "cannot connect")


if __name__ == "__main__":
    e2e.run_test(main)
