#!/usr/bin/env python3
"""Lays out the song levels in data/charts/ from the songs in data/songs/.

    python3 tools/make_charts.py            # writes the charts and charts/index.json
    python3 tools/make_charts.py --check    # says whether the files on disk are current

Every level is placed on its song's beats. The road is walked beat by beat at
the speed the ball has there (the rig covers 0.8 x speed units a second), so
that a speed change moves the rest of the level with it and every ball group
still lands on a beat. A level is a run of four-bar phrases of one kind each
(steady groups, quick pairs, coin trails, coin holders, moving balls), with a
colour plane between some phrases, three star points in quiet gaps and the
finish two bars after the last phrase, a few seconds before the song ends.

Fairness rules the layout keeps (the level test plays every chart through
with the chart autopilot as well):
  - after a colour plane the road stays empty for at least 1.4 s, so the
    player sees the new colour before the next ball of it;
  - in a group the player's ball stands at least 3 units from the others;
  - quick phrases change the player's lane only every second group;
  - a moving ball of another colour always leaves a lane of 3 units free;
  - a speed-burst coin is followed by a speed pad and an empty stretch.

The test level (data/charts/test.json) is written by hand and left alone.
Standard library only; the same seed gives the same files.
"""

import argparse
import json
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SONGS = ROOT / "data" / "songs"
CHARTS = ROOT / "data" / "charts"

# The hand-made first level keeps its place in front of the generated ones.
HAND_MADE = {"test_drive": "test"}

COLOURS = ("Red", "Blue", "Yellow")
# A song button's colour binding codes colours its own way.
BINDING = {0: "Blue", 1: "Red", 2: "Yellow"}

FORWARD = 0.8           # share of the speed the rig covers per second
LEFT, RIGHT = -4.0, 4.4  # the ball's steering range
SPAWN_AHEAD = 70.0      # content nearer than this to the start must be balls
PLANE_QUIET = 1.4       # seconds of empty road after a colour plane
BURST_SPEED = 71        # a speed-burst coin's speed ("Cool!")
LANES = (-3.0, 0.0, 3.0)
# Ball group layouts: (red, blue, yellow) lanes, all 3 units apart or more.
LAYOUTS = [
    (-3.0, 0.0, 3.0), (0.0, 3.0, -3.0), (3.0, -3.0, 0.0),
    (-3.0, 3.0, 0.0), (0.0, -3.0, 3.0), (3.0, 0.0, -3.0),
    (-3.5, -0.5, 2.5), (2.5, -3.5, -0.5), (-0.5, 2.5, -3.5),
    (-2.5, 0.5, 3.5), (3.5, -2.5, 0.5), (0.5, 3.5, -2.5),
]

# Per song: the seed, the phrases the level is made of (cycled, with a plane
# after the phrases marked by "|") and the speeds the planes bring, relative
# to the song's own.
STYLES = {
    "neon_skyline": {
        "seed": 124,
        "phrases": ["steady", "coins", "|", "holders", "|", "movers", "quick", "|", "burst",
                    "steady", "|", "holders", "quick", "|"],
        "plane_speeds": [0, 1, 2, 0, 2, 1],
    },
    "paper_comets": {
        "seed": 128,
        "phrases": ["steady", "movers", "|", "coins", "quick", "|", "holders", "steady", "|", "burst",
                    "movers", "|", "quick", "holders", "|"],
        "plane_speeds": [1, 0, 2, 1, 3, 0],
    },
    "velvet_circuit": {
        "seed": 132,
        "phrases": ["quick", "coins", "|", "steady", "holders", "|", "burst", "movers", "|", "quick",
                    "steady", "|", "holders", "quick", "|"],
        "plane_speeds": [0, 2, 1, 3, 0, 2],
    },
    "lantern_tide": {
        "seed": 110,
        "phrases": ["steady", "|", "coins", "burst", "|", "holders", "|", "movers", "steady", "|"],
        "plane_speeds": [0, 1, -1, 2, 0],
    },
    "glass_runner": {
        "seed": 140,
        "phrases": ["quick", "steady", "|", "movers", "coins", "|", "quick", "holders", "|", "burst",
                    "quick", "|", "movers", "steady", "|", "holders", "quick", "|"],
        "plane_speeds": [1, 2, 0, 3, 1, 2, 0],
    },
    "windowsill_rain": {
        "seed": 92,
        "phrases": ["steady", "|", "coins", "holders", "|", "movers", "steady", "|", "quick", "|"],
        "plane_speeds": [0, 1, 0, 2, 1],
    },
    "faultline_express": {
        "seed": 168,
        "phrases": ["quick", "steady", "|", "movers", "coins", "|", "quick", "holders", "|", "burst",
                    "quick", "|", "movers", "steady", "|", "holders", "quick", "|", "steady", "movers", "|"],
        "plane_speeds": [1, 2, 0, 3, 1, 2, 0, 1],
    },
}


