#!/usr/bin/env python3
"""Settings the board cannot take, and its faults against a PostgreSQL of its own (scripts/board-up
--cluster-only) and boards the test starts on it: a verifying child killed
each time it appears, a board killed in the middle of a job, a board whose
lease ran out while its child was stopped, and two boards sharing one queue
of 200 rounds.

    board_faults.py BOARD_PROGRAM GAME BOARD_ROUND

GAME is packed with a gallery of short rounds that always score; BOARD_ROUND
records a round for the board on fakes (tests/board/board_round.cpp).
Everything waits for what the boards, their children and the database
report, never for a time.
"""
import os
import re
import signal
import socket
import subprocess
import sys
import time
import urllib.error
import urllib.request

from board_rounds import e2e, expect, judged, need, play, send

ROUNDS_SHARED = 200


class Clock:
    """The boards' clock: ahead of the system's by the milliseconds its file holds."""

    def __init__(self, path):
        self.path = path
        self.set(0)

    def set(self, milliseconds):
        self.ahead = milliseconds
        with open(self.path, "w") as f:
            f.write("%d\n" % milliseconds)


class Board:
    """shooter-board started on the cluster, its output in folder/NAME.log."""

    request = e2e.BoardUp.request

    def __init__(self, cluster, program, game, clock, name, options=()):
        self.cluster = cluster
        self.folder = cluster.folder
        self.clock = clock
        self.name = name
        self.log_path = os.path.join(self.folder, "%s.log" % name)
        port = e2e.free_port()
        self.url = "http://127.0.0.1:%d" % port
        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen(
                [program, "--database", cluster.conninfo, "--game", game, "--listen", "127.0.0.1:%d" % port,
                 "--test-clock", clock.path, *options], stdout=log, stderr=subprocess.STDOUT,
                # The recordings its children replay: where a killed board leaves them behind.
                env=dict(os.environ, TMPDIR=self.folder))
        self.holder = "%s:%d" % (socket.gethostname(), self.process.pid)

        def answers():
            if self.process.poll() is not None:
                raise e2e.Failure("board %s ended with %d: %s" % (name, self.process.returncode, self.log()))
            try:
                return self.request("GET", "/api/board")[0] == 200
            except (urllib.error.URLError, ConnectionError):
                return False
        e2e.wait_for("board %s to answer" % name, answers, 2, self.log)

    @property
    def ahead(self):
        return self.clock.ahead

    def clock_ahead(self, milliseconds):
        self.clock.set(milliseconds)

    def sql(self, statement):
        return self.cluster.sql(statement)

    def log(self):
        with open(self.log_path) as f:
            return f.read().strip() or "nothing"

    def verdicts(self):
        """{round id: what the board's log says it wrote}."""
        found = {}
        for line in self.log().splitlines():
            said = re.match(r"shooter-board: round (\d+) (verified with \d+|refused: .*)$", line)
            if said:
                need(int(said.group(1)) not in found, "board %s judged round %s twice: %s"
                     % (self.name, said.group(1), self.log()))
                found[int(said.group(1))] = said.group(2)
        return found

    def children(self):
        """The pids of its verifying children."""
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open("/proc/%s/stat" % entry) as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
                with open("/proc/%s/cmdline" % entry, "rb") as f:
                    words = f.read().split(b"\0")
            except (OSError, IndexError, ValueError):
                continue
            if parent == self.process.pid and b"--verify" in words:
                found.append(int(entry))
        return found

    def new_child(self, seen, what):
        """Waits for a verifying child not among seen, stops it where it
        stands and returns its pid."""
        def fresh():
            for pid in self.children():
                if pid not in seen:
                    return pid
            return None
        pid = e2e.wait_for("%s: a verifying child of board %s" % (what, self.name), fresh, 2,
                           lambda: "children %r; jobs %s; board's log: %s" % (
                               self.children(), self.sql("SELECT round_id, holder, attempts FROM jobs"), self.log()))
        os.kill(pid, signal.SIGSTOP)
        seen.add(pid)
        return pid

    def kill(self):
        self.process.kill()
        self.process.wait()

    def stop(self):
        """Stops it with SIGTERM; it must end cleanly."""
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=120)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
                raise e2e.Failure("board %s still ran 2 min after SIGTERM: %s" % (self.name, self.log()))
            need(self.process.returncode == 0, "board %s ended with %d after SIGTERM: %s"
                 % (self.name, self.process.returncode, self.log()))


