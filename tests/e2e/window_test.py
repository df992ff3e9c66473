#!/usr/bin/env python3
"""The game window as a player meets it: it opens with the game's icon,
Alt+Enter switches between the framed window and full screen and back, the
framed window stands in the middle of the desktop each time it comes, and
Escape and the close button end the program with exit code 0. Keeps
screenshots of the start, the first switch and the framed window.

    window_test.py GAME CLOSE SHOTS

CLOSE sends a window the close request its frame's button sends.
"""
import os
import sys

import e2e

GAME, CLOSE, SHOTS = sys.argv[1], sys.argv[2], sys.argv[3]
# The framed window shows the 640x480 picture at twice its size on this desktop.
FRAMED = (1280, 960)
OTHER_MODE = {"fullscreen": "framed", "framed": "fullscreen"}


def screen_size():
    width, height = e2e.xdotool("getdisplaygeometry").split()
    return int(width), int(height)


def wait_mode(game, mode, screen):
    """Once the game reports the mode drawn, the window must take its size
    (and, framed, its place in the middle of the desktop)."""
    if mode == "fullscreen":
        return e2e.wait_geometry(game, *screen)
    return e2e.wait_geometry(game, *FRAMED, x=(screen[0] - FRAMED[0]) // 2, y=(screen[1] - FRAMED[1]) // 2)


def switch(game, screen):
    """Alt+Enter, and the mode it leads to, once it is on the screen."""
    mode = OTHER_MODE[game.state.last("display")]
    game.key("alt+Return")
    game.wait("display", mode)
    wait_mode(game, mode, screen)
    return mode


def main():
    os.makedirs(SHOTS, exist_ok=True)
    with e2e.scratch("shooter-window-") as work, e2e.x_server(screen="1920x1080x24"):
        screen = screen_size()
        game = e2e.Game(GAME, work)
        try:
            game.start()
            if "Icon (48 x 48)" not in e2e.window_property(game.window, "_NET_WM_ICON"):
                raise e2e.Failure("the window shows no icon of its own")
            first = game.state.last("display")
            # The shipped data starts in full screen; whichever it is, the window has its size.
            wait_mode(game, first, screen)
            e2e.screenshot(os.path.join(SHOTS, "window-start.png"))
            switch(game, screen)
            e2e.screenshot(os.path.join(SHOTS, "window-switched.png"))
            switch(game, screen)
            if switch(game, screen) != "framed":
                switch(game, screen)
            e2e.screenshot(os.path.join(SHOTS, "window-framed.png"))
            game.escape_out()
        finally:
            game.stop()

        # The close button of the frame.
        game = e2e.Game(GAME, work)
        try:
            game.start()
            code, said = e2e.run_program([CLOSE, game.window])
            if code != 0:
                raise e2e.Failure("could not send the close request: %s" % said)
            game.wait_exit(0)
        finally:
            game.stop()
    print("window test passed")


e2e.run_test(main)
