#!/usr/bin/env python3
"""Plays the real game on an X server of its own, recording it: a first round
with shots all over the view (hits, misses, figures that should have been
spared), reloads and scrolling with the arrow keys and with the mouse at both
edges, ended by Alt+Enter to the framed window; Alt+Enter back to full
screen, a second round that runs out with shots aimed at figures worth
points, a name typed into the table, and out through the end screen. Each
step waits for the state the game reports; the player's own pace (how long
it shoots, how long it holds a key) is its own.

    play_round.py GAME RECORDING

GOLDEN_SHOTS names a folder for the screenshots (else they go with the
scratch folder).
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e  # noqa: E402

GAME, RECORDING = sys.argv[1], sys.argv[2]
# The heights where figures cross the view, a little below where each kind
# flies (wanted ones and bystanders alike), and a few into the sky.
ROWS = (185, 250, 100, 262, 300, 307, 320, 40, 335, 375, 380, 178)
# The field below the clock and the score, above the cartridges: w, h, x, y.
FIELD = (640, 360, 0, 50)
# Aimed shots stay between the scrolling bands at the edges.
STILL_FROM, STILL_TO = 222, 418


class Player:
    def __init__(self, game, work):
        self.game = game
        self.aim = e2e.Aim(game, work)
        self.shots = 0

    def shoot_for(self, seconds):
        """Shots along the heights across the view, a reload every eleventh."""
        until = time.monotonic() + seconds
        while time.monotonic() < until:
            i = self.shots
            self.game.click(30 + (i * 97) % 580, ROWS[i % len(ROWS)])
            self.shots += 1
            if self.shots % 11 == 0:
                e2e.xdotool("click", 3)
            time.sleep(0.3)

    def hold(self, key, seconds):
        e2e.xdotool("keydown", key)
        time.sleep(seconds)
        e2e.xdotool("keyup", key)

    def worth_points(self, figure):
        """The figure flies where only figures worth points (or nothing) fly:
        the middle heights of the picture, at a walk. The faster ones there
        cost points."""
        ox, oy, s = self.game.picture_area()
        y = (figure[1] - oy) / s
        speed = abs(figure[2]) / s
        return 215 <= y <= 292 and 20 <= speed <= 150

    def aim_while_playing(self):
        """Looks for a figure worth points in the middle of the view and fires
        a burst where it is going, until the round is over."""
        from_x, _ = self.game.screen_point(STILL_FROM, 0)
        to_x, _ = self.game.screen_point(STILL_TO, 0)
        while self.game.state.last("state") == "playing":
            self.game.move(320, 300)
            for figure in self.aim.look(FIELD):
                if not self.worth_points(figure):
                    continue
                x, _ = self.aim.where(figure, time.monotonic() + 0.3)
                if from_x <= x <= to_x:
                    self.aim.burst(figure)
                    break
            if self.game.process.poll() is not None:
                raise e2e.Failure("the game ended during the round: %s" % self.game.seen())


def main():
    with e2e.scratch("shooter-golden-") as work, e2e.x_server():
        shots = os.environ.get("GOLDEN_SHOTS") or os.path.join(work, "shots")
        os.makedirs(shots, exist_ok=True)
        game = e2e.Game(GAME, work, args=["--record", RECORDING])
        player = Player(game, work)
        try:
            game.start()
            game.picture(os.path.join(shots, "title.png"))
            # The first round: shots, scrolling by keys and at both edges, then
            # Alt+Enter to the framed window, which ends the round (the switch
            # loads everything anew).
            game.click(320, 240)
            game.wait("state", "playing")
            player.shoot_for(6)
            game.focus()
            player.hold("Right", 1.5)
            time.sleep(0.5)
            player.hold("Left", 1)
            player.shoot_for(4)
            for x in (639, 0):
                game.move(x, 240)
                time.sleep(2)
            game.move(320, 240)
            player.shoot_for(4)
            game.key("alt+Return")
            game.wait("display", "framed", minutes=3)
            game.wait("state", "title", minutes=3)
            # Full screen again, and the second round runs out.
            game.wait_window()
            game.key("alt+Return")
            game.wait("display", "fullscreen", minutes=3)
            game.wait_window()
            game.focus()
            game.click(320, 240)
            game.wait("state", "playing")
            player.aim_while_playing()
            # The clock runs out, the curtain rises, the name goes into the row the score brings.
            game.wait("state", "highscore", minutes=3)
            game.wait("curtain", "up", minutes=3)
            game.picture(os.path.join(shots, "board.png"))
            # A score that makes a row gets it on the first uncovered frame.
            if game.state.find("name-entry") is None:
                print("the second round's score, %d, made no row in the table" % game.round_score())
            else:
                game.type("Golden")
                game.key("Return")
                game.wait("name-taken", "Golden")
            game.escape_out()
        finally:
            game.stop()
    print("recorded %d shots, %d of them aimed, into %s" % (player.shots + player.aim.shots, player.aim.shots,
                                                            RECORDING))


e2e.run_test(main)
