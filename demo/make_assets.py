#!/usr/bin/env python3
"""Writes the demo's resources into OUTDIR: in art/, a 128 x 128 atlas image holding the two
64 x 64 sprites of game.json (ids 3 and 4) and its frame list; in scripts/, a copy of the demo's
start-up scripts (demo/scripts)."""
import os
import shutil
import struct
import sys
import zlib


def png(path, width, height, pixel):
    rows = b"".join(
        b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(chunk(b"IEND", b""))


def atlas_pixel(x, y):
    if y < 64 and x < 64:  # sprite 3: a yellow disc on clear
        inside = (x - 32) ** 2 + (y - 32) ** 2 < 28 ** 2
        return (250, 200, 40, 255) if inside else (0, 0, 0, 0)
    if y < 64:  # sprite 4: blue waves
        return (30, 90 + (x * 2) % 60, 200, 255) if (y + x // 8) % 16 < 10 else (20, 60, 150, 255)
    return (0, 0, 0, 0)


FRAME = """    <key>JXModelSprite_ID{id}</key>
    <dict>
      <key>frame</key><string>{{{{{x},0}},{{64,64}}}}</string>
      <key>offset</key><string>{{0,0}}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{{64,64}}</string>
    </dict>
"""


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_assets.py OUTDIR")
    art = os.path.join(sys.argv[1], "art")
    os.makedirs(art, exist_ok=True)
    png(os.path.join(art, "atlas.png"), 128, 128, atlas_pixel)
    frames = FRAME.format(id=3, x=0) + FRAME.format(id=4, x=64)
    with open(os.path.join(art, "atlas.plist"), "w") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
                  "  <key>frames</key>\n  <dict>\n" + frames + "  </dict>\n"
                  "  <key>metadata</key>\n  <dict>\n    <key>format</key><integer>2</integer>\n"
                  "    <key>size</key><string>{128,128}</string>\n  </dict>\n</dict>\n</plist>\n")
    scripts = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scripts")
    shutil.copytree(scripts, os.path.join(sys.argv[1], "scripts"), dirs_exist_ok=True)


if __name__ == "__main__":
    main()
