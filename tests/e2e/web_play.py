#!/usr/bin/env python3
"""The game in a real browser, played as a player would: headless Chromium
(through its WebDriver) opens the page from a local server on 127.0.0.1,
asking for the game's state log (index.html?state-log), which is read from
the module's file system; each step waits for the state the game reports,
and a screenshot is taken once the state says it is drawn. The title
appears, a round starts with a click, a moving figure is found in
screenshots and shot until the score is worth a row and the HUD shows it,
Escape reaches the board, the round's own end offers the row, the effects
fall silent while the page is in the background, a name is typed and
entered, and after a reload the name is on the board. Only the standard
library: WebDriver is plain HTTP and JSON.

    web_play.py SITE SHOTS --title-picture JPEG [--bench FILE]
    web_play.py SITE SHOTS --bad-input
    web_play.py SITE SHOTS --no-storage
    web_play.py SITE SHOTS --recorded-round BARE --data ZIP

SITE is build-web/; SHOTS receives the screenshots. With --bench the time
to the first title frame and the busiest frame are written to FILE.
--bad-input serves the page with data that is no archive, with an archive
damaged after its first entries, without the data, and opens it in a browser
whose WebAssembly lacks the module's instructions and in one without
WebAssembly: each time the page must say so in words.
--no-storage opens the page in browsers whose storage is missing or refuses
every request: the game runs with the built-in rows, a name entered stays on
the board for the visit and nothing fails.
--recorded-round records a game in the page (index.html?record), served with
ZIP as its data (the game's gallery with a short round): a round with a few
shots played to the end of its clock, the board left with Escape, the credits
and the game's end; the recording says it was made in the browser, and the
Linux program replays it with every checkpoint and the round's end as
recorded: BARE (shooter_bare) with that archive behind it, as shooter-pack
packs a game, since a recording names its data and the page's differs in one
setting.
"""
import argparse
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

import e2e
from e2e import Browser, Failure, serve, session, wait_page

WIDTH, HEIGHT = e2e.WIDTH, e2e.HEIGHT
# The download, the module's start and the loading of the data, on a busy machine.
TITLE_MINUTES = 3
# A round runs on its clock to its end.
ROUND_MINUTES = 4


ESCAPE, ENTER = "\ue00c", "\ue007"


def picture_file_rgb(path):
    out = subprocess.run([e2e.CONVERT, path, "-crop", "%dx%d+0+0" % (WIDTH, HEIGHT), "+repage", "-depth", "8", "rgb:-"],
                         capture_output=True, check=True)
    return out.stdout


def mean_difference(a, b, box=(0, 0, WIDTH, HEIGHT), step=2):
    x0, y0, w, h = box
    total = n = 0
    for y in range(y0, y0 + h, step):
        row = y * WIDTH * 3
        for x in range(x0, x0 + w, step):
            i = row + x * 3
            total += abs(a[i] - b[i]) + abs(a[i + 1] - b[i + 1]) + abs(a[i + 2] - b[i + 2])
            n += 3
    return total / n


def changed_points(a, b, box, threshold=60):
    """How many pixels of box differ clearly between a and b."""
    x0, y0, w, h = box
    n = 0
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            i = (y * WIDTH + x) * 3
            n += abs(a[i] - b[i]) + abs(a[i + 1] - b[i + 1]) + abs(a[i + 2] - b[i + 2]) > threshold
    return n


