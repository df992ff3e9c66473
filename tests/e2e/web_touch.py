#!/usr/bin/env python3
"""The browser game played on a phone: headless Chromium with a phone's
screen (844x390, three device pixels to the CSS pixel) and its touch, both
through DevTools (device metrics, touch emulation and touch events) over the
WebDriver the other browser tests use. The page serves the scoring gallery's
data: every shot hits once its figures cover the view, and a round lasts
eight seconds. Each step waits for what the game's state log says.

In portrait and in landscape the whole picture is on the screen and as large
as fits. The Escape button on the title brings the board; a tap on the board
leaves it. A tap starts a round; one tap uses one cartridge; two quick taps
fire twice and do not zoom the page; a tap with two fingers refills the empty
magazine (and the page says once how to reload); a finger dragged towards the
right scrolls the view, and the view stands still once it is lifted, before
the landscape's end, where a finger held at the edge takes it; taps on
the figures score; at the round's end the name field brings up the keyboard
(which leaves the picture where it is), and a name typed there (DevTools' Input.insertText, as a phone's keyboard
types) is on the board, and still there after a reload. The Escape button
leaves a round, and on the credits there is none.

    web_touch.py SITE DATA SHOTS

SITE is build-web/; DATA the scoring gallery packed as the page's data (its
game starts in the page, not full screen); SHOTS receives the screenshots.
"""
import base64
import os
import shutil
import subprocess
import sys
import tempfile

import e2e
from e2e import Failure, session
from web_play import LOWEST_ROW, NAMES, Page, changed_points, write

LANDSCAPE = (844, 390)
PORTRAIT = (390, 844)
PIXEL_RATIO = 3
TITLE_MINUTES = 3
ROUND_MINUTES = 4