class Road:
    """Where the rig is at a time, with the speed changes met so far."""

    def __init__(self, speed):
        self.t = 0.0
        self.z = 0.0
        self.speed = speed

    def advance(self, t):
        self.z += FORWARD * self.speed * (t - self.t)
        self.t = t

    def time_to(self, z):
        return self.t + (z - self.z) / (FORWARD * self.speed)


def r(v):
    return round(v, 2)


class Level:
    def __init__(self, name, song, binding):
        self.name = name
        self.song = song
        self.speed = song["speedSong"]
        score = song["song"]
        self.bpm = score["bpm"]
        self.beat = 60.0 / self.bpm
        self.song_seconds = score["bars"] * 4 * self.beat
        self.colour = BINDING[binding]
        self.style = STYLES[name]
        self.rng = random.Random(self.style["seed"])
        self.road = Road(self.speed)
        self.spawns = []
        self.planes = []
        self.pads = []
        self.gaps = []  # (z from, z to) of empty road, for the star points
        self.last_z = 0.0
        self.lane = 0.0  # where the player's ball is meant to be

    # --- the beat grid --------------------------------------------------------
    def at_beat(self, b):
        self.road.advance(b * self.beat)
        return self.road.z

    def mark(self, z):
        if z - self.last_z > 14.0:
            self.gaps.append((self.last_z, z))
        self.last_z = z

    # --- content --------------------------------------------------------------
    def group(self, z, lane_change=True, speed=None):
        own = COLOURS.index(self.colour)
        if lane_change:
            choices = [l for l in LAYOUTS if abs(l[own] - self.lane) > 0.1]
        else:
            choices = [l for l in LAYOUTS if abs(l[own] - self.lane) < 0.1] or LAYOUTS
        layout = self.rng.choice(choices)
        self.lane = layout[own]
        s = {"kind": "balls", "z": r(z), "red": layout[0], "blue": layout[1], "yellow": layout[2]}
        if speed:
            s["speed"] = speed
            self.road.speed = speed
        self.spawns.append(s)
        self.mark(z)

    def coin(self, z, x, speed=None):
        s = {"kind": "coin", "z": r(z), "x": r(x)}
        if speed:
            s["speed"] = speed
        self.spawns.append(s)
        self.lane = x
        self.mark(z)

    def holder(self, z, x, colour):
        self.spawns.append({"kind": "coinHolder", "z": r(z), "x": r(x), "color": colour,
                            "ball1": -2, "ball2": 2, "coin": 0})
        self.lane = x
        self.mark(z)

    def mover(self, z, x, colour, sway):
        self.spawns.append({"kind": "movingBall", "z": r(z), "x": r(x), "color": colour,
                            "missText": colour != self.colour, "sway": sway})
        if colour == self.colour:
            self.lane = x + 0.25
        self.mark(z)

    def other_colour(self):
        return self.rng.choice([c for c in COLOURS if c != self.colour])

    # --- phrases of four bars (16 beats) from beat b ----------------------------
    def phrase(self, kind, b):
        if kind == "steady":
            for k in range(0, 16, 2):
                self.group(self.at_beat(b + k))
        elif kind == "quick":
            for k in range(0, 16, 2):
                self.group(self.at_beat(b + k), lane_change=True)
                self.group(self.at_beat(b + k + 1), lane_change=False)
        elif kind == "coins":
            # A snaking trail of coins, every beat, then two groups.
            x = self.rng.choice([-2.5, 0.0, 2.5])
            step = self.rng.choice([-1.0, 1.0])
            for k in range(10):
                z = self.at_beat(b + k)
                if z < SPAWN_AHEAD:
                    continue
                self.coin(z, x)
                if not (LEFT + 1.0 <= x + step <= RIGHT - 1.4):
                    step = -step
                x += step
            for k in (12, 14):
                self.group(self.at_beat(b + k))
        elif kind == "holders":
            for k in range(0, 16, 4):
                z = self.at_beat(b + k)
                if z >= SPAWN_AHEAD:
                    colour = self.colour if k == 8 else self.other_colour()
                    self.holder(z, self.rng.choice([-1.5, 0.0, 1.5]), colour)
                self.group(self.at_beat(b + k + 2))
        elif kind == "movers":
            for k in range(0, 16, 4):
                z = self.at_beat(b + k)
                if self.rng.random() < 0.35:
                    # One of its own colour to hit, swinging gently in the middle.
                    self.mover(z, -0.25, self.colour, 0.6)
                else:
                    # One of another colour, on a side: the other side is free.
                    if self.rng.random() < 0.5:
                        self.mover(z, -3.0, self.other_colour(), 0.8)
                    else:
                        self.mover(z, 2.1, self.other_colour(), 0.8)
                self.group(self.at_beat(b + k + 2))
        elif kind == "burst":
            # Two groups, a burst coin, a speed pad back to the song's pace,
            # then groups again with a speed marker on the last one.
            self.group(self.at_beat(b))
            self.group(self.at_beat(b + 2))
            z = self.at_beat(b + 4)
            back = self.road.speed
            self.coin(z, self.lane if abs(self.lane) < 3.6 else 0.0, speed=BURST_SPEED)
            self.road.speed = BURST_SPEED
            pad_z = z + 24.0
            pad_t = self.road.time_to(pad_z)
            self.road.advance(pad_t)
            self.pads.append({"z": r(pad_z), "speed": back})
            self.road.speed = back
            self.mark(pad_z)
            # Start again on the next beat at least a second after the pad.
            k = b + 5
            while k * self.beat < pad_t + 1.0:
                k += 1
            for j in range(k, b + 16, 2):
                self.group(self.at_beat(j), speed=back + 2 if j + 2 >= b + 16 else None)
        else:
            raise ValueError(kind)

    def plane(self, b, speed_step):
        """A colour plane one beat after beat b; returns the beat to go on from."""
        z = self.at_beat(b + 1)
        new = self.rng.choice([c for c in COLOURS if c != self.colour])
        speed = self.speed + speed_step
        text = new + "!" if speed <= self.road.speed else "Faster!"
        self.planes.append({"z": r(z), "color": new, "speed": speed, "text": text})
        self.colour = new
        self.road.speed = speed
        self.mark(z)
        k = b + 2
        while (k - b - 1) * self.beat < PLANE_QUIET:
            k += 1
        return k

    # --- the whole level --------------------------------------------------------
    def build(self):
        start_colour = self.colour
        # Two bars of road before the first ball.
        b = 8
        end = self.song_seconds - 4.0
        phrases = self.style["phrases"]
        plane_speeds = self.style["plane_speeds"]
        planes = 0
        i = 0
        while True:
            kind = phrases[i % len(phrases)]
            i += 1
            if kind == "|":
                # No plane where no phrase would follow it.
                if (b + 4 + 16 + 8) * self.beat > end:
                    break
                b = self.plane(b, plane_speeds[planes % len(plane_speeds)])
                planes += 1
                continue
            # The phrase must end, and the finish follow, before the song does.
            if (b + 16 + 8) * self.beat > end:
                break
            self.phrase(kind, b)
            b += 16
        finish = self.at_beat(b + 6)
        self.mark(finish)
        return start_colour, finish

    def stars(self, finish):
        """Three star points in the middle of quiet stretches, spread over the level."""
        stars = []
        for share in (0.25, 0.55, 0.85):
            want = finish * share
            best = min(self.gaps, key=lambda g: abs((g[0] + g[1]) / 2 - want))
            z = r((best[0] + best[1]) / 2)
            if best in self.gaps:
                self.gaps.remove(best)
            stars.append(z)
        return sorted(stars)

    def scenery(self, finish):
        def every(first, step):
            out = []
            z = first
            while z < finish - 20:
                out.append(r(z))
                z += step
            return out

        return {
            "roadEvery": 20,
            "snow": every(40, 320),
            "ships": every(90, 260),
            "portals": every(150, 360),
            "swoops": every(240, 420),
            "fireworks": True,
        }

    def chart(self):
        start_colour, finish = self.build()
        stars = self.stars(finish)
        spawns = sorted(self.spawns, key=lambda s: s["z"])
        return {
            "title": self.song["songName"],
            "artist": self.song.get("artistName", ""),
            "bpm": self.bpm,
            "speed": self.speed,
            "startColor": start_colour,
            "spawns": spawns,
            "planes": self.planes,
            "speedPads": self.pads,
            "stars": stars,
            "finish": r(finish),
            "scenery": self.scenery(finish),
        }


