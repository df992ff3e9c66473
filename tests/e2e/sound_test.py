#!/usr/bin/env python3
"""What a player hears, captured with SDL's disk audio driver (16-bit mono
at 44100 Hz): the music after loading and across its loop point, shots soon
after their clicks. The checker program judges the capture.

    sound_test.py GAME CHECKER GALLERY

GALLERY is the gallery the game was packed from.
"""
import glob
import os
import sys
import time

import e2e

GAME, CHECK, GALLERY = sys.argv[1], sys.argv[2], sys.argv[3]
RATE = 44100
SAMPLE = 2  # bytes a sample
# The shots come after the music's loop point, so that the music alone is
# heard across it: the first one second of sound past it, then one every 1.6
# seconds. Eight of them, each heard out, since on a busy machine a single
# click may reach the game late.
FIRST_AFTER_LOOP = 1.0
BETWEEN = 1.6
SHOTS = 8
HEARD_OUT = 1.5


def ogg_samples(path):
    """How many samples an Ogg Vorbis file holds: the granule position of its last page."""
    with open(path, "rb") as f:
        data = f.read()
    last = data.rfind(b"OggS")
    if last < 0:
        raise e2e.Failure("%s is no Ogg file" % path)
    return int.from_bytes(data[last + 6:last + 14], "little")


class Capture:
    """The growing file the disk driver writes what was mixed into."""

    def __init__(self, path, game):
        self.path = path
        self.game = game

    def size(self):
        try:
            return os.path.getsize(self.path)
        except FileNotFoundError:
            return 0

    def seen(self):
        return "the capture holds %.2f s; %s" % (self.size() / SAMPLE / RATE, self.game.seen())

    def alive(self, what):
        if self.game.process.poll() is not None:
            raise e2e.Failure("the game ended while waiting for %s: %s" % (what, self.seen()))

    def first_sound(self, minutes=2):
        """The byte where the capture stops being silent: the music, once loading has ended."""
        def check():
            self.alive("the first sound")
            with open(self.path, "rb") as f:
                data = f.read()
            at = len(data) - len(data.lstrip(b"\0"))
            return at // SAMPLE * SAMPLE if at < len(data) else None
        return e2e.wait_for("the first sound in the capture", check, minutes, self.seen)

    def grown_past(self, size, minutes=2):
        """Waits until the capture holds size bytes, then for its next growth,
        and returns the size then: what has been mixed so far, to within one
        write of the driver, since the file grows in the driver's steps."""
        def reached():
            self.alive("%.2f s of sound" % (size / SAMPLE / RATE))
            return self.size() >= size
        e2e.wait_for("%.2f s of sound in the capture" % (size / SAMPLE / RATE), reached, minutes, self.seen)
        # Polled closely: the click is to follow the growth at once.
        before = self.size()
        deadline = time.monotonic() + minutes * 60
        while True:
            now = self.size()
            if now != before:
                return now
            self.alive("the capture to grow past %d bytes" % before)
            if time.monotonic() > deadline:
                raise e2e.Failure("waited %g min for the capture to grow past %d bytes; saw %s"
                                  % (minutes, before, self.seen()))
            time.sleep(0.001)


def seconds(count):
    return int(count * RATE) * SAMPLE


def main():
    music = os.path.join(GALLERY, "sounds", "music.ogg")
    with e2e.scratch("shooter-sound-") as work, e2e.x_server(screen="1280x1024x24"):
        capture_path = os.path.join(work, "capture.raw")
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=capture_path)
        game = e2e.Game(GAME, work, env=env)
        capture = Capture(capture_path, game)
        clicks = []
        try:
            game.start()
            # The music starts when loading has ended on the title: the first
            # sound in the capture. A click there starts a round.
            first = capture.first_sound()
            e2e.xdotool("click", 1)
            game.wait("state", "playing")
            place = first + ogg_samples(music) * SAMPLE + seconds(FIRST_AFTER_LOOP)
            for _ in range(SHOTS):
                # The click follows the capture's growth at once, so that its
                # size is the click's place in what was mixed.
                clicks.append(capture.grown_past(place))
                e2e.xdotool("click", 1)
                place = clicks[-1] + seconds(BETWEEN)
            capture.grown_past(clicks[-1] + seconds(HEARD_OUT))
            game.escape_out()
        finally:
            game.stop()
        clicks_path = os.path.join(work, "clicks")
        with open(clicks_path, "w") as f:
            f.write("".join("%d\n" % size for size in clicks))
        effects = [os.path.join(GALLERY, "sounds", "miss.ogg")] + sorted(
            glob.glob(os.path.join(GALLERY, "sounds", "type*.ogg")))
        code, said = e2e.run_program([CHECK, capture_path, music, clicks_path, *effects], minutes=5)
        print(said)
        if code != 0:
            raise e2e.Failure("the captured sound is not what the game should play (the checker ended with %d)" % code)
    print("sound test passed")


e2e.run_test(main)
