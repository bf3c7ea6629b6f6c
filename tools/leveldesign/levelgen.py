#!/usr/bin/env python3
"""Shoot Pop level generator: writes Resources/Level/Level_<n>.json from the designs below.

    tools/leveldesign/levelgen.py            # check every design, write the files, print a summary
    tools/leveldesign/levelgen.py --show 5   # also draw level 5 as text (repeat --show, or --show all)
    tools/leveldesign/levelgen.py --check    # check and draw nothing, write nothing

Levels 1 to 10 are drawn by hand as text maps; levels 11 to 30 are built from pattern pieces
(pyramids, stripes, diamonds, hearts, zig-zags, pendants on thin necks, rock walls) with a fixed
seed per level, so running the script twice writes the same files. The JSON files are committed;
edit a design here, run the script, look at the drawing, run the data checker, commit both.

Map syntax (also what --show prints): one text line per grid row, one token per cell, separated by
spaces. Even rows hold 11 cells, odd rows 10 (odd rows sit half a cell to the right, so the drawing
indents them). Tokens:

    .           empty cell
    r y b g p o red, yellow, blue, green, purple, orange bubble
    A           air bubble (the shot flies through and pops it)
    L           lightning bubble (hit or freed, it clears its whole row)
    #           rock (breaks when an ordinary neighbour pops)
    @           black hole (swallows two shots, bursts at the third)
    C           kitten (pops free when nothing holds it any more)
    G1 .. G6    gem of colour 1..6 (red..orange); its six neighbours must be drawn as +
    +           a cell covered by the gem next to it
    suffix ~    the bubble wears a cloud cover, e.g. r~
    suffix *    a star of the lower zone lies under the cell, e.g. b*  (or .* under no bubble)

See docs/levels.md for the rules behind the checks this script makes.
"""

import argparse
import json
import os
import random
import re
import sys

COLOURS = {"r": "red", "y": "yellow", "b": "blue", "g": "green", "p": "purple", "o": "orange"}
COLOUR_LETTERS = "rybgpo"
# The colour number of each colour kind ("color" column of CSV/Bubble.csv); a gem's "C".
COLOUR_NUMBER = {"red": 1, "yellow": 2, "blue": 3, "green": 4, "purple": 5, "orange": 6}
SPECIALS = {"A": "air", "L": "lightning", "#": "rock", "@": "blackhole", "C": "cat"}
ROWS, SLOTS = 200, 11
STAR_KEY, CLOUD_KEY, GEM_KEY, CAT_KEY = "star", "cloud", "gem", "cat"
AIR_INTRO = 11  # the first level with air bubbles
LEVEL_COUNT = 100

HERE = os.path.dirname(os.path.abspath(__file__))
LEVEL_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "Resources", "Level"))
POINT_FILE = os.path.normpath(os.path.join(HERE, "..", "..", "Resources", "CSV", "Point.csv"))
UI_CONFIG = os.path.normpath(os.path.join(HERE, "..", "..", "Resources", "UI", "ui_cfg.json"))
SHOTS_FILE = os.path.join(HERE, "shots.json")
STARS_FILE = os.path.join(HERE, "stars.json")


def valid(r, c):
    return 0 <= r < ROWS and 0 <= c < SLOTS - (r & 1)


def around(r, c):
    """The game's neighbour order: left, right, up, down, then the two diagonals."""
    if not valid(r, c):
        return []
    d = c + 1 if r & 1 else c - 1
    cand = [(r, c - 1), (r, c + 1), (r - 1, c), (r + 1, c), (r - 1, d), (r + 1, d)]
    return [p for p in cand if valid(*p)]


def hexdist(a, b):
    """Steps between two cells on the offset grid (odd rows shifted right)."""

    def cube(r, c):
        x = c - (r - (r & 1)) // 2
        return x, -x - r, r

    (x1, y1, z1), (x2, y2, z2) = cube(*a), cube(*b)
    return max(abs(x1 - x2), abs(y1 - y2), abs(z1 - z2))


class DesignError(Exception):
    pass


class Board:
    """Cells of one level: (row, col) -> token without suffixes, plus covers and stars."""

    def __init__(self):
        self.cells = {}
        self.clouds = set()
        self.stars = set()

    def put(self, r, c, token):
        if not valid(r, c):
            raise DesignError(f"cell ({r}, {c}) is off the grid")
        self.cells[(r, c)] = token

    def get(self, r, c):
        return self.cells.get((r, c))

    def rows(self):
        return max(r for r, _ in self.cells) + 1 if self.cells else 0

    @staticmethod
    def parse(text):
        board = Board()
        lines = [ln for ln in text.strip("\n").split("\n")]
        for r, line in enumerate(lines):
            tokens = line.split()
            if len(tokens) != SLOTS - (r & 1):
                raise DesignError(f"map row {r} has {len(tokens)} cells, {SLOTS - (r & 1)} needed")
            for c, tok in enumerate(tokens):
                while tok and tok[-1] in "~*":
                    (board.clouds if tok[-1] == "~" else board.stars).add((r, c))
                    tok = tok[:-1]
                if tok != ".":
                    board.put(r, c, tok)
        return board

    def draw(self):
        """The map syntax, odd rows indented by half a cell (4 characters a cell)."""
        out = []
        for r in range(self.rows()):
            line = "  " if r & 1 else ""
            for c in range(SLOTS - (r & 1)):
                tok = self.get(r, c) or "."
                if (r, c) in self.clouds:
                    tok += "~"
                if (r, c) in self.stars:
                    tok += "*"
                line += tok.ljust(4)
            out.append(line.rstrip())
        return "\n".join(out)


def kind_of(token):
    if token in COLOURS:
        return COLOURS[token]
    if token in SPECIALS:
        return SPECIALS[token]
    if token == "+" or (len(token) == 2 and token[0] == "G" and token[1] in "123456"):
        return GEM_KEY
    raise DesignError(f"unknown token {token!r}")