def dump(chart):
    """The chart in the hand-written files' layout: one spawn, plane or pad a line."""
    def line(v):
        return json.dumps(v, separators=(", ", ": "))

    out = ["{"]
    for key in ("title", "artist", "bpm", "speed", "startColor"):
        out.append(f'  "{key}": {json.dumps(chart[key])},')
    for key in ("spawns", "planes", "speedPads"):
        rows = ",\n".join("    " + line(v) for v in chart[key])
        out.append(f'  "{key}": [\n{rows}\n  ],')
    out.append(f'  "stars": {line(chart["stars"])},')
    out.append(f'  "finish": {json.dumps(chart["finish"])},')
    out.append(f'  "scenery": {line(chart["scenery"])}')
    out.append("}")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="write nothing; fail when a file is out of date")
    args = parser.parse_args()

    listed = json.loads((SONGS / "index.json").read_text())["songs"]
    files = {}
    names = []
    for entry in listed:
        asset = entry["asset"]
        if asset in HAND_MADE:
            names.append(HAND_MADE[asset])
            continue
        if asset not in STYLES:
            sys.exit(f"make_charts: song '{asset}' has no style in STYLES; add one")
        song = json.loads((SONGS / f"{asset}.json").read_text())
        level = Level(asset, song, entry.get("lvlColor", 1))
        chart = level.chart()
        seconds = level.road.t
        if not 60.0 <= seconds <= 120.0:
            sys.exit(f"make_charts: '{asset}' would take {seconds:.1f} s; a level lasts 60 to 120 s")
        files[CHARTS / f"{asset}.json"] = dump(chart)
        names.append(asset)
        speeds = [p["speed"] for p in chart["planes"]]
        print(f"{asset}: finish {chart['finish']} ({level.road.t:.1f} s of a {level.song_seconds:.1f} s song), "
              f"{sum(s['kind'] == 'balls' for s in chart['spawns'])} groups, "
              f"{sum(s['kind'] == 'coin' for s in chart['spawns'])} coins, "
              f"{sum(s['kind'] == 'coinHolder' for s in chart['spawns'])} holders, "
              f"{sum(s['kind'] == 'movingBall' for s in chart['spawns'])} moving balls, "
              f"{len(chart['planes'])} planes (speeds {speeds}), {len(chart['speedPads'])} pads, "
              f"stars {chart['stars']}")
    files[CHARTS / "index.json"] = json.dumps({"songs": names}) + "\n"

    stale = [p for p, text in files.items() if not p.exists() or p.read_text() != text]
    if args.check:
        for p in stale:
            print(f"out of date: {p.relative_to(ROOT)}")
        sys.exit(1 if stale else 0)
    for p, text in files.items():
        p.write_text(text)


if __name__ == "__main__":
    main()
