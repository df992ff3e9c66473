"""What the end-to-end tests share: an X server of their own, the game
started with a state log, waits for the states it reports, its window,
input through xdotool and screenshots. Only the standard library and the
programs scripts/install-deps installs (Xvfb, xdotool, ImageMagick).

Every wait has a limit in minutes and, when it runs out, says what it
waited for and what it saw. Nothing here waits a fixed time for the game:
the game says where it is (--state-log), and a screenshot is taken once the
state it needs has been drawn.
"""
import contextlib
import json
import os
import shutil
import signal
import subprocess
import tempfile
import time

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
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-screen", "0", screen],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        with os.fdopen(read_end) as told:
            number = told.readline().strip()
        if not number.isdigit():
            raise Failure("the X server told no display number (it ended with %s)" % server.poll())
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
        self.process = subprocess.Popen([program, "--state-log", self.state.path, *args], stdout=self.output,
                                        stderr=subprocess.STDOUT, env=env)
        self.window = None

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

    def wait_window(self, minutes=2):
        def find():
            if self.process.poll() is not None:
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
    data = subprocess.run([CONVERT, path, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:]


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
