"""What the end-to-end tests share: an X server of their own, the game
started with a state log, waits for the states it reports, its window,
input through xdotool and screenshots. Only the standard library and the
programs scripts/install-deps installs (Xvfb, xdotool, ImageMagick).

Every wait has a limit in minutes and, when it runs out, says what it
waited for and what it saw. Nothing here waits a fixed time for the game:
the game says where it is (--state-log), and a screenshot is taken once the
state it needs has been drawn.
"""
import base64
import contextlib
import fcntl
import functools
import hashlib
import glob
import http.server
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

WIDTH, HEIGHT = 640, 480
CONVERT = "/usr/bin/convert"
COMPARE = "/usr/bin/compare"
IMPORT = "/usr/bin/import"


class Failure(Exception):
    pass


def wait_for(what, check, minutes, seen=lambda: "nothing"):
    """Polls check() until it gives something true and returns that; after
    the limit fails with what it waited for and what seen() tells."""
    deadline = time.monotonic() + minutes * 60
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("waited %g min for %s; saw %s" % (minutes, what, seen()))
        time.sleep(0.05)


@contextlib.contextmanager
def x_server(screen="1280x1024x24"):
    """A virtual X server of our own for the block: it picks a free display
    itself and tells it (-displayfd), so servers started at the same moment
    never race for a number. DISPLAY is set for the block."""
    read_end, write_end = os.pipe()
    # -noreset: an X server starts over when its last client leaves, and a
    # game started again at that moment (the next step of a test) may be
    # refused the display.
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset", "-screen", "0",
                               screen],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        with os.fdopen(read_end) as told:
            number = told.readline().strip()
        if not number.isdigit():
            raise Failure("the X server told no display number (it ended with %s)" % server.poll())

        # Twice under heavy load a program was refused the display just told;
        # it is handed out once a client of its own has been let in.
        def answers():
            if server.poll() is not None:
                raise Failure("the X server on :%s ended with %s as it started" % (number, server.returncode))
            return subprocess.run(["xdpyinfo", "-display", ":" + number], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL).returncode == 0
        wait_for("the X server on :%s to answer" % number, answers, 1)
        before = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = ":" + number
        try:
            yield os.environ["DISPLAY"]
        finally:
            if before is None:
                os.environ.pop("DISPLAY", None)
            else:
                os.environ["DISPLAY"] = before
    finally:
        server.terminate()
        server.wait()


def run_checked(command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure("%s ended with %d: %s" % (" ".join(command), result.returncode, result.stderr.strip()))
    return result.stdout


def xdotool(*args, check=True):
    result = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True)
    if check and result.returncode != 0:
        raise Failure("xdotool %s: %s" % (" ".join(map(str, args)), result.stderr.strip()))
    return result.stdout


