#!/usr/bin/env python3
"""The Windows program under Wine, on its own Wine prefix and home: the window
opens full screen with the title picture in the right colours, Alt+Enter goes
to the framed window and back to full screen with the picture kept, a click
starts a short round of the scoring test gallery, in which every shot hits, a
name goes into the row the score brings, Escape twice ends the program with
exit code 0, and the table is in Wine's registry with the typed name, the
score the round reached and the check value the Linux game computes for it
(Windows' own MD5 against libmd's).

    wine_test.py PACK GALLERY BARE_EXE SHOTS SEED_TABLE
"""
import os
import re
import sys

import e2e

PACK, GALLERY, BARE_EXE, SHOTS, SEED = sys.argv[1:6]
NAME = "E2Etable"  # the scoring gallery's table
TITLE_PICTURE = os.path.join(GALLERY, "screens", "title.jpg")
DESKTOP = (1024, 768)
# The names column of the board, away from the blinking score at the bottom.
NAMES = (280, 350, 60, 80)


def shot(name):
    return os.path.join(SHOTS, name + ".png")


def check_framed_title(game, path, minutes=1):
    """The framed window, whose frame and caption Wine draws, shows the title
    picture's colours on average below its caption. The window may stand on
    the screen a moment before the game's next frame fills it: the screen is
    taken again until it shows them, for at most a minute."""
    x, y, width, height = game.geometry()
    work = game.work
    want = e2e.mean_colour(TITLE_PICTURE, (624, 440, 8, 32))
    got = [None]

    def shown():
        e2e.whole_screen(path)
        got[0] = e2e.mean_colour(path, (width - 16, height - 48, x + 8, y + 40))
        return all(abs(g - w) <= 12 for g, w in zip(got[0], want))

    e2e.wait_for("the title picture's colours in the framed window (%s)" % path, shown, minutes,
                 lambda: "mean colours %s, the title picture has %s; %s" % (got[0], want, game.seen()))
    print("title colours in %s: mean %s, the picture's %s" % (os.path.basename(path), got[0], want))
    caption = e2e.image_rmse(e2e.crop_image(path, (600, 16, x + 20, y + 2), os.path.join(work, "caption.png")),
                             e2e.crop_image(TITLE_PICTURE, (600, 16, 20, 2), os.path.join(work, "no-caption.png")))
    if caption <= 0.15:
        raise e2e.Failure("the framed window has no caption in %s (normalised RMSE %.4f from the picture's top); %s"
                          % (path, caption, game.seen()))


def switch_display(game, mode, desktop):
    game.key("alt+Return")
    game.wait("display", mode)
    game.wait_screen(*desktop, framed=mode == "framed")


def stored_table(prefix):
    """(key, values) of the table in Wine's registry, the user's or the machine's."""
    for root in ("HKCU", "HKLM"):
        key = r"%s\Software\Marrowdale\%s" % (root, NAME)
        values = prefix.reg_query(key)
        if values is not None:
            return key, values
    raise e2e.Failure("the table's key Software\\Marrowdale\\%s is in neither root of Wine's registry" % NAME)


def linux_check_value(work, rows):
    """The check value the Linux game's own code stores with these rows."""
    store = os.path.join(work, "linux-store")
    e2e.run_checked([SEED, store, NAME, *("%s:%s" % row for row in rows)])
    with open(os.path.join(store, "Software", "Marrowdale", NAME + ".values"), "rb") as f:
        found = re.search(rb"^check binary 16\n(.*)$", f.read(), re.M)
    if not found:
        raise e2e.Failure("the Linux game stored no check value in %s" % store)
    return found.group(1).decode()


def check_registry(prefix, work, score):
    key, values = stored_table(prefix)
    if "highscore" not in values:
        raise e2e.Failure("the table is not in Wine's registry: %s holds %s" % (key, values))
    rows = re.findall(r"^(.*), (\d+)$", values["highscore"][1], re.M)
    if not rows:
        raise e2e.Failure("no rows in the stored table: %s" % values)
    stored_check = values.get("check", ("", ""))[1].lower()
    linux_check = linux_check_value(work, rows)
    print("check value: %s in Wine's registry, %s from the Linux game" % (stored_check, linux_check))
    if not stored_check or stored_check != linux_check:
        raise e2e.Failure("the Windows program's check value %s differs from the Linux game's %s"
                          % (stored_check or "(none)", linux_check))
    typed = [int(points) for name, points in rows if name == "Wine"]
    if not typed:
        raise e2e.Failure("the typed name is not in the stored table: %s" % rows)
    if typed[0] <= 0 or typed[0] != score:
        raise e2e.Failure("the table holds Wine with %d, the round scored %d" % (typed[0], score))
    return typed[0]


def main():
    e2e.need_wine()
    if not os.path.isfile(BARE_EXE):
        raise e2e.Failure("%s is missing: make windows builds it" % BARE_EXE)
    os.makedirs(SHOTS, exist_ok=True)
    with e2e.scratch("shooter-wine-") as work, e2e.x_server(), \
            e2e.wine_prefix(work, "%dx%d" % DESKTOP) as prefix:
        exe = os.path.join(work, "shooter.exe")
        e2e.run_checked([PACK, GALLERY, BARE_EXE, exe])
        game = e2e.start_wine_game(prefix, exe, work)
        try:
            if game.state.last("display") != "fullscreen":
                raise e2e.Failure("the program starts in a framed window: %s" % game.seen())
            game.wait_screen(e2e.WIDTH, e2e.HEIGHT)
            e2e.check_full_screen_title(game, TITLE_PICTURE, shot("wine-title"))

            # Alt+Enter: the framed window, then full screen again, each with its picture.
            switch_display(game, "framed", DESKTOP)
            check_framed_title(game, shot("wine-framed"))
            switch_display(game, "fullscreen", (e2e.WIDTH, e2e.HEIGHT))
            e2e.check_full_screen_title(game, TITLE_PICTURE, shot("wine-fullscreen-again"))

            game.click(320, 240)
            game.wait("state", "playing")
            if not e2e.differs(shot("wine-fullscreen-again"), game.picture(shot("wine-round"))):
                raise e2e.Failure("the round looks like the title: %s" % game.seen())
            shots = game.shoot_until_over()
            game.wait("state", "highscore")
            game.wait("curtain", "up")
            game.wait("name-entry")
            score = game.round_score()
            empty = game.picture(shot("wine-board-empty"))
            game.type("Wine")
            game.key("Return")
            game.wait("name-taken", "Wine")
            if not e2e.differs(empty, game.picture(shot("wine-board")), NAMES):
                raise e2e.Failure("the typed name does not show on the board: %s" % game.seen())
            game.escape_out()
        finally:
            game.stop()
        stored = check_registry(prefix, work, score)
        print("the round scored %d after %d shots: the typed name is in the stored table" % (stored, shots))
    print("wine test passed")


e2e.run_test(main)
