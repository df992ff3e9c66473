#!/usr/bin/env python3
"""The Windows program's command line under Wine, as a player sees it:
--version, --help and a usage error each show a message box with the text the
Linux program prints and end with its exit code; a program without data says
so in a box and ends with 1; --record plays and writes a recording that
--replay --fast plays back with exit 0; and a recording the Linux program
made of the same data replays on Windows with exit 0. The C runtime's rand()
draws what the game's own random sequence draws, for the first 100,000.

    wine_options_test.py EXE BARE_EXE BOX_READER RANDOM_CHECK LINUX_GAME SHOTS
"""
import os
import shutil
import subprocess
import sys

import e2e

EXE, BARE_EXE, BOX_READER, RANDOM_CHECK, LINUX_GAME, SHOTS = sys.argv[1:7]
RANDOM_DRAWS = 100000
# The box reader looks for the box this long (in seconds) before it gives up.
BOX_SECONDS = 180
# (what, options, the exit code both programs end with)
BOXED_OPTIONS = [
    ("--version", ["--version"], 0),
    ("--help", ["--help"], 0),
    ("a usage error", ["--bogus"], 2),
    ("--fast without --replay", ["--fast"], 2),
]


def boxed(prefix, work, exe, args, code):
    """Runs a Windows program that shows a message box, reads the box's text
    and dismisses it; checks the exit code and returns the text."""
    box = os.path.join(work, "box.txt")
    log = os.path.join(work, "boxed.log")
    if os.path.exists(box):
        os.remove(box)
    command = "%s %s" % (os.path.basename(exe), " ".join(args))
    with open(log, "w") as output:
        program = prefix.start([exe, *args], output)
        try:
            reader, said = prefix.run(os.path.join(work, "box_reader.exe"), "Shooter", e2e.windows_path(box),
                                      str(BOX_SECONDS), minutes=BOX_SECONDS / 60 + 1)
            if reader != 0:
                running = "runs" if program.poll() is None else "ended with %d" % program.returncode
                raise e2e.Failure("%s: no message box appeared in %d s; the program %s; its output: %s; "
                                  "the reader said: %s; windows: %s"
                                  % (command, BOX_SECONDS, running, read_text(log), said, e2e.named_windows()))
            try:
                status = program.wait(timeout=120)
            except subprocess.TimeoutExpired:
                raise e2e.Failure("waited 2 min for %s to end after its box was dismissed; windows: %s"
                                  % (command, e2e.named_windows()))
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
    text = read_text(box)
    if status != code:
        raise e2e.Failure("%s: exit code %d, expected %d; the box said: %s" % (command, status, code, text))
    return text


def read_text(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def check_same_text(what, box_text, options, code):
    """The box says what the Linux program prints, without its last line break."""
    try:
        linux = subprocess.run([LINUX_GAME, *options], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    except subprocess.TimeoutExpired as expired:
        raise e2e.Failure("waited 2 min for the Linux program %s to end; it said: %s"
                          % (" ".join(options), (expired.output or b"").decode(errors="replace")))
    printed = linux.stdout.decode(errors="replace")
    if linux.returncode != code:
        raise e2e.Failure("the Linux program %s ends with %d, expected %d: %s"
                          % (what, linux.returncode, code, printed))
    if box_text != printed.rstrip("\n"):
        raise e2e.Failure("%s: the box says\n%s\nbut the Linux program prints\n%s" % (what, box_text, printed))
    print("%s: the box shows what the Linux program prints" % what)


def play_briefly(game):
    """From the title a round with a few shots, then Escape to the table,
    Escape to the end screen and a click to leave."""
    try:
        game.brief_round()
    finally:
        game.stop()


def started(game):
    try:
        game.start()
    except e2e.Failure:
        game.stop()
        raise
    return game


def check_replays(prefix, work, recording, made_by):
    if not os.path.isfile(recording) or os.path.getsize(recording) == 0:
        raise e2e.Failure("%s wrote no recording" % made_by)
    code, said = prefix.run(os.path.join(work, "shooter.exe"), "--replay", e2e.windows_path(recording), "--fast")
    if code != 0:
        raise e2e.Failure("shooter.exe --replay of the recording %s made ended with %d: %s" % (made_by, code, said))
    print("a recording made by %s (%d bytes) replays on Windows with exit code 0"
          % (made_by, os.path.getsize(recording)))


def main():
    e2e.need_wine()
    for program in (EXE, BARE_EXE, BOX_READER, RANDOM_CHECK, LINUX_GAME):
        if not os.path.isfile(program):
            raise e2e.Failure("%s is missing" % program)
    os.makedirs(SHOTS, exist_ok=True)
    with e2e.scratch("shooter-wine-options-") as work, e2e.x_server(), e2e.wine_prefix(work) as prefix:
        for source, name in ((EXE, "shooter.exe"), (BARE_EXE, "bare.exe"), (BOX_READER, "box_reader.exe"),
                             (RANDOM_CHECK, "random_check.exe")):
            shutil.copy(source, os.path.join(work, name))
        exe = os.path.join(work, "shooter.exe")

        code, said = prefix.run(os.path.join(work, "random_check.exe"), str(RANDOM_DRAWS))
        if code != 0 or ("the same %d draws" % RANDOM_DRAWS) not in said:
            raise e2e.Failure("the C runtime's rand() and the game's sequence: exit code %d: %s" % (code, said))
        print("the C runtime's rand() and the game's sequence agree for %d draws" % RANDOM_DRAWS)

        for what, options, code in BOXED_OPTIONS:
            check_same_text(what, boxed(prefix, work, exe, options, code), options, code)
        text = boxed(prefix, work, os.path.join(work, "bare.exe"), [], 1)
        if "carries no game data" not in text:
            raise e2e.Failure("the program without data said: %s" % text)
        print("without data: the box says why, exit code 1")

        windows_recording = os.path.join(work, "windows.rec")
        game = e2e.start_wine_game(prefix, exe, work, ["--record", e2e.windows_path(windows_recording)])
        play_briefly(game)
        check_replays(prefix, work, windows_recording, "shooter.exe")

        linux_recording = os.path.join(work, "linux.rec")
        play_briefly(started(e2e.Game(LINUX_GAME, work, ["--record", linux_recording])))
        check_replays(prefix, work, linux_recording, "the Linux program")
    print("wine options test passed")


e2e.run_test(main)
