#!/usr/bin/env python3
"""The board's figures, on the release build (build/, as make board builds it):

1. Verification: shooter-board --verify replays a round recorded on fakes
   (bench_board_round), several times; its wall and CPU time as a share of
   the round's game time (goal: at most 1 %).
2. GET /api/board while rounds are being verified: a board started with
   scripts/board-up, two full tables in its database and a queue of rounds
   to verify, read by wrk -t2 -c16 -d10s --latency (goal: at least 1000
   requests a second, 99 % of them within 50 ms). Where wrk is missing,
   bench_http_load (bench/http_load.cpp) reads it the same way, with two
   threads and sixteen connections, and says so.

    bench/board_bench.py [BUILD]        BUILD defaults to build

Figures are printed, never judged: the machine may be busy with other work.
"""
import http.client
import json
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import e2e  # noqa: E402

VERIFY_RUNS = 5
# Rounds queued for verification while the board is read: more than it
# verifies in the ten seconds.
QUEUED_ROUNDS = 20
READ_SECONDS = 10


def record(board_round, game, path, ticket="0" * 32, seed=12345):
    """A round recorded on fakes into path; its game time from the seed to the round's end, in ms."""
    code, said = e2e.run_program([board_round, game, path, ticket, str(seed)])
    found = re.search(r"score (\d+); game time (\d+) ms", said)
    if code != 0 or not found:
        raise e2e.Failure("%s ended with %d: %s" % (board_round, code, said))
    return int(found.group(2))


def verification(board_program, game, board_round, work):
    recording = os.path.join(work, "round.rec")
    round_ms = record(board_round, game, recording)
    walls, cpus, verdict = [], [], None
    for _ in range(VERIFY_RUNS):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        started = time.monotonic()
        said = subprocess.run([board_program, "--verify", recording, "--game", game], capture_output=True, text=True,
                              check=True).stdout
        walls.append(time.monotonic() - started)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpus.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
        verdict = json.loads(said.strip().splitlines()[-1])
    if verdict["outcome"] != "finished":
        raise e2e.Failure("the release board's replay: %r" % verdict)
    game_ms = verdict["gameMilliseconds"]
    wall, cpu = sorted(walls)[len(walls) // 2], sorted(cpus)[len(cpus) // 2]
    print("Verification (shooter-board --verify, the median of %d runs):" % VERIFY_RUNS)
    print("  a round of %.1f s game time (%.1f s in the recording, %d frames, %d bytes)"
          % (round_ms / 1000, game_ms / 1000, verdict["frames"], os.path.getsize(recording)))
    print("  wall %.0f ms = %.2f %% of the recording's game time (goal <= 1 %%); fastest %.0f ms"
          % (wall * 1000, 100 * wall * 1000 / game_ms, min(walls) * 1000))
    print("  CPU  %.0f ms = %.2f %% of the recording's game time (goal <= 1 %%)" % (cpu * 1000, 100 * cpu * 1000 / game_ms))


def fill(board):
    """Two full tables: 300 verified rounds, half of them of this week."""
    now = int(time.time() * 1000)
    board.sql("INSERT INTO rounds (address, received_at, recording, status, score, name, platform) "
              "SELECT '10.0.0.1', %d - i * 3600000, '\\x00'::bytea, 'verified', 1000 + i * 37 %% 5000, "
              "'Player ' || i, (ARRAY['linux', 'windows', 'web'])[1 + i %% 3] FROM generate_series(1, 300) AS i" % now)


def post(board, address, path, body, kind="application/octet-stream"):
    """(status, JSON answer) of a POST sent from the loopback address given."""
    host, port = board.url[len("http://"):].split(":")
    connection = http.client.HTTPConnection(host, int(port), timeout=30, source_address=(address, 0))
    try:
        connection.request("POST", path, body, {"Content-Type": kind})
        response = connection.getresponse()
        return response.status, json.loads(response.read())
    finally:
        connection.close()


def queue_rounds(board, game, board_round, work):
    """Rounds from the board's own tickets, recorded on fakes, ready to send:
    [(address, bytes)]. Each is replayed whole before it is judged (and then
    refused as played faster than real time)."""
    rounds = []
    for n in range(QUEUED_ROUNDS):
        # An address holds one open ticket: each round comes from an address of its own.
        address = "127.0.1.%d" % (1 + n)
        status, ticket = post(board, address, "/api/tickets", b"")
        if status != 200:
            raise e2e.Failure("a ticket for %s: %d %r" % (address, status, ticket))
        path = os.path.join(work, "queued-%d.rec" % n)
        record(board_round, game, path, ticket["ticket"], ticket["seed"])
        with open(path, "rb") as f:
            rounds.append((address, f.read()))
    return rounds


def judged_count(board):
    return int(board.sql("SELECT count(*) FROM rounds WHERE status <> 'pending' AND address LIKE '127.%'"))


def reader_command(url, load_client):
    if shutil.which("wrk"):
        return "wrk", ["wrk", "-t2", "-c16", "-d%ds" % READ_SECONDS, "--latency", url]
    return "bench_http_load (wrk is not installed)", [load_client, url, "2", "16", str(READ_SECONDS)]


def reading(board_program, game, board_round, load_client, work):
    board = e2e.BoardUp(os.path.join(work, "board"), game, board_program)
    try:
        fill(board)
        rounds = queue_rounds(board, game, board_round, work)
        for address, body in rounds:
            status, answer = post(board, address, "/api/rounds", body)
            if status != 202:
                raise e2e.Failure("a round from %s: %d %r" % (address, status, answer))
        before = judged_count(board)
        name, command = reader_command(board.url + "/api/board", load_client)
        size = len(board.request("GET", "/api/board")[1]["all"])
        said = subprocess.run(command, capture_output=True, text=True, check=True).stdout
        during = judged_count(board) - before
        print("GET /api/board (%d rows a table) by %s, 2 threads, 16 connections, %d s, while %d of %d queued "
              "rounds were verified (goal: >= 1000 requests/s, p99 <= 50 ms):"
              % (size, name, READ_SECONDS, during, len(rounds)))
        for line in said.strip().splitlines():
            print("  " + line)
        if during == 0 or judged_count(board) - before >= len(rounds):
            print("  (verification was not busy all the time: raise QUEUED_ROUNDS)")
    finally:
        board.stop()


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    board_program = os.path.join(build, "board", "shooter-board")
    game = os.path.join(build, "shooter")
    board_round = os.path.join(build, "bench", "bench_board_round")
    load_client = os.path.join(build, "bench", "bench_http_load")
    for path in (board_program, game, board_round, load_client):
        if not os.access(path, os.X_OK):
            raise e2e.Failure("no %s: cmake --build %s --target shooter_game shooter-board bench_board_round "
                              "bench_http_load builds it" % (path, os.path.relpath(build)))
    print("%d cores; load average %s (the machine may be busy with other work)"
          % (os.cpu_count(), " ".join("%.2f" % x for x in os.getloadavg())))
    work = tempfile.mkdtemp(prefix="board-bench-")
    try:
        os.chmod(work, 0o755)
        verification(board_program, game, board_round, work)
        reading(board_program, game, board_round, load_client, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    e2e.run_test(main)
