#!/usr/bin/env python3
"""The board's page and the files the board serves, against a PostgreSQL of
its own (scripts/board-up), in headless Chromium: the page lists the rounds
in the database with names as text, answers carry their security headers,
no path outside the board's table is answered, "watch" plays a verified
round in the browser game the board serves to the summary the board's own
replay gives, and a round played for the board in that game is verified.

    board_page.py BOARD_PROGRAM GAME BARE BOARD_ROUND SITE

GAME is the board's game (the scoring gallery packed onto BARE, shooter_bare):
the board serves the data behind it as the page's, so that the page replays
the board's rounds with the data they were verified with. SITE is the browser
build (make web). Without Chromium the test is skipped (77), except on CI;
without a browser build the board serves a small stand-in for it and the
replay in the page is left out.
"""
import contextlib
import datetime
import http.client
import json
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from board_rounds import board_up, expect, judged, need, play, send  # noqa: E402
import e2e  # noqa: E402

# A name as an old or hostile row may hold one (the API never takes it),
# with what JSON must escape too.
HOSTILE = '<b>"x"</b>\\<img src=x>'

GAME_POLICY_PARTS = ("default-src 'self'", "'wasm-unsafe-eval'", "frame-ancestors 'none'")
PAGE_POLICY_PARTS = ("default-src 'self'", "object-src 'none'", "frame-ancestors 'none'")
# The download, the module's start and a round replayed as fast as it goes, on a busy machine.
REPLAY_MINUTES = 4


def put_rows(board):
    """Verified rounds put into the database directly; what the page must
    list, {"week": [...], "all": [...]}, each row (rank, name, score,
    platform, id)."""
    now = int(datetime.datetime.now(datetime.timezone.utc).timestamp() * 1000)
    rows = [("Alma", 900, now - 14 * 24 * 3600 * 1000, "linux"), (HOSTILE, 1000, now - 60000, "web"),
            ("Cyd", 800, now - 30000, "windows")]
    ids = {}
    for name, score, received, platform in rows:
        ids[name] = int(board.sql(
            "INSERT INTO rounds (address, received_at, recording, status, score, name, platform) VALUES "
            "('127.0.0.1', %d, '\\x00'::bytea, 'verified', %d, '%s', '%s') RETURNING id"
            % (received, score, name.replace("'", "''"), platform)).splitlines()[0])
    return {"week": [(1, HOSTILE, 1000, "Browser", ids[HOSTILE]), (2, "Cyd", 800, "Windows", ids["Cyd"])],
            "all": [(1, HOSTILE, 1000, "Browser", ids[HOSTILE]), (2, "Alma", 900, "Linux", ids["Alma"]),
                    (3, "Cyd", 800, "Windows", ids["Cyd"])]}


def raw_get(board, path, method="GET"):
    """(status, headers, body) of a request sent with its path exactly as given."""
    host, port = board.url[len("http://"):].split(":")
    connection = http.client.HTTPConnection(host, int(port), timeout=30)
    try:
        connection.putrequest(method, path, skip_accept_encoding=True)
        connection.endheaders()
        response = connection.getresponse()
        return response.status, response.headers, response.read()
    finally:
        connection.close()


def headers(board, site, data=None):
    """The page, its script and style, the API and (with site) the game: each
    with its type, nosniff and a content security policy that lets nothing
    inline run and no other page frame it; any path not in the board's table
    is 404."""
    files = [("/", "text/html", PAGE_POLICY_PARTS), ("/board.js", "text/javascript", PAGE_POLICY_PARTS),
             ("/board.css", "text/css", PAGE_POLICY_PARTS),
             ("/api/board", "application/json", ("default-src 'none'", "frame-ancestors 'none'"))]
    if site:
        files += [("/play/", "text/html", GAME_POLICY_PARTS), ("/play/index.html", "text/html", GAME_POLICY_PARTS),
                  ("/play/shooter.js", "text/javascript", GAME_POLICY_PARTS),
                  ("/play/shooter.wasm", "application/wasm", GAME_POLICY_PARTS)]
    for path, kind, policy_parts in files:
        status, got, body = raw_get(board, path)
        need(status == 200 and got.get("Content-Type", "").startswith(kind),
             "%s: %d %s, not 200 %s" % (path, status, got.get("Content-Type"), kind))
        policy = got.get("Content-Security-Policy", "")
        need(all(part in policy for part in policy_parts) and "unsafe-inline" not in policy,
             "%s: Content-Security-Policy %r" % (path, policy))
        need(got.get("X-Content-Type-Options") == "nosniff", "%s: no nosniff: %s" % (path, dict(got)))
    if site:
        with open(os.path.join(site, "shooter.wasm"), "rb") as f:
            need(raw_get(board, "/play/shooter.wasm")[2] == f.read(), "the module served is not the site's")
        status, got, served_data = raw_get(board, "/play/shooter.zip")
        need(status == 200 and served_data == data,
             "/play/shooter.zip: %d, %d bytes, not the %d bytes of the board's own game data"
             % (status, len(served_data), len(data)))
    outside = ["/../etc/passwd", "/play/../../x", "/play/..%2f..%2fetc%2fpasswd", "/play/%2e%2e/index.html",
               "//etc/passwd", "/board.js/", "/play/index.html/..", "/play/.hidden", "/etc/passwd",
               "/play/../index.html", "/./board.js", "/api/../board.js"]
    if not site:
        outside += ["/play/", "/play/index.html", "/play/shooter.wasm"]
    for path in outside:
        status, _, body = raw_get(board, path)
        need(status == 404, "%s answered %d: %r" % (path, status, body[:200]))
    status, _, _ = raw_get(board, "/", method="DELETE")
    need(status == 405, "DELETE / answered %d, not 405" % status)


