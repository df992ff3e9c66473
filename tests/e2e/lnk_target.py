#!/usr/bin/env python3
"""Prints the Windows path a shell link (.lnk) points at: the local base path
of its link information."""
import struct
import sys

data = open(sys.argv[1], "rb").read()
if len(data) < 0x4C or struct.unpack_from("<I", data, 0)[0] != 0x4C:
    sys.exit(f"{sys.argv[1]}: not a shell link")
flags = struct.unpack_from("<I", data, 0x14)[0]
at = 0x4C
if flags & 0x1:  # a target ID list comes first
    at += 2 + struct.unpack_from("<H", data, at)[0]
if not flags & 0x2:
    sys.exit(f"{sys.argv[1]}: no link information")
header_size, info_flags = struct.unpack_from("<II", data, at + 4)
if not info_flags & 0x1:
    sys.exit(f"{sys.argv[1]}: the link names no local file")
if header_size >= 0x24:  # the Unicode path
    offset = struct.unpack_from("<I", data, at + 0x1C)[0]
    raw = data[at + offset:]
    end = next(i for i in range(0, len(raw) - 1, 2) if raw[i:i + 2] == b"\0\0")
    print(raw[:end].decode("utf-16-le"))
else:
    offset = struct.unpack_from("<I", data, at + 0x10)[0]
    print(data[at + offset:].split(b"\0", 1)[0].decode("latin-1"))
