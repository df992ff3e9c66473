#!/usr/bin/env python3
"""The board's service against a PostgreSQL of its own (scripts/board-up):
tickets, rounds taken in and refused at the door, the list of verified
rounds and their recordings, and the database going away and coming back
while the board runs.

    board_test.py BOARD_PROGRAM GAME BOARD_ROUND OTHER_GAME

BOARD_ROUND records a round for the board on fakes (tests/board/board_round.cpp);
OTHER_GAME is a game packed with another gallery.
"""
import datetime
import os
import re
import socket
import sys
import time

from board_rounds import board_up, e2e, expect, judged, need, play, send

WEEK_MS = 7 * 24 * 3600 * 1000


def tickets(board):
    first = expect(board, "POST", "/api/tickets", 200, b"")
    need(re.fullmatch(r"[0-9a-f]{32}", first["ticket"]), "a ticket is 32 hex digits: %r" % first)
    need(0 <= first["seed"] < 2 ** 31, "a seed is 31 bits: %r" % first)
    expires = datetime.datetime.strptime(first["expires"], "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=datetime.timezone.utc)
    left = expires - datetime.datetime.now(datetime.timezone.utc)
    need(datetime.timedelta(minutes=25) < left <= datetime.timedelta(minutes=30),
         "a ticket lasts 30 minutes: %r expires in %s" % (first, left))
    second = expect(board, "POST", "/api/tickets", 200, b"")
    need(second["ticket"] != first["ticket"], "two tickets alike: %r" % second)
    # One address holds one open ticket: the second closed the first.
    open_tickets = board.sql("SELECT ticket FROM tickets WHERE address = '127.0.0.1' AND NOT closed AND NOT used")
    need(open_tickets == second["ticket"], "open tickets of 127.0.0.1: %r, not only the second" % open_tickets)
    # A client's word for its address counts for nothing where no proxy was named (--proxy).
    got, third = board.request("POST", "/api/tickets", b"", headers={"X-Forwarded-For": "203.0.113.5"})
    need(got == 200, "a ticket asked with X-Forwarded-For: %d (%r)" % (got, third))
    addresses = board.sql("SELECT DISTINCT address FROM tickets")
    need(addresses == "127.0.0.1", "ticket addresses: %r; X-Forwarded-For was believed" % addresses)


def rounds(board):
    taken = expect(board, "POST", "/api/rounds?name=Robin", 202, b"SHOOTREC and more")
    need(set(taken) == {"id", "status"} and taken["status"] == "pending", "a round taken in: %r" % taken)
    # The board judges it soon (it is no recording): waiting or refused.
    state = expect(board, "GET", "/api/rounds/%d" % taken["id"], 200)
    need(state == {"id": taken["id"], "status": "pending"} or
         (state["status"] == "refused" and state["reason"].startswith("not a recording")),
         "a round taken in: %r" % state)
    # A round that is not verified gives its recording to nobody.
    expect(board, "GET", "/api/rounds/%d/recording" % taken["id"], 404)
    for path, body, status, why in [
        ("/api/rounds?name=%3Cb%3EHi%3C%2Fb%3E", b"x", 400, "a name holding HTML"),
        ("/api/rounds?name=Twelve%20chars", b"x", 400, "a name longer than the table's"),
        ("/api/rounds?name=", b"x", 400, "an empty name"),
        ("/api/rounds?name=Ren%C3%A9", b"x", 400, "a name the table cannot type"),
        ("/api/rounds", b"\0" * (256 * 1024 + 1), 413, "a recording over 256 KiB"),
        ("/api/rounds", b"\0" * (10 * 1024 * 1024), 413, "10 MB sent as a round"),
        ("/api/rounds/99999", None, 404, "an unknown round"),
        ("/api/rounds/12abc", None, 404, "an id that is no number"),
        ("/api/rounds/99999999999999999999999", None, 404, "an id beyond any number"),
        ("/api/rounds/1/../../etc/passwd", None, 404, "a path"),
        ("/index.php", None, 404, "a page that is not there"),
    ]:
        got, answer = board.request("POST" if body is not None else "GET", path, body)
        need(got == status, "%s: %d (%r), not %d" % (why, got, answer, status))
        need(isinstance(answer, dict) and answer.get("error"), "%s: no error told: %r" % (why, answer))
    expect(board, "GET", "/api/tickets", 405)
    got, answer = board.request("POST", "/api/rounds", b"SHOOTREC", kind="text/plain")
    need(got == 415 and answer.get("error"), "a recording sent as text: %d (%r), not 415" % (got, answer))
    need(board.sql("SELECT count(*) FROM rounds") == "1", "a refused request was kept: %s"
         % board.sql("SELECT id, asked_name, length(recording) FROM rounds"))
    big = expect(board, "POST", "/api/rounds", 202, b"\xff" * (256 * 1024))
    need(big["status"] == "pending", "a recording of 256 KiB is taken: %r" % big)


def listing(board):
    """Rounds put into the database as verification leaves them: the list
    is best first, this week's only the last seven days', and a verified
    round says its rank and gives its recording back."""
    now = int(datetime.datetime.now(datetime.timezone.utc).timestamp() * 1000)
    rows = [("Alma", 900, now - 2 * WEEK_MS, "linux"), ("Bo", 1200, now - 60000, "web"),
            ("Cyd", 900, now - 30000, "windows"), ("Refused", 5000, now, "linux")]
    ids = {}
    for name, score, received, platform in rows:
        status = "refused" if name == "Refused" else "verified"
        ids[name] = int(board.sql(
            "INSERT INTO rounds (address, received_at, recording, status, score, name, platform) VALUES "
            "('127.0.0.1', %d, '\\x534852%02x'::bytea, '%s', %d, '%s', '%s') RETURNING id"
            % (received, score % 256, status, score, name, platform)).splitlines()[0])
    listed = expect(board, "GET", "/api/board", 200)
    all_time = [(r["rank"], r["name"], r["score"], r["platform"], r["id"]) for r in listed["all"]]
    need(all_time == [(1, "Bo", 1200, "web", ids["Bo"]), (2, "Alma", 900, "linux", ids["Alma"]),
                      (3, "Cyd", 900, "windows", ids["Cyd"])],
         "all time, best first, the earlier of equal scores first: %r" % all_time)
    week = [(r["rank"], r["name"]) for r in listed["week"]]
    need(week == [(1, "Bo"), (2, "Cyd")], "this week: %r" % week)
    date = listed["all"][1]["date"]
    need(date == datetime.datetime.fromtimestamp((now - 2 * WEEK_MS) // 1000, datetime.timezone.utc)
         .strftime("%Y-%m-%dT%H:%M:%SZ"), "a date: %r" % date)
    cyd = expect(board, "GET", "/api/rounds/%d" % ids["Cyd"], 200)
    need(cyd == {"id": ids["Cyd"], "status": "verified", "score": 900, "name": "Cyd", "rank": 3, "of": 3},
         "a verified round: %r" % cyd)
    need(expect(board, "GET", "/api/rounds/%d/recording" % ids["Bo"], 200) == b"SHR" + bytes([1200 % 256]),
         "a verified round's recording")
    expect(board, "GET", "/api/rounds/%d/recording" % ids["Refused"], 404)


def database_away(board):
    """PostgreSQL stopped under the running board: 503, nothing taken in;
    started again: the board answers as before, without a restart."""
    kept = board.sql("SELECT count(*) FROM rounds")
    code, said = e2e.run_program(board.pg("pg_ctl") + ["-D", board.data, "-m", "fast", "-w", "stop"])
    need(code == 0, "pg_ctl stop: %s" % said)
    try:
        for method, path, body in [("POST", "/api/tickets", b""), ("POST", "/api/rounds", b"round"),
                                   ("GET", "/api/board", None), ("GET", "/api/rounds/1", None)]:
            answer = expect(board, method, path, 503, body)
            need("database" in answer.get("error", ""), "%s %s: %r" % (method, path, answer))
    finally:
        code, said = e2e.run_program(board.pg("pg_ctl") + [
            "-D", board.data, "-l", os.path.join(board.data, "started-again.log"), "-w",
            "-o", "-k %s -c listen_addresses=''" % board.socket, "start"])
        need(code == 0, "pg_ctl start: %s" % said)
    expect(board, "GET", "/api/board", 200)
    expect(board, "POST", "/api/tickets", 200, b"")
    need(board.sql("SELECT count(*) FROM rounds") == kept, "rounds were lost or taken in while away")


def slow_clients(board):
    """A client that sends a byte a second, in its headers or in its body, is
    cut off before it has sent its request, and the board answers others
    meanwhile."""
    host, port = board.url[len("http://"):].split(":")
    body = b"SHOOTREC" + b"\0" * 52
    head = (b"POST /api/rounds HTTP/1.1\r\nHost: %s\r\nContent-Type: application/octet-stream\r\n"
            b"Content-Length: %d\r\n\r\n" % (host.encode(), len(body)))
    for what, fast, slow in (("headers", b"", head + body), ("body", head, body)):
        rounds_before = board.sql("SELECT count(*) FROM rounds")
        client = socket.create_connection((host, int(port)), timeout=30)
        try:
            client.sendall(fast)
            sent, closed, started = 0, False, time.monotonic()
            while sent < len(slow) and not closed:
                try:
                    client.send(slow[sent:sent + 1])
                    sent += 1
                except OSError:
                    closed = True
                    break
                expect(board, "GET", "/api/board", 200)
                client.settimeout(1)  # the client's pace: a byte a second
                try:
                    closed = client.recv(4096) == b""
                except socket.timeout:
                    pass
                except OSError:
                    closed = True
            need(closed, "a client sending its %s a byte a second sent all %d bytes without being cut off"
                 % (what, len(slow)))
            print("board: a client sending its %s a byte a second was cut off after %d of %d bytes (%.1f s)"
                  % (what, sent, len(slow), time.monotonic() - started))
        finally:
            client.close()
        need(board.sql("SELECT count(*) FROM rounds") == rounds_before, "a round cut off was kept")


def limits(board):
    """Per address and minute: 20 tickets, 20 rounds; then 429."""
    for path, body, kind in (("/api/tickets", b"", "tickets"), ("/api/rounds", b"SHOOTREC", "rounds")):
        answers = [board.request("POST", path, body)[0] for _ in range(25)]
        need(429 in answers and answers[-1] == 429 and set(answers[:answers.index(429)]) <= {200, 202},
             "%s: 25 at once answered %r; the last ones are 429" % (kind, answers))
    need(expect(board, "GET", "/api/board", 200)["all"], "reading the board is not limited")


def verification(board, game, board_round, other_game, recording_edit):
    """Rounds played on fakes from the board's tickets: the board replays
    each and lists it, or refuses it saying why. The board's clock is the
    test's (board_rounds.play)."""
    def played(name, seed_change=0, on=game, ahead=None, forged=None):
        return play(board, board_round, on, name, seed_change, ahead, forged)

    def expired():
        """A fair round that reaches the board after its ticket's 30 minutes."""
        body = played("expired")[0]
        board.clock_ahead(board.ahead + 31 * 60 * 1000)
        return body

    def edited(what):
        """A fair round of its own, changed by recording_edit."""
        played(what)
        fair, cheat = (os.path.join(board.folder, "%s%s.rec" % (what, suffix)) for suffix in ("", "-edited"))
        code, said = e2e.run_program([recording_edit, fair, cheat, what])
        need(code == 0, "recording_edit %s failed with %d: %s" % (what, code, said))
        print("board: %s" % said)
        with open(cheat, "rb") as f:
            return f.read()

    body, score = played("fair")
    state = judged(board, send(board, body))
    need(state["status"] == "verified" and state["score"] == score and state["name"] == "Fakes",
         "a round played in real time: %r, not verified with %d" % (state, score))
    listed = expect(board, "GET", "/api/board", 200)["week"]
    need(any(row["id"] == state["id"] and row["platform"] == "linux" for row in listed),
         "the verified round is not listed this week: %r" % listed)
    need(expect(board, "GET", "/api/rounds/%d/recording" % state["id"], 200) == body,
         "the verified round's recording came back changed")
    # The editor writes what it reads: a copy it did not change is the fair round.
    copy = os.path.join(board.folder, "copy.rec")
    code, said = e2e.run_program([recording_edit, os.path.join(board.folder, "fair.rec"), copy, "none"])
    need(code == 0, "recording_edit none failed with %d: %s" % (code, said))
    with open(copy, "rb") as f:
        need(f.read() == body, "recording_edit changed a recording it was told to leave alone")

    for what, make, reason in [
        ("the same round again", lambda: body, "ticket used"),
        ("a ticket the board never issued",
         lambda: played("forged", forged=lambda ticket: "f" * len(ticket))[0], "ticket unknown"),
        ("a ticket past its 30 minutes", expired, "ticket expired"),
        ("a changed seed", lambda: played("seed", seed_change=1)[0], "wrong seed"),
        ("another gallery", lambda: played("other", on=other_game)[0], "unknown game data"),
        ("half speed", lambda: played("slow", ahead=lambda ms: 2 * ms)[0], "slowed down"),
        ("faster than real time", lambda: played("fast", ahead=lambda ms: ms // 10)[0], "too fast"),
        ("cut", lambda: played("cut")[0][:200], "cut short"),
        ("trailing bytes", lambda: played("trailing")[0] + b"\0\0", "damaged"),
        ("garbage", lambda: b"garbage", "not a recording"),
        ("an empty body", lambda: b"", "not a recording"),
        ("a click moved", lambda: edited("click-moved"), "out of step at "),
        ("a click added", lambda: edited("click-added"), "out of step at "),
        ("a checkpoint edited", lambda: edited("checkpoint"), "out of step at "),
        ("the round's end raised", lambda: edited("round-end"), "out of step at "),
    ]:
        state = judged(board, send(board, make()))
        need(state["status"] == "refused" and state.get("reason", "").startswith(reason),
             "%s: %r, not refused for %s" % (what, state, reason))
        print("board: %s refused: %s" % (what, state["reason"]))


def main():
    board_program, game, board_round, other_game, recording_edit = sys.argv[1:6]
    with e2e.scratch("board-test-") as scratch:
        board = board_up(scratch, game, board_program)
        restarted = False
        try:
            tickets(board)
            rounds(board)
            listing(board)
            verification(board, game, board_round, other_game, recording_edit)
            slow_clients(board)
            restarted = True
            database_away(board)
            limits(board)
        finally:
            code = board.stop()
            if restarted:
                # The cluster started again is the test's own to stop.
                e2e.run_program(board.pg("pg_ctl") + ["-D", board.data, "-m", "fast", "-w", "stop"])
        need(code == 0, "scripts/board-up ended with %d after SIGTERM: %s" % (code, board.said()))
    print("board: tickets, rounds, the list and a database away all as they should be")


if __name__ == "__main__":
    e2e.run_test(main)
