"""What the board's tests share: a board (scripts/board-up) whose clock the
test sets, requests that must be answered as expected, rounds played on fakes
from the board's tickets, and waiting for a round to be judged."""
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e  # noqa: E402


def need(condition, what):
    if not condition:
        raise e2e.Failure(what)


def expect(board, method, path, status, body=None):
    got, answer = board.request(method, path, body)
    need(got == status, "%s %s answered %d (%r), not %d" % (method, path, got, answer, status))
    return answer


def board_up(folder, game, board_program, options=()):
    """scripts/board-up in folder with a clock of the test's own: the board
    runs ahead of the system's clock by board.ahead milliseconds, set with
    board.clock_ahead(ms); board.clock is the file, for more boards."""
    os.makedirs(folder, exist_ok=True)
    os.chmod(folder, 0o755)
    clock = os.path.join(folder, "clock")
    with open(clock, "w") as f:
        f.write("0\n")
    board = e2e.BoardUp(os.path.join(folder, "board"), game, board_program, ["--test-clock", clock, *options])
    board.clock = clock
    board.ahead = 0

    def clock_ahead(milliseconds):
        board.ahead = milliseconds
        with open(clock, "w") as f:
            f.write("%d\n" % milliseconds)
    board.clock_ahead = clock_ahead
    return board


def play(board, board_round, game, name, seed_change=0, ahead=None, forged=None):
    """A round recorded on fakes from a new ticket of the board, into
    board.folder/NAME.rec; the board's clock is then put forward so that the
    round's game time has passed since the ticket (ahead(game ms) in its
    place), less the time recording it took, which a busy machine stretches.
    forged(ticket) names the ticket the recording claims in the board's place.
    Returns the recording's bytes and its score."""
    ticket = expect(board, "POST", "/api/tickets", 200, b"")
    issued = time.monotonic()
    recording = os.path.join(board.folder, "%s.rec" % name)
    claimed = forged(ticket["ticket"]) if forged else ticket["ticket"]
    code, said = e2e.run_program([board_round, game, recording, claimed, str(ticket["seed"] + seed_change)])
    need(code == 0, "board_round for %s failed with %d: %s" % (name, code, said))
    found = re.search(r"score (\d+); game time (\d+) ms", said)
    need(found, "board_round said: %s" % said)
    score, game_ms = int(found.group(1)), int(found.group(2))
    passed = int((time.monotonic() - issued) * 1000)
    board.clock_ahead(board.ahead + (game_ms if ahead is None else ahead(game_ms)) - passed)
    with open(recording, "rb") as f:
        return f.read(), score


def send(board, body, name="Fakes"):
    """Sends a round; its id."""
    return expect(board, "POST", "/api/rounds?name=%s" % name, 202, body)["id"]


def judged(board, round_id, minutes=3):
    """Waits for the round to be verified or refused; its state."""
    def state():
        return expect(board, "GET", "/api/rounds/%d" % round_id, 200)
    return e2e.wait_for("round %d to be judged" % round_id,
                        lambda: (lambda s: s if s["status"] != "pending" else None)(state()), minutes, state)