class Phone:
    """The browser as a phone: its screen, its fingers, and the canvas's
    pixels brought back to the picture's 640x480 for comparing."""

    def __init__(self, browser):
        self.browser = browser

    def devtools(self, command, **params):
        return self.browser.do("POST", "/goog/cdp/execute", {"cmd": command, "params": params})

    def screen(self, size):
        width, height = size
        landscape = width > height
        self.devtools("Emulation.setDeviceMetricsOverride", width=width, height=height,
                      deviceScaleFactor=PIXEL_RATIO, mobile=True,
                      screenOrientation={"type": "landscapePrimary" if landscape else "portraitPrimary",
                                         "angle": 90 if landscape else 0})

    def box(self, selector):
        """The element's box on the page in CSS pixels: left, top, width, height."""
        return self.browser.script("var e = document.querySelector(arguments[0]);"
                                   "if (!e) return null; var r = e.getBoundingClientRect();"
                                   "return [r.left, r.top, r.width, r.height];", selector)

    def box_after_frames(self, selector):
        """box(), once the page has drawn two more frames."""
        return self.browser.do("POST", "/execute/async", {"script": """
            var done = arguments[arguments.length - 1];
            requestAnimationFrame(function () { requestAnimationFrame(function () {
              var r = document.querySelector(arguments[0]).getBoundingClientRect();
              done([r.left, r.top, r.width, r.height]);
            }); });""".replace("arguments[0]", "'%s'" % selector), "args": []})

    def on_page(self, x, y):
        """Picture point (x, y) in CSS pixels of the page."""
        left, top, width, height = self.box("#canvas")
        return left + (x + 0.5) * width / e2e.WIDTH, top + (y + 0.5) * height / e2e.HEIGHT

    def touch(self, kind, *points):
        fingers = [{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                   for i, (x, y) in enumerate(points)]
        self.devtools("Input.dispatchTouchEvent", type=kind, touchPoints=fingers)

    def tap(self, x, y):
        self.touch("touchStart", self.on_page(x, y))
        self.touch("touchEnd")

    def tap_with_two(self, x, y):
        first = self.on_page(x, y)
        self.touch("touchStart", first, (first[0] + 60, first[1]))
        self.touch("touchEnd")

    def hold(self, x, y):
        self.touch("touchStart", self.on_page(x, y))

    def lift(self):
        self.touch("touchEnd")

    def tap_button(self, selector):
        left, top, width, height = self.box(selector)
        self.touch("touchStart", (left + width / 2, top + height / 2))
        self.touch("touchEnd")

    def shown(self, selector):
        return self.browser.script("var e = document.querySelector(arguments[0]);"
                                   "return !!e && !e.hidden && e.getClientRects().length > 0;", selector)

    def pixels(self):
        """The canvas as shown, scaled back to the picture's size: (RGB bytes, png)."""
        png = base64.b64decode(self.browser.do("GET", "/element/%s/screenshot" % self.browser.canvas()))
        out = subprocess.run([e2e.CONVERT, "png:-", "-resize", "%dx%d!" % (e2e.WIDTH, e2e.HEIGHT), "-depth", "8",
                              "rgb:-"], input=png, capture_output=True, check=True)
        return out.stdout, png


class PhonePage(Page):
    def __init__(self, browser, phone):
        super().__init__(browser)
        self.phone = phone

    def pixels(self):
        return self.phone.pixels()


def whole_and_as_large_as_fits(page, phone, size, name):
    """The canvas lies inside the screen and fills it in one direction."""
    width, height = size
    seen = {}

    def fits():
        left, top, w, h = seen["box"] = phone.box("#canvas")
        inside = left >= -0.5 and top >= -0.5 and left + w <= width + 0.5 and top + h <= height + 0.5
        return inside and (abs(w - width) <= 1 or abs(h - height) <= 1)
    e2e.wait_for("the whole picture as large as fits on the %dx%d screen (%s)" % (width, height, name), fits, 1,
                 lambda: "the canvas at %s; %s" % (seen.get("box"), page.seen()))
    left, top, w, h = seen["box"]
    print("%s %dx%d: the picture at %.0fx%.0f+%.0f+%.0f" % (name, width, height, w, h, left, top))


def shots_after(page, expected, what):
    """Waits for the magazine to hold expected; a lower count on the way means
    a touch fired more often than it should."""
    log = page.log

    def check():
        lines = log.read()
        page._stop_if_broken(what)
        for i in range(log.cursor, len(lines)):
            if lines[i][2] != "shots":
                continue
            if int(lines[i][3]) < expected:
                raise Failure("%s: the magazine went to %s, not %d: a touch fired more than once; %s"
                              % (what, lines[i][3], expected, page.seen()))
            if int(lines[i][3]) == expected:
                log.cursor = i + 1
                return True
        return False
    e2e.wait_for("%s: the magazine at %d" % (what, expected), check, 1, page.seen)


def standing(page):
    """Where the landscape stands once the game says it stopped scrolling."""
    return int(page.wait("scroll", lambda value: value.startswith("still "))[3].split()[1])


def page_zoom(browser):
    return browser.script("return window.visualViewport ? window.visualViewport.scale : 1;")


def play_by_touch(page, phone, builtin):
    """A round by touch, from the title to the name on the board."""
    browser = page.browser
    phone.tap(320, 300)
    page.wait("state", "playing")
    # The magazine is full as the round starts (said when it last changed).
    full = int(page.log.last("shots"))
    if not phone.shown("#escape"):
        raise Failure("no Escape button during the round; %s" % page.seen())

    phone.tap(320, 240)
    shots_after(page, full - 1, "one tap")
    page.wait_data("touchHint", lambda value: value == "shown", "the page's hint how to reload")
    phone.tap(320, 240)
    phone.tap(330, 250)
    shots_after(page, full - 3, "two quick taps")
    if page_zoom(browser) != 1:
        raise Failure("two quick taps zoomed the page to %s" % page_zoom(browser))
    for left in range(full - 4, -1, -1):
        phone.tap(320, 240)
        shots_after(page, left, "a tap with %d cartridges left" % (left + 1))
    phone.tap_with_two(320, 240)
    shots_after(page, full, "a tap with two fingers on the empty magazine")
    print("one tap fires once, two quick taps twice (zoom %s); two fingers reload" % page_zoom(browser))

    # A finger dragged towards the right scrolls (a shot where it landed);
    # lifted, the view stands where it was. Held at the right edge, the view
    # runs to the landscape's end and stands there.
    phone.touch("touchStart", phone.on_page(320, 240))
    phone.touch("touchMove", phone.on_page(560, 240))
    page.wait("scroll", "right")
    phone.lift()
    lifted = standing(page)
    phone.hold(639, 240)
    page.wait("scroll", "right")
    end = standing(page)
    phone.lift()
    if lifted >= end:
        raise Failure("the view stood at %d after the finger was lifted, the landscape's end (%d): it ran on"
                      % (lifted, end))
    print("a finger dragged right scrolls, lifted it stands at %d; held at the edge the view runs to %d"
          % (lifted, end))

    taps = 0
    while page.score() <= LOWEST_ROW:
        if taps == 3 * full:
            raise Failure("%d taps on the figures, the score is still %d; %s" % (taps, page.score(), page.seen()))
        left = int(page.log.last("shots"))
        if left == 0:
            phone.tap_with_two(320, 240)
            shots_after(page, full, "a reload while scoring")
            continue
        phone.tap(320, 240)
        shots_after(page, left - 1, "a tap on the figures")
        taps += 1
    print("the score is %d after %d more taps" % (page.score(), taps))

    score = int(page.wait("round-over", minutes=ROUND_MINUTES)[3])
    if score <= LOWEST_ROW:
        raise Failure("the round ended with %d; %s" % (score, page.seen()))
    page.wait("curtain", "up")
    page.wait("name-entry")
    focused = browser.script("return document.activeElement && document.activeElement.id;")
    if not phone.shown("#name") or focused != "name":
        raise Failure("the board waits for a name, but the name field is %s and %s has the focus"
                      % ("shown" if phone.shown("#name") else "hidden", focused))
    # The phone's keyboard opening takes the lower half of the screen: the
    # picture stays where it is (looked at two frames later, once the page
    # has heard of the new size).
    before = phone.box("#canvas")
    phone.screen((LANDSCAPE[0], LANDSCAPE[1] // 2))
    after = phone.box_after_frames("#canvas")
    phone.screen(LANDSCAPE)
    if after != before:
        raise Failure("the picture moved from %s to %s when the keyboard took half the screen" % (before, after))
    saves = int(browser.page_state().get("saves", "0"))
    phone.devtools("Input.insertText", text="Touch")
    phone.devtools("Input.dispatchKeyEvent", type="keyDown", key="Enter", code="Enter",
                   windowsVirtualKeyCode=13, nativeVirtualKeyCode=13)
    phone.devtools("Input.dispatchKeyEvent", type="keyUp", key="Enter", code="Enter",
                   windowsVirtualKeyCode=13, nativeVirtualKeyCode=13)
    page.wait("name-taken", "Touch")
    page.wait_data("saves", lambda value: int(value or "0") > saves, "the save in the browser's storage")
    if phone.shown("#name"):
        raise Failure("the name field is still shown after the name was taken")
    print("the name typed on the phone's keyboard is taken")


def main():
    site, data, shots = sys.argv[1:4]
    os.makedirs(shots, exist_ok=True)
    work = tempfile.mkdtemp(prefix="shooter-web-touch-")
    try:
        with open(data, "rb") as f:
            folder = e2e.site_with_data(site, os.path.join(work, "site"), f.read())
        with session(folder) as (browser, url):
            phone = Phone(browser)
            phone.screen(LANDSCAPE)
            phone.devtools("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
            page = PhonePage(browser, phone)
            page.open(url)
            page.wait("state", "title", TITLE_MINUTES)
            browser.canvas_id = browser.canvas()
            whole_and_as_large_as_fits(page, phone, LANDSCAPE, "landscape")
            write(os.path.join(shots, "touch-title-landscape.png"), phone.pixels()[1])
            phone.screen(PORTRAIT)
            whole_and_as_large_as_fits(page, phone, PORTRAIT, "portrait")
            write(os.path.join(shots, "touch-title-portrait.png"), phone.pixels()[1])
            phone.screen(LANDSCAPE)
            whole_and_as_large_as_fits(page, phone, LANDSCAPE, "landscape again")

            # The Escape button on the title brings the board; a tap leaves it.
            phone.tap_button("#escape")
            page.wait("state", "highscore")
            page.wait("curtain", "up")
            builtin, _ = page.pixels()
            if not phone.shown("#escape"):
                raise Failure("no Escape button on the board; %s" % page.seen())
            phone.tap(320, 240)
            page.wait("state", "title")

            play_by_touch(page, phone, builtin)
            phone.tap(320, 240)
            page.wait("state", "title")

            # The Escape button leaves a round.
            phone.tap(320, 300)
            page.wait("state", "playing")
            phone.tap_button("#escape")
            page.wait("round-over")
            page.wait("state", "highscore")
            print("the Escape button leaves the round")

            # After a reload the name is on the board; Escape there leads to
            # the credits, where the button is gone (Escape would end the game).
            page.reload()
            page.wait("state", "title", TITLE_MINUTES)
            phone.tap_button("#escape")
            page.wait("state", "highscore")
            page.wait("curtain", "up")
            kept, png = page.pixels()
            write(os.path.join(shots, "touch-board.png"), png)
            if changed_points(kept, builtin, NAMES) < 300:
                raise Failure("after a reload the board does not show the name typed by touch")
            phone.tap_button("#escape")
            page.wait("state", "credits")
            page.wait_data("game", lambda value: value == "credits", "the page to hear of the credits")
            if phone.shown("#escape"):
                raise Failure("the Escape button is shown on the credits, where Escape ends the game")
            print("after a reload the name is on the board; no Escape button on the credits")
        print("web touch test passed")
        return 0
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
