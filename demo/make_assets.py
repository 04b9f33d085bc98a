#!/usr/bin/env python3
"""Writes the demo's resources into OUTDIR:
- art/atlas.png and art/atlas.plist: a 1024 x 1024 atlas with the frames of game.json's sprites
  (the sun and sea frames, the two screen backgrounds, the three button faces, and the 2D level's
  sky, hero (standing and jumping), ground tile, coin, checkpoint flag and spike);
- art/Default.png: the loading screen's splash (game.json copies it to the data folder);
- fonts/demo.fnt and fonts/demo.png: a bitmap font of 5 x 7 block letters drawn 4 times larger;
- scripts/: a copy of the demo's start-up scripts (demo/scripts);
- meshes/cube.pack_mesh: the packed cube of side 1 (tools/meshgen/make_cube_mesh.py).
The colours are plain so that the milestone test can check pixels of each screen."""
import os
import shutil
import struct
import subprocess
import sys
import zlib

# Plain colours (RGBA) the milestone test reads back.
SPLASH = (16, 24, 48, 255)
SPLASH_LOGO = (60, 90, 160, 255)
MENU_BACKGROUND = (20, 110, 120, 255)
SECOND_BACKGROUND = (90, 40, 120, 255)
PLAY_FACE = (40, 170, 60, 255)
EXIT_FACE = (190, 50, 40, 255)
BACK_FACE = (220, 140, 30, 255)
# The 2D level "World1".
SKY = (135, 206, 235, 255)
HERO = (200, 40, 200, 255)
HERO_JUMP = (240, 110, 240, 255)
GRASS = (60, 170, 60, 255)
SOIL = (120, 80, 40, 255)
COIN = (250, 210, 30, 255)
FLAG = (250, 250, 250, 255)
POLE = (40, 40, 40, 255)
SPIKE = (90, 90, 100, 255)
CLEAR = (0, 0, 0, 0)

# Frames of the atlas: sprite model id -> (x, y, width, height), y from the top.
FRAMES = {
    3: (0, 0, 64, 64),        # sun
    4: (64, 0, 64, 64),       # sea
    6: (0, 68, 284, 160),     # menu background (shown 4 times larger)
    7: (0, 232, 284, 160),    # second screen background
    8: (292, 68, 160, 48),    # "Play" face
    9: (292, 120, 160, 48),   # "Exit" face
    10: (292, 172, 160, 48),  # "Back" face
    300: (0, 520, 284, 160),    # 2D sky (shown 4 times larger)
    301: (300, 520, 40, 40),    # hero standing
    302: (348, 520, 40, 40),    # hero jumping
    303: (0, 688, 284, 64),     # ground tile: grass over soil
    304: (396, 520, 32, 32),    # coin
    305: (436, 520, 32, 64),    # checkpoint flag on its pole
    306: (476, 520, 48, 48),    # spike
}
ATLAS_SIZE = 1024


