#!/usr/bin/env python3
"""A player's session with the real game and its data: the loading screen
colouring the title in, the title, a click into a round with the clock
counting down, the landscape scrolling at the right edge and with the arrow
key, Escape to the highscore screen and to the credits, a click that ends the
program; then Alt+Enter on the title screen, which reloads everything and
comes back to a title that a click leads into a round from. Keeps a picture
of each step in the shots folder.

    play_test.py GAME SHOTS GALLERY

GALLERY is the gallery the game was packed from.
"""
import os
import re
import signal
import subprocess
import sys
import time

import e2e

GAME, SHOTS, GALLERY = sys.argv[1], sys.argv[2], sys.argv[3]
# Crops (w, h, x, y) of the picture: the round clock, the landscape between
# the clock band and the cartridges, the title's right edge (loading colours
# the title in from the left, so the edge turns last).
CLOCK = (200, 45, 0, 0)
LANDSCAPE = (640, 340, 0, 60)
EDGE = "80x480+560+0"
# How near (RMSE, 0 to 1) a picture's edge must come to a form of the title's edge.
NEAR = 0.06
# How much work the stopped game is let do between two loading pictures: its
# own processor time, so that a busy machine gives it no less; a step that
# gets no processor time at all ends after STEP_LONGEST.
STEP = 0.03
STEP_LONGEST = 1.0


def shot(name):
    return os.path.join(SHOTS, name + ".png")


def edge_references(work):
    """The title's right edge in its colours and in the grey loading shows first."""
    colour, grey = os.path.join(work, "edge-colour.png"), os.path.join(work, "edge-grey.png")
    e2e.run_checked([e2e.CONVERT, os.path.join(GALLERY, "screens", "title.jpg"), "-crop", EDGE, "+repage", colour])
    e2e.run_checked([e2e.CONVERT, colour, "-fx", "0.30*r + 0.59*g + 0.11*b", grey])
    return colour, grey


def edge_error(picture, reference, work):
    """How far the picture's right edge is from the reference (RMSE, 0 to 1)."""
    edge = os.path.join(work, "edge.png")
    e2e.run_checked([e2e.CONVERT, picture, "-crop", EDGE, "+repage", edge])
    told = subprocess.run([e2e.COMPARE, "-metric", "RMSE", edge, reference, "null:"], capture_output=True,
                          text=True).stderr
    found = re.search(r"\(([0-9.eE+-]+)\)", told)
    if not found:
        raise e2e.Failure("compare of the title's edge: %s" % told.strip())
    return float(found.group(1))


