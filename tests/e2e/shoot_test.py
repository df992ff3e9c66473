#!/usr/bin/env python3
"""A click on a drawn figure hits it: a round of the still test gallery,
whose figures stand where the round placed them on a layer that never
scrolls. The figures are found in a screenshot as the change from the
layer's own picture, and a click inside the largest of them must score.
Keeps a picture of the standing figures and one of the moment after the hit
(the number rising) in the shots folder.

    shoot_test.py GAME GALLERY SHOTS

GALLERY is the still gallery the game was packed from.
"""
import os
import sys

import e2e

GAME, GALLERY, SHOTS = sys.argv[1], sys.argv[2], sys.argv[3]
# Below the clock and the score, above the cartridges.
FIELD_TOP, FIELD_BOTTOM = 60, 400
# A channel this far from the layer's picture is a figure, not JPEG or 16-bit noise.
CHANGED = 60
# The point clicked lies this far inside the figure's changed pixels.
INSIDE = 3


def changed_mask(shot, layer):
    w, h, a = e2e.read_ppm(shot)
    lw, lh, b = e2e.read_ppm(layer)
    if (w, h) != (lw, lh):
        raise e2e.Failure("the screenshot is %dx%d, the layer %dx%d" % (w, h, lw, lh))
    mask = bytearray(w * h)
    for y in range(FIELD_TOP, FIELD_BOTTOM):
        row = y * w * 3
        for x in range(w):
            i = row + x * 3
            if max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2])) > CHANGED:
                mask[y * w + x] = 1
    return w, h, mask


def inside_point(w, mask, blob):
    """The point of the blob nearest its middle whose square of INSIDE pixels
    around it changed everywhere; None when the blob has no such point."""
    cx = sum(x for x, _ in blob) / len(blob)
    cy = sum(y for _, y in blob) / len(blob)
    for x, y in sorted(blob, key=lambda p: (p[0] - cx) ** 2 + (p[1] - cy) ** 2):
        if all(mask[(y + dy) * w + x + dx] for dy in range(-INSIDE, INSIDE + 1) for dx in range(-INSIDE, INSIDE + 1)
               if 0 <= x + dx < w):
            return x, y
    return None


def main():
    os.makedirs(SHOTS, exist_ok=True)
    # The layer the figures stand on is the board's picture.
    board = e2e.manifest(GALLERY)["highscore"]
    picture = os.path.join(GALLERY, board["picture"] if isinstance(board, dict) else board)
    layer = os.path.join(SHOTS, "still-layer.png")
    e2e.run_checked([e2e.CONVERT, picture, "-resize", "%dx%d!" % (e2e.WIDTH, e2e.HEIGHT), layer])
    with e2e.scratch("shooter-shoot-") as work, e2e.x_server():
        game = e2e.Game(GAME, work)
        try:
            game.start()
            # Into the round from the clock's band, where the crosshair then
            # stays, off the figures.
            game.click(320, 20)
            game.wait("state", "playing")
            shot = game.picture(os.path.join(SHOTS, "figures-standing.png"))
            w, h, mask = changed_mask(shot, layer)
            found = e2e.components(w, h, mask)
            targets = [b for b in found if len(b) >= 100]
            if not targets:
                raise e2e.Failure("no figure stands in the view: the largest changes are %s pixels"
                                  % [len(b) for b in found[:5]])
            point = inside_point(w, mask, targets[0])
            if point is None:
                raise e2e.Failure("the largest figure (%d pixels) has no point %d pixels inside"
                                  % (len(targets[0]), INSIDE))
            game.click(*point)
            game.wait("shots", minutes=1)
            # A hit scores as the click is taken: the frame that shows the shot shows the score.
            if game.state.last("score") != "100":
                raise e2e.Failure("the click at %s on a figure of %d pixels did not score: %s"
                                  % (point, len(targets[0]), game.seen()))
            game.picture(os.path.join(SHOTS, "figure-shot.png"))
            print("%d figures stand in the view; the click at %s on the largest (%d pixels) scored"
                  % (len(targets), point, len(targets[0])))
            game.escape_out()
        finally:
            game.stop()
    print("shoot test passed")


e2e.run_test(main)