def write_png(path, width, height, rgba):
    """Writes RGBA bytes (rows top to bottom) as a PNG file."""
    stride = width * 4
    rows = b"".join(b"\x00" + bytes(rgba[y * stride:(y + 1) * stride]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(chunk(b"IEND", b""))


def png(path, width, height, pixel):
    write_png(path, width, height, b"".join(bytes(pixel(x, y)) for y in range(height) for x in range(width)))


def face(colour, x, y, width, height):
    """A button face: the colour with a lighter 4-pixel border."""
    if min(x, y, width - 1 - x, height - 1 - y) < 4:
        return tuple(min(255, c + 60) for c in colour[:3]) + (255,)
    return colour


def sprite_pixel(sprite, x, y):
    """Pixel (x, y) of a sprite's own frame."""
    if sprite == 3:  # a yellow disc on clear
        return (250, 200, 40, 255) if (x - 32) ** 2 + (y - 32) ** 2 < 28 ** 2 else CLEAR
    if sprite == 4:  # blue waves
        return (30, 90 + (x * 2) % 60, 200, 255) if (y + x // 8) % 16 < 10 else (20, 60, 150, 255)
    if sprite == 6:
        return MENU_BACKGROUND
    if sprite == 300:
        return SKY
    if sprite in (301, 302):  # a block with a darker band for the eyes
        colour = HERO if sprite == 301 else HERO_JUMP
        return tuple(c // 2 for c in colour[:3]) + (255,) if 24 <= y < 30 and 8 <= x < 32 else colour
    if sprite == 303:
        return GRASS if y < 12 else SOIL
    if sprite == 304:  # a disc
        return COIN if (x - 15.5) ** 2 + (y - 15.5) ** 2 < 15 ** 2 else CLEAR
    if sprite == 305:  # a pole on the left and a flag at its top
        if x < 6:
            return POLE
        return FLAG if y < 28 else CLEAR
    if sprite == 306:  # a triangle pointing up
        return SPIKE if abs(x - 23.5) * 2 <= y + 1 else CLEAR
    if sprite == 7:
        return SECOND_BACKGROUND
    width, height = FRAMES[sprite][2:]
    return face({8: PLAY_FACE, 9: EXIT_FACE, 10: BACK_FACE}[sprite], x, y, width, height)


FRAME = """    <key>JXModelSprite_ID{id}</key>
    <dict>
      <key>frame</key><string>{{{{{x},{y}}},{{{w},{h}}}}}</string>
      <key>offset</key><string>{{0,0}}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{{{w},{h}}}</string>
    </dict>
"""


def write_atlas(art):
    canvas = bytearray(ATLAS_SIZE * ATLAS_SIZE * 4)
    for sprite, (fx, fy, width, height) in FRAMES.items():
        for y in range(height):
            row = b"".join(bytes(sprite_pixel(sprite, x, y)) for x in range(width))
            start = ((fy + y) * ATLAS_SIZE + fx) * 4
            canvas[start:start + width * 4] = row
    write_png(os.path.join(art, "atlas.png"), ATLAS_SIZE, ATLAS_SIZE, canvas)
    frames = "".join(FRAME.format(id=sprite, x=x, y=y, w=w, h=h) for sprite, (x, y, w, h) in FRAMES.items())
    with open(os.path.join(art, "atlas.plist"), "w") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
                  "  <key>frames</key>\n  <dict>\n" + frames + "  </dict>\n"
                  "  <key>metadata</key>\n  <dict>\n    <key>format</key><integer>2</integer>\n"
                  "    <key>size</key><string>{%d,%d}</string>\n" % (ATLAS_SIZE, ATLAS_SIZE) + "  </dict>\n</dict>\n</plist>\n")


def splash_pixel(x, y):
    """568 x 320: dark blue with a lighter bar in the middle."""
    return SPLASH_LOGO if 184 <= x < 384 and 130 <= y < 190 else SPLASH


# 5 x 7 letters, rows top to bottom; lower-case letters use the upper-case glyphs.
GLYPHS = {
    "0": ".###.|#...#|#..##|#.#.#|##..#|#...#|.###.", "1": "..#..|.##..|..#..|..#..|..#..|..#..|.###.",
    "2": ".###.|#...#|....#|...#.|..#..|.#...|#####", "3": "####.|....#|....#|.###.|....#|....#|####.",
    "4": "...#.|..##.|.#.#.|#..#.|#####|...#.|...#.", "5": "#####|#....|####.|....#|....#|#...#|.###.",
    "6": ".###.|#....|#....|####.|#...#|#...#|.###.", "7": "#####|....#|...#.|..#..|.#...|.#...|.#...",
    "8": ".###.|#...#|#...#|.###.|#...#|#...#|.###.", "9": ".###.|#...#|#...#|.####|....#|....#|.###.",
    "A": ".###.|#...#|#...#|#####|#...#|#...#|#...#", "B": "####.|#...#|#...#|####.|#...#|#...#|####.",
    "C": ".###.|#...#|#....|#....|#....|#...#|.###.", "D": "####.|#...#|#...#|#...#|#...#|#...#|####.",
    "E": "#####|#....|#....|####.|#....|#....|#####", "F": "#####|#....|#....|####.|#....|#....|#....",
    "G": ".###.|#...#|#....|#.###|#...#|#...#|.####", "H": "#...#|#...#|#...#|#####|#...#|#...#|#...#",
    "I": ".###.|..#..|..#..|..#..|..#..|..#..|.###.", "J": "..###|...#.|...#.|...#.|...#.|#..#.|.##..",
    "K": "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#", "L": "#....|#....|#....|#....|#....|#....|#####",
    "M": "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#", "N": "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#",
    "O": ".###.|#...#|#...#|#...#|#...#|#...#|.###.", "P": "####.|#...#|#...#|####.|#....|#....|#....",
    "Q": ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#", "R": "####.|#...#|#...#|####.|#.#..|#..#.|#...#",
    "S": ".####|#....|#....|.###.|....#|....#|####.", "T": "#####|..#..|..#..|..#..|..#..|..#..|..#..",
    "U": "#...#|#...#|#...#|#...#|#...#|#...#|.###.", "V": "#...#|#...#|#...#|#...#|#...#|.#.#.|..#..",
    "W": "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#.", "X": "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#",
    "Y": "#...#|#...#|.#.#.|..#..|..#..|..#..|..#..", "Z": "#####|....#|...#.|..#..|.#...|#....|#####",
    "%": "##..#|##..#|...#.|..#..|.#...|#..##|#..##", ".": ".....|.....|.....|.....|.....|.##..|.##..",
    "-": ".....|.....|.....|#####|.....|.....|.....", "!": "..#..|..#..|..#..|..#..|..#..|.....|..#..",
}
PIXEL = 4                 # each glyph pixel is drawn as a 4 x 4 block
CELL_W, CELL_H = 6 * PIXEL, 8 * PIXEL
COLUMNS = 8


def write_font(fonts):
    names = sorted(GLYPHS)
    rows = (len(names) + COLUMNS - 1) // COLUMNS
    width, height = COLUMNS * CELL_W, rows * CELL_H
    cells = {name: ((i % COLUMNS) * CELL_W, (i // COLUMNS) * CELL_H) for i, name in enumerate(names)}

    def pixel(x, y):
        name = names[(y // CELL_H) * COLUMNS + x // CELL_W] if (y // CELL_H) * COLUMNS + x // CELL_W < len(names) else None
        gx, gy = (x % CELL_W) // PIXEL, (y % CELL_H) // PIXEL
        if name and gx < 5 and gy < 7 and GLYPHS[name].split("|")[gy][gx] == "#":
            return (255, 255, 255, 255)
        return CLEAR

    png(os.path.join(fonts, "demo.png"), width, height, pixel)
    lines = ['info face="Demo Blocks" size=%d' % CELL_H,
             "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1" % (CELL_H + PIXEL, 7 * PIXEL, width, height),
             'page id=0 file="demo.png"',
             "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=%d page=0 chnl=15" % CELL_W]
    for name in names:
        x, y = cells[name]
        codes = [ord(name)] + ([ord(name.lower())] if name.isalpha() else [])
        for code in codes:
            lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=0 yoffset=0 xadvance=%d page=0 chnl=15"
                         % (code, x, y, 5 * PIXEL, 7 * PIXEL, CELL_W))
    with open(os.path.join(fonts, "demo.fnt"), "w") as out:
        out.write("\n".join(lines) + "\n")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_assets.py OUTDIR")
    art = os.path.join(sys.argv[1], "art")
    fonts = os.path.join(sys.argv[1], "fonts")
    os.makedirs(art, exist_ok=True)
    os.makedirs(fonts, exist_ok=True)
    write_atlas(art)
    png(os.path.join(art, "Default.png"), 568, 320, splash_pixel)
    write_font(fonts)
    here = os.path.dirname(os.path.abspath(__file__))
    scripts = os.path.join(sys.argv[1], "scripts")
    # Written into the demo's own folder, the scripts are already where they go.
    if not (os.path.isdir(scripts) and os.path.samefile(scripts, os.path.join(here, "scripts"))):
        shutil.copytree(os.path.join(here, "scripts"), scripts, dirs_exist_ok=True)
    meshes = os.path.join(sys.argv[1], "meshes")
    os.makedirs(meshes, exist_ok=True)
    generator = os.path.join(here, "..", "tools", "meshgen", "make_cube_mesh.py")
    subprocess.run([sys.executable, generator, os.path.join(meshes, "cube.pack_mesh")], check=True)


if __name__ == "__main__":
    main()
