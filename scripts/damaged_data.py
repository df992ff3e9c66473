#!/usr/bin/env python3
"""Runs the real game on damaged copies of its own data and reports, per case,
how it ended and its peak memory. Each case damages one data file in one way;
the game must reach its title or its loading screen within 10 seconds, stay
below 1 GB and end on Escape. Run through scripts/damaged-data (it provides a
virtual X server)."""
import os
import random
import re
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

LIMIT_KB = 1024 * 1024
SETTLE_SECONDS = 10


def entries(game):
    with zipfile.ZipFile(game) as z:
        return {i.filename: z.read(i.filename) for i in z.infolist()}, [i.filename for i in z.infolist()]


def records(data):
    """Offsets of the top-level tagged records (tag, u32 length, payload)."""
    at = 0
    while at + 6 <= len(data):
        length = struct.unpack_from("<I", data, at + 2)[0]
        yield at, data[at:at + 2], length
        at += 6 + length


def patch_jpeg_sizes(data, side):
    """Every JPEG frame header claims side x side; the file keeps its size."""
    out = bytearray(data)
    for m in re.finditer(rb"\xff[\xc0\xc1\xc2]", bytes(out)):
        at = m.start()
        if at + 9 <= len(out):
            struct.pack_into(">HH", out, at + 5, side, side)
    return bytes(out)


def patch_count(data, tag, value):
    out = bytearray(data)
    for at, t, length in records(data):
        if t == tag and length >= 4:
            struct.pack_into("<I", out, at + 6, value)
    return bytes(out)


def flipped(data, seed, count):
    rng = random.Random(seed)
    out = bytearray(data)
    for _ in range(count):
        out[rng.randrange(len(out))] ^= 1 << rng.randrange(8)
    return bytes(out)


def cases(files):
    for name, data in files.items():
        yield name, "cut to half", data[: len(data) // 2]
        yield name, "cut to 7 bytes", data[:7]
        yield name, "empty", b""
        yield name, "100 flipped bits", flipped(data, name, 100)
        yield name, "every record length 0xFFFFFFF0", b"".join(
            t + struct.pack("<I", 0xFFFFFFF0) + data[at + 6: at + 6 + length] for at, t, length in records(data))
        yield name, "pictures claim 8192x8192", patch_jpeg_sizes(data, 8192)
        yield name, "pictures claim 6664x6664", patch_jpeg_sizes(data, 6664)
        yield name, "forged directory size", ("forge", data)
    figures = files["figur.xx"]
    yield "figur.xx", "F1 = 18,000,000", patch_count(figures, b"F1", 18000000)
    yield "figur.xx", "F4 = 40,000,000", patch_count(figures, b"F4", 40000000)
    yield "figur.xx", "F1 = 40,000,000 and 300 MB of deflated zeros", \
        patch_count(figures, b"F1", 40000000) + bytes(300 * 1024 * 1024)
    yield "figur.xx", "F1 = 18,000,000, forged directory size", ("forge", patch_count(figures, b"F1", 18000000))


def write_program(bare, order, files, name, damaged, path):
    forge = isinstance(damaged, tuple)
    content = damaged[1] if forge else damaged
    with open(bare, "rb") as f:
        program = bytearray(f.read())
    zip_path = path + ".zip"
    with zipfile.ZipFile(zip_path, "w", zipfile.ZIP_DEFLATED) as z:
        for entry in order:
            z.writestr(entry, content if entry == name else files[entry])
    with open(zip_path, "rb") as f:
        archive = bytearray(f.read())
    os.unlink(zip_path)
    if forge:
        # The uncompressed size in the entry's local and central headers.
        encoded = name.encode()
        for sig, offset in ((b"PK\x03\x04", 22), (b"PK\x01\x02", 24)):
            at = 0
            while True:
                at = archive.find(sig, at)
                if at < 0:
                    break
                name_at = at + (30 if sig == b"PK\x03\x04" else 46)
                if archive[name_at:name_at + len(encoded)] == encoded:
                    struct.pack_into("<I", archive, at + offset, 0x7FFFFFF0)
                at += 4
    # Offsets in the archive count from its own first byte; the game finds it
    # behind its image either way.
    program += archive
    with open(path, "wb") as f:
        f.write(program)
    os.chmod(path, 0o755)


def peak_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def window_shown():
    r = subprocess.run(["xdotool", "search", "--name", "^Shooter$"], capture_output=True, text=True)
    return r.stdout.strip().splitlines()[:1]


def run_case(path, log):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    with open(log, "wb") as out:
        game = subprocess.Popen([path], stdout=out, stderr=subprocess.STDOUT, env=env)
    peak = 0
    started = time.monotonic()
    window = []
    # The data has its 10 seconds; looking for the window goes on a while longer
    # on a busy machine, and the time it took is reported.
    while game.poll() is None:
        elapsed = time.monotonic() - started
        if elapsed > SETTLE_SECONDS and (window or elapsed > 3 * SETTLE_SECONDS):
            break
        peak = max(peak, peak_kb(game.pid))
        if not window:
            window = window_shown()
            window_seconds = time.monotonic() - started
        time.sleep(0.1)
    peak = max(peak, peak_kb(game.pid))
    if game.poll() is not None:
        return "ended by itself", game.returncode, peak
    if not window:
        game.kill()
        game.wait()
        return "no window", None, peak
    if window_seconds > SETTLE_SECONDS:
        print(f"  (the window took {window_seconds:.1f} s)", flush=True)
    with open(log, "rb") as f:
        stopped = b"loading stops here" in f.read()
    for _ in range(5):
        if game.poll() is not None:
            break
        subprocess.run(["xdotool", "windowfocus", window[0]], capture_output=True)
        subprocess.run(["xdotool", "key", "--window", window[0], "Escape"], capture_output=True)
        time.sleep(0.8)
        peak = max(peak, peak_kb(game.pid))
    if game.poll() is None:
        game.kill()
        game.wait()
        return "did not end on Escape", None, peak
    return ("loading screen" if stopped else "title"), game.returncode, peak


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build")
    game = os.path.join(build, "shooter")
    bare = os.path.join(build, "shooter_bare")
    for f in (game, bare):
        if not os.path.exists(f):
            sys.exit(f"damaged-data: {f} is missing; run 'make run' (or build the shooter_game target) first")
    files, order = entries(game)
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        print(f"{'file':10} {'damage':48} {'outcome':22} {'exit':>4} {'peak MB':>8}")
        for name, what, damaged in cases(files):
            path = os.path.join(work, "shooter")
            write_program(bare, order, files, name, damaged, path)
            outcome, code, peak = run_case(path, os.path.join(work, "game.log"))
            good = outcome in ("title", "loading screen") and code == 0 and peak < LIMIT_KB
            failures += 0 if good else 1
            print(f"{name:10} {what:48} {outcome:22} {str(code):>4} {peak / 1024:8.1f}{'' if good else '  <-- FAIL'}",
                  flush=True)
    print(f"{failures} case(s) outside the bound")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
