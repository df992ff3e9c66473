#!/usr/bin/env python3
"""The Debian package as a player gets it: installed with apt-get, the game
started from /usr/games reaches its title picture, the desktop entry and
metainfo validate, the manual pages are found, the gallery tools pack a game
onto the installed bare game, and a purge leaves no file of the package.
Installing needs root: skipped otherwise (CI runs as root).

    deb_test.py DEB VERSION TITLE_PICTURE SHOTS
"""
import os
import subprocess
import sys

import e2e

DEB, VERSION, TITLE_PICTURE, SHOTS = sys.argv[1:5]
GAME = "/usr/games/shooter"
APT = ["apt-get", "-y", "-qq", "-o", "DPkg::Lock::Timeout=300"]
# apt-get waits up to five minutes for a package lock another program holds
# (above), and then installs or purges in well under a minute.
APT_MINUTES = 8
MAN_PAGES = ["shooter", "shooter-gen", "shooter-pack", "shooter-contact-sheet"]


def skip_unless_installable():
    if os.getuid() != 0:
        skip("installing the Debian package needs root (CI runs the tests as root)")
    if not os.path.isfile(DEB):
        skip("%s is missing: make dist builds it" % DEB)
    if "ok installed" in query("-W", "-f=${Status}", "shooter"):
        skip("a shooter package is installed on this machine already; the test leaves it alone")


def skip(why):
    print("skipped: %s" % why)
    sys.exit(77)


def query(*args):
    """What dpkg-query says, or nothing when it fails."""
    return subprocess.run(["dpkg-query", *args], capture_output=True, text=True).stdout


def apt_get(*args):
    """Runs apt-get without questions; fails with what it said."""
    code, said = e2e.run_program([*APT, *args], minutes=APT_MINUTES,
                                 env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    if code != 0:
        raise e2e.Failure("apt-get %s: %s" % (args[0], said))


def purge_quietly():
    """The package goes however the test ended; a failure already said
    matters more than what the purge after it says."""
    try:
        apt_get("purge", "shooter")
    except e2e.Failure as failure:
        print("after the failure: %s" % failure, file=sys.stderr)


def check_version():
    installed = query("-W", "-f=${Version}", "shooter")
    if installed != VERSION:
        raise e2e.Failure("the installed package is not version %s (it is %s)" % (VERSION, installed or "none"))
    code, said = e2e.run_program([GAME, "--version"], minutes=1)
    if said != "shooter %s" % VERSION:
        raise e2e.Failure("%s --version: %s" % (GAME, said))


def check_title(work):
    """The installed game reaches its title picture, scaled into the
    full-screen window, and Escape takes it out through the board and the
    credits."""
    os.makedirs(SHOTS, exist_ok=True)
    with e2e.x_server():
        game = e2e.Game(GAME, work)
        try:
            game.start()
            if game.state.last("display") == "fullscreen":
                e2e.wait_geometry(game, *screen_size())
            e2e.check_full_screen_title(game, TITLE_PICTURE, os.path.join(SHOTS, "deb-title.png"))
            game.escape_out()
        finally:
            game.stop()


def screen_size():
    width, height = e2e.xdotool("getdisplaygeometry").split()
    return int(width), int(height)


def packaged(files, pattern):
    """The package's files whose names end as pattern says."""
    return [f for f in files if f.endswith(pattern)]


def check_desktop_files(files):
    """What the desktop reads, checked with the distribution's own validators."""
    desktops = [f for f in packaged(files, ".desktop") if f.startswith("/usr/share/applications/")]
    metainfos = [f for f in packaged(files, ".metainfo.xml") if f.startswith("/usr/share/metainfo/")]
    if not desktops or not metainfos:
        raise e2e.Failure("no desktop entry or metainfo in the package")
    for desktop in desktops:
        expect_success(["desktop-file-validate", desktop], "%s does not validate" % desktop)
        with open(desktop) as f:
            if "Exec=shooter" not in f.read().splitlines():
                raise e2e.Failure("%s does not start shooter" % desktop)
    for metainfo in metainfos:
        expect_success(["appstreamcli", "validate", "--no-net", metainfo], metainfo)
        with open(metainfo) as f:
            if '<release version="%s"' % VERSION not in f.read():
                raise e2e.Failure("%s has no release %s" % (metainfo, VERSION))


def expect_success(command, failure, env=None):
    """Runs command to its end; fails with failure and what it said otherwise."""
    code, said = e2e.run_program(command, minutes=2, env=env)
    if code != 0:
        raise e2e.Failure("%s: %s" % (failure, said))
    return said


def check_man_pages():
    found = {}
    for page in MAN_PAGES:
        code, found[page] = e2e.run_program(["man", "-w", page], minutes=1)
        if code != 0:
            raise e2e.Failure("man -w %s finds no page" % page)
    if not found["shooter"].endswith("/man6/shooter.6.gz"):
        raise e2e.Failure("the game's page is %s, not in section 6" % found["shooter"])


def check_own_gallery(files, work):
    """A gallery of one's own, with the installed tools onto the installed bare game."""
    home = os.path.join(work, "home")
    os.makedirs(home)
    env = dict(os.environ, HOME=home)
    gallery = os.path.join(home, "my-gallery")
    packed = os.path.join(work, "my-shooter")
    expect_success(["shooter-gen", gallery], "shooter-gen", env)
    expect_success(["shooter-pack", "--check", gallery], "shooter-pack --check", env)
    bare = packaged(files, "/shooter_bare")
    if not bare:
        raise e2e.Failure("no shooter_bare in the package")
    expect_success(["shooter-pack", gallery, bare[0], packed], "shooter-pack onto %s" % bare[0], env)
    with open(packed, "rb") as made, open(GAME, "rb") as installed:
        if made.read() != installed.read():
            raise e2e.Failure("the packed gallery differs from the installed game")


def check_purged(files):
    left = [f for f in files if not os.path.isdir(f) and os.path.lexists(f)]
    if left:
        raise e2e.Failure("left after the purge: %s" % " ".join(left))
    if os.path.lexists("/usr/libexec/shooter"):
        raise e2e.Failure("/usr/libexec/shooter is left after the purge")


def main():
    skip_unless_installable()
    with e2e.scratch("shooter-deb-") as work:
        purged = False
        try:
            apt_get("install", os.path.realpath(DEB))
            files = query("-L", "shooter").splitlines()
            check_version()
            check_title(work)
            check_desktop_files(files)
            check_man_pages()
            check_own_gallery(files, work)
            apt_get("purge", "shooter")
            purged = True
            check_purged(files)
        finally:
            if not purged:
                purge_quietly()
    print("deb test passed: installed, title reached, validated, packed, purged clean")


e2e.run_test(main)
