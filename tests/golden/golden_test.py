#!/usr/bin/env python3
"""Replays every golden round of a folder with one program and compares the
line that sums the replay up with the one kept beside the recording, byte
for byte: the same rounds, scores, names, frames and game time, and every
checkpoint of the recorded game's state matched on the way. The Linux
program and the Windows program under Wine (on a prefix of the test's own)
replay the same recordings; either needs a display, so the test brings a
virtual X server of its own. The browser build replays them in headless
Chromium: the page is given each recording in its address (?replay=) and
the summary is read from the module's files.

    golden_test.py linux GAME FOLDER
    golden_test.py wine SHOOTER_EXE FOLDER
    golden_test.py web SITE FOLDER GAME BARE

A recording names the data it was made with. The page's own archive differs
from the Linux program's in one setting (its game starts in the page, not full
screen), so the page is served the archive the Linux program GAME carries
behind its program BARE (shooter_bare), the data the rounds were recorded with.

The rounds are recorded by the Linux program, so the Windows program and the
page prove that a recording made on Linux plays the same game there. Where
Wine, Chromium or the browser build is missing the test is skipped (77),
except on CI (CI set in the environment), where all three must run.
"""
import contextlib
import glob
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e  # noqa: E402

KIND, PROGRAM, FOLDER = sys.argv[1], sys.argv[2], sys.argv[3]
GAME_WITH_DATA = sys.argv[4:6]
# A replay as fast as the machine can took up to five minutes with the Linux
# program and up to thirteen under Wine while other tests ran beside it.
REPLAY_MINUTES = 15


@contextlib.contextmanager
def linux_replayer(work):
    def replay(recording, summary):
        return e2e.run_program([PROGRAM, "--replay", recording, "--fast", "--summary", summary],
                               minutes=REPLAY_MINUTES)
    yield replay


@contextlib.contextmanager
def wine_replayer(work):
    """Wine takes Windows paths: the files sit in the prefix's reach through Z:."""
    with e2e.wine_prefix(work) as prefix:
        # The summary sums up the game, not its pictures: Wine draws them
        # without OpenGL here, which on a machine without a graphics card
        # (llvmpipe) takes a third of the time.
        prefix.reg_add(r"HKCU\Software\Wine\Direct3D", "renderer", "gdi")
        exe = os.path.join(work, "shooter.exe")
        shutil.copy(PROGRAM, exe)

        def replay(recording, summary):
            return prefix.run(exe, "--replay", e2e.windows_path(recording), "--fast",
                              "--summary", e2e.windows_path(summary), minutes=REPLAY_MINUTES)
        yield replay


@contextlib.contextmanager
def web_replayer(work):
    """The page and the recordings served together from the test's folder."""
    site = e2e.site_with_data(PROGRAM, os.path.join(work, "site"), e2e.carried_data(*GAME_WITH_DATA))
    with e2e.session(site) as (browser, url):
        def replay(recording, summary):
            name = os.path.basename(recording)
            shutil.copy(recording, os.path.join(site, name))
            browser.open(url + "index.html?replay=" + name)
            seen = {}

            def ended():
                seen.update(browser.page_state())
                return seen.get("state") in ("ended", "failed")
            e2e.wait_for("the page's replay of %s to end" % name, ended, REPLAY_MINUTES,
                         lambda: "the page's data %s" % seen)
            written = browser.module_file("/replay.summary")
            if written is not None:
                with open(summary, "wb") as f:
                    f.write(written)
            said = "the page says: %s; its console: %s" % (browser.message(), " | ".join(browser.console()[-5:]))
            return int(seen.get("exitCode", "1")), said
        yield replay


REPLAYERS = {"linux": linux_replayer, "wine": wine_replayer, "web": web_replayer}


def skip(reason):
    """A replayer this machine lacks: the test is skipped, except on CI."""
    if os.environ.get("CI"):
        raise e2e.Failure("%s, and on CI every golden replay must run" % reason)
    print("skipped: %s" % reason)
    raise SystemExit(77)


def need_replayer():
    if KIND == "wine" and (shutil.which("wine") is None or shutil.which("wineserver") is None):
        skip("Wine is not installed (scripts/install-deps could not install it)")
    if KIND == "web":
        if len(GAME_WITH_DATA) != 2:
            raise e2e.Failure("the page's replay needs the Linux program and its bare program")
        if shutil.which("chromium") is None or shutil.which("chromedriver") is None:
            skip("chromium or chromium-driver is not installed")
        if not os.path.isfile(os.path.join(PROGRAM, "shooter.wasm")):
            skip("there is no browser build in %s (make web builds it where Emscripten is installed)" % PROGRAM)
        return
    if not os.path.isfile(PROGRAM):
        raise e2e.Failure("%s is missing" % PROGRAM)


def golden_rounds(folder):
    """(name, recording, the summary kept beside it) of each round, by name."""
    rounds = []
    for recording in sorted(glob.glob(os.path.join(folder, "*.rec"))):
        name = os.path.basename(recording)[:-len(".rec")]
        expected = os.path.join(folder, name + ".summary")
        if not os.path.isfile(expected):
            raise e2e.Failure("%s: no %s.summary beside the recording" % (name, name))
        rounds.append((name, recording, expected))
    if not rounds:
        raise e2e.Failure("no golden rounds in %s" % folder)
    return rounds


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def shown(data):
    return data.decode(errors="replace").strip()


def check_round(replay, work, name, recording, expected):
    summary = os.path.join(work, name + ".summary")
    started = time.monotonic()
    code, said = replay(recording, summary)
    took = time.monotonic() - started
    if not os.path.isfile(summary):
        raise e2e.Failure("%s: no summary written (exit code %d): %s" % (name, code, said))
    got, wanted = read_bytes(summary), read_bytes(expected)
    if code != 0:
        raise e2e.Failure("%s: exit code %d: %s %s" % (name, code, shown(got), said))
    if got != wanted:
        raise e2e.Failure("%s: the replay sums up as\n%s\nwhere the golden round says\n%s"
                          % (name, shown(got), shown(wanted)))
    print("%s: %s (%d s)" % (name, shown(wanted), took), flush=True)


def main():
    if KIND not in REPLAYERS:
        raise e2e.Failure("unknown kind %s" % KIND)
    need_replayer()
    rounds = golden_rounds(FOLDER)
    with e2e.scratch("shooter-golden-") as work, e2e.x_server(), REPLAYERS[KIND](work) as replay:
        for name, recording, expected in rounds:
            check_round(replay, work, name, recording, expected)
    print("%d golden rounds replayed by the %s program as recorded" % (len(rounds), KIND))


e2e.run_test(main)