def gem_parts(board):
    """Each gem's main cell with its covered cells, in neighbour order; checks the drawing."""
    owner = {}
    gems = []
    for (r, c), tok in sorted(board.cells.items()):
        if tok.startswith("G"):
            parts = around(r, c)
            for p in parts:
                if board.get(*p) != "+":
                    raise DesignError(f"gem at ({r}, {c}) needs + at {p}")
                if p in owner:
                    raise DesignError(f"cell {p} is covered by two gems")
                owner[p] = (r, c)
            gems.append(((r, c), int(tok[1]), parts))
    for cell, tok in board.cells.items():
        if tok == "+" and cell not in owner:
            raise DesignError(f"+ at {cell} belongs to no gem")
    return gems


class Level:
    def __init__(self, number, name, board, goal_type, shots, note=""):
        self.number, self.name, self.board = number, name, board
        self.goal_type, self.shots, self.note = goal_type, shots, note

    # ---- what the level holds
    def colours(self):
        keys = {COLOURS[t] for t in self.board.cells.values() if t in COLOURS}
        return [COLOURS[ch] for ch in COLOUR_LETTERS if COLOURS[ch] in keys]

    def count(self, key):
        return sum(1 for t in self.board.cells.values() if kind_of(t) == key and t != "+")

    def goal(self):
        if self.goal_type == 0:
            return STAR_KEY, len(self.board.stars)
        if self.goal_type == 1:
            return CAT_KEY, self.count(CAT_KEY)
        return GEM_KEY, sum(1 for t in self.board.cells.values() if t.startswith("G"))

    def falling(self):
        """Bubbles that drop into the jars when they lose their hold (ordinary and lightning)."""
        return sum(1 for t in self.board.cells.values() if t in COLOURS or t == "L")

    def stars(self):
        """Star scores: the ones tune.py set from the autoplayer's won plays (stars.json), else an
        estimate from the jar points a decent player collects (see docs/levels.md)."""
        if self.number in PROVEN_STARS:
            return list(PROVEN_STARS[self.number])
        b = self.falling()
        b_eff = b if b <= 150 else 150 + (b - 150) // 2
        expected = 0.45 * b_eff * 350 + 0.2 * self.shots * 450
        step = 500 if expected > 6000 else 100
        s = [max(step, int(round(expected * f / step)) * step) for f in (0.35, 0.6, 0.85)]
        s[1] = max(s[1], s[0] + step)
        s[2] = max(s[2], s[1] + step)
        return s

    # ---- checks a designer would make by eye
    def check(self):
        b = self.board
        gems = gem_parts(b)
        for (r, c), tok in b.cells.items():
            kind_of(tok)
            if (r, c) in b.clouds and tok not in COLOURS:
                raise DesignError(f"cloud on ({r}, {c}) covers a {tok}, not a colour bubble")
        # Everything must hang from row 0 through neighbours, or the first landing drops it.
        held = {p for p in b.cells if p[0] == 0}
        todo = list(held)
        while todo:
            for n in around(*todo.pop()):
                if n in b.cells and n not in held:
                    held.add(n)
                    todo.append(n)
        loose = sorted(set(b.cells) - held)
        if loose:
            raise DesignError(f"cells hang from nothing: {loose[:5]}")
        for (r, c), tok in b.cells.items():
            if tok == "C" and r == 0:
                raise DesignError(f"kitten at ({r}, {c}) sits in row 0 and can never be freed")
        for s in b.stars:
            if s not in b.cells or b.cells[s] == "+" or b.cells[s].startswith("G"):
                raise DesignError(f"star at {s} lies under no bubble (or under a gem)")
        colours = self.colours()
        if not colours:
            raise DesignError("no colour bubbles: ready bubbles would have nothing to draw from")
        for (r, c), colour, _ in gems:
            names = {v: k for k, v in COLOUR_NUMBER.items()}
            if names[colour] not in colours:
                raise DesignError(f"gem at ({r}, {c}) has colour {colour}, which no ready bubble has")
        key, number = self.goal()
        if number < 1:
            raise DesignError(f"goal type {self.goal_type} has nothing to collect")
        if self.shots < 10:
            raise DesignError("fewer than 10 shots")

    # ---- the file
    def to_json(self):
        b = self.board
        gems = gem_parts(b)
        part_of = {}
        for main, colour, parts in gems:
            part_of[main] = (0, colour)
            for i, p in enumerate(parts, start=1):
                part_of[p] = (i, colour)
        bubbles = []
        for (r, c) in sorted(b.cells):
            tok = b.cells[(r, c)]
            part, colour = part_of.get((r, c), (0, 0))
            bubbles.append({"key": kind_of(tok), "x": r, "y": c, "T": 0, "I": part, "C": colour,
                            "F": CLOUD_KEY if (r, c) in b.clouds else "N"})
        tiles = [{"key": STAR_KEY, "x": r, "y": c, "T": 0} for (r, c) in sorted(b.stars)]
        colours = self.colours()
        share = 100 // len(colours)
        star1, star2, star3 = self.stars()
        key, number = self.goal()

        def lines(items):
            return "[\n" + ",\n".join("    " + json.dumps(i) for i in items) + "\n  ]" if items else "[]"

        return (
            "{\n"
            f'  "bubble": {lines(bubbles)},\n'
            f'  "tile": {lines(tiles)},\n'
            '  "sub": [],\n'
            f'  "ObjChance": {lines([{"Key": k, "P": share} for k in colours])},\n'
            f'  "Star": {json.dumps({"star1": star1, "star2": star2, "star3": star3})},\n'
            f'  "LevelType": {json.dumps({"Type": self.goal_type, "Number": number, "Key": key})},\n'
            f'  "BallNumber": {self.shots}\n'
            "}\n"
        )

    def summary(self):
        key, number = self.goal()
        kinds = sorted({kind_of(t) for t in self.board.cells.values()} - set(self.colours()))
        extra = (["cloud"] if self.board.clouds else []) + (["star"] if self.board.stars else [])
        s1, s2, s3 = self.stars()
        return (f"Level_{self.number:<2} {self.name:<22} rows {self.board.rows():>3}  bubbles "
                f"{len(self.board.cells):>3}  colours {len(self.colours())}  goal {self.goal_type}:"
                f"{key} x{number:<2} shots {self.shots:>3}  stars {s1}/{s2}/{s3}  "
                f"{' '.join(kinds + extra)}")