def changed_cells(a, b, box, cell=8, threshold=40):
    """Centres of the cells of box where a and b differ clearly."""
    x0, y0, w, h = box
    cells = []
    for cy in range(y0, y0 + h - cell + 1, cell):
        for cx in range(x0, x0 + w - cell + 1, cell):
            changed = 0
            for y in range(cy, cy + cell, 2):
                for x in range(cx, cx + cell, 2):
                    i = (y * WIDTH + x) * 3
                    if abs(a[i] - b[i]) + abs(a[i + 1] - b[i + 1]) + abs(a[i + 2] - b[i + 2]) > threshold:
                        changed += 1
            if changed >= 4:
                cells.append((cx + cell // 2, cy + cell // 2))
    return cells


def blobs(cells, reach=24):
    """Groups nearby changed cells; returns (size, x, y) centres, largest first."""
    groups = []
    for x, y in cells:
        for g in groups:
            if any(abs(x - gx) <= reach and abs(y - gy) <= reach for gx, gy in g):
                g.append((x, y))
                break
        else:
            groups.append([(x, y)])
    found = [(len(g), sum(p[0] for p in g) // len(g), sum(p[1] for p in g) // len(g)) for g in groups]
    return sorted(found, reverse=True)


# The game's state log in the page: the game writes it into the module's file
# system, and one script reads it together with the page's data attributes.
STATE_LOG = "/state.log"
READ_STATE_LOG = """
var fs = window.Module && window.Module.FS;
var log = fs && fs.analyzePath(arguments[0]).exists ? fs.readFile(arguments[0], {encoding: 'utf8'}) : null;
return {log: log, data: Object.assign({}, document.body.dataset)};
"""


class Page:
    """The game's page opened with its state log. wait() goes on from the
    line it last found, as e2e.StateLog does; a page that has failed or
    ended stops a wait at once with the page's words."""

    def __init__(self, browser):
        self.browser = browser
        self.data = {}
        self.log = None
        self.log_written = False

    def open(self, url, asked=""):
        """Opens the page with its state log and what else asked adds to the address ("&record")."""
        self.browser.open(url + "?state-log" + asked)
        self._new_log()

    def reload(self):
        self.browser.reload()
        self._new_log()

    def _new_log(self):
        self.data = {}
        self.log_written = False
        self.log = e2e.StateLogText(self._read, "%s in the page" % STATE_LOG)

    def _read(self):
        found = self.browser.script(READ_STATE_LOG, STATE_LOG)
        self.data = found["data"]
        self.log_written = found["log"] is not None
        return found["log"] or ""

    def seen(self):
        states = self.log.tail()
        if not self.log_written:
            states += " (the module's file system has no %s)" % STATE_LOG
        return "the game's last states: %s; the page's data %s" % (states, self.data)

    def _stop_if_broken(self, what):
        if self.data.get("state") in ("failed", "ended"):
            raise Failure("the page says: %s (waiting for %s); %s" % (self.browser.message(), what, self.seen()))
        # The game opens its log as it starts, long before the title.
        if self.data.get("state") == "title" and not self.log_written:
            raise Failure("the page shows the title, but the game writes no state log: was it started with"
                          " --state-log? (waiting for %s); %s" % (what, self.seen()))

    def wait(self, what, value=None, minutes=2):
        """The next line of the state log about what (and value)."""
        waited_for = "the state line '%s%s'" % (what, "" if value is None else " %s" % value)

        def check():
            found = self.log.find(what, value)
            self._stop_if_broken(waited_for)
            return found
        return e2e.wait_for(waited_for, check, minutes, self.seen)

    def refresh(self):
        """Reads on in the state log, and the page's data attributes with it."""
        self.log.read()

    def wait_data(self, name, accepts, what, minutes=1):
        """Waits until the page's data attribute name (as in dataset) is one accepts() takes."""
        def check():
            self.refresh()
            self._stop_if_broken(what)
            return accepts(self.data.get(name))
        e2e.wait_for(what, check, minutes, self.seen)

    def score(self):
        return int(self.log.last("score") or 0)

    def pixels(self):
        return self.browser.pixels()


# The board's names column, away from the blinking score at its foot.
NAMES = (40, 80, 300, 350)
# The score's digits in the HUD, and the field where figures move.
DIGITS = (520, 6, 120, 30)
FIELD = (0, 50, 640, 360)
# The lowest of the built-in rows: a round that scores more gets a row.
LOWEST_ROW = 100


def lit_points(pixels, box):
    x0, y0, w, h = box
    return {(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)
            if min(pixels[(y * WIDTH + x) * 3:(y * WIDTH + x) * 3 + 3]) > 240}


def digit_places(zeros):
    """The six digits' column ranges, from the HUD of a round that has scored
    nothing: six zeros with gaps between them."""
    columns = sorted({x for x, _ in lit_points(zeros, DIGITS)})
    places = []
    for x in columns:
        if places and x <= places[-1][1] + 1:
            places[-1][1] = x
        else:
            places.append([x, x])
    return places if len(places) == 6 else None


def beats_the_last_row(zeros, places, pixels):
    """The score reads 100 or more: its thousands or hundreds digit is no
    longer the zero it was (the built-in rows end at 100)."""
    for left, right in places[2:4]:
        box = (left, DIGITS[1], right + 1 - left, DIGITS[3])
        if len(lit_points(zeros, box) ^ lit_points(pixels, box)) > 6:
            return True
    return False


def moving_figures(browser):
    """Figures that moved between two quick screenshots of the field: (size, x, y), largest first."""
    a, _ = browser.pixels()
    b, _ = browser.pixels()
    return [m for m in blobs(changed_cells(a, b, FIELD)) if m[0] >= 2 and 200 <= m[1] <= 440]


def shoot_until_scored(page):
    """Finds moving figures between screenshots and shoots ahead of them until
    the game's score is worth a row on the board; then the HUD must show that
    score. Returns the shots and the png of the HUD showing it."""
    browser = page.browser
    zeros, _ = browser.pixels()
    places = digit_places(zeros)
    if places is None:
        raise Failure("the HUD shows no score of six zeros at the start of the round; %s" % page.seen())
    shots = attempts = 0
    while True:
        while page.score() <= LOWEST_ROW:
            if attempts == 150:
                raise Failure("%d shots at moving figures, the score is still %d; %s"
                              % (shots, page.score(), page.seen()))
            attempts += 1
            browser.pointer(browser.move_to(320, 300))
            moving = moving_figures(browser)
            if not moving:
                continue
            size, x, y = moving[attempts % len(moving)]
            # A short burst around the figure: the screenshots took a moment.
            for dx in (0, 12, -12, 24, -24):
                if shots and shots % 10 == 0:
                    browser.click(320, 300, button=2)
                browser.click(min(639, max(0, x + dx)), y)
                shots += 1
        shown, png = browser.pixels()
        if beats_the_last_row(zeros, places, shown):
            return shots, png
        # The game may not have taken the whole burst when the log said the
        # score was worth a row: a later shot of it that hit a figure that
        # costs points brings the score down again. Then it shoots on.
        if page.score() > LOWEST_ROW:
            raise Failure("the game's score is %d, but the HUD does not show a score of 100 or more; %s"
                          % (page.score(), page.seen()))


def board_shown(page, covered):
    """Waits for the board and its curtain up; returns its (pixels, png), which
    must differ in the names column from what the curtain covered."""
    page.wait("state", "highscore")
    page.wait("curtain", "up")
    board, png = page.pixels()
    difference = mean_difference(covered, board, NAMES)
    if difference <= 4.0:
        raise Failure("the board's names column looks like what the curtain covered (mean difference %.1f); %s"
                      % (difference, page.seen()))
    return board, png


def title_shown(page):
    """Waits for the title on the canvas; returns its (pixels, png)."""
    page.wait("state", "title", TITLE_MINUTES)
    page.browser.canvas_id = page.browser.canvas()
    return page.pixels()


def title_then_board(page):
    """Once the page shows the title: the title's pixels, then the board Escape brings (pixels, png)."""
    title, _ = title_shown(page)
    page.browser.keys(ESCAPE)
    return title, board_shown(page, title)


def board_to_title(page, title):
    """Enter leaves the uncovered board for the title, which is shown again."""
    page.browser.keys(ENTER)
    page.wait("state", "title")
    shown, _ = page.pixels()
    difference = mean_difference(shown, title, NAMES)
    if difference >= 6:
        raise Failure("after the board the title is not shown again (mean difference %.1f); %s"
                      % (difference, page.seen()))


def round_to_its_end(page):
    """From the title: a round in which figures are shot until the score is worth
    a row, played to the end of its clock; the board then waits for a name.
    Returns the shots and the png of the HUD with the score."""
    page.browser.click(320, 300)
    page.wait("state", "playing")
    shots, hit = shoot_until_scored(page)
    round_end, _ = page.pixels()
    score = int(page.wait("round-over", minutes=ROUND_MINUTES)[3])
    if score <= LOWEST_ROW:
        raise Failure("the round ended with %d, no more than the lowest row's %d; %s"
                      % (score, LOWEST_ROW, page.seen()))
    board_shown(page, round_end)
    page.wait("name-entry")
    return shots, hit


def damaged_archive(good, bad):
    """The archive with every entry after the first two (and the settings the
    game reads before its window opens) replaced by bytes of no meaning."""
    with zipfile.ZipFile(good) as source, zipfile.ZipFile(bad, "w", zipfile.ZIP_DEFLATED) as target:
        for index, info in enumerate(source.infolist()):
            data = source.read(info)
            if index >= 2 and info.filename.lower() != "stuff.x":
                data = bytes((i * 7919 + 13) & 0xFF for i in range(len(data)))
            target.writestr(info.filename, data)


def bad_inputs(site, shots):
    """Each broken start ends in the page's message, never in an endless spinner."""
    work = tempfile.mkdtemp(prefix="shooter-web-bad-")
    profile = tempfile.mkdtemp(prefix="shooter-chromium-")
    servers = []
    browser = None
    try:
        cases = {}
        for name in ("not-an-archive", "damaged", "missing"):
            folder = os.path.join(work, name)
            shutil.copytree(site, folder)
            data = os.path.join(folder, "shooter.zip")
            if name == "not-an-archive":
                write(data, b"This is a plain text file, not the game's data.\n" * 40)
            elif name == "damaged":
                damaged_archive(os.path.join(site, "shooter.zip"), data)
            else:
                os.remove(data)
            server, url = serve(folder)
            servers.append(server)
            cases[name] = url
        browser = Browser(profile)
        for name, url in cases.items():
            browser.open(url)
            wait_page(browser, "failed", 2)
            text = browser.script("var m = document.getElementById('message');"
                                  "return m.hidden ? '' : m.innerText;")
            if not text.strip():
                raise Failure("%s: the page failed without a visible message" % name)
            print("%s: %s" % (name, text.splitlines()[0]))
            write(os.path.join(shots, "web-%s.png" % name),
                  base64.b64decode(browser.do("GET", "/screenshot")))
        # A browser whose WebAssembly is older than the module's instructions.
        browser.do("POST", "/goog/cdp/execute", {"cmd": "Page.addScriptToEvaluateOnNewDocument",
                                                 "params": {"source": "WebAssembly.validate = () => false;"}})
        browser.open(cases["damaged"])
        wait_page(browser, "failed", 2)
        text = browser.script("return document.getElementById('message').innerText;")
        if "WebAssembly" not in text or "zu alt" not in text:
            raise Failure("with an old WebAssembly the page says: %s" % text)
        print("old WebAssembly: %s" % text.splitlines()[0])
        # A browser without WebAssembly: the page's script finds none.
        browser.do("POST", "/goog/cdp/execute", {"cmd": "Page.addScriptToEvaluateOnNewDocument",
                                                 "params": {"source": "delete window.WebAssembly;"}})
        browser.open(cases["damaged"])
        wait_page(browser, "failed", 2)
        text = browser.script("return document.getElementById('message').innerText;")
        if "WebAssembly" not in text:
            raise Failure("without WebAssembly the page says: %s" % text)
        print("no WebAssembly: %s" % text.splitlines()[0])
        print("web bad input test passed")
        return 0
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1
    finally:
        if browser:
            browser.quit()
        for server in servers:
            server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(profile, ignore_errors=True)


# Browsers without the storage the table is kept in: one that has no
# IndexedDB at all (some private modes), one whose every request for it fails
# (a full disk, a refusal); the second plays a round and enters a name too.
NO_STORAGE = [
    ("no IndexedDB", "Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});", False),
    ("storage refused", "IDBFactory.prototype.open = function () {"
                        " throw new DOMException('refused', 'QuotaExceededError'); };", True),
]


def no_storage(site, shots):
    """Without the browser's storage the game runs with the built-in rows, and a name entered breaks nothing."""
    server, url = serve(site)
    try:
        for name, source, play in NO_STORAGE:
            profile = tempfile.mkdtemp(prefix="shooter-chromium-")
            browser = Browser(profile)
            try:
                browser.do("POST", "/goog/cdp/execute", {"cmd": "Page.addScriptToEvaluateOnNewDocument",
                                                         "params": {"source": source}})
                page = Page(browser)
                page.open(url)
                title, (builtin, png) = title_then_board(page)
                write(os.path.join(shots, "web-%s.png" % name.replace(" ", "-").lower()), png)
                print("%s: the title and the board with the built-in rows" % name)
                if play:
                    name_for_the_visit(page, name, title, builtin)
            finally:
                browser.quit()
                shutil.rmtree(profile, ignore_errors=True)
        print("web storage test passed")
        return 0
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1
    finally:
        server.shutdown()


# What the page warns of when the table could not be kept in the browser's storage.
NOT_KEPT = "could not be kept in the browser's storage"


def wait_console(page, text, minutes=1):
    """Waits for a line of the page's console that holds text, from the next one on."""
    said = []

    def check():
        said.extend(page.browser.console())
        return any(text in line for line in said)
    e2e.wait_for("the page's console to say '%s'" % text, check, minutes,
                 lambda: "the console said: %s; %s" % (" | ".join(said) or "nothing", page.seen()))


def name_for_the_visit(page, name, title, builtin):
    """In a browser whose storage refuses: a round's name is on the board, its
    save fails in the background without harm, and a reload shows the
    built-in rows again."""
    board_to_title(page, title)
    round_to_its_end(page)
    page.browser.console()  # what the visit warned of so far
    page.browser.keys("Robin" + ENTER)
    page.wait("name-taken", "Robin")
    wait_console(page, NOT_KEPT)
    typed, _ = page.pixels()
    state = page.browser.page_state()
    if state.get("state") != "title" or int(state.get("saves", "0")) != 0:
        raise Failure("%s: after the name the page is %s" % (name, state))
    if changed_points(typed, builtin, NAMES) < 300:
        raise Failure("%s: the typed name is not on the board" % name)
    page.reload()
    _, (kept, _) = title_then_board(page)
    if changed_points(kept, builtin, NAMES) > 100:
        raise Failure("%s: after the reload the board is not the built-in one" % name)
    print("%s: a name entered stays for the visit; after a reload the built-in rows" % name)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("shots")
    parser.add_argument("--title-picture")
    parser.add_argument("--bench")
    parser.add_argument("--bad-input", action="store_true")
    parser.add_argument("--no-storage", action="store_true")
    parser.add_argument("--recorded-round", metavar="BARE")
    parser.add_argument("--data", metavar="ZIP")
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    if args.recorded_round:
        if not args.data:
            parser.error("--recorded-round needs --data")
        return recorded_round(args.site, args.shots, args.recorded_round, args.data)
    if args.bad_input:
        return bad_inputs(args.site, args.shots)
    if args.no_storage:
        return no_storage(args.site, args.shots)
    with session(args.site) as (browser, url):
        return play(browser, url, args)


def play(browser, url, args):
    """A player's visit; 0 when everything held."""
    page = Page(browser)
    try:
        opened = time.monotonic()
        page.open(url)
        title, png = title_shown(page)
        title_seconds = time.monotonic() - opened
        write(os.path.join(args.shots, "web-title.png"), png)
        check_title_picture(title, args.title_picture, title_seconds)

        # The board with the built-in rows, then back to the title.
        page.browser.keys(ESCAPE)
        builtin, _ = board_shown(page, title)
        board_to_title(page, title)

        # A round: moving figures are shot until the score is worth a row;
        # when the clock has run out the board offers it (Escape would leave
        # the round without one).
        shots, hit = round_to_its_end(page)
        print("the score changed after %d shots" % shots)
        write(os.path.join(args.shots, "web-round.png"), hit)
        if args.bench:
            write_bench(args.bench, title_seconds, browser.page_state())

        # The page in the background (another tab, a minimised browser): the
        # effects fall silent, and are heard again once it is in front.
        for event, heard in (("blur", "0"), ("focus", "1")):
            browser.script("window.dispatchEvent(new Event(arguments[0]));", event)
            page.wait_data("soundForeground", lambda value: value == heard,
                           "data-sound-foreground=%s after %s" % (heard, event))
        print("effects silent while the page is in the background")

        # A name goes into the row the board waits with, and is saved.
        saves = int(browser.page_state().get("saves", "0"))
        browser.keys("Robin" + ENTER)
        page.wait("name-taken", "Robin")
        page.wait_data("saves", lambda value: int(value or "0") > saves, "the save in the browser's storage")
        typed, png = page.pixels()
        write(os.path.join(args.shots, "web-board.png"), png)
        if changed_points(typed, builtin, NAMES) < 300:
            raise Failure("the board with the typed name looks like the built-in one")

        # A reload: the stored name is on the board again.
        page.reload()
        _, (kept, _) = title_then_board(page)
        if changed_points(kept, typed, NAMES) > 100:
            raise Failure("after the reload the board differs from the one the name was typed into")
        print("web play test passed")
        return 0
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        try:
            write(os.path.join(args.shots, "web-failure.png"), browser.pixels()[1])
            print("page: %s" % browser.page_state(), file=sys.stderr)
        except Exception:
            pass
        return 1


# The recording's header up to its program version and platform
# (docs/replay.md): mark, format version, data digest, clock, seed.
RECORDING_HEAD = 8 + 2 + 16 + 4 + 4
REPLAY_MINUTES = 10


def recording_platform(recording):
    """The platform a version-3 recording names in its header."""
    if len(recording) < RECORDING_HEAD + 1 or recording[:8] != b"SHOOTREC" or recording[8:10] != b"\x03\x00":
        raise Failure("the page's recording is no version-3 recording (%r)" % recording[:10])
    at = RECORDING_HEAD + 1 + recording[RECORDING_HEAD]
    return recording[at + 1:at + 1 + recording[at]].decode(errors="replace")


def recorded_round(site, shots, bare, data):
    """A game recorded in the page on data replays with the Linux program; 0 when it does."""
    work = tempfile.mkdtemp(prefix="shooter-web-recorded-")
    try:
        with open(data, "rb") as f:
            archive = f.read()
        with session(e2e.site_with_data(site, os.path.join(work, "site"), archive)) as (browser, url):
            recording = record_in_page(Page(browser), url)
        game = os.path.join(shots, "shooter-with-the-page-data")
        with open(bare, "rb") as program:
            write(game, program.read() + archive)
        os.chmod(game, 0o755)
        replay_on_linux(recording, shots, game)
        return 0
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


def record_in_page(page, url):
    """The page's recording of a round with four shots, played to the end of
    its clock (every figure it spawns must spawn alike in the replay), the
    board left with Escape, and the game ended from the credits."""
    browser = page.browser
    page.open(url, "&record")
    title_shown(page)
    browser.click(320, 300)
    page.wait("state", "playing")
    # Shots across the landscape: whatever they hit, the replay must hit too.
    for fired, x in enumerate((120, 260, 400, 540), start=1):
        browser.click(x, 150 + 40 * fired)
        page.wait("shots", str(10 - fired))
    page.wait("round-over", minutes=ROUND_MINUTES)
    page.wait("state", "highscore")
    browser.keys(ESCAPE)
    page.wait("state", "credits")
    browser.keys(ESCAPE)
    wait_page(browser, "ended")
    recording = browser.module_file("/round.rec")
    if recording is None:
        raise Failure("the game in the page wrote no /round.rec")
    return recording


def replay_on_linux(recording, shots, game):
    platform = recording_platform(recording)
    if platform != "web":
        raise Failure("the page's recording says it was made on %r, not 'web'" % platform)
    path = os.path.join(shots, "web-round.rec")
    write(path, recording)
    summary = os.path.join(shots, "web-round.summary")
    code, said = e2e.run_program([game, "--replay", path, "--fast", "--summary", summary], minutes=REPLAY_MINUTES)
    if code != 0 or not re.search(r"^replay: rounds 1 \(-?[0-9]+\); .*; all checkpoints matched", said, re.M):
        raise Failure("the Linux program replays the page's recording (%d bytes, kept in %s) with exit code %d: %s"
                      % (len(recording), path, code, said))
    print("the page's recording (%d bytes) replays on Linux: %s" % (len(recording), said.splitlines()[-1]))


def check_title_picture(title, picture, seconds):
    """The canvas shows the title picture the data was packed from."""
    expected = picture_file_rgb(picture)
    # The game writes its heading and the crosshair over the picture; the
    # rest is the picture itself, up to the 16-bit display format.
    difference = mean_difference(title, expected, (0, 60, WIDTH, HEIGHT - 60))
    print("title: %.1f s after opening; mean difference from the title picture %.1f" % (seconds, difference))
    if difference > 12:
        raise Failure("the canvas does not show the title picture (mean difference %.1f)" % difference)


def write_bench(path, title_seconds, state):
    with open(path, "w") as f:
        json.dump({"title_seconds": title_seconds, "title_ms_in_page": int(state.get("titleMs", "0")),
                   "busiest_frame_us": int(state.get("busiestFrameUs", "0")),
                   "mean_frame_us": int(state.get("meanFrameUs", "0"))}, f)


if __name__ == "__main__":
    sys.exit(main())
