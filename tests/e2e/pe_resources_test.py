#!/usr/bin/env python3
"""The Windows program's resources, read back from shooter.exe with wrestool:
one icon group, 103, in German (1031), of the game's icon drawings (32, 48,
128 and the 256-pixel PNG as drawn), the version resource with the release's
version, name and publisher, and nothing else (no menu, no second icon).

    pe_resources_test.py SHOOTER_EXE ICON_FOLDER VERSION
"""
import os
import struct
import subprocess
import sys
import tempfile

exe, icons, version = sys.argv[1:4]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def resource(kind):
    return subprocess.run(["wrestool", "-x", "--raw", f"--type={kind}", exe],
                          check=True, capture_output=True).stdout


# "--type=14 --name=103 --language=1031 [type=group_icon ...]"
listing = subprocess.run(["wrestool", "-l", exe], check=True, capture_output=True, text=True).stdout
entries = [dict(part[2:].split("=", 1) for part in line.split()[:3]) for line in listing.splitlines()]
groups = [(e["name"], e["language"]) for e in entries if e["type"] == "14"]
check(groups == [("103", "1031")], f"icon groups (name, language) {groups}, expected [('103', '1031')]")
images = [e["language"] for e in entries if e["type"] == "3"]
check(images == ["1031"] * 4, f"icon images in languages {images}, expected four in 1031")
others = sorted({e["type"] for e in entries} - {"3", "14"})
check(others == ["16"], f"resource types besides the icon {others}, expected only the version (16):\n{listing}")

with tempfile.TemporaryDirectory() as work:
    # The icon group, put back together as an .ico file by wrestool.
    ico = os.path.join(work, "shooter.ico")
    with open(ico, "wb") as f:
        f.write(subprocess.run(["wrestool", "-x", "--type=14", exe], check=True, capture_output=True).stdout)
    listing = subprocess.run(["icotool", "-l", ico], capture_output=True, text=True).stdout
    sizes = sorted(int(part.split("=")[1]) for line in listing.splitlines()
                   for part in line.split() if part.startswith("--width="))
    check(sizes == [32, 48, 128, 256], f"icon sizes {sizes}, expected [32, 48, 128, 256]:\n{listing}")
    subprocess.run(["icotool", "-x", "-o", work, ico], check=True, capture_output=True)
    big = [name for name in os.listdir(work) if name.endswith("_256x256x32.png")]
    with open(os.path.join(icons, "icon-256.png"), "rb") as f:
        drawn = f.read()
    check(len(big) == 1 and open(os.path.join(work, big[0]), "rb").read() == drawn,
          "the 256-pixel icon is not the game's icon-256.png")

data = resource(16)
# VS_FIXEDFILEINFO: its signature, then the file and product versions as
# (major << 16 | minor, patch << 16 | build).
at = data.find(struct.pack("<I", 0xFEEF04BD))
check(at > 0, "no fixed file information in the version resource")
if at > 0:
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I", data, at + 8)
    numbers = tuple(int(n) for n in version.split("."))
    want = ((numbers[0] << 16) | numbers[1], numbers[2] << 16)
    check((file_ms, file_ls) == want, f"file version {file_ms:#x},{file_ls:#x}, expected {want}")
    check((product_ms, product_ls) == want, f"product version {product_ms:#x},{product_ls:#x}")
text = data.decode("utf-16-le", errors="replace")
for key, value in [("ProductVersion", version), ("FileVersion", version), ("ProductName", "Shooter"),
                   ("CompanyName", "Marrowdale"), ("OriginalFilename", "shooter.exe")]:
    # A string entry is its key, padding and its value, each ending in a zero.
    at = text.find(key + "\0")
    found = text[at + len(key):].lstrip("\0").split("\0")[0] if at >= 0 else None
    check(found == value, f"{key} is {found!r}, expected {value!r}")

for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
if failures:
    sys.exit(1)
print(f"PE resources of {exe}: icon 103 (1031) of 32/48/128/256, version {version}")