@contextlib.contextmanager
def browser():
    profile = tempfile.mkdtemp(prefix="shooter-chromium-")
    opened = None
    try:
        opened = e2e.Browser(profile)
        yield opened
    finally:
        if opened:
            opened.quit()
        shutil.rmtree(profile, ignore_errors=True)


# What the page shows: each table's rows as [rank, name, score, platform, id,
# the watch link's address or null], and every element made inside the tables.
READ_PAGE = """
function rows(id) {
  return Array.from(document.querySelectorAll('#' + id + ' tbody tr')).map(function (row) {
    var link = row.querySelector('td.watch a');
    return [Number(row.querySelector('.rank').textContent), row.querySelector('.name').textContent,
            Number(row.querySelector('.score').textContent), row.querySelector('.platform').textContent,
            Number(row.dataset.id), link ? link.href : null];
  });
}
var made = Array.from(document.querySelectorAll('tbody td *')).map(function (e) { return e.tagName; });
return {week: rows('week'), all: rows('all'), made: made,
        noGame: !document.getElementById('no-game').hidden, problem: document.getElementById('problem').textContent};
"""


def open_board(chromium, board):
    """The board's page in Chromium, once it has listed the board."""
    chromium.open(board.url + "/")

    def listed():
        state = chromium.page_state().get("state")
        if state == "failed":
            raise e2e.Failure("the board's page says: %s" % chromium.script(
                "return document.getElementById('problem').textContent;"))
        return state == "listed"
    e2e.wait_for("the board's page to list the board", listed, 1, lambda: "its data %s" % chromium.page_state())


def page_lists(chromium, board, listed, served):
    """The page in Chromium: both tables as the database holds them, the
    hostile name as text with no element made of it, and a watch link on
    every row where the board serves the game (none, and a word why, where
    it does not)."""
    open_board(chromium, board)
    shown = chromium.script(READ_PAGE)
    for table in ("week", "all"):
        rows = [tuple(row[:5]) for row in shown[table]]
        need(rows == [tuple(row) for row in listed[table]], "%s: the page lists %r, not %r" % (table, rows, listed[table]))
        for row in shown[table]:
            want = (board.url + "/play/index.html?replay=%2Fapi%2Frounds%2F" + "%d%%2Frecording" % row[4]) if served \
                else None
            need(row[5] == want, "%s: round %d's watch link is %r, not %r" % (table, row[4], row[5], want))
    need(set(shown["made"]) <= ({"A"} if served else set()), "elements in the tables: %r" % shown["made"])
    need(shown["noGame"] != served, "the page %s that the game is not served here" % ("says" if served else "never says"))
    need(not shown["problem"], "the page says: %r" % shown["problem"])
    refused = [line for line in chromium.console() if "Content Security Policy" in line]
    need(not refused, "the page broke its own content security policy: %s" % refused)
    return shown


def summary_of(verdict):
    """The replay's summary line as the game writes it, from the board's verdict."""
    rounds = ", ".join(str(r["score"]) + (' "%s"' % r["name"] if r["name"] else "") for r in verdict["rounds"])
    ms = verdict["gameMilliseconds"]
    return "replay: rounds %d%s; frames %d; game time %d.%d s; all checkpoints matched (%d)" % (
        len(verdict["rounds"]), " (%s)" % rounds if rounds else "", verdict["frames"], ms // 1000, ms % 1000 // 100,
        verdict["checkpoints"])


def watch(chromium, board, board_program, game, board_round):
    """A round recorded on fakes is verified, its row's "watch" clicked, and
    the game the board serves replays it in the page to the summary of the
    board's own replay."""
    body, score = play(board, board_round, game, "watched")
    state = judged(board, send(board, body, "Watched"))
    need(state["status"] == "verified" and state["score"] == score, "the round to watch: %r" % state)
    code, said = e2e.run_program([board_program, "--verify", os.path.join(board.folder, "watched.rec"), "--game", game])
    need(code == 0, "shooter-board --verify ended with %d: %s" % (code, said))
    verdict = json.loads(said.strip().splitlines()[-1])
    need(verdict["outcome"] == "finished", "the board's own replay: %r" % verdict)
    expected = summary_of(verdict)

    open_board(chromium, board)
    found = chromium.do("POST", "/element", {"using": "css selector",
                                             "value": "#week tr[data-id='%d'] a.watch" % state["id"]})
    chromium.do("POST", "/element/%s/click" % next(iter(found.values())), {})
    e2e.wait_page(chromium, "ended", minutes=REPLAY_MINUTES)
    summary = chromium.module_file("/replay.summary")
    need(summary is not None, "the page's game wrote no /replay.summary; its page data %r" % chromium.page_state())
    need(summary.decode().strip() == expected,
         "the page replayed round %d to %r; the board's replay gave %r" % (state["id"], summary.decode().strip(), expected))
    print("board: round %d watched in the page: %s" % (state["id"], expected))


