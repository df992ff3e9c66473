#!/usr/bin/env python3
"""The Debian packages as a player gets them, installed with apt-get: the
game's package alone brings the game, which started from /usr/games reaches
its title picture, its desktop entry and metainfo validate and its manual
page is found, and it needs none of what only the tools use; the tools'
package adds the gallery tools, which pack a game onto its bare game; a
purge leaves no file of either. Then the upgrade from 1.0.0, when one
package held the game and the tools: a stand-in with that package's files
(fixtures/shooter_1.0.0) is installed, the two packages go over it, and the
tools' files then belong to the tools' package. Installing needs root:
skipped otherwise (CI runs as root).

    deb_test.py GAME_DEB TOOLS_DEB VERSION TITLE_PICTURE SHOTS
"""
import os
import subprocess
import sys

import e2e

GAME_DEB, TOOLS_DEB, VERSION, TITLE_PICTURE, SHOTS = sys.argv[1:6]
PACKAGES = ["shooter", "shooter-tools"]
GAME = "/usr/games/shooter"
APT = ["apt-get", "-y", "-qq", "-o", "DPkg::Lock::Timeout=300"]
# apt-get waits up to five minutes for a package lock another program holds
# (above), and then installs or purges in well under a minute.
APT_MINUTES = 8
GAME_MAN_PAGES = ["shooter"]
TOOLS_MAN_PAGES = ["shooter-gen", "shooter-pack", "shooter-contact-sheet"]
TOOLS = ["/usr/bin/shooter-gen", "/usr/bin/shooter-pack", "/usr/bin/shooter-contact-sheet",
         "/usr/libexec/shooter/shooter_bare"]
# What only the gallery tools use: the drawing library, the sound encoder
# and the fonts they draw the texts with.
TOOLS_ONLY = ["libcairo2", "libvorbisenc2", "fonts-dejavu-core"]
OLD_PACKAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "shooter_1.0.0")


def skip_unless_installable():
    if os.getuid() != 0:
        skip("installing the Debian packages needs root (CI runs the tests as root)")
    for deb in (GAME_DEB, TOOLS_DEB):
        if not os.path.isfile(deb):
            skip("%s is missing: make dist builds it" % deb)
    for package in PACKAGES:
        if installed(package):
            skip("a %s package is installed on this machine already; the test leaves it alone" % package)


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


def installed(package):
    """dpkg knows the package in any state but not installed: installed,
    half installed or configured, or its configuration files left."""
    status = query("-W", "-f=${Status}", package).strip()
    return status != "" and not status.endswith("not-installed")


def purge_quietly():
    """The packages go however the test ended; a failure already said
    matters more than what the purge after it says."""
    left = [p for p in PACKAGES if installed(p)]
    if not left:
        return
    try:
        apt_get("purge", *left)
    except e2e.Failure as failure:
        print("after the failure: %s" % failure, file=sys.stderr)


def check_version(package="shooter"):
    version = query("-W", "-f=${Version}", package)
    if version != VERSION:
        raise e2e.Failure("the installed %s is not version %s (it is %s)" % (package, VERSION, version or "none"))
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


def check_man_pages(pages):
    for page in pages:
        code, found = e2e.run_program(["man", "-w", page], minutes=1)
        if code != 0:
            raise e2e.Failure("man -w %s finds no page" % page)
        if page == "shooter" and not found.endswith("/man6/shooter.6.gz"):
            raise e2e.Failure("the game's page is %s, not in section 6" % found)


def check_game_alone(files):
    """The game's package holds no tool and needs nothing only the tools use."""
    tools = [f for f in TOOLS if f in files or os.path.lexists(f)]
    if tools:
        raise e2e.Failure("the game's package brings the tools' files: %s" % " ".join(tools))
    depends = query("-W", "-f=${Depends}", "shooter")
    needed = [p for p in TOOLS_ONLY if p in depends.replace(",", " ").split()]
    if needed:
        raise e2e.Failure("the game's package depends on %s, which only the tools use: %s"
                          % (" ".join(needed), depends))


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


def owned_files():
    return [f for p in PACKAGES if installed(p) for f in query("-L", p).splitlines()]