class StateLog:
    """The lines a game writes with --state-log: (frame, tick, what, value).
    wait() goes on from the line it last found, so a test waits for the next
    change, never for one it has seen already."""

    def __init__(self, path):
        self.path = path
        self.lines = []
        self.cursor = 0
        self._offset = 0
        self._partial = ""

    def read(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                f.seek(self._offset)
                text = f.read()
                self._offset = f.tell()
        except FileNotFoundError:
            return self.lines
        return self._take(text)

    def _take(self, text):
        """Adds the lines text completes (it follows what was read before); returns all lines."""
        text = self._partial + text
        *complete, self._partial = text.split("\n")
        for line in complete:
            frame, tick, what, *value = line.split(" ", 3)
            self.lines.append((int(frame), int(tick), what, value[0] if value else ""))
        return self.lines

    def last(self, what):
        """The value of the latest line about what, or None."""
        for line in reversed(self.read()):
            if line[2] == what:
                return line[3]
        return None

    def find(self, what, value=None):
        """The next line about what (with that value, or one value() accepts
        when value is a function) after the cursor; moves the cursor past it."""
        lines = self.read()
        for i in range(self.cursor, len(lines)):
            if lines[i][2] != what:
                continue
            if value is None or (value(lines[i][3]) if callable(value) else lines[i][3] == str(value)):
                self.cursor = i + 1
                return lines[i]
        return None

    def tail(self, n=6):
        lines = self.read()
        return "; ".join("%d %d %s %s" % line for line in lines[-n:]) or "no line"


class Game:
    """The game's program running on the X server, with its state log in
    work. Its output goes to work/game.log."""

    def __init__(self, program, work, args=(), env=None):
        self.work = work
        self.log_path = os.path.join(work, "game.log")
        self.state = StateLog(os.path.join(work, "state-%d.log" % time.monotonic_ns()))
        self.output = open(self.log_path, "w")
        # A session of its own: a test may stop the game (SIGSTOP), and a
        # stopped process in a group the test shares, where that group has no
        # parent outside it (as under ctest), is sent SIGHUP as soon as any
        # helper program the test runs ends.
        self._launch = (self.command(program, args), env)
        self.process = self._run()
        self.window = None
        self.relaunched = False

    def _run(self):
        command, env = self._launch
        return subprocess.Popen(command, stdout=self.output, stderr=subprocess.STDOUT, env=env,
                                start_new_session=True)

    def _refused_display(self):
        """True once, when the game ended at its start because the X server
        refused it the display: it is then started once more, loudly. This
        was seen a few times a day under load, with the server answering
        others before and after; the cause is not known yet, and the output
        says each time it happens."""
        if self.relaunched or self.process.returncode != 1 or self.state.read():
            return False
        if "no display could be opened" not in self.said():
            return False
        answers = subprocess.run(["xdpyinfo"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        print("e2e: the game was refused the display (%s); xdpyinfo on it now: %s; starting it once more"
              % (self.said().splitlines()[-1], "answers" if answers.returncode == 0 else answers.stderr.strip()),
              file=sys.stderr, flush=True)
        self.relaunched = True
        self.output.truncate(0)
        self.output.seek(0)
        self.process = self._run()
        return True

    def command(self, program, args):
        return [program, "--state-log", self.state.path, *args]

    def said(self):
        self.output.flush()
        with open(self.log_path, errors="replace") as f:
            return f.read().strip() or "nothing"

    def seen(self):
        running = "running" if self.process.poll() is None else "ended with %s" % self.process.returncode
        return "the game %s; its last states: %s; its output: %s" % (running, self.state.tail(), self.said())

    def wait(self, what, value=None, minutes=2):
        """Waits for the next state line about what (and value); fails early
        when the game ends."""
        def check():
            found = self.state.find(what, value)
            if found is None and self.process.poll() is not None:
                found = self.state.find(what, value)
                if found is None:
                    raise Failure("the game ended while waiting for %s %s: %s" % (what, value or "", self.seen()))
            return found
        return wait_for("%s %s" % (what, value if value is not None else ""), check, minutes, self.seen)

    def round_score(self):
        """The score the last round ended with, as the game said when it was over."""
        score = self.state.last("round-over")
        if score is None:
            raise Failure("no round has ended: %s" % self.seen())
        return int(score)

    def brief_round(self):
        """From the title a round of four shots, each waited for, Escape to
        the table, Escape to the end screen and a click to leave (exit code
        0); returns the score the round ended with."""
        self.click(320, 240)
        self.wait("state", "playing")
        for i in range(1, 5):
            left = self.state.last("shots")
            self.click(100 + i * 90, 150 + i * 40)
            self.wait("shots", lambda value: value != left)
        self.key("Escape")
        self.wait("state", "highscore")
        score = self.round_score()
        self.key("Escape")
        self.wait("state", "credits")
        self.click(320, 240)
        self.wait_exit(0)
        return score

    def shoot_until_over(self):
        """Shots across the view until the round is over, a reload whenever
        the magazine is empty; each waits until the game has taken it.
        Returns how many shots went off."""
        shots = 0
        while self.state.last("state") == "playing":
            left = self.state.last("shots")
            if left == "0":
                self.click(320, 240, button=3)
            else:
                self.click(40 + (shots * 97) % 560, 120 + (shots * 53) % 260)
                shots += 1
            wait_for("the shot or reload to be taken (magazine %s)" % left,
                     lambda: self.state.last("shots") != left or self.state.last("state") != "playing",
                     2, self.seen)
        return shots

    def wait_window(self, minutes=2):
        def find():
            if self.process.poll() is not None and not self._refused_display():
                raise Failure("the game ended before its window appeared: %s" % self.seen())
            ids = xdotool("search", "--name", "^Shooter$", check=False).split()
            return ids[-1] if ids else None
        self.window = wait_for("the game's window", find, minutes, self.seen)
        return self.window

    def start(self, minutes=3):
        """Waits for the window and the title drawn, then gives the window the
        pointer and the keyboard as a player in front of it has them."""
        self.wait_window(minutes)
        self.wait("state", "title", minutes)
        self.focus()

    def geometry(self):
        out = xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def picture_area(self):
        """Where the 640x480 picture lies on the screen: (x, y, scale); it
        stands centred in the window at a whole factor or with bars."""
        gx, gy, gw, gh = self.geometry()
        scale = min(gw // WIDTH, gh // HEIGHT) or 1
        return gx + (gw - WIDTH * scale) // 2, gy + (gh - HEIGHT * scale) // 2, scale

    def screen_point(self, x, y):
        ox, oy, s = self.picture_area()
        return ox + x * s, oy + y * s

    def focus(self):
        xdotool("mousemove", *self.screen_point(WIDTH // 2, HEIGHT // 2))
        xdotool("windowfocus", self.window, check=False)

    def move(self, x, y):
        xdotool("mousemove", *self.screen_point(x, y))

    def click(self, x, y, button=1):
        self.move(x, y)
        xdotool("click", button)

    def key(self, *keys):
        xdotool("windowfocus", self.window, check=False)
        xdotool("key", *keys)

    def type(self, text):
        xdotool("windowfocus", self.window, check=False)
        xdotool("type", "--delay", 80, text)

    def picture(self, path):
        """A screenshot of the picture alone, at 640x480, into path."""
        ox, oy, s = self.picture_area()
        shot = path + ".whole.png"
        subprocess.run([IMPORT, "-silent", "-window", "root", shot], check=True)
        subprocess.run([CONVERT, shot, "-crop", "%dx%d+%d+%d" % (WIDTH * s, HEIGHT * s, ox, oy), "+repage",
                        "-scale", "%dx%d!" % (WIDTH, HEIGHT), path], check=True)
        os.remove(shot)
        return path

    def signal(self, number):
        self.process.send_signal(number)

    def wait_exit(self, code, minutes=2):
        try:
            status = self.process.wait(timeout=minutes * 60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise Failure("waited %g min for the game to end; %s" % (minutes, self.seen()))
        if status != code:
            raise Failure("the game ended with %d, expected %d: %s" % (status, code, self.seen()))

    def escape_out(self, minutes=2):
        """Escape from the title or the board to the credits, and once more to the end."""
        while self.process.poll() is None and self.state.last("state") != "credits":
            before = len(self.state.read())
            self.key("Escape")
            wait_for("a change after Escape", lambda: len(self.state.read()) > before or self.process.poll() is not None,
                     minutes, self.seen)
        if self.process.poll() is None:
            self.key("Escape")
        self.wait_exit(0, minutes)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.output.close()


def pixels_differing(a, b, crop=None, fuzz="8%"):
    """How many pixels of two pictures differ by more than fuzz, inside crop
    (w, h, x, y in picture pixels)."""
    if crop is not None:
        region = "[%dx%d+%d+%d]" % crop
        a, b = a + region, b + region
    result = subprocess.run([COMPARE, "-metric", "AE", "-fuzz", fuzz, a, b, "null:"], capture_output=True, text=True)
    try:
        return int(float(result.stderr.split()[0]))
    except (IndexError, ValueError):
        raise Failure("compare %s %s: %s" % (a, b, result.stderr.strip()))


def differs(a, b, crop=None):
    return pixels_differing(a, b, crop) > 50


def read_ppm(path):
    """(width, height, bytes) of a picture as 8-bit RGB, through ImageMagick."""
    return parse_ppm(subprocess.run([CONVERT, path, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout)


def parse_ppm(data):
    """(width, height, bytes) of a binary 8-bit PPM."""
    return next(parse_ppms(data))


def parse_ppms(data):
    """(width, height, bytes) of each binary 8-bit PPM in data, one after the other."""
    at = 0
    while at < len(data):
        fields = []
        while len(fields) < 4:
            while data[at:at + 1].isspace():
                at += 1
            if data[at:at + 1] == b"#":
                at = data.index(b"\n", at) + 1
                continue
            end = at
            while end < len(data) and not data[end:end + 1].isspace():
                end += 1
            fields.append(data[at:end])
            at = end
        width, height = int(fields[1]), int(fields[2])
        start = at + 1
        at = start + width * height * 3
        yield width, height, data[start:at]


@contextlib.contextmanager
def scratch(prefix):
    """A scratch folder for the block, the highscore table kept there too."""
    folder = tempfile.mkdtemp(prefix=prefix)
    before = os.environ.get("XDG_DATA_HOME")
    os.environ["XDG_DATA_HOME"] = os.path.join(folder, "data")
    try:
        yield folder
    finally:
        if before is None:
            os.environ.pop("XDG_DATA_HOME", None)
        else:
            os.environ["XDG_DATA_HOME"] = before
        shutil.rmtree(folder, ignore_errors=True)


def run_test(main):
    """Runs main() and turns a Failure into 'FAIL: ...' and exit code 1."""
    import sys
    try:
        main()
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        sys.exit(1)


def manifest(gallery):
    with open(os.path.join(gallery, "manifest.json")) as f:
        return json.load(f)


SIGTERM = signal.SIGTERM


# Aiming like a player who looks before shooting: figures that move are found
# as the change between quick screenshots, and a shot goes where such a
# figure stands at the moment of the click.

def components(width, height, mask, diagonal=False):
    """The connected parts of a mask (a bytearray of width * height), largest
    first, each a list of (x, y)."""
    steps = [(-1, 0), (1, 0), (0, -1), (0, 1)]
    if diagonal:
        steps += [(-1, -1), (1, -1), (-1, 1), (1, 1)]
    seen = bytearray(width * height)
    found = []
    for start in range(width * height):
        if not mask[start] or seen[start]:
            continue
        seen[start] = 1
        stack, part = [start], []
        while stack:
            p = stack.pop()
            x, y = p % width, p // width
            part.append((x, y))
            for dx, dy in steps:
                nx, ny = x + dx, y + dy
                q = ny * width + nx
                if 0 <= nx < width and 0 <= ny < height and mask[q] and not seen[q]:
                    seen[q] = 1
                    stack.append(q)
        found.append(part)
    return sorted(found, key=len, reverse=True)


def grab(path):
    """A quick uncompressed screenshot of the whole screen into path; returns
    the moment it shows (the middle of the time the grab took), in seconds."""
    before = time.monotonic()
    run_checked([IMPORT, "-silent", "-window", "root", path])
    return (before + time.monotonic()) / 2


def moving_blobs(shots, crop):
    """For each pair of quick screenshots in a row, the screen centres (x, y)
    of the larger changes between them inside crop (w, h, x, y in screen
    pixels), largest first. The change is found at a quarter of the size and
    widened a little, so the leading and trailing edges of one figure make
    one blob. One program does it all: on a busy machine each start counts."""
    region = "[%dx%d+%d+%d]" % crop
    command = [CONVERT] + [shot + region for shot in shots] + ["-scale", "25%"]
    for i in range(len(shots) - 1):
        command += ["(", "-clone", str(i), "-clone", str(i + 1), "-compose", "difference", "-composite",
                    "-colorspace", "gray", "-threshold", "6%", "-morphology", "Dilate", "Disk:2", ")"]
    command += ["-delete", "0-%d" % (len(shots) - 1), "-depth", "8", "ppm:-"]
    result = subprocess.run(command, capture_output=True)
    if result.returncode != 0:
        raise Failure("finding changes: %s" % result.stderr.decode(errors="replace").strip())
    pairs = []
    for width, height, pixels in parse_ppms(result.stdout):
        mask = bytearray(1 if v > 127 else 0 for v in pixels[0::3])
        centres = []
        for part in components(width, height, mask, diagonal=True):
            if len(part) < 50:
                break
            cx = sum(x for x, _ in part) // len(part)
            cy = sum(y for _, y in part) // len(part)
            centres.append((crop[2] + 4 * cx, crop[3] + 4 * cy))
        pairs.append(centres)
    return pairs


class Aim:
    """Three quick screenshots of the field, the figures that move in them
    with their speeds, and bursts of shots where a figure is going."""

    def __init__(self, game, work):
        self.game, self.work = game, work
        self.shots = 0

    def look(self, crop):
        """Figures seen moving inside crop (w, h, x, y in picture pixels):
        a list of (x, y, vx, vy) in screen pixels and pixels per second, at
        the moment self.seen_at."""
        ox, oy, s = self.game.picture_area()
        field = (crop[0] * s, crop[1] * s, ox + crop[2] * s, oy + crop[3] * s)
        paths = [os.path.join(self.work, n + ".miff") for n in "abc"]
        moments = [grab(p) for p in paths]
        earlier, later = moving_blobs(paths, field)
        # A blob shows the figure halfway between the moments of its two screenshots.
        span = max((moments[2] - moments[0]) / 2, 1e-3)
        self.seen_at = (moments[1] + moments[2]) / 2
        figures = []
        for x, y in later:
            near = min(earlier, key=lambda p: (p[0] - x) ** 2 + (p[1] - y) ** 2, default=None)
            if near is None or (near[0] - x) ** 2 + (near[1] - y) ** 2 > 200 ** 2:
                near = (x, y)  # nothing near in the earlier pair: it counts as still
            figures.append((x, y, (x - near[0]) / span, (y - near[1]) / span))
        return figures

    def where(self, figure, moment):
        x, y, vx, vy = figure
        gone = moment - self.seen_at
        return int(x + vx * gone), int(y + vy * gone)

    def burst(self, figure):
        """Four quick shots, each where the figure is by the clock at its
        click. The click reaches the game a moment after it is sent; that
        moment is longer on a busy machine, so the shots guess it differently.
        The magazine is refilled before every tenth shot."""
        for late in (0.03, 0.0, 0.08, 0.15):
            if self.shots and self.shots % 10 == 0:
                xdotool("click", 3)
            xdotool("mousemove", *self.where(figure, time.monotonic() + late), "click", 1)
            self.shots += 1


# Desktop sessions: the whole screen as a player sees it, the window where
# the X server has it, and programs run to their end. A poll here has a
# limit in minutes and says what it saw when it runs out.

def screenshot(path):
    """A screenshot of the whole screen into path."""
    run_checked([IMPORT, "-silent", "-window", "root", path])
    return path


def describe_place(x=None, y=None, width=None, height=None):
    size = "%sx%s" % (width if width is not None else "any", height if height is not None else "any")
    if x is None and y is None:
        return size
    return "%s at %s,%s" % (size, x if x is not None else "any", y if y is not None else "any")


def wait_geometry(game, width=None, height=None, x=None, y=None, minutes=2):
    """Polls the game's window until it has that size and stands there (None
    takes any value); returns (x, y, width, height). A switch of the display
    reloads every picture, so the window can take its time."""
    want = (x, y, width, height)
    last = []

    def check():
        last[:] = [game.geometry()]
        return all(w is None or w == g for w, g in zip(want, last[0]))

    def seen():
        where = describe_place(*last[0]) if last else "no geometry"
        return "the window %s; %s" % (where, game.seen())

    wait_for("the window %s" % describe_place(x, y, width, height), check, minutes, seen)
    return last[0]


def wait_picture_change(game, reference, path, crop, what, minutes=2):
    """Takes pictures of the game into path until one differs from reference
    inside crop (w, h, x, y in picture pixels) as differs() counts."""
    most = [0]

    def check():
        if game.process.poll() is not None:
            raise Failure("the game ended while waiting for %s: %s" % (what, game.seen()))
        differing = pixels_differing(reference, game.picture(path), crop)
        most[0] = max(most[0], differing)
        return differing > 50

    wait_for(what, check, minutes,
             lambda: "no picture differed from %s by more than 50 pixels (at most %d); %s"
             % (os.path.basename(reference), most[0], game.seen()))
    return path


def window_property(window, name):
    """What xprop tells of a window's property (empty when it cannot)."""
    return subprocess.run(["xprop", "-id", str(window), name], capture_output=True, text=True).stdout.strip()


def find_window(name, minutes=1, seen=lambda: "no such window"):
    """The id of the window whose title is exactly name, once there is one."""
    def check():
        ids = xdotool("search", "--name", "^%s$" % name, check=False).split()
        return ids[0] if ids else None
    return wait_for("a window named %s" % name, check, minutes, seen)


def run_program(command, minutes=2, env=None):
    """Runs a program to its end; returns (exit code, its output and errors)."""
    try:
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                                timeout=minutes * 60)
    except subprocess.TimeoutExpired as expired:
        said = (expired.output or b"").decode(errors="replace").strip() or "nothing"
        raise Failure("waited %g min for %s to end; it said: %s" % (minutes, " ".join(command), said))
    return result.returncode, result.stdout.decode(errors="replace").strip()


# Windows programs under Wine: a prefix and home of the test's own in its
# scratch folder with a virtual desktop, the program started with its state
# log handed over through Z: (Wine maps the Unix root there), Wine's desktop
# and the game's window found on the display, and the registry read through
# Wine's own reg.

def need_wine():
    """Skips the test (exit code 77) on a machine without Wine."""
    if shutil.which("wine") is None or shutil.which("wineserver") is None:
        print("skipped: Wine is not installed (scripts/install-deps could not install it)")
        raise SystemExit(77)


def windows_path(path):
    """The name a Windows program under Wine knows a Unix file by."""
    return "Z:" + os.path.abspath(path)


def named_windows():
    """The named windows on the display as 'id name WxH+X+Y', for what a wait saw."""
    found = []
    for window in xdotool("search", "--name", ".", check=False).split():
        name = xdotool("getwindowname", window, check=False).strip()
        place = window_place(window)
        found.append("%s %r %s" % (window, name, "%dx%d+%d+%d" % (place[2], place[3], place[0], place[1])
                                   if place else "gone"))
    return "; ".join(found) or "no window"


def window_place(window):
    """(x, y, width, height) of a window, or None once it is gone."""
    out = xdotool("getwindowgeometry", "--shell", window, check=False)
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    try:
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])
    except (KeyError, ValueError):
        return None


def wine_desktop_size():
    """'WxH' of Wine's virtual desktop window, or None while there is none."""
    for window in xdotool("search", "--name", "Wine desktop$", check=False).split():
        place = window_place(window)
        if place:
            return "%dx%d" % place[2:]
    return None


class WinePrefix:
    """A Wine prefix and home in a test's scratch folder; Wine's programs are
    run on it with the display the test has at that moment."""

    def __init__(self, work):
        self.path = os.path.join(work, "prefix")
        self.home = os.path.join(work, "home")
        self.drive_c = os.path.join(self.path, "drive_c")

    def env(self):
        return dict(os.environ, WINEPREFIX=self.path, HOME=self.home, WINEDEBUG="-all",
                    WINEDLLOVERRIDES="mscoree,mshtml=")

    def start(self, args, output):
        """Starts wine with args, its output and errors into the open file output."""
        return subprocess.Popen(["wine", *args], stdout=output, stderr=subprocess.STDOUT, env=self.env())

    def run(self, *args, minutes=5):
        """Runs wine with args to its end; returns (exit code, its output and errors)."""
        try:
            result = subprocess.run(["wine", *args], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                    env=self.env(), timeout=minutes * 60)
        except subprocess.TimeoutExpired as expired:
            said = (expired.output or b"").decode(errors="replace").strip() or "nothing"
            raise Failure("waited %g min for wine %s to end; it said: %s; windows: %s"
                          % (minutes, " ".join(args), said, named_windows()))
        return result.returncode, result.stdout.decode(errors="replace").replace("\r", "").strip()

    def wait_idle(self, minutes=5):
        """Waits until every Windows program on the prefix has ended and Wine's
        server with them (it writes the registry files as it ends)."""
        try:
            subprocess.run(["wineserver", "-w"], env=self.env(), timeout=minutes * 60)
        except subprocess.TimeoutExpired:
            raise Failure("waited %g min for the prefix's Windows programs to end; windows: %s"
                          % (minutes, named_windows()))

    def end(self):
        """Ends everything Wine runs on the prefix."""
        subprocess.run(["wineserver", "-k"], env=self.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def reg_add(self, key, name, data):
        code, said = self.run("reg", "add", key, "/v", name, "/d", data, "/f")
        if code != 0:
            raise Failure("reg add %s /v %s ended with %d: %s" % (key, name, code, said))

    def reg_query(self, key, name=None):
        """The values of a registry key, {name: (type, data)}, or None when
        the key (or the value asked for) is not there. A string that holds
        line breaks keeps them."""
        code, said = self.run("reg", "query", key, *(["/v", name] if name else []))
        if code != 0 and "Unable to find the specified registry" in said:
            return None
        if code != 0:
            raise Failure("reg query %s ended with %d: %s" % (key, code, said))
        values, last = {}, None
        for line in said.split("\n"):
            fields = re.match(r"^    (.+?)    (REG_[A-Z_]+)(?:    (.*))?$", line)
            if fields:
                last = fields.group(1)
                values[last] = (fields.group(2), fields.group(3) or "")
            elif line.startswith("HKEY_") or not line:
                last = None
            elif last is not None:
                kind, data = values[last]
                values[last] = (kind, data + "\n" + line)
        return values


# How a new prefix is made; a change here makes a new one.
WINE_PREFIX_RECIPE = "wineboot -i, mscoree and mshtml left out"
# Making the prefix on a busy machine; waiting for another test that makes it.
WINE_PREFIX_MINUTES = 10


def wine_prefix_template():
    """The folder of a new prefix as `wineboot -i` makes it (prefix/, and the
    home/ its shell folders link to), made once for the installed Wine and kept
    outside the clone like the libraries we build: a test copies it in seconds
    instead of making its own, which takes a quarter of a minute and more."""
    version = subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip()
    packages = subprocess.run(["dpkg-query", "-W", "-f", "${Package} ${Version}\n", "wine", "wine64", "libwine"],
                              capture_output=True, text=True).stdout
    key = hashlib.sha256("\n".join([version, packages, WINE_PREFIX_RECIPE, str(os.getuid())]).encode()).hexdigest()
    root = os.environ.get("SHOOTER_DEPS_CACHE") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache"), "shooter")
    folder = os.path.join(root, "wine-prefix-" + key[:16])
    if os.path.isdir(folder):
        return folder
    os.makedirs(root, exist_ok=True)
    with open(folder + ".lock", "w") as lock:
        def locked():
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                return True
            except BlockingIOError:
                return False
        wait_for("the lock on %s (another test makes the prefix)" % folder, locked, WINE_PREFIX_MINUTES)
        if os.path.isdir(folder):
            return folder
        making = tempfile.mkdtemp(prefix=os.path.basename(folder) + ".making-", dir=root)
        try:
            prefix = WinePrefix(making)
            os.makedirs(prefix.home)
            try:
                code, said = prefix.run("wineboot", "-i", minutes=WINE_PREFIX_MINUTES)
                if code != 0:
                    raise Failure("wineboot ended with %d: %s" % (code, said))
                prefix.wait_idle()
            finally:
                prefix.end()
            relink_home(prefix.path, prefix.home, os.path.join(folder, "home"))
            os.rename(making, folder)
        except BaseException:
            shutil.rmtree(making, ignore_errors=True)
            raise
    return folder


def relink_home(path, old_home, new_home):
    """Links in the prefix at path into old_home (its shell folders: Desktop,
    Documents, ...) lead into new_home instead."""
    for folder, dirs, files in os.walk(path):
        for name in dirs + files:
            link = os.path.join(folder, name)
            if not os.path.islink(link):
                continue
            target = os.readlink(link)
            if target == old_home or target.startswith(old_home + os.sep):
                os.unlink(link)
                os.symlink(new_home + target[len(old_home):], link)


def copy_wine_prefix(template, prefix):
    """The template's prefix copied to prefix's place, with a home of its own."""
    made = WinePrefix(template)
    subprocess.run(["cp", "-a", made.path, prefix.path], check=True)
    os.makedirs(prefix.home, exist_ok=True)
    relink_home(prefix.path, made.home, prefix.home)


@contextlib.contextmanager
def wine_prefix(work, desktop="1024x768"):
    """A Wine prefix and home of the block's own in work, with a virtual
    desktop of that size: the X server has one display mode, and Wine's
    desktop lets the game set its 640x480 full-screen mode as on a Windows
    desktop. Whatever Wine's menu builder writes stays in that home. Every
    Windows program still running on it ends with the block."""
    prefix = WinePrefix(work)
    template = wine_prefix_template()
    try:
        copy_wine_prefix(template, prefix)
        prefix.reg_add(r"HKCU\Software\Wine\Explorer", "Desktop", "Default")
        prefix.reg_add(r"HKCU\Software\Wine\Explorer\Desktops", "Default", desktop)
        # The desktop is made as the next program starts, once this one's is gone.
        prefix.wait_idle()
        yield prefix
    finally:
        prefix.end()


class WineGame(Game):
    """A Windows program of the game under Wine on the prefix's desktop, with
    its state log. Wine makes the game's X window anew when the window changes
    mode, so the window is looked up again each time it is used."""

    def __init__(self, prefix, exe, work, args=()):
        self.prefix = prefix
        super().__init__(exe, work, args, env=prefix.env())

    def command(self, program, args):
        return ["wine", program, "--state-log", windows_path(self.state.path), *args]

    def seen(self):
        return "%s; Wine's desktop %s; the windows on the display: %s" % (
            super().seen(), wine_desktop_size() or "not there", named_windows())

    def find_window(self):
        ids = xdotool("search", "--name", "^Shooter$", check=False).split()
        if ids:
            self.window = ids[-1]
        return self.window

    def geometry(self):
        self.find_window()
        return super().geometry()

    def key(self, *keys):
        self.find_window()
        super().key(*keys)

    def type(self, text):
        self.find_window()
        super().type(text)

    def wait_screen(self, width, height, framed=False, minutes=3):
        """Waits until Wine's desktop has that size (640x480 while the game
        holds the screen, the size it was given while the game is a framed
        window) and the game's window stands on it: filling it, or framed,
        larger than the picture by the frame Wine draws."""
        def check():
            if self.process.poll() is not None:
                raise Failure("the game ended while waiting for Wine's desktop at %dx%d: %s"
                              % (width, height, self.seen()))
            place = window_place(self.find_window()) if self.find_window() else None
            if wine_desktop_size() != "%dx%d" % (width, height) or place is None:
                return False
            return place[2] > WIDTH and place[3] > HEIGHT if framed else place == (0, 0, width, height)

        window = "framed on it" if framed else "filling it"
        wait_for("Wine's desktop at %dx%d with the game's window %s" % (width, height, window), check, minutes,
                 self.seen)


def start_wine_game(prefix, exe, work, args=(), minutes=5):
    """A Windows program of the game started under Wine, its window up and its
    title drawn. In rare runs on a busy machine Wine's start under a new prefix
    went wrong before anything showed and the program ended as it started,
    with no line in its state log: then its output is printed and it is
    started once more. Any other failure, and the second start's, stands."""
    for attempt in (1, 2):
        game = WineGame(prefix, exe, work, args)
        try:
            game.start(minutes)
            return game
        except Failure:
            ended_as_it_started = game.process.poll() is not None and not game.state.read()
            said = game.said()
            game.stop()
            if attempt == 2 or not ended_as_it_started:
                raise
            print("the program ended as it started (exit code %s); its output: %s; starting it once more"
                  % (game.process.returncode, said), file=sys.stderr)
            prefix.wait_idle()


def image_rmse(a, b):
    """The normalised root mean square error between two pictures of one size."""
    result = subprocess.run([COMPARE, "-metric", "RMSE", a, b, "null:"], capture_output=True, text=True)
    found = re.search(r"\(([0-9.e+-]+)\)", result.stderr)
    if not found:
        raise Failure("compare %s %s: %s" % (a, b, result.stderr.strip()))
    return float(found.group(1))


def crop_image(source, crop, path):
    """The part crop (w, h, x, y) of a picture, into path."""
    run_checked([CONVERT, source, "-crop", "%dx%d+%d+%d" % crop, "+repage", path])
    return path


def mean_colour(path, crop=None):
    """(R, G, B) averages, 0 to 255, of a picture or its part crop (w, h, x, y)."""
    args = [CONVERT, path] + (["-crop", "%dx%d+%d+%d" % crop, "+repage"] if crop else [])
    out = run_checked(args + ["-resize", "1x1!", "-depth", "8", "txt:-"])
    # "0,0: (12,34,56)  #0C2238  srgb(12,34,56)"; black and white go by their names.
    found = re.search(r"^0,0: \((\d+),(\d+),(\d+)", out, re.M)
    if not found:
        raise Failure("no colour in %s: %s" % (path, out.strip()))
    return tuple(int(v) for v in found.groups())


def whole_screen(path):
    """A screenshot of the whole X screen into path."""
    run_checked([IMPORT, "-silent", "-window", "root", path])
    return path


def check_full_screen_title(game, title_picture, shot, minutes=1):
    """Takes the game's picture into shot: the sky and the name of the title
    picture (its top 640x200) match the picture the data was packed from,
    within what 16-bit pixels and JPEG decoding change. A window that has
    just changed its place may stand on the screen a moment before the
    game's next frame fills it: the picture is taken again until it shows
    the title, for at most a minute."""
    wanted = crop_image(title_picture, (WIDTH, 200, 0, 0), os.path.join(game.work, "title-wanted.png"))
    error = [None]

    def shown():
        game.picture(shot)
        error[0] = image_rmse(crop_image(shot, (WIDTH, 200, 0, 0), os.path.join(game.work, "title-shown.png")), wanted)
        return error[0] < 0.06

    wait_for("the title picture in %s" % shot, shown, minutes,
             lambda: "normalised RMSE %.4f from %s; %s" % (error[0], title_picture, game.seen()))
    print("title colours in %s: normalised RMSE %.4f" % (os.path.basename(shot), error[0]))


# A state log that is no file of this machine (a browser page keeps it in
# its module's file system): its text comes from a function, and the waits
# go on from line to line as with a file.

class StateLogText(StateLog):
    """A state log whose whole text so far text() gives ('' while there is
    none); where names it in messages."""

    def __init__(self, text, where):
        super().__init__(where)
        self._text = text

    def read(self):
        text = self._text()
        if len(text) < self._offset:
            raise Failure("the state log %s went from %d characters back to %d: the program started over"
                          % (self.path, self._offset, len(text)))
        unread, self._offset = text[self._offset:], len(text)
        return self._take(unread)


# A browser: headless Chromium driven through chromedriver's WebDriver
# protocol (plain HTTP and JSON), and a static server on 127.0.0.1 for the
# page.

CHROMIUM_ARGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--window-size=1024,768", "--force-device-scale-factor=1", "--autoplay-policy=no-user-gesture-required",
]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass


def serve(folder, port=0, handler=QuietHandler):
    """A plain static server for folder on 127.0.0.1 (on port, or on any free
    one); returns (server, url)."""
    handler = functools.partial(handler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


@contextlib.contextmanager
def session(site):
    """A headless Chromium and a server for site, both ended with the block: (browser, url)."""
    profile = tempfile.mkdtemp(prefix="shooter-chromium-")
    server, url = serve(site)
    browser = None
    try:
        browser = Browser(profile)
        yield browser, url
    finally:
        if browser:
            browser.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


def carried_data(game, bare):
    """The data archive the packed program game carries behind its program bare."""
    with open(game, "rb") as f:
        packed = f.read()
    with open(bare, "rb") as f:
        program = f.read()
    if len(packed) <= len(program) or packed[:len(program)] != program:
        raise Failure("%s is not %s with an archive behind it" % (game, bare))
    return packed[len(program):]


def site_with_data(site, folder, data):
    """The page of site in folder (its files linked there) with data as its archive."""
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(site):
        if name != "shooter.zip":
            os.symlink(os.path.join(os.path.abspath(site), name), os.path.join(folder, name))
    with open(os.path.join(folder, "shooter.zip"), "wb") as f:
        f.write(data)
    return folder


# A file of the module's file system, base64 in pieces (a whole recording is
# too long for one call of String.fromCharCode).
READ_MODULE_FILE = """
var fs = window.Module && window.Module.FS;
if (!fs || !fs.analyzePath(arguments[0]).exists) return null;
var bytes = fs.readFile(arguments[0]);
var text = '';
for (var at = 0; at < bytes.length; at += 8192) text += String.fromCharCode.apply(null, bytes.subarray(at, at + 8192));
return btoa(text);
"""


class Browser:
    """One Chromium session through chromedriver's WebDriver protocol."""

    def __init__(self, profile):
        port = free_port()
        self.driver = subprocess.Popen(["chromedriver", "--port=%d" % port], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        self.base = "http://127.0.0.1:%d" % port
        wait_for("chromedriver to answer on port %d" % port, self.answers, 1,
                     lambda: "chromedriver %s" % ("running" if self.driver.poll() is None
                                                  else "ended with %s" % self.driver.returncode))
        caps = {"capabilities": {"alwaysMatch": {"browserName": "chrome", "goog:loggingPrefs": {"browser": "ALL"}, "goog:chromeOptions": {
            "binary": shutil.which("chromium") or "/usr/bin/chromium",
            "args": CHROMIUM_ARGS + ["--user-data-dir=" + profile]}}}}
        self.session = "/session/" + self.call("POST", "/session", caps)["sessionId"]

    def call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=120) as response:
                return json.loads(response.read() or b"{}").get("value")
        except urllib.error.HTTPError as error:
            raise Failure("WebDriver %s %s: %s" % (method, path, error.read()[:400])) from None

    def answers(self):
        try:
            self.call("GET", "/status")
            return True
        except OSError:
            return False

    def do(self, method, path="", body=None):
        return self.call(method, self.session + path, body)

    def quit(self):
        try:
            self.do("DELETE")
        except Exception:
            pass
        self.driver.terminate()
        self.driver.wait(10)

    def open(self, url):
        self.do("POST", "/url", {"url": url})

    def reload(self):
        self.do("POST", "/refresh", {})

    def script(self, source, *args):
        return self.do("POST", "/execute/sync", {"script": source, "args": list(args)})

    def page_state(self):
        return self.script("return Object.assign({}, document.body.dataset);")

    def module_file(self, path):
        """The bytes of path in the page's module's file system; None while there is no such file."""
        found = self.script(READ_MODULE_FILE, path)
        return None if found is None else base64.b64decode(found)

    def message(self):
        return self.script("return document.getElementById('message-text').textContent;")

    def console(self):
        """What the page wrote to its console since the last call, one text a line."""
        return [entry.get("message", "") for entry in self.do("POST", "/se/log", {"type": "browser"}) or []]

    def canvas(self):
        found = self.do("POST", "/element", {"using": "css selector", "value": "#canvas"})
        return next(iter(found.values()))

    def pixels(self):
        """The canvas as shown: RGB bytes, WIDTH x HEIGHT."""
        png = base64.b64decode(self.do("GET", "/element/%s/screenshot" % self.canvas()))
        return rgb_of(png), png

    def actions(self, *sources):
        self.do("POST", "/actions", {"actions": list(sources)})
        self.do("DELETE", "/actions")

    def pointer(self, steps):
        self.actions({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": steps})

    def move_to(self, x, y):
        """Steps that put the pointer on picture point (x, y)."""
        # Offsets count from the element's centre.
        return [{"type": "pointerMove", "duration": 0, "origin": {"element-6066-11e4-a52e-4f735466cecf": self.canvas_id},
                 "x": int(x - WIDTH / 2), "y": int(y - HEIGHT / 2)}]

    def click(self, x, y, button=0):
        self.pointer(self.move_to(x, y) + [{"type": "pointerDown", "button": button},
                                           {"type": "pointerUp", "button": button}])

    def keys(self, text):
        steps = []
        for ch in text:
            steps += [{"type": "keyDown", "value": ch}, {"type": "keyUp", "value": ch}]
        self.actions({"type": "key", "id": "keyboard", "actions": steps})


def rgb_of(png):
    out = subprocess.run([CONVERT, "png:-", "-depth", "8", "rgb:-"], input=png, capture_output=True, check=True)
    if len(out.stdout) != WIDTH * HEIGHT * 3:
        raise Failure("the canvas is not %dx%d on the page (%d bytes)" % (WIDTH, HEIGHT, len(out.stdout)))
    return out.stdout


def wait_page(browser, state, minutes=1):
    """Waits for the page's data-state; a page that failed or ended on the way says why."""
    seen = {}

    def reached():
        seen.update(browser.page_state())
        current = seen.get("state")
        if current in ("failed", "ended") and current != state:
            raise Failure("the page says: %s (waiting for its state %s)" % (browser.message(), state))
        return current == state
    wait_for("the page's state %s" % state, reached, minutes, lambda: "the page's data %s" % seen)


# The shared board: scripts/board-up starts a PostgreSQL cluster of the
# test's own and the board over it, and says the board's URL once it answers.

class BoardUp:
    """scripts/board-up in folder on a free port, the board given options;
    ended (board and cluster) with SIGTERM by stop(). cluster_only: the
    cluster alone (no board, game and board_program unused), its connection
    string in conninfo."""

    def __init__(self, folder, game, board_program, options=(), minutes=2, cluster_only=False):
        self.folder = folder
        self.port = free_port()
        self.data = os.path.join(folder, "postgres")
        self.socket = os.path.join(folder, "socket")
        # PostgreSQL runs as an unprivileged user where the test runs as
        # root: the folders above the cluster must let that user through
        # (a scratch folder is the caller's to open).
        os.makedirs(folder, exist_ok=True)
        os.chmod(folder, 0o755)
        root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        self.output = open(os.path.join(folder, "board-up.out"), "w+")
        arguments = ["--cluster-only", folder] if cluster_only else [folder, str(self.port), game, *options]
        self.process = subprocess.Popen(
            ["bash", os.path.join(root, "scripts", "board-up"), *arguments],
            stdout=self.output, stderr=subprocess.STDOUT, # The browser game is served only where a test asks for it (--web).
            env=dict(os.environ, SHOOTER_BOARD=board_program or "", SHOOTER_WEB=""),
            start_new_session=True)
        first = "host=" if cluster_only else "http://"

        def said_first():
            if self.process.poll() is not None:
                raise Failure("scripts/board-up ended with %d: %s" % (self.process.returncode, self.said()))
            lines = self.said().splitlines()
            return lines[0] if lines and lines[0].startswith(first) else None
        line = wait_for("scripts/board-up to say the %s" % ("connection string" if cluster_only else "board's URL"),
                        said_first, minutes, self.said)
        if cluster_only:
            self.conninfo = line
        else:
            self.url = line.rstrip("/")

    def said(self):
        self.output.seek(0)
        return self.output.read().strip() or "nothing"

    def pg(self, program):
        """A PostgreSQL program run as the cluster's owner."""
        bindir = sorted(glob.glob("/usr/lib/postgresql/*/bin"))[-1]
        owner = ["setpriv", "--reuid=shooter-board", "--regid=shooter-board", "--init-groups", "--"] \
            if os.getuid() == 0 else []
        return owner + [os.path.join(bindir, program)]

    def sql(self, statement):
        """Runs one statement on the board's database; its rows as text."""
        code, said = run_program(self.pg("psql") + ["-h", self.socket, "-U", "board", "-d", "board", "-v",
                                                    "ON_ERROR_STOP=1", "-tAc", statement])
        if code != 0:
            raise Failure("psql failed with %d on %s: %s" % (code, statement, said))
        return said

    def request(self, method, path, body=None, kind="application/octet-stream", headers=None):
        """(status, body) of one request to the board; JSON bodies parsed."""
        request = urllib.request.Request(self.url + path, data=body, method=method, headers=headers or {})
        if body is not None:
            request.add_header("Content-Type", kind)
        try:
            with urllib.request.urlopen(request, timeout=30) as response:
                status, data, kind = response.status, response.read(), response.headers.get("Content-Type", "")
        except urllib.error.HTTPError as error:
            status, data, kind = error.code, error.read(), error.headers.get("Content-Type", "")
        return status, json.loads(data) if kind.startswith("application/json") else data

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=120)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
                raise Failure("scripts/board-up still ran 2 min after SIGTERM: %s" % self.said())
        return self.process.returncode