def play_for_board(chromium, board):
    """"Play for the board" chosen on the game's page the board serves: the
    page starts anew with the game holding a ticket; a round started and left
    at once (Escape, twice) goes to the board as it ends, and the page says what the
    board made of it: verified, as played in the browser."""
    chromium.open(board.url + "/play/index.html")
    e2e.wait_page(chromium, "title", minutes=3)
    e2e.wait_for("the page to offer the board", lambda: chromium.page_state().get("board") == "offered", 1,
                 chromium.page_state)
    found = chromium.do("POST", "/element", {"using": "css selector", "value": "#board-play"})
    chromium.do("POST", "/element/%s/click" % next(iter(found.values())), {})
    e2e.wait_for("the page to start anew playing for the board",
                 lambda: chromium.page_state().get("board") == "playing", 2, chromium.page_state)
    e2e.wait_page(chromium, "title", minutes=3)
    e2e.wait_for("the game to hold a ticket", lambda: chromium.page_state().get("boardNews", "").startswith(
        "playing for " + board.url), 2, chromium.page_state)
    chromium.canvas_id = chromium.canvas()
    chromium.click(320, 240)
    e2e.wait_for("a round", lambda: chromium.page_state().get("game") == "playing", 1, chromium.page_state)
    # Escape to the table, and from it without a name to the end screen: the round is over.
    for screen in ("highscore", "credits"):
        chromium.keys("\ue00c")
        e2e.wait_for("the %s screen after Escape" % screen, lambda: chromium.page_state().get("game") == screen, 1,
                     chromium.page_state)

    def verdict():
        return re.match(r"round (\d+) (verified|refused)(.*)", chromium.page_state().get("boardNews", ""))
    found = e2e.wait_for("the board's verdict on the page's round", verdict, 3,
                         lambda: "%s; its console: %s" % (chromium.page_state(), chromium.console()[-20:]))
    need(found.group(2) == "verified", "the page's round was %s%s" % (found.group(2), found.group(3)))
    state = board.request("GET", "/api/rounds/%s" % found.group(1))[1]
    listed = board.request("GET", "/api/board")[1]["week"]
    need(any(row["id"] == state["id"] and row["platform"] == "web" for row in listed),
         "the page's round %r is not listed as played in the browser: %r" % (state, listed))
    shown = chromium.script("return document.getElementById('board-news').textContent;")
    need(shown.startswith("Runde %s bestätigt" % found.group(1)), "the page shows %r" % shown)
    print("board: a round played for the board in the page was verified: %s" % found.group(0))


def stand_in_site(folder):
    """A folder shaped like the browser build for a board to serve, where there is none."""
    os.makedirs(folder, exist_ok=True)
    for name, data in (("index.html", b"<!DOCTYPE html><title>stand-in</title>"), ("shooter.js", b"// stand-in\n"),
                       ("shooter.wasm", b"\0asm\1\0\0\0"), (".hidden", b"a dot file")):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    return folder


def main():
    board_program, game, bare, board_round, site = sys.argv[1:6]
    if not shutil.which("chromium") or not shutil.which("chromedriver"):
        if os.environ.get("CI"):
            raise e2e.Failure("chromium or chromium-driver is missing, and on CI the board's page must be tested")
        print("skipped: chromium or chromium-driver is not installed (scripts/install-deps installs them where it can)")
        sys.exit(77)
    real_site = os.path.isfile(os.path.join(site, "index.html")) and os.path.isfile(os.path.join(site, "shooter.wasm"))
    data = e2e.carried_data(game, bare)
    with e2e.scratch("board-page-") as scratch:
        # Without --web: the page alone, with no watch links.
        board = board_up(scratch, game, board_program)
        try:
            listed = put_rows(board)
            headers(board, None)
            with browser() as chromium:
                page_lists(chromium, board, listed, served=False)
        finally:
            code = board.stop()
        need(code == 0, "scripts/board-up ended with %d after SIGTERM: %s" % (code, board.said()))

        # With --web: the game served beside the page from the files found at start.
        served = site if real_site else stand_in_site(os.path.join(scratch, "site"))
        board = board_up(scratch, game, board_program, ["--web", served])
        try:
            headers(board, served, data)
            with browser() as chromium:
                page_lists(chromium, board, listed, served=True)
                if real_site:
                    watch(chromium, board, board_program, game, board_round)
                    play_for_board(chromium, board)
                else:
                    print("board: no browser build in %s (make web builds it): the watch links were checked, "
                          "a round was not watched" % site)
        finally:
            code = board.stop()
        need(code == 0, "scripts/board-up ended with %d after SIGTERM: %s" % (code, board.said()))
    print("board: the page lists the board with names as text; the board serves its table and nothing else")


if __name__ == "__main__":
    e2e.run_test(main)