def gone(pid):
    """True once the process has ended (an orphan nobody reaps stays a zombie)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
    except OSError:
        return True


def job(board, round_id):
    """(holder, attempts) of the round's job; None when it has none."""
    row = board.sql("SELECT holder, attempts FROM jobs WHERE round_id = %d" % round_id)
    if not row:
        return None
    holder, attempts = row.rsplit("|", 1)
    return holder, int(attempts)


def settled(board, round_id, score):
    """The round verified with its score, its job gone and its ticket used."""
    state = expect(board, "GET", "/api/rounds/%d" % round_id, 200)
    need(state["status"] == "verified" and state["score"] == score, "round %d: %r, not verified with %d"
         % (round_id, state, score))
    need(job(board, round_id) is None, "round %d is judged but its job is left: %r" % (round_id, job(board, round_id)))
    used = board.sql("SELECT t.used FROM tickets t JOIN rounds r ON r.ticket = t.ticket WHERE r.id = %d" % round_id)
    need(used == "t", "round %d's ticket used: %r" % (round_id, used))


def bad_settings(board_program, game):
    """A setting the board cannot take is a usage error that names it."""
    for option, value in [("--lease-seconds", "0"), ("--lease-seconds", "86401"), ("--lease-seconds", "3s"),
                          ("--tickets-per-minute", "-1"), ("--tickets-per-minute", ""),
                          ("--rounds-per-minute", "0x10"), ("--rounds-per-minute", "100001")]:
        code, said = e2e.run_program([board_program, "--database", "host=/nowhere", "--game", game, option, value])
        need(code == 2 and said.startswith("shooter-board: %s takes " % option),
             "%s %r: exit code %d, %s" % (option, value, code, said))
    code, said = e2e.run_program([board_program, "--help"])
    need(code == 0 and all(o in said for o in ("--lease-seconds", "--tickets-per-minute", "--rounds-per-minute")),
         "--help: exit code %d, %s" % (code, said))


def child_killed(boards):
    """A verifying child killed each time it appears: the job is tried again,
    and after the third death the round is refused."""
    board = boards("child-killed")
    body, _ = play(board, *board.round_on, "child-killed")
    round_id = send(board, body)
    seen = set()
    for attempt in (1, 2, 3):
        child = board.new_child(seen, "try %d" % attempt)
        need(job(board, round_id) == (board.holder, attempt), "round %d's job while child %d runs: %r, not %r"
             % (round_id, child, job(board, round_id), (board.holder, attempt)))
        os.kill(child, signal.SIGKILL)

    def outcome():
        """The round's state once judged, or a fourth child started for it."""
        state = expect(board, "GET", "/api/rounds/%d" % round_id, 200)
        fourth = [pid for pid in board.children() if pid not in seen]
        return state if state["status"] != "pending" or fourth else None
    state = e2e.wait_for("round %d to be refused" % round_id, outcome, 2, board.log)
    need(state["status"] == "refused" and state["reason"].startswith("limit reached"),
         "a round whose child was killed three times: %r, not refused for limit reached; children %r, job %r"
         % (state, board.children(), job(board, round_id)))
    need(job(board, round_id) is None, "the refused round's job is left: %r" % (job(board, round_id),))
    need(board.verdicts() == {round_id: "refused: " + state["reason"]}, "the board's log: %s" % board.log())
    print("board: a child killed three times: %s" % state["reason"])
    board.stop()