# ---------------------------------------------------------------------------------------------
# Levels 1 to 10, drawn by hand.

HAND = {}

HAND[1] = ("First Pop", 0, 30, """
r   r   r   r   y   y   y   b   b   b   b
  r   r   r   y   y   y   y   b   b   b
.   r   r   b   b   y   b   b   r   r   .
  .   r   b   b   y   y   b   r   r   .
.   .   y   y   r   r   r   y   y   .   .
  .   .   y   r*  r   r   y*  y   .   .
.   .   .   b   b   b   b   b   .   .   .
  .   .   .   b*  b   b   b   .   .   .
""")

HAND[2] = ("Stripes and Drops", 0, 30, """
r   r   y   y   b   b   r   r   y   y   b
  r   y   y   b   b   r   r   y   y   b
y   y   b   b   r   r   y   y   b   b   r
  y   b   b   r   r   y   y   b   b   r
.   .   r   .   .   .   .   .   y   .   .
  .   r   r   .   .   .   .   y   y   .
.   b   b*  b   .   .   .   b   b*  b   .
  y   y   y   .   .   .   .   r   r   r
.   .   y*  .   .   .   .   .   r*  .   .
""")

HAND[3] = ("Kitten Heart", 1, 28, """
y   y   y   y   y   p   p   p   p   p   p
  .   r   r   y   .   .   r   r   p   .
.   r   p   p   r   .   r   p   p   r   .
  r   p   y   p   r   r   p   y   p   r
.   r   p   y   p   r   p   y   p   r   .
  C   r   p   y   p   p   y   p   r   .
.   .   r   p   y   y   y   p   r   .   .
  .   .   r   p   y   p   p   r   .   .
.   .   .   r   p   p   p   r   .   .   .
  .   .   .   r   r   r   r   .   .   .
.   .   .   .   .   C   .   .   .   .   .
""")

HAND[4] = ("Rock Garden", 0, 30, """
b   b   b   g   g   g   y   y   y   r   r
  b   b   g   g   g   y   y   y   r   r
#   #   #   .   #   #   #   .   #   #   #
  g   g   r   r   b   b   y   y   g   g
.   g   r   b   b   y   y   y   g   .   .
  .   r   b*  b   #   y   y*  g   .   .
.   .   r   r   b   .   y   g   g   .   .
  .   y   y   .   .   .   .   b   b   .
.   .   y   g   .   .   .   r   b   .   .
  .   .   g   g*  .   .   r*  r   .   .
.   .   .   g   .   .   .   r   .   .   .
""")

HAND[5] = ("Zig-Zag Storm", 1, 28, """
r   r   y   y   b   b   g   g   r   r   y
  r   y   y   b   b   g   g   r   r   y
y   y   b   b   g   g   r   r   y   y   b
  L   b   b   g   g   r   r   y   y   L
b   b   g   g   r   r   y   y   b   b   g
  .   g   g   r   r   y   y   b   b   .
.   .   g   r   r   y   y   b   b   .   .
  .   .   r   y   y   b   b   g   .   .
.   .   .   y   C   b   C   g   .   .   .
  .   .   g   g   .   .   r   r   .   .
.   .   .   C   .   .   .   C   .   .   .
""")

HAND[6] = ("First Gem", 2, 28, """
g   g   g   r   r   r   b   b   b   y   y
  g   g   r   r   b   b   b   y   y   y
r   g   +   +   r   b   +   +   g   y   b
  r   +   G1  +   b   +   G3  +   b   b
y   r   +   +   b   b   +   +   y   b   .
  y   r   r   b   b   y   y   y   b   .
.   y   y   b   b   b   y   g   g   .   .
  .   b   b   r   r   y   y   g   .   .
.   .   b   y   r   r   g   g   .   .   .
  .   .   y   y   r   b   b   .   .   .
.   .   .   g   g   b   r   .   .   .   .
  .   .   .   g   .   r   r   .   .   .
.   .   .   g   .   .   r   .   .   .   .
  .   .   y   y   .   .   b   b   .   .
""")

HAND[7] = ("Cloudy Diamonds", 0, 28, """
p   p   p   r   r   r   r   g   g   g   g
  p   p   b   r   r   y   g   g   g   p
.   p   b   b   y~  y   y   g   p   p   .
  .   b   y   y~  p   p   y   r   p   .
.   .   b   y   p~  g   p   r   r   .   .
  .   .   b   p   g   g   r   r   .   .
.   .   .   b   g*  g~  g   r   .   .   .
  .   .   b   b   g   y   y   .   .   .
.   .   .   r   b   y~  y   .   .   .   .
  .   .   r   b~  b   y   p   .   .   .
.   .   .   r   r   b*  p   p   .   .   .
  .   .   r   g~  b   b   p   .   .   .
.   .   .   g   g   y   b   .   .   .   .
  .   .   g   y   y~  r   b   .   .   .
.   .   .   y   y*  r   r   .   .   .   .
  .   .   .   p   r~  r   .   .   .   .
""")

