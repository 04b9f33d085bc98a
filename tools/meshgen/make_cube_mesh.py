#!/usr/bin/env python3
"""Writes a cube of side 1 model unit (half-extent 0.5) centred on the origin as a packed mesh:
one MessagePack map with "buffers" (the interleaved vertex floats, then the 16-bit indices, both
little-endian) and "attributes" (position 3, normal 3, texture coordinate 2, then the index-buffer
reference). 24 vertices (four per face, each face with its own normal) and 36 indices, every
triangle counter-clockwise seen from outside.

Usage: make_cube_mesh.py OUTFILE"""
import struct
import sys

# Each face: its outward normal and two edge directions u, v with u x v = normal.
FACES = [
    ((1, 0, 0), (0, 0, -1), (0, 1, 0)),
    ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
    ((0, 1, 0), (1, 0, 0), (0, 0, -1)),
    ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
    ((0, 0, 1), (1, 0, 0), (0, 1, 0)),
    ((0, 0, -1), (-1, 0, 0), (0, 1, 0)),
]
CORNERS = [(-1, -1), (1, -1), (1, 1), (-1, 1)]


def cube():
    floats, indices = [], []
    for normal, u, v in FACES:
        base = len(floats) // 8
        for su, sv in CORNERS:
            position = [0.5 * (normal[i] + su * u[i] + sv * v[i]) for i in range(3)]
            floats += position + list(normal) + [(su + 1) / 2, (sv + 1) / 2]
        indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    return floats, indices


def pack(value):
    """The MessagePack bytes of ints (0..127), texts, bytes, lists and dicts."""
    if isinstance(value, bool) or value is None:
        raise TypeError("unsupported value")
    if isinstance(value, int):
        assert 0 <= value < 128
        return bytes([value])
    if isinstance(value, str):
        data = value.encode()
        assert len(data) < 32
        return bytes([0xA0 | len(data)]) + data
    if isinstance(value, bytes):
        if len(value) < 256:
            return bytes([0xC4, len(value)]) + value
        return b"\xc5" + struct.pack(">H", len(value)) + value
    if isinstance(value, list):
        assert len(value) < 16
        return bytes([0x90 | len(value)]) + b"".join(pack(v) for v in value)
    if isinstance(value, dict):
        assert len(value) < 16
        return bytes([0x80 | len(value)]) + b"".join(pack(k) + pack(v) for k, v in value.items())
    raise TypeError("unsupported value")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    floats, indices = cube()
    document = {
        "buffers": [
            {"data": struct.pack("<%df" % len(floats), *floats)},
            {"data": struct.pack("<%dH" % len(indices), *indices)},
        ],
        "attributes": [
            {"type": 0, "buffer": 0, "name": "vertexPosition", "vertexSize": 3},
            {"type": 0, "buffer": 0, "name": "vertexNormal", "vertexSize": 3},
            {"type": 0, "buffer": 0, "name": "vertexTexCoord", "vertexSize": 2},
            {"type": 1, "buffer": 1},
        ],
    }
    with open(sys.argv[1], "wb") as out:
        out.write(pack(document))


if __name__ == "__main__":
    main()