def board_killed(boards):
    """A board killed while its child replays: a second board takes the job
    once the lease has run out and verifies the round; the killed board's
    orphaned child, let go on, writes nothing."""
    first = boards("killed", ["--lease-seconds", "3"])
    body, score = play(first, *first.round_on, "board-killed")
    round_id = send(first, body)
    orphan = first.new_child(set(), "the first try")
    need(job(first, round_id) == (first.holder, 1), "round %d's job: %r" % (round_id, job(first, round_id)))
    first.kill()
    second = boards("taking-over", ["--lease-seconds", "3"])
    state = judged(second, round_id)
    need(state["status"] == "verified", "the round of a killed board: %r, not verified" % state)
    os.kill(orphan, signal.SIGCONT)
    e2e.wait_for("the killed board's child %d to end" % orphan, lambda: gone(orphan), 2,
                 lambda: open("/proc/%d/status" % orphan).read() if not gone(orphan) else "it ended")
    settled(second, round_id, score)
    need(second.verdicts() == {round_id: "verified with %d" % score} and not first.verdicts(),
         "verdicts: the killed board's log: %s; the second's: %s" % (first.log(), second.log()))
    print("board: a board killed in the middle of a job: its round verified by the next")
    second.stop()


def lease_run_out(boards):
    """A board whose child stood still past its lease: the next board takes
    the job, and when the first one's child ends at last, the first writes
    nothing; the lease's holder writes the verdict."""
    slow = boards("slow", ["--lease-seconds", "3"])
    body, score = play(slow, *slow.round_on, "lease-run-out")
    round_id = send(slow, body)
    seen = set()
    slow_child = slow.new_child(seen, "the slow board's try")
    holder = boards("holder")
    e2e.wait_for("board holder to take round %d's job" % round_id,
                 lambda: (job(holder, round_id) or ("", 0))[0] == holder.holder, 2, lambda: job(holder, round_id))
    holder_child = holder.new_child(seen, "the holder's try")
    os.kill(slow_child, signal.SIGCONT)
    left = "round %d: the lease went to another board" % round_id

    def status():
        return expect(slow, "GET", "/api/rounds/%d" % round_id, 200)
    e2e.wait_for("the slow board to leave round %d to the lease's holder" % round_id,
                 lambda: left in slow.log() or status()["status"] != "pending", 2,
                 lambda: "round %r; the slow board's log: %s" % (status(), slow.log()))
    need(left in slow.log() and status()["status"] == "pending",
         "the slow board wrote its verdict without the lease: round %r; its log: %s" % (status(), slow.log()))
    os.kill(holder_child, signal.SIGCONT)
    judged(holder, round_id)
    settled(holder, round_id, score)
    need(holder.verdicts() == {round_id: "verified with %d" % score} and not slow.verdicts(),
         "verdicts: the slow board's log: %s; the holder's: %s" % (slow.log(), holder.log()))
    print("board: a lease run out: only its new holder wrote the verdict")
    slow.stop()
    holder.stop()


