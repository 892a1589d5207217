#!/usr/bin/env python3
"""Lays out the page's folder after the game is linked (standard library only).

Copies the page's files from web/, draws the home-screen icons (a ball on a
road at dusk, in the game's three colours) unless they are already there from
this same script, and writes the service worker with the build's file list and
a hash of their bytes, so that a new build is a new offline cache.

    make_site.py --source web --site build/web/site
"""
import argparse
import hashlib
import json
import math
import os
import shutil
import struct
import zlib

PAGE_FILES = ["index.html", "page.css", "page.js", "manifest.webmanifest"]
GAME_FILES = ["chromaroll.js", "chromaroll.wasm", "chromaroll.data"]
# (file, size, maskable): a maskable icon keeps its picture in the middle 80 %.
ICONS = [("icon-192.png", 192, False), ("icon-512.png", 512, False),
         ("icon-maskable-512.png", 512, True), ("icon-180.png", 180, False)]

SKY_TOP = (22, 18, 58)
SKY_LOW = (96, 52, 140)
ROAD = (40, 34, 84)
LINE = (236, 232, 255)
RED = (255, 77, 109)
BLUE = (77, 155, 255)
YELLOW = (255, 210, 77)


def write_png(path, size, rows):
    """rows: size lists of (r, g, b) tuples, top row first."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for r, g, b in row:
            raw += bytes((r, g, b))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def draw_icon(size, maskable):
    """The picture in units of the icon's side: x right, y down, 0..1."""
    pad = 0.1 if maskable else 0.0
    scale = 1.0 - 2 * pad
    px = 1.0 / (size * scale)  # one pixel in picture units, for soft edges
    balls = [  # centre x, centre y, radius, colour
        (0.50, 0.62, 0.17, RED),
        (0.30, 0.40, 0.055, BLUE),
        (0.68, 0.36, 0.045, YELLOW),
    ]
    horizon = 0.28
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            x = ((i + 0.5) / size - pad) / scale
            y = ((j + 0.5) / size - pad) / scale
            colour = mix(SKY_TOP, SKY_LOW, (y - 0.0) / horizon) if y < horizon else SKY_LOW
            if y >= horizon:
                # The road narrows to a point on the horizon.
                depth = (y - horizon) / (1.0 - horizon)
                half = 0.04 + 0.46 * depth
                edge = half - abs(x - 0.5)
                colour = mix(mix(SKY_LOW, SKY_TOP, depth), ROAD, 0.5 + edge / px)
                stripe = abs(abs(x - 0.5) - half * 0.92)
                colour = mix(colour, LINE, (0.004 + 0.01 * depth - stripe) / px * 0.5 + 0.5)
            for cx, cy, r, c in balls:
                d = math.hypot(x - cx, y - cy)
                if d < r + px:
                    # Lit from the top left.
                    light = max(0.0, 1.0 - math.hypot(x - (cx - r * 0.35), y - (cy - r * 0.4)) / (r * 1.5))
                    shade = mix(mix(c, (0, 0, 0), 0.35), mix(c, (255, 255, 255), 0.55), light)
                    colour = mix(colour, shade, (r - d) / px + 0.5)
            row.append(tuple(int(round(v)) for v in colour))
        rows.append(row)
    return rows


def build_icons(site):
    folder = os.path.join(site, "icons")
    os.makedirs(folder, exist_ok=True)
    own = os.path.getmtime(os.path.abspath(__file__))
    for name, size, maskable in ICONS:
        path = os.path.join(folder, name)
        if os.path.exists(path) and os.path.getmtime(path) >= own:
            continue
        write_png(path, size, draw_icon(size, maskable))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True, help="the web/ folder of the sources")
    parser.add_argument("--site", required=True, help="the build's page folder")
    args = parser.parse_args()
    for name in PAGE_FILES:
        shutil.copyfile(os.path.join(args.source, name), os.path.join(args.site, name))
    build_icons(args.site)
    files = PAGE_FILES + GAME_FILES + ["icons/" + name for name, _, _ in ICONS]
    missing = [f for f in files if not os.path.exists(os.path.join(args.site, f))]
    if missing:
        raise SystemExit("make_site.py: missing from the build: " + ", ".join(missing))
    digest = hashlib.sha256()
    for f in files:
        digest.update(f.encode())
        with open(os.path.join(args.site, f), "rb") as data:
            digest.update(data.read())
    with open(os.path.join(args.source, "sw.js.in"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@BUILD@", digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(["./"] + files))
    with open(os.path.join(args.site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)


if __name__ == "__main__":
    main()