HAND[8] = ("Black Hole Rescue", 1, 32, """
b   b   b   b   g   g   g   g   r   r   r
  b   r   r   g   g   y   y   r   r   r
r   r   r   y   y   y   y   y   r   p   p
  r   b   b   @   y   y   @   p   p   p
.   b   b   y   g   .   g   y   p   p   .
  .   y   y   g   g   g   y   y   r   .
.   .   C   g   .   .   .   r   C   .   .
  .   r   r   .   .   .   .   r   r   .
.   r   b   b   .   .   .   g   g   r   .
  .   b   b   r   .   .   y   g   r   .
.   .   g   r   r   .   y   y   b   .   .
  .   g   g   r   .   .   y   b   b   .
.   .   r   .   .   .   .   .   b   .   .
  .   r   p   .   .   .   .   p   p   .
.   .   p   p   p   .   r   r   p   .   .
  .   p   C   .   .   .   .   C   r   .
.   .   r   .   .   .   .   .   r   .   .
  .   r   r   y   y   g   g   p   p   .
.   .   y   y   g   g   p   p   r   r   .
  .   y   g   g   @   p   p   r   r   .
.   .   g   b   b   b   p   r   r   .   .
  .   .   b   b   C   r   r   r   .   .
""")


def tall_tower(rng, palette, sections, neck_cols):
    """A tall board: a full ceiling, then sections stacked on thin necks, so cutting a neck drops
    everything below it. Every section starts on an even row (the neck takes two or three rows)."""
    b = Board()
    # Ceiling: two full rows in colour blocks.
    for rr in range(2):
        for c in range(SLOTS - (rr & 1)):
            b.put(rr, c, palette[(c // 3 + rr) % len(palette)])
    r = 2
    for index, (shape, height) in enumerate(sections):
        wanted = neck_cols[index % len(neck_cols)]
        # The neck hangs from a cell of the row above; the nearest one to the wanted column.
        above = [c for c in range(SLOTS - 1) if (r - 1, c) in b.cells]
        nc = min(above, key=lambda c: (abs(c - wanted), c))
        neck_colour = palette[rng.randrange(len(palette))]
        length = 2 if r % 2 == 0 else 3
        for rr in range(r, r + length):
            for c in (nc, nc + 1 - (rr & 1)):
                b.put(rr, c, neck_colour)
        r += length
        shape(b, rng, palette, r, height, nc)
        r = b.rows()  # a shape may end above its height (a pyramid runs out of width)
    return b


def pod_section(b, rng, palette, top, height, anchor):
    """A round pod hanging from the neck, narrow at the top, so shots can reach the neck past it."""
    radius = max(2, height // 2)
    centre = (top + radius, min(max(anchor, radius - 1), SLOTS - 1 - radius))
    for rr in range(top, top + 2 * radius + 1):
        for c in range(SLOTS - (rr & 1)):
            d = hexdist((rr, c), centre)
            if d <= radius and (rr > top or abs(c - anchor) <= 1):
                b.put(rr, c, palette[(d + (c // 3)) % len(palette)])
    # The top row is only the cells under the neck; fill the row below it out to the pod's edge.
    b.put(top, anchor, palette[0])


def stripe_section(b, rng, palette, top, height, anchor):
    """Full width diagonal stripes two cells wide."""
    shift = rng.randrange(6)
    for rr in range(top, top + height):
        for c in range(SLOTS - (rr & 1)):
            b.put(rr, c, palette[((c + (rr + shift) // 2) // 2) % len(palette)])


def zigzag_section(b, rng, palette, top, height, anchor):
    """A band five cells wide that swings left and right under a full first row."""
    swing = [0, 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0]
    for c in range(SLOTS - (top & 1)):
        b.put(top, c, palette[c // 4 % len(palette)])
    for rr in range(top + 1, top + height):
        left = swing[(rr - top) % len(swing)]
        for c in range(left, min(left + 5, SLOTS - (rr & 1))):
            b.put(rr, c, palette[(rr // 2 + c // 3) % len(palette)])


def pyramid_section(b, rng, palette, top, height, anchor):
    """An upside-down pyramid: full at the top, one cell narrower each row."""
    for i, rr in enumerate(range(top, top + height)):
        width = SLOTS - (rr & 1)
        lo, hi = i // 2, width - 1 - i // 2
        if lo > hi:
            break
        for c in range(lo, hi + 1):
            b.put(rr, c, palette[((rr // 2) + (c // 3)) % len(palette)])


def wall_section(b, rng, palette, top, height, anchor):
    """Rows of colour behind a wall of rock with two gaps."""
    gaps = {rng.randrange(1, 4), rng.randrange(6, 9)}
    for rr in range(top, top + height):
        for c in range(SLOTS - (rr & 1)):
            if rr == top + 1 and c not in gaps:
                b.put(rr, c, "#")
            else:
                b.put(rr, c, palette[((rr + c) // 3) % len(palette)])


def diamond_section(b, rng, palette, top, height, anchor):
    """Two diamonds side by side under a full first row."""
    for c in range(SLOTS - (top & 1)):
        b.put(top, c, palette[(c // 2) % len(palette)])
    radius = max(2, (height - 1) // 2)
    for cc in (2, 8):
        centre = (top + 1 + radius, cc)
        for rr in range(top + 1, top + height):
            for c in range(SLOTS - (rr & 1)):
                d = hexdist((rr, c), centre)
                if d <= radius:
                    b.put(rr, c, palette[(d + cc) % len(palette)])


# A heart drawn cell by cell (o outline, i inside), starting on an even row.
HEART = """
.   .   o   o   .   .   .   o   o   .   .
  .   o   i   o   .   o   i   o   .   .
.   o   i   i   o   o   i   i   o   .   .
  o   i   i   i   i   i   i   i   o   .
.   o   i   i   i   i   i   i   o   .   .
  .   o   i   i   i   i   i   o   .   .
.   .   o   i   i   i   i   o   .   .   .
  .   .   o   i   i   i   o   .   .   .
.   .   .   o   i   i   o   .   .   .   .
  .   .   .   o   o   o   .   .   .   .
"""


def heart_section(b, rng, palette, top, height, anchor):
    """A heart on a full first row: break the outline to reach the sweet inside."""
    outline, inside = palette[0], palette[1 % len(palette)]
    for c in range(SLOTS):
        b.put(top, c, palette[(c // 4 + 2) % len(palette)])
    for i, line in enumerate(HEART.strip("\n").split("\n")):
        rr = top + 1 + i
        for c, tok in enumerate(line.split()):
            if tok != ".":
                # Row top + 1 is odd: the drawing starts on an even row, so it moves down by one.
                b.put(rr + 1, c, outline if tok == "o" else inside)
    # The row between the full row and the heart holds it up.
    for c in range(2, 9):
        b.put(top + 1, c, palette[(c + 1) % len(palette)])


SHAPES = [pod_section, stripe_section, zigzag_section, pyramid_section, wall_section, diamond_section,
          heart_section]


def sprinkle(b, rng, token, count, rows=None, need=None):
    """Turns `count` colour cells into `token`, chosen at random among cells that pass `need`."""
    cells = [p for p, t in b.cells.items() if t in COLOURS and (rows is None or p[0] in rows)
             and (need is None or need(p))]
    rng.shuffle(cells)
    placed = 0
    for p in sorted(cells[: count * 3], key=lambda q: rng.random()):
        if placed == count:
            break
        if token == "C" and p[0] == 0:
            continue
        b.put(*p, token)
        placed += 1
    return placed


def place_gem(b, rng, colour, rows):
    """Places one gem whose main cell and six neighbours are all colour cells inside `rows`."""
    spots = [p for p, t in b.cells.items() if p[0] in rows and p[0] > 0 and t in COLOURS
             and len(around(*p)) == 6 and all(b.get(*n) in COLOURS for n in around(*p))]
    rng.shuffle(spots)
    for p in spots:
        if all(b.get(*n) in COLOURS for n in around(*p)) and b.get(*p) in COLOURS:
            b.put(*p, f"G{colour}")
            for n in around(*p):
                b.put(*n, "+")
            b.clouds -= {p, *around(*p)}
            b.stars -= {p, *around(*p)}
            return True
    return False


def hang_kittens(b, rng, count, holders=COLOURS):
    """Hangs kittens under the lowest cells of a few columns, each held by one or two bubbles.
    Levels from 31 on also hang them under rocks (`holders`), which must break to let go."""
    bottom = {}
    for (r, c), t in b.cells.items():
        if (t in COLOURS or t in holders) and (c not in bottom or r > bottom[c]):
            bottom[c] = r
    placed = 0
    cols = sorted(bottom, key=lambda c: rng.random())
    for c in cols:
        r = bottom[c]
        below = [n for n in around(r, c) if n[0] == r + 1 and n not in b.cells]
        if below and placed < count:
            b.put(*below[0], "C")
            placed += 1
    return placed


def generated(number, rng):
    """Levels 11 to 30: five colours, then six from level 19; taller boards and tighter shots."""
    tier = number - 11  # 0 .. 19
    n_colours = 5 if tier < 8 else 6
    palette = rng.sample(list(COLOUR_LETTERS), n_colours)
    n_sections = 2 + tier // 3  # 2 .. 8
    # Level 11 brings the air bubble in on its own: no rock wall, no lightning, stars to collect.
    air_intro = number == AIR_INTRO
    sections = []
    for i in range(n_sections):
        shape = SHAPES[(number + i * 3) % len(SHAPES)]
        if air_intro and shape is wall_section:
            shape = stripe_section
        sections.append((shape, rng.randrange(6, 9)))
    neck_cols = [rng.choice([2, 4, 6, 8]) for _ in range(3)]
    b = tall_tower(rng, palette, sections, neck_cols)
    rows = b.rows()
    goal_type = 0 if air_intro else [0, 1, 2][number % 3]
    # Specials rise with the level: lightning and air first, then rocks, black holes and clouds.
    if not air_intro:
        sprinkle(b, rng, "L", 1 + tier // 6, need=lambda p: p[0] > 2)
    sprinkle(b, rng, "A", 2 + tier // 5, need=lambda p: p[0] > 2)
    if tier >= 3:
        sprinkle(b, rng, "@", 1 + tier // 7, need=lambda p: p[0] > 3)
    if tier >= 5:
        for p in rng.sample([p for p, t in b.cells.items() if t in COLOURS], 3 + tier // 2):
            b.clouds.add(p)
    # The goal pieces spread from the bottom to a quarter of the way down (to the top from level 21),
    # so the whole tower has to be worked through, not just its lowest neck.
    top_row = 2
    counts = {0: 3 + tier // 4, 1: 3 + tier // 6, 2: 1 + tier // 6}
    place_goal(b, rng, goal_type, counts[goal_type] + MORE_PIECES.get(number, 0), top_row, palette)
    b.clouds = {p for p in b.clouds if b.get(*p) in COLOURS}
    # About six shots per section plus a margin that shrinks from 14 to 4.
    shots = 8 + 6 * n_sections + max(4, 14 - tier // 2)
    names = {pod_section: "Hanging Pods", stripe_section: "Stripe Tower", zigzag_section: "Zig-Zag Way",
             pyramid_section: "Pyramid Stack", wall_section: "Rock Walls", diamond_section: "Twin Diamonds",
             heart_section: "Hanging Hearts"}
    return Level(number, names[sections[0][0]], b, goal_type, shots)


def tall_hand(number):
    """Levels 9 and 10: tall boards built from the same pieces with hand-picked choices."""
    rng = random.Random(number * 7919)
    if number == 9:
        palette = ["r", "y", "b", "g", "p"]
        sections = [(pyramid_section, 8), (wall_section, 7), (zigzag_section, 8), (heart_section, 8)]
        b = tall_tower(rng, palette, sections, [3, 6, 2, 7])
        sprinkle(b, rng, "L", 2, need=lambda p: p[0] > 4)
        lower = sorted(p for p, t in b.cells.items() if t in COLOURS and p[0] >= 12)
        b.stars.update(rng.sample(lower, 5))
        return Level(9, "Tower of Drops", b, 0, 42)
    palette = ["r", "y", "b", "g", "p", "o"]
    sections = [(diamond_section, 8), (stripe_section, 7), (pod_section, 8), (heart_section, 8),
                (wall_section, 6)]
    b = tall_tower(rng, palette, sections, [4, 7, 2, 5, 6])
    rows = b.rows()
    place_gem(b, rng, 3, range(8, 20))
    place_gem(b, rng, 6, range(24, rows - 2))
    sprinkle(b, rng, "@", 2, need=lambda p: p[0] > 4)
    for p in rng.sample([p for p, t in b.cells.items() if t in COLOURS], 6):
        b.clouds.add(p)
    return Level(10, "Gem Tower", b, 2, 46)


# ---------------------------------------------------------------------------------------------
# Levels 31 to 100: seven chapters of ten. Each chapter leans on one piece of the game and opens with
# a new board shape shown alone on an easy level; the first and sixth level of a chapter are breathers
# (fewer colours, short boards, shots to spare) and the tenth is its tall finale.


def full_row(b, palette, rr, offset=0):
    for c in range(SLOTS - (rr & 1)):
        b.put(rr, c, palette[(c // 3 + offset) % len(palette)])


def comb_section(b, rng, palette, top, height, anchor):
    """A full row with teeth hanging from it: columns two cells wide on thin roots, so a pop at the
    root of a tooth drops the whole tooth into the jars."""
    full_row(b, palette, top, rng.randrange(3))
    starts = [0, 4, 8] if top % 2 == 0 else [0, 4, 7]
    for k, c0 in enumerate(starts):
        colour = palette[(k + top) % len(palette)]
        other = palette[(k + top + 2) % len(palette)]
        for rr in range(top + 1, top + height):
            for c in (c0, c0 + 1):
                if valid(rr, c):
                    b.put(rr, c, colour if (rr - top) % 4 < 2 else other)


def cage_section(b, rng, palette, top, height, anchor):
    """A full row over two rock rings; the heart of each ring is a colour bubble that the rocks keep
    from the shots until an ordinary neighbour of a rock pops."""
    full_row(b, palette, top, 1)
    full_row(b, palette, top + 1, 2)
    radius = 2
    for cc in (2, 7):
        centre = (top + 2 + radius, cc)
        for rr in range(top + 2, top + 2 + 2 * radius + 1):
            for c in range(SLOTS - (rr & 1)):
                d = hexdist((rr, c), centre)
                if d < radius:
                    b.put(rr, c, palette[(cc + d) % len(palette)])
                elif d == radius:
                    b.put(rr, c, "#" if rr > top + 2 else palette[(c + 1) % len(palette)])
    # Colour between and beside the rings, so every ring hangs from more than its rocks.
    for rr in range(top + 2, top + 2 + 2 * radius + 1):
        for c in range(SLOTS - (rr & 1)):
            if (rr, c) not in b.cells and rr < top + 2 + radius:
                b.put(rr, c, palette[(rr + c // 2) % len(palette)])


def ladder_section(b, rng, palette, top, height, anchor):
    """Full rows in bands of two colours; every other row carries a lightning bubble near an edge
    that clears the row it sits in."""
    shift = rng.randrange(5)
    for i, rr in enumerate(range(top, top + height)):
        width = SLOTS - (rr & 1)
        for c in range(width):
            b.put(rr, c, palette[((c + 2 * (i // 2) + shift) // 3) % len(palette)])
        if i % 2 == 1:
            b.put(rr, rng.choice([0, width - 1]), "L")


def curtain_section(b, rng, palette, top, height, anchor):
    """Colour blocks behind a curtain: the section's second row is air with two colour gaps; a shot
    flies through the air and lands on what lies behind it."""
    gaps = {rng.randrange(1, 4), rng.randrange(6, 9)}
    for i, rr in enumerate(range(top, top + height)):
        for c in range(SLOTS - (rr & 1)):
            if i == 1 and c not in gaps:
                b.put(rr, c, "A")
            else:
                b.put(rr, c, palette[((rr // 2) + c // 3) % len(palette)])


SHAPE_NAMES = {pod_section: "Hanging Pods", stripe_section: "Stripe Tower", zigzag_section: "Zig-Zag Way",
               pyramid_section: "Pyramid Stack", wall_section: "Rock Walls", diamond_section: "Twin Diamonds",
               heart_section: "Hanging Hearts", comb_section: "Comb", cage_section: "Rock Cages",
               ladder_section: "Lightning Ladder", curtain_section: "Air Curtain"}

# Chapter by chapter: its name, the shape it introduces, the special it leans on and the goal most of
# its levels ask for (None: the goals take turns).
CHAPTERS = [
    ("Stone Country", comb_section, "#", None),
    ("Storm Rows", ladder_section, "L", None),
    ("Gem Caves", cage_section, "G", 2),
    ("Cloud Sea", curtain_section, "~", 0),
    ("The Void", None, "@", None),
    ("Kitten Rescue", None, "C", 1),
    ("Grand Towers", None, None, None),
]
OLD_SHAPES = [pod_section, stripe_section, zigzag_section, pyramid_section, wall_section, diamond_section,
              heart_section]
NEW_SHAPES = [comb_section, ladder_section, cage_section, curtain_section]
FIRST_LATER = 31



# Goal pieces added where the proof found a board won with a handful of shots (a level needs at least
# ten shots, and more than 95 percent of seeds won is too easy): level -> extra pieces.
# Boards with no room for the goal their turn gives them (a comb has few cells for a gem): level -> goal.
GOAL_INSTEAD = {32: 0}
MORE_PIECES = {11: 4, 14: 2, 15: 3, 31: 3, 32: 2, 34: 2, 36: 3, 41: 3, 42: 2, 45: 2, 46: 3, 56: 2, 71: 3}


def place_goal(b, rng, goal_type, n, top_row, palette):
    """Lays `n` goal pieces (stars, kittens or gems), one per band of rows from the bottom of the board
    up to `top_row`: cutting the lowest neck frees only the lowest band's pieces."""
    rows = b.rows()
    if goal_type == 0:
        for lo, hi in bands(top_row, rows, n):
            cells = [p for p, t in b.cells.items() if t in COLOURS and lo <= p[0] < hi and p not in b.stars]
            if cells:
                b.stars.add(rng.choice(sorted(cells)))
    elif goal_type == 1:
        for lo, hi in bands(max(2, top_row), rows + 1, n):
            hang_kitten_in(b, rng, lo, hi)
    else:
        gem_colours = [COLOUR_NUMBER[COLOURS[ch]] for ch in palette]
        for i, (lo, hi) in enumerate(bands(max(2, top_row), rows - 1, n)):
            place_gem(b, rng, gem_colours[i % len(gem_colours)], range(lo, hi))
        if not any(t.startswith("G") for t in b.cells.values()):
            place_gem(b, rng, gem_colours[0], range(2, rows - 1))


def bands(lo, hi, n):
    """`n` row ranges from `lo` to `hi`, the lowest first (the first pieces the player reaches)."""
    n = max(1, n)
    edges = [lo + ((hi - lo) * i) // n for i in range(n + 1)]
    return [(edges[i], edges[i + 1]) for i in reversed(range(n)) if edges[i + 1] > edges[i]]


def hang_kitten_in(b, rng, lo, hi):
    """Hangs one kitten under a bubble of rows lo .. hi - 1 whose cell below is free, the lowest such
    bubble of the band first; false when the band has none."""
    spots = []
    for (r, c), t in b.cells.items():
        if lo <= r + 1 < hi and (t in COLOURS or t == "#"):
            for n in around(r, c):
                if n[0] == r + 1 and n not in b.cells and n[0] > 0:
                    spots.append(n)
    if not spots:
        return False
    deepest = max(p[0] for p in spots)
    b.put(*rng.choice(sorted(p for p in set(spots) if p[0] >= deepest - 2)), "C")
    return True


def later(number):
    rng = random.Random(number * 104729)
    chapter, pos = divmod(number - FIRST_LATER, 10)
    name, intro_shape, focus, focus_goal = CHAPTERS[chapter]
    breather = pos in (0, 5)
    finale = pos == 9
    d = chapter * 10 + pos  # 0 .. 69
    if breather:
        n_colours = 4 if chapter < 4 else 5
    elif finale or (pos >= 6 and chapter >= 2):
        n_colours = 6
    else:
        n_colours = 5
    palette = rng.sample(list(COLOUR_LETTERS), n_colours)
    if breather:
        n_sections = 2 + chapter // 3
    elif finale:
        n_sections = 6 + chapter // 2
    else:
        n_sections = 2 + pos // 2 + chapter // 2
    shapes = OLD_SHAPES + [s for s in NEW_SHAPES if NEW_SHAPES.index(s) < chapter + (pos > 0)]
    sections = []
    for i in range(n_sections):
        if pos == 0 and intro_shape is not None:
            shape = intro_shape  # the chapter's new shape, alone and easy
        elif intro_shape is not None and i == 0 and not breather:
            shape = intro_shape
        else:
            shape = shapes[rng.randrange(len(shapes))]
        sections.append((shape, rng.randrange(6, 9)))
    neck_cols = [rng.choice([2, 4, 6, 8]) for _ in range(3)]
    b = tall_tower(rng, palette, sections, neck_cols)
    rows = b.rows()
    if number in GOAL_INSTEAD:
        goal_type = GOAL_INSTEAD[number]
    elif focus_goal is not None and pos % 2 == 0:
        goal_type = focus_goal
    else:
        goal_type = [0, 1, 2][(number + chapter) % 3]
    intro = pos == 0 and intro_shape is not None
    # The specials: none beside the new shape on a chapter's first level, a few on breathers, more as
    # the chapter goes on, and the chapter's own special twice as often.
    scale = 0 if intro else (1 if breather else 2 + pos // 3 + chapter // 3)

    def amount(token, base):
        return (base * scale) // 2 * (2 if focus == token else 1)

    sprinkle(b, rng, "L", amount("L", 1), need=lambda p: p[0] > 2)
    sprinkle(b, rng, "A", amount("A", 1), need=lambda p: p[0] > 2)
    if chapter >= 1 or pos >= 3:
        sprinkle(b, rng, "#", amount("#", 1), need=lambda p: p[0] > 3)
    sprinkle(b, rng, "@", (scale + 1) // 3 * (2 if focus == "@" else 1), need=lambda p: p[0] > 3)
    n_clouds = amount("~", 3)
    colour_cells = [p for p, t in b.cells.items() if t in COLOURS]
    b.clouds.update(rng.sample(colour_cells, min(len(colour_cells), n_clouds)))
    # Goal pieces are spread over the whole height, one band each from the bottom up, so the goal
    # asks for the whole tower: cutting the lowest neck frees only the lowest band's pieces. From the
    # middle of a chapter on, the top band reaches into the ceiling, which only matches can clear.
    top_row = 1 if (pos >= 4 and not breather) else 2
    counts = {0: 3 + d // 12 - (1 if breather else 0),
              1: 2 + d // 14 + (1 if focus == "C" else 0) - (1 if breather else 0),
              2: 1 + d // 18 + (1 if focus == "G" and not breather else 0)}
    place_goal(b, rng, goal_type, counts[goal_type] + MORE_PIECES.get(number, 0), top_row, palette)
    b.clouds = {p for p in b.clouds if b.get(*p) in COLOURS}
    margin = 16 if breather else max(4, 12 - pos - chapter // 2)
    shots = 8 + 6 * n_sections + margin
    title = SHAPE_NAMES[sections[0][0]]
    return Level(number, title, b, goal_type, shots, note=name)


def all_levels():
    levels = []
    for n in range(1, 9):
        name, goal, shots, text = HAND[n]
        levels.append(Level(n, name, Board.parse(text), goal, shots))
    levels.append(tall_hand(9))
    levels.append(tall_hand(10))
    for n in range(11, 31):
        levels.append(generated(n, random.Random(n * 104729)))
    for n in range(FIRST_LATER, LEVEL_COUNT + 1):
        levels.append(later(n))
    # The designs above estimate the shots; the proof decides them (tune.py, shots.json).
    for lv in levels:
        lv.shots = PROVEN_SHOTS.get(lv.number, lv.shots)
    return levels


def proven_shots():
    """Shots per level set by tune.py from the autoplayer's plays: {level: shots}."""
    if not os.path.exists(SHOTS_FILE):
        return {}
    with open(SHOTS_FILE, encoding="utf-8") as f:
        return {int(k): int(v) for k, v in json.load(f).items()}


PROVEN_SHOTS = proven_shots()


def proven_stars():
    """Star scores per level set by tune.py --stars from the scores of won plays: {level: [s1, s2, s3]}.
    They must rise strictly, as the game's checker holds them."""
    if not os.path.exists(STARS_FILE):
        return {}
    with open(STARS_FILE, encoding="utf-8") as f:
        table = {int(k): [int(x) for x in v] for k, v in json.load(f).items()}
    for n, s in table.items():
        if len(s) != 3 or not 0 < s[0] < s[1] < s[2]:
            raise SystemExit(f"{STARS_FILE}: level {n}: star scores {s} do not rise from above 0")
    return table


PROVEN_STARS = proven_stars()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--show", action="append", default=[], help="draw level N (or 'all')")
    ap.add_argument("--check", action="store_true", help="check only; write nothing")
    ap.add_argument("--out", default=LEVEL_DIR, help="folder for the level files")
    ap.add_argument("--verify", action="store_true",
                    help="write nothing; fail when a shipped level file, the map points or levelCount "
                         "differ from what the designs give")
    args = ap.parse_args()
    levels = all_levels()
    bad = False
    for lv in levels:
        try:
            lv.check()
        except DesignError as e:
            print(f"Level_{lv.number}: {e}", file=sys.stderr)
            bad = True
    if bad:
        return 1
    kinds = set()
    for lv in levels:
        kinds |= {kind_of(t) for t in lv.board.cells.values()}
        if not args.verify:
            print(lv.summary())
        if "all" in args.show or str(lv.number) in args.show:
            print(lv.board.draw() + "\n")
    missing = set(SPECIALS.values()) | {GEM_KEY} | set(COLOURS.values())
    if missing - kinds:
        print(f"warning: no level uses {sorted(missing - kinds)}", file=sys.stderr)
    if args.verify:
        return verify(levels)
    if not args.check:
        os.makedirs(args.out, exist_ok=True)
        for lv in levels:
            with open(os.path.join(args.out, f"Level_{lv.number}.json"), "w", encoding="utf-8") as f:
                f.write(lv.to_json())
        print(f"wrote {len(levels)} levels to {args.out}")
        if args.out == LEVEL_DIR:
            write_map(len(levels))
    return 0


# The level map's points: a path that swings across the page, ten levels a page, bottom to top.
MAP_PATH_X = [360.0, 550.5, 550.5, 360.0, 169.5, 169.5, 360.0, 550.5, 550.5, 360.0]


def map_points(count):
    lines = ["id,x,y,extra3,page"]
    for n in range(1, count + 1):
        i = (n - 1) % 10
        lines.append(f"{n},{MAP_PATH_X[i]:.1f},{160.0 + 105.0 * i:.1f},0,{(n - 1) // 10 + 1}")
    return "\n".join(lines) + "\n"


def verify(levels):
    """The shipped files are exactly what the designs give: none edited by hand, none left over."""
    def read(path):
        try:
            with open(path, encoding="utf-8") as f:
                return f.read()
        except OSError:
            return None
    bad = [f"Level_{lv.number}.json" for lv in levels
           if read(os.path.join(LEVEL_DIR, f"Level_{lv.number}.json")) != lv.to_json()]
    extra = os.path.join(LEVEL_DIR, f"Level_{len(levels) + 1}.json")
    if os.path.exists(extra):
        bad.append(f"{os.path.basename(extra)} (beyond the last level)")
    if read(POINT_FILE) != map_points(len(levels)):
        bad.append("CSV/Point.csv")
    config = read(UI_CONFIG) or ""
    count = re.search(r'"levelCount"\s*:\s*(-?\d+)', config)
    if not count or int(count.group(1)) != len(levels):
        bad.append("UI/ui_cfg.json levelCount")
    for name in bad:
        print(f"levelgen: {name} differs from the designs; run tools/leveldesign/levelgen.py", file=sys.stderr)
    if not bad:
        print(f"levelgen: the {len(levels)} shipped levels, the map points and levelCount match the designs")
    return 1 if bad else 0


def write_map(count):
    """Keeps the level map in step with the levels: one point per level in CSV/Point.csv and the
    map's "levelCount" in UI/ui_cfg.json (only that number is rewritten, the file keeps its layout)."""
    with open(POINT_FILE, "w", encoding="utf-8") as f:
        f.write(map_points(count))
    with open(UI_CONFIG, encoding="utf-8") as f:
        text = f.read()
    updated, n = re.subn(r'("levelCount"\s*:\s*)-?\d+', lambda m: m.group(1) + str(count), text, count=1)
    if n != 1:
        raise SystemExit(f"{UI_CONFIG}: no \"levelCount\" to set")
    if updated != text:
        with open(UI_CONFIG, "w", encoding="utf-8") as f:
            f.write(updated)
    print(f"level map: {count} points in {POINT_FILE}, levelCount {count}")


if __name__ == "__main__":
    sys.exit(main())