def shared_queue(boards, board_round, game):
    """Two boards verifying 200 rounds sent to either: none lost, none
    judged twice, each ticket used once."""
    started = time.monotonic()
    rates = ["--tickets-per-minute", "1000", "--rounds-per-minute", "1000"]
    pair = [boards("one", rates), boards("two", rates)]
    scores = {}
    batch = 10
    for first in range(0, ROUNDS_SHARED, batch):
        # Tickets of one batch are issued together and its rounds sent
        # together, so one step of the clock makes each round's game time
        # pass since its ticket.
        issued = time.monotonic()
        tickets = [expect(pair[n % 2], "POST", "/api/tickets", 200, b"") for n in range(first, first + batch)]
        waiting, made = list(enumerate(tickets, first)), []
        running = []
        while waiting or running:
            while waiting and len(running) < 2:
                n, ticket = waiting.pop(0)
                path = os.path.join(pair[0].folder, "shared-%d.rec" % n)
                running.append((n, path, subprocess.Popen(
                    [board_round, game, path, ticket["ticket"], str(ticket["seed"])],
                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT)))
            n, path, process = running.pop(0)
            said = process.communicate(timeout=120)[0].decode(errors="replace")
            found = re.search(r"score (\d+); game time (\d+) ms", said)
            need(process.returncode == 0 and found, "board_round for round %d: %d, %s" % (n, process.returncode, said))
            made.append((n, path, int(found.group(1)), int(found.group(2))))
        game_ms = max(m[3] for m in made)
        pair[0].clock_ahead(pair[0].ahead + game_ms - int((time.monotonic() - issued) * 1000))
        for n, path, score, _ in made:
            with open(path, "rb") as f:
                scores[send(pair[n % 2], f.read())] = score
    recorded = time.monotonic()

    def pending():
        return int(pair[0].sql("SELECT count(*) FROM rounds WHERE id IN (%s) AND status = 'pending'"
                               % ",".join(map(str, scores))))
    e2e.wait_for("the two boards to judge %d rounds" % ROUNDS_SHARED, lambda: pending() == 0, 5,
                 lambda: "%d pending; jobs %s" % (pending(), pair[0].sql("SELECT count(*) FROM jobs")))
    ids = ",".join(map(str, scores))
    states = dict(tuple(row.split("|")) for row in pair[0].sql(
        "SELECT id, status || ' ' || score FROM rounds WHERE id IN (%s)" % ids).splitlines())
    wrong = {i: states.get(str(i)) for i, score in scores.items() if states.get(str(i)) != "verified %d" % score}
    need(not wrong, "%d of %d rounds not verified with their scores: %r" % (len(wrong), len(scores), wrong))
    need(pair[0].sql("SELECT count(*) FROM jobs WHERE round_id IN (%s)" % ids) == "0", "jobs left of judged rounds")
    tickets = pair[0].sql("SELECT count(DISTINCT r.ticket), count(*) FILTER (WHERE t.used) FROM rounds r "
                          "JOIN tickets t ON t.ticket = r.ticket WHERE r.id IN (%s)" % ids)
    need(tickets == "%d|%d" % (ROUNDS_SHARED, ROUNDS_SHARED), "distinct tickets|used of the rounds: %s" % tickets)
    one, two = pair[0].verdicts(), pair[1].verdicts()
    twice = set(one) & set(two)
    need(not twice, "rounds judged by both boards: %r" % sorted(twice))
    need(set(one) | set(two) == set(scores), "rounds judged by neither board's log: %r"
         % sorted(set(scores) - set(one) - set(two)))
    need(one and two, "one board judged all: %d and %d" % (len(one), len(two)))
    # No lease runs out here: a job taken by both boards is one replayed twice.
    for board in pair:
        lost = [line for line in board.log().splitlines() if "the lease went to another board" in line]
        need(not lost, "board %s lost leases: %s" % (board.name, "; ".join(lost)))
    print("board: two boards verified %d rounds once each (%d and %d); recording them took %.0f s, "
          "the whole %.0f s" % (ROUNDS_SHARED, len(one), len(two), recorded - started, time.monotonic() - started))
    for board in pair:
        board.stop()


def main():
    board_program, game, board_round = sys.argv[1:4]
    bad_settings(board_program, game)
    with e2e.scratch("board-faults-") as scratch:
        os.chmod(scratch, 0o755)
        cluster = e2e.BoardUp(os.path.join(scratch, "cluster"), None, None, cluster_only=True)
        clock = Clock(os.path.join(scratch, "clock"))
        started = []

        def boards(name, options=()):
            board = Board(cluster, board_program, game, clock, name, options)
            board.round_on = (board_round, game)
            started.append(board)
            return board
        try:
            child_killed(boards)
            board_killed(boards)
            lease_run_out(boards)
            shared_queue(boards, board_round, game)
        finally:
            for board in started:
                if board.process.poll() is None:
                    board.kill()
            code = cluster.stop()
        need(code == 0, "scripts/board-up ended with %d after SIGTERM: %s" % (code, cluster.said()))
    print("board: children and boards killed, leases run out and a shared queue all as they should be")


if __name__ == "__main__":
    e2e.run_test(main)
