#!/usr/bin/env python3
"""The Windows installer under Wine, on a Wine prefix of its own, as a player
uses it: the silent install puts the files into Program Files\\Shooter, the
Start-menu shortcut's target starts the game and reaches its title picture,
the entry in the installed programs carries its fields, and the silent
uninstaller removes the files, the shortcut and the entry but leaves the
highscore table the game stored.

    installer_test.py SETUP_EXE VERSION TITLE_PICTURE SHOTS
"""
import os
import subprocess
import sys

import e2e

SETUP, VERSION, TITLE_PICTURE, SHOTS = sys.argv[1:5]
ENTRY_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Shooter"
TABLE_KEY = r"HKLM\Software\Marrowdale\Shooter"
INSTALLED = ["shooter.exe", "README.txt", "LICENSE.txt", "uninstall.exe"]
LNK_TARGET = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lnk_target.py")


def field_checks(folder):
    """(field, what it must be, check of its value) for the uninstall entry."""
    exe_kb = os.path.getsize(os.path.join(folder, "shooter.exe")) // 1024
    return [
        ("DisplayName", "Shooter", lambda v: v == "Shooter"),
        ("DisplayVersion", VERSION, lambda v: v == VERSION),
        ("Publisher", "Marrowdale", lambda v: v == "Marrowdale"),
        ("DisplayIcon", r"...\Shooter\shooter.exe,0", lambda v: v.endswith(r"\Shooter\shooter.exe,0")),
        ("UninstallString", r'...\Shooter\uninstall.exe"', lambda v: v.endswith('\\Shooter\\uninstall.exe"')),
        ("EstimatedSize", "at least shooter.exe's %d KB" % exe_kb, lambda v: int(v, 0) >= exe_kb),
    ]


def run_to_end(prefix, what, *args):
    """Runs a Windows program to its end and everything it started after it."""
    code, said = prefix.run(*args)
    if code != 0:
        raise e2e.Failure("%s ended with %d: %s" % (what, code, said))
    prefix.wait_idle()


def check_installed(prefix, folder, link):
    for name in INSTALLED:
        if not os.path.isfile(os.path.join(folder, name)):
            raise e2e.Failure("%s is not installed in Program Files\\Shooter" % name)
    if not os.path.isfile(link):
        raise e2e.Failure("no Start-menu shortcut")
    entry = prefix.reg_query(ENTRY_KEY)
    if entry is None:
        raise e2e.Failure("no uninstall entry %s" % ENTRY_KEY)
    for name, wanted, check in field_checks(folder):
        value = entry.get(name, ("", ""))[1]
        try:
            right = check(value)
        except ValueError:
            right = False
        if not right:
            raise e2e.Failure("%s is '%s', expected %s" % (name, value, wanted))


def shortcut_target(link):
    result = subprocess.run([sys.executable, LNK_TARGET, link], capture_output=True, text=True)
    if result.returncode != 0:
        raise e2e.Failure("the shortcut cannot be read: %s" % result.stderr.strip())
    target = result.stdout.strip()
    print("the shortcut starts %s" % target)
    if not target.endswith(r"\Program Files\Shooter\shooter.exe"):
        raise e2e.Failure("the shortcut points at %s" % target)
    return target


def play_from_shortcut(prefix, work, target):
    """The game started as the Start menu would, to its title picture, and
    out through the highscore table, which it stores on the way."""
    game = e2e.start_wine_game(prefix, target, work)
    try:
        game.wait_screen(e2e.WIDTH, e2e.HEIGHT)
        e2e.check_full_screen_title(game, TITLE_PICTURE, os.path.join(SHOTS, "installed-title.png"))
        game.escape_out()
    finally:
        game.stop()
    prefix.wait_idle()
    if prefix.reg_query(TABLE_KEY, "highscore") is None:
        raise e2e.Failure("the game stored no highscore table in %s" % TABLE_KEY)


def check_uninstalled(prefix, folder, link):
    if os.path.exists(folder):
        raise e2e.Failure("left in Program Files\\Shooter: %s" % os.listdir(folder))
    if os.path.exists(link):
        raise e2e.Failure("the Start-menu shortcut is left")
    if prefix.reg_query(ENTRY_KEY) is not None:
        raise e2e.Failure("the uninstall entry is left")
    if prefix.reg_query(TABLE_KEY, "highscore") is None:
        raise e2e.Failure("the uninstaller removed the highscore table")


def main():
    e2e.need_wine()
    if not os.path.isfile(SETUP):
        print("skipped: %s is missing: make dist builds it" % SETUP)
        sys.exit(77)
    os.makedirs(SHOTS, exist_ok=True)
    with e2e.scratch("shooter-installer-") as work, e2e.x_server(), e2e.wine_prefix(work) as prefix:
        folder = os.path.join(prefix.drive_c, "Program Files", "Shooter")
        link = os.path.join(prefix.drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
                            "Shooter.lnk")
        run_to_end(prefix, "the installer", SETUP, "/S")
        check_installed(prefix, folder, link)
        play_from_shortcut(prefix, work, shortcut_target(link))
        # The uninstaller copies itself away and returns at once: Wine's
        # server ends with the last of its programs.
        run_to_end(prefix, "the uninstaller", os.path.join(folder, "uninstall.exe"), "/S")
        check_uninstalled(prefix, folder, link)
    print("installer test passed: installed, started from the shortcut, registered, uninstalled, table kept")


e2e.run_test(main)