def processor_time(pid):
    """The seconds of processor time a process has used, all its threads."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def let_on(game):
    """Lets the stopped game on for STEP of its own processor time."""
    start = processor_time(game.process.pid)
    deadline = time.monotonic() + STEP_LONGEST
    game.signal(signal.SIGCONT)
    try:
        while processor_time(game.process.pid) - start < STEP and time.monotonic() < deadline:
            time.sleep(0.002)
    finally:
        game.signal(signal.SIGSTOP)


def catch_loading(game, work, minutes=5):
    """The loading screen: the game is stopped as it starts and let on STEP of
    its own processor time at a time, first until its window is there, then
    with a picture between steps, until one shows the title's right edge still
    grey; the finished title first fails. Stopped only once its window showed,
    a game on a quiet machine could load everything before the stop.
    Returns (steps, distance from grey, distance from the colours)."""
    colour_edge, grey_edge = edge_references(work)
    deadline = time.monotonic() + minutes * 60
    steps = 0
    game.signal(signal.SIGSTOP)
    try:
        while True:
            ids = e2e.xdotool("search", "--name", "^Shooter$", check=False).split()
            if ids:
                game.window = ids[-1]
                break
            if game.process.poll() is not None:
                raise e2e.Failure("the game ended before its window appeared, after %d steps of %d ms of its work; %s"
                                  % (steps, STEP * 1000, game.seen()))
            if time.monotonic() > deadline:
                raise e2e.Failure("waited %g min (%d steps of %d ms of its work) for the game's window; %s"
                                  % (minutes, steps, STEP * 1000, game.seen()))
            steps += 1
            let_on(game)
        while True:
            picture = game.picture(shot("loading"))
            grey, colour = edge_error(picture, grey_edge, work), edge_error(picture, colour_edge, work)
            if grey < NEAR and 2 * grey < colour:
                return steps, grey, colour
            if colour < NEAR:
                raise e2e.Failure("no loading screen: after %d steps of %d ms of its work the title stood finished "
                                  "(its edge %.3f from its colours, %.3f from grey) before a picture showed it grey; %s"
                                  % (steps, STEP * 1000, colour, grey, game.seen()))
            if game.process.poll() is not None:
                raise e2e.Failure("the game ended while it was let on %d ms at a time, after %d steps: %s"
                                  % (STEP * 1000, steps, game.seen()))
            if time.monotonic() > deadline:
                raise e2e.Failure("waited %g min (%d steps of %d ms of its work) for the loading screen; the last "
                                  "picture's edge was %.3f from grey and %.3f from the title's colours; %s"
                                  % (minutes, steps, STEP * 1000, grey, colour, game.seen()))
            steps += 1
            let_on(game)
    finally:
        if game.process.poll() is None:
            game.signal(signal.SIGCONT)


def expect_change(before, after, crop, failure):
    if not e2e.differs(before, after, crop):
        raise e2e.Failure("%s (%d pixels differ between %s and %s)" % (
            failure, e2e.pixels_differing(before, after, crop), os.path.basename(before), os.path.basename(after)))


def first_session(game, work):
    steps, grey, colour = catch_loading(game, work)
    print("loading screen after %d steps of %d ms of the game's work: the title's edge %.3f from its grey form, "
          "%.3f from its colours" % (steps, STEP * 1000, grey, colour))
    game.wait("state", "title", minutes=3)
    expect_change(shot("loading"), game.picture(shot("title")), None, "the title did not colour in after loading")
    game.focus()

    game.click(320, 240)
    game.wait("state", "playing")
    game.picture(shot("round-start"))
    e2e.wait_picture_change(game, shot("round-start"), shot("round-later"), CLOCK, "the round clock to count down")

    game.move(639, 300)
    # Figures move in the landscape too: the game says when it scrolls.
    game.wait("scroll", "right")
    e2e.wait_picture_change(game, shot("round-later"), shot("scrolled-by-mouse"), LANDSCAPE,
                            "the landscape to scroll at the right edge")
    game.move(320, 300)
    expect_change(shot("round-later"), game.picture(shot("scrolled-by-mouse")), LANDSCAPE,
                  "the landscape did not scroll at the right edge")

    game.focus()
    game.move(320, 300)
    e2e.xdotool("keydown", "Left")
    try:
        game.wait("scroll", "left")
        e2e.wait_picture_change(game, shot("scrolled-by-mouse"), shot("scrolled-by-keys"), LANDSCAPE,
                                "the landscape to scroll with the arrow key")
    finally:
        e2e.xdotool("keyup", "Left")
    expect_change(shot("scrolled-by-mouse"), game.picture(shot("scrolled-by-keys")), LANDSCAPE,
                  "the landscape did not scroll with the arrow key")

    # A round ends by itself in the highscore screen too: Escape only while it runs.
    if game.state.last("state") == "playing":
        game.key("Escape")
    game.wait("state", "highscore")
    game.wait("curtain", "up")
    expect_change(shot("scrolled-by-keys"), game.picture(shot("highscore")), LANDSCAPE, "no highscore screen")
    game.key("Escape")
    game.wait("state", "credits")
    expect_change(shot("highscore"), game.picture(shot("credits")), None, "no credits screen")
    game.click(320, 240)
    game.wait_exit(0)


def switch_on_title(game):
    """Alt+Enter on the title screen: everything is reloaded, the title comes back."""
    game.start()
    _, _, width, height = game.geometry()
    mode = {"fullscreen": "framed", "framed": "fullscreen"}[game.state.last("display")]
    game.key("alt+Return")
    game.wait("display", mode)
    e2e.wait_for("Alt+Enter to switch the display (the window was %dx%d)" % (width, height),
                 lambda: game.geometry()[2:] != (width, height), 2,
                 lambda: "the window %dx%d; %s" % (*game.geometry()[2:], game.seen()))
    if game.state.last("state") != "title":
        raise e2e.Failure("no title after the switch: %s" % game.seen())
    game.picture(shot("title-after-switch"))
    game.click(320, 240)
    game.wait("state", "playing")
    expect_change(shot("title-after-switch"), game.picture(shot("round-after-switch")), None,
                  "no title to click into after the switch")
    game.escape_out()


def run_game(work, session):
    game = e2e.Game(GAME, work)
    try:
        session(game)
    except e2e.Failure as failure:
        if "its last states" in str(failure):
            raise
        raise e2e.Failure("%s; %s" % (failure, game.seen()))
    finally:
        game.stop()


def main():
    os.makedirs(SHOTS, exist_ok=True)
    with e2e.scratch("shooter-play-") as work, e2e.x_server(screen="1280x1024x24"):
        run_game(work, lambda game: first_session(game, work))
        run_game(work, switch_on_title)
    print("play test passed")


e2e.run_test(main)
