#!/usr/bin/env python3
"""The game under a real window manager (openbox), as on a desktop: it starts
in the desktop's own full screen, not kept above other programs; Alt+Enter
and F11 switch both ways; Alt+Tab goes to another program, which then stands
above the game and is active, and back; the close button ends the game with
exit code 0. Keeps screenshots of full screen, the framed window and the
other program in front.

    window_manager_test.py GAME CLOSE SHOTS

CLOSE sends a window the close request its frame's button sends.
"""
import contextlib
import os
import subprocess
import sys

import e2e

GAME, CLOSE, SHOTS = sys.argv[1], sys.argv[2], sys.argv[3]
FRAMED = (1280, 960)


def said(path):
    with open(path, errors="replace") as f:
        return f.read().strip() or "nothing"


@contextlib.contextmanager
def started(command, work, name):
    """A program of the desktop for the block, its output in work/name.log."""
    log = os.path.join(work, name + ".log")
    with open(log, "w") as output:
        process = subprocess.Popen(command, stdout=output, stderr=subprocess.STDOUT)
    try:
        yield process, log
    finally:
        process.terminate()
        process.wait()


def wait_window_manager(openbox):
    process, log = openbox

    def managed():
        if process.poll() is not None:
            raise e2e.Failure("openbox ended with %s before it managed the desktop: %s"
                              % (process.returncode, said(log)))
        return "window id" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                                             text=True).stdout

    e2e.wait_for("openbox to manage the desktop", managed, 1, lambda: "openbox said: %s" % said(log))


def screen_size():
    width, height = e2e.xdotool("getdisplaygeometry").split()
    return int(width), int(height)


def wm_state(game):
    return e2e.window_property(game.window, "_NET_WM_STATE")


def wait_mode(game, mode, screen):
    """The window manager's state for the mode, and the window's size."""
    full = mode == "fullscreen"
    e2e.wait_for("the window manager to show the game %s" % mode,
                 lambda: ("_NET_WM_STATE_FULLSCREEN" in wm_state(game)) == full, 2,
                 lambda: "%s; %s" % (wm_state(game) or "no _NET_WM_STATE", game.seen()))
    e2e.wait_geometry(game, *(screen if full else FRAMED))


def switch(game, keys, mode, screen):
    """keys switch the display to mode: the game reports it drawn, the window
    manager shows it."""
    game.key(keys)
    game.wait("display", mode)
    wait_mode(game, mode, screen)


def topmost(game, other):
    """Which of the two the window manager stacks higher: 'game' or 'other'."""
    stacking = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], capture_output=True, text=True).stdout
    names = {int(game.window): "game", int(other): "other"}
    order = [names[int(word.strip(","), 16)] for word in stacking.split()
             if word.startswith("0x") and int(word.strip(","), 16) in names]
    return order[-1] if order else None


def alt_tab_to(game, other, expected):
    e2e.xdotool("key", "alt+Tab")
    e2e.wait_for("Alt+Tab to bring the %s to the top" % ("game" if expected == "game" else "other program"),
                 lambda: topmost(game, other) == expected, 1,
                 lambda: "the %s stands above; %s" % (topmost(game, other), game.seen()))


def main():
    os.makedirs(SHOTS, exist_ok=True)
    with e2e.scratch("shooter-wm-") as work, e2e.x_server(screen="1920x1080x24"):
        screen = screen_size()
        with started(["openbox", "--sm-disable"], work, "openbox") as openbox:
            wait_window_manager(openbox)
            with started(["xmessage", "-name", "other", "-geometry", "400x200+40+40", "another program"], work,
                         "other") as (_, other_log):
                other = e2e.find_window("other", 1, lambda: "the other program said: %s" % said(other_log))
                game = e2e.Game(GAME, work)
                try:
                    play_on_desktop(game, other, screen)
                finally:
                    game.stop()
    print("window manager test passed")


def play_on_desktop(game, other, screen):
    game.start()
    if game.state.last("display") != "fullscreen":
        raise e2e.Failure("the game did not start in full screen: %s" % game.seen())
    wait_mode(game, "fullscreen", screen)
    if "_NET_WM_STATE_ABOVE" in wm_state(game):
        raise e2e.Failure("full screen is kept above other programs: %s" % wm_state(game))
    e2e.screenshot(os.path.join(SHOTS, "wm-fullscreen.png"))
    switch(game, "alt+Return", "framed", screen)
    e2e.screenshot(os.path.join(SHOTS, "wm-framed.png"))
    switch(game, "alt+Return", "fullscreen", screen)

    # Alt+Tab to the other program: it comes above the game and is active; and back.
    alt_tab_to(game, other, "other")
    active = e2e.xdotool("getactivewindow", check=False).strip()
    if active != str(other):
        raise e2e.Failure("after Alt+Tab the other program (%s) is not active, %s is" % (other, active or "none"))
    e2e.screenshot(os.path.join(SHOTS, "wm-alt-tab.png"))
    alt_tab_to(game, other, "game")
    wait_mode(game, "fullscreen", screen)

    # F11 switches like Alt+Enter.
    switch(game, "F11", "framed", screen)
    switch(game, "F11", "fullscreen", screen)

    code, told = e2e.run_program([CLOSE, game.window])
    if code != 0:
        raise e2e.Failure("could not send the close request: %s" % told)
    game.wait_exit(0)


e2e.run_test(main)