def build_old_package(work):
    """A stand-in for the 1.0.0 package: its control and its files' paths,
    each file holding a line that names it."""
    root = os.path.join(work, "shooter_1.0.0")
    os.makedirs(os.path.join(root, "DEBIAN"))
    with open(os.path.join(OLD_PACKAGE, "control")) as f, open(os.path.join(root, "DEBIAN", "control"), "w") as c:
        c.write(f.read())
    with open(os.path.join(OLD_PACKAGE, "files")) as f:
        paths = [line.strip() for line in f if line.startswith("/")]
    for path in paths:
        os.makedirs(os.path.dirname(root + path), exist_ok=True)
        with open(root + path, "w") as f:
            f.write("%s of the stand-in for 1.0.0\n" % path)
    deb = os.path.join(work, "shooter_1.0.0_amd64.deb")
    expect_success(["dpkg-deb", "--root-owner-group", "--build", root, deb], "dpkg-deb --build")
    return deb, paths


def purge():
    """Purges what of the two is installed and checks that nothing of it is left."""
    files = owned_files()
    left = [p for p in PACKAGES if installed(p)]
    if left:
        apt_get("purge", *left)
    check_purged(files)


def dpkg_install(*debs):
    """Installs as apt-get has dpkg do it: a package that an installed one
    breaks is deconfigured until that one's new version follows."""
    code, said = e2e.run_program(["dpkg", "--auto-deconfigure", "--install", *map(os.path.realpath, debs)],
                                 minutes=APT_MINUTES)
    if code != 0:
        raise e2e.Failure("dpkg --install %s: %s" % (" ".join(map(os.path.basename, debs)), said))


def check_upgraded(paths):
    """Both packages of this version are installed, the tools' files belong
    to the tools' package, and no file of the stand-in is left."""
    check_version("shooter")
    check_version("shooter-tools")
    for tool in TOOLS:
        owner = query("-S", tool).split(":")[0]
        if owner != "shooter-tools":
            raise e2e.Failure("after the upgrade %s belongs to %s, not shooter-tools" % (tool, owner or "nobody"))
    stale = []
    for path in paths:
        if os.path.isfile(path):
            with open(path, "rb") as f:
                if b"of the stand-in for 1.0.0" in f.read(100):
                    stale.append(path)
    if stale:
        raise e2e.Failure("files of 1.0.0 were not replaced by the upgrade: %s" % " ".join(stale))
    code, said = e2e.run_program([GAME, "--version"], minutes=1)
    if said != "shooter %s" % VERSION:
        raise e2e.Failure("after the upgrade %s --version: %s" % (GAME, said))


def check_upgrade(work):
    """From 1.0.0 to the two packages. apt-get takes both over the old one
    in an order of its choosing; then dpkg takes the tools' package first,
    in one go, unpacked while 1.0.0 still holds the tools' files: the order
    in which the tools' package must be allowed to take them over (Replaces)
    and must break the old game (Breaks) until the new one follows."""
    old, paths = build_old_package(work)
    apt_get("install", old)
    apt_get("install", os.path.realpath(GAME_DEB), os.path.realpath(TOOLS_DEB))
    check_upgraded(paths)
    purge()
    apt_get("install", old)
    dpkg_install(TOOLS_DEB, GAME_DEB)
    check_upgraded(paths)
    purge()


def main():
    skip_unless_installable()
    with e2e.scratch("shooter-deb-") as work:
        try:
            apt_get("install", os.path.realpath(GAME_DEB))
            files = query("-L", "shooter").splitlines()
            check_version()
            check_game_alone(files)
            check_title(work)
            check_desktop_files(files)
            check_man_pages(GAME_MAN_PAGES)
            apt_get("install", os.path.realpath(TOOLS_DEB))
            check_version("shooter-tools")
            check_man_pages(TOOLS_MAN_PAGES)
            check_own_gallery(owned_files(), work)
            purge()
            check_upgrade(work)
        finally:
            purge_quietly()
    print("deb test passed: the game alone installed, title reached, validated; the tools packed; "
          "purged clean; upgraded from 1.0.0")


e2e.run_test(main)
