#!/usr/bin/env python3
"""Writes the jar pictures' SVG sources and the eight shape files from one set of numbers.

    tools/shapes/make_shapes.py            write assets/svg/physics/*.svg and Resources/box2d/*.plist
    tools/shapes/make_shapes.py --check    write nothing; fail when a written file would differ

The outlines and the pictures come from the same geometry below, so a jar's walls are exactly where its
glass is drawn. After a change run this script, then assets/render, and look at the result together with
the outlines (tools/shapes/overlay.sh draws them over the pictures).

Outline coordinates are in picture pixels relative to the picture's anchor point, with y pointing up;
every file says 32 pixels per metre, the game's own scale, so one outline pixel is one design unit.
"""

import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SVG_DIR = ROOT / "assets" / "svg" / "physics"
PLIST_DIR = ROOT / "Resources" / "box2d"

PTM_RATIO = 32.0

# Collision filters. Falling and thrown bubbles are category 4 and hit everything but category 2, the
# board's own bubbles. Jars are scenery like the walls (category 1) but leave category 2 out of their
# mask too, so a ready bubble resting near the gold jar's rim can never be pushed by it.
JAR_CATEGORY = 1
JAR_MASK = 0xFFFD
BOARD_CATEGORY = 2
BOARD_MASK = 0xFFFF

# Jar sizes. Neighbouring jars overlap by 15 pixels (the board places them so), and five of them fill
# the 720-wide field exactly: gold + 2 purple + 2 green - 4 x 15 = 720.
JARS = {
    "gold": {"size": (176, 220), "amount": "1000",
             "light": "#FFF3A6", "base": "#FFCB3D", "deep": "#D9921A", "ink": "#9A5A0C"},
    "purple": {"size": (152, 212), "amount": "500",
               "light": "#D6B6FF", "base": "#9B6BF2", "deep": "#6B3FC4", "ink": "#48258F"},
    "green": {"size": (150, 210), "amount": "200",
              "light": "#B2F08A", "base": "#6CD45A", "deep": "#3E9E3A", "ink": "#24692A"},
}
assert JARS["gold"]["size"][0] + 2 * JARS["purple"]["size"][0] + 2 * JARS["green"]["size"][0] - 60 == 720

# Jar geometry in picture pixels, y down, shared by every jar.
SIDE = 4  # transparent margin left and right
TOP = 6  # transparent margin above the rim
BOTTOM = 8  # room under the jar for its shadow
RIM_H = 26  # height of the rim band
RIM_CAP = 28  # width of each end of the rim that bubbles bounce on
RIM_DIP = 10  # how much lower the rim's top is at the inner edge of an end than at the outer edge
INSET = 7  # the glass body is this much narrower than the rim on each side
GLASS = 12  # thickness of the glass
CORNER = 30  # outer radius of the jar's bottom corners
CATCH_TOP = 76  # the catching area starts this far below the picture's top edge

# The gem covers its own cell and the six around it: a hexagon with corners towards the six neighbour
# cells. 92 pixels reach most of the way across the outer cells (whose centres are 65 away) and keep the
# hexagon's sides 79.7 from the centre, clear of a bubble (radius 32) in the next ring (112.5 away).
GEM_RADIUS = 92.0
BUBBLE_RADIUS = 32.0  # a board bubble's body, 1 m


def num(v):
    """A number as the files write it: integers without a point, others with up to 3 decimals."""
    v = round(v, 3)
    if v == int(v):
        return str(int(v))
    return ("%.3f" % v).rstrip("0")


class Jar:
    def __init__(self, name):
        self.name = name
        jar = JARS[name]
        self.w, self.h = jar["size"]
        self.geometry = jar
        w, h = self.w, self.h
        self.rim = (SIDE, TOP, w - SIDE, TOP + RIM_H)
        self.outer = (SIDE + INSET, TOP + RIM_H - 8, w - SIDE - INSET, h - BOTTOM)
        ox0, oy0, ox1, oy1 = self.outer
        self.inner = (ox0 + GLASS, oy0, ox1 - GLASS, oy1 - GLASS)

    # --- geometry shared by pictures and outlines (y down) ---

    def rim_cap(self, left):
        """One end of the rim. Its top rises towards the jar's outer edge, so where two jars meet their
        rims form a ridge: a bubble landing there always rolls into one of them instead of resting on a
        flat top. Clockwise in picture pixels (y down), convex, 7 vertices."""
        x0, y0, _, y1 = self.rim
        c, d = RIM_CAP, RIM_DIP
        pts = [(0, y0 + 4), (3, y0), (c, y0 + d), (c, y1 - 6), (c - 4, y1), (4, y1), (0, y1 - 4)]
        if left:
            return [(x0 + x, y) for x, y in pts]
        return [(self.w - SIDE - x, y) for x, y in reversed(pts)]

    def rim_path(self):
        """The rim band of the picture: the two ends of rim_cap joined by a straight top and bottom."""
        left = self.rim_cap(True)
        right = self.rim_cap(False)
        # Left end from its bottom-left corner up over the top, then the right end from its top inner
        # corner round to its bottom, then back along the bottom.
        pts = left[6:] + left[:3] + right[4:] + right[:4]
        return "M" + " L".join("%s %s" % (num(x), num(y)) for x, y in pts) + " Z"

    def glass_pieces(self):
        """Convex pieces of the glass: two sides, the rounded bottom corners in 30-degree steps, the floor."""
        ox0, oy0, ox1, oy1 = self.outer
        pieces = []
        top = self.rim[3] - 4  # the sides start under the rim, overlapping it a little
        pieces.append([(ox0, top), (ox0 + GLASS, top), (ox0 + GLASS, oy1 - CORNER), (ox0, oy1 - CORNER)])
        pieces.append([(ox1 - GLASS, top), (ox1, top), (ox1, oy1 - CORNER), (ox1 - GLASS, oy1 - CORNER)])
        for cx, a0, a1, step in ((ox0 + CORNER, 180, 90, -30), (ox1 - CORNER, 0, 90, 30)):
            cy = oy1 - CORNER
            for a in range(a0, a1, step):
                b = a + step
                pts = []
                for ang, rad in ((a, CORNER), (b, CORNER), (b, CORNER - GLASS), (a, CORNER - GLASS)):
                    t = math.radians(ang)
                    pts.append((cx + rad * math.cos(t), cy + rad * math.sin(t)))
                pieces.append(pts)
        pieces.append([(ox0 + CORNER, oy1 - GLASS), (ox1 - CORNER, oy1 - GLASS), (ox1 - CORNER, oy1),
                       (ox0 + CORNER, oy1)])
        return pieces

    def catch_area(self):
        ix0, _, ix1, iy1 = self.inner
        return [(ix0 + 2, CATCH_TOP), (ix1 - 2, CATCH_TOP), (ix1 - 2, iy1), (ix0 + 2, iy1)]

    def to_outline(self, pts):
        """Picture pixels (y down) to outline pixels around the centre anchor (y up)."""
        return [(x - self.w / 2.0, self.h / 2.0 - y) for x, y in pts]

    # --- shape files ---

    def catch_plist(self):
        return outline_dict(
            "jar_" + self.name, (0.5, 0.5),
            [polygon_fixture([self.to_outline(self.catch_area())], JAR_CATEGORY, JAR_MASK,
                             friction=0.0, density=1.0, restitution=0.0, sensor=True)])

    def wall_plist(self):
        caps = [self.to_outline(self.rim_cap(True)), self.to_outline(self.rim_cap(False))]
        glass = [self.to_outline(p) for p in self.glass_pieces()]
        return outline_dict(
            "jar_%s_collide" % self.name, (0.5, 0.5),
            [polygon_fixture(caps, JAR_CATEGORY, JAR_MASK, friction=0.2, density=1.0, restitution=0.5),
             polygon_fixture(glass, JAR_CATEGORY, JAR_MASK, friction=0.4, density=1.0, restitution=0.25)])

    # --- pictures ---

    def body_path(self, box, radius):
        """The glass body: square top under the rim, rounded bottom corners."""
        x0, y0, x1, y1 = box
        r = radius
        return ("M%s %s H%s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s Z" %
                (num(x0), num(y0), num(x1), num(y1 - r), num(r), num(r), num(x1 - r), num(y1), num(x0 + r),
                 num(r), num(r), num(x0), num(y1 - r)))

    def glass_path(self):
        """The glass as one ring: outer body minus inner body (even-odd fill)."""
        ox0, oy0, ox1, oy1 = self.outer
        ix0, _, ix1, iy1 = self.inner
        top = self.rim[3] - 4
        return (self.body_path((ox0, top, ox1, oy1), CORNER) + " " +
                self.body_path((ix0, top, ix1, iy1), CORNER - GLASS))

    def back_svg(self):
        s = self.geometry
        w, h = self.w, self.h
        ox0, oy0, ox1, oy1 = self.outer
        ix0, iy0, ix1, iy1 = self.inner
        icx = (ix0 + ix1) / 2.0
        # A few glossy sweets resting on the floor: the jar's treasure, behind whatever falls in.
        sweets = []
        n = 3 if w < 160 else 4
        span = (ix1 - ix0) - 26
        for i in range(n):
            x = ix0 + 13 + span * (i + 0.5) / n
            sweets.append('    <use href="#sweet" x="%s" y="%s"/>' % (num(x), num(iy1 - 11 - (i % 2) * 3)))
        sweets.append('    <use href="#sweet" x="%s" y="%s"/>' % (num(icx - 4), num(iy1 - 27)))
        return f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- Generated by tools/shapes/make_shapes.py from the same numbers as box2d/jar_{self.name}.plist; edit
     the script, not this file. The back of the {self.name} jar, drawn behind the falling bubbles: the
     inside of the glass, the back of the rim and a few sweets on the floor. -->
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
     width="{w}" height="{h}" viewBox="0 0 {w} {h}">
  <defs>
    <!-- Tinted glass, light at the top, the jar's deep shade at the bottom -->
    <linearGradient id="inside" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{s['light']}" stop-opacity="0.22"/>
      <stop offset="0.6" stop-color="{s['base']}" stop-opacity="0.30"/>
      <stop offset="1" stop-color="{s['deep']}" stop-opacity="0.55"/>
    </linearGradient>
    <!-- Depth: the far side of the jar is darker towards the edges -->
    <linearGradient id="depth" x1="0" y1="0" x2="1" y2="0">
      <stop offset="0" stop-color="#140C34" stop-opacity="0.35"/>
      <stop offset="0.35" stop-color="#140C34" stop-opacity="0.08"/>
      <stop offset="0.7" stop-color="#140C34" stop-opacity="0.12"/>
      <stop offset="1" stop-color="#140C34" stop-opacity="0.40"/>
    </linearGradient>
    <radialGradient id="glow" cx="0.5" cy="1" r="0.7">
      <stop offset="0" stop-color="{s['light']}" stop-opacity="0.65"/>
      <stop offset="1" stop-color="{s['light']}" stop-opacity="0"/>
    </radialGradient>
    <radialGradient id="sweetFill" cx="0.36" cy="0.32" r="0.7">
      <stop offset="0" stop-color="{s['light']}"/>
      <stop offset="0.55" stop-color="{s['base']}"/>
      <stop offset="1" stop-color="{s['deep']}"/>
    </radialGradient>
    <linearGradient id="rimBack" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{s['deep']}"/>
      <stop offset="1" stop-color="{s['ink']}"/>
    </linearGradient>
    <!-- One sweet, centred on its own origin -->
    <g id="sweet">
      <circle r="10" fill="url(#sweetFill)" stroke="{s['deep']}" stroke-width="1.5"/>
      <ellipse cx="-3.5" cy="-4" rx="4" ry="2.4" transform="rotate(-40 -3.5 -4)" fill="#FFFFFF"
               opacity="0.85"/>
    </g>
    <filter id="soft" x="-30%" y="-30%" width="160%" height="160%">
      <feGaussianBlur stdDeviation="3"/>
    </filter>
  </defs>
  <!-- Shadow on the floor, down and to the right -->
  <ellipse cx="{num(w / 2 + 4)}" cy="{num(h - BOTTOM / 2 - 1)}" rx="{num((ox1 - ox0) / 2 - 4)}" ry="4"
           fill="#2A1A5E" opacity="0.4" filter="url(#soft)"/>
  <!-- The inside of the jar -->
  <path d="{self.body_path((ox0, oy0, ox1, oy1), CORNER)}" fill="url(#inside)"/>
  <path d="{self.body_path((ix0, oy0, ix1, iy1), CORNER - GLASS)}" fill="url(#depth)"/>
  <ellipse cx="{num(icx)}" cy="{num(iy1)}" rx="{num((ix1 - ix0) / 2)}" ry="{num((iy1 - iy0) * 0.45)}"
           fill="url(#glow)"/>
  <!-- The back half of the rim, seen through the mouth -->
  <rect x="{num(SIDE + 3)}" y="{num(TOP + 2)}" width="{num(w - 2 * SIDE - 6)}" height="14" rx="7"
        fill="url(#rimBack)"/>
  <!-- Sweets on the floor -->
  <g>
{chr(10).join(sweets)}
  </g>
</svg>
"""

    def front_svg(self):
        s = self.geometry
        w, h = self.w, self.h
        ox0, oy0, ox1, oy1 = self.outer
        ix0, iy0, ix1, iy1 = self.inner
        rx0, ry0, rx1, ry1 = self.rim
        label_w = round((ix1 - ix0) * 0.86)
        label_h = 38
        label_x = (w - label_w) / 2.0
        label_y = round(h * 0.56)
        digits = digits_svg(s["amount"], w / 2.0, label_y + label_h / 2.0, s["ink"])
        shine_top = ry1 + 8
        return f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- Generated by tools/shapes/make_shapes.py from the same numbers as box2d/jar_{self.name}_collide.plist;
     edit the script, not this file. The front of the {self.name} jar, drawn over the falling bubbles:
     glass walls with their shine, the coloured rim and the label with what a catch scores. -->
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
     width="{w}" height="{h}" viewBox="0 0 {w} {h}">
  <defs>
    <linearGradient id="glass" x1="0" y1="0" x2="1" y2="0">
      <stop offset="0" stop-color="#FFFFFF" stop-opacity="0.75"/>
      <stop offset="0.12" stop-color="#FFFFFF" stop-opacity="0.35"/>
      <stop offset="0.5" stop-color="{s['light']}" stop-opacity="0.25"/>
      <stop offset="0.88" stop-color="#FFFFFF" stop-opacity="0.3"/>
      <stop offset="1" stop-color="#FFFFFF" stop-opacity="0.6"/>
    </linearGradient>
    <linearGradient id="film" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#FFFFFF" stop-opacity="0.14"/>
      <stop offset="1" stop-color="{s['light']}" stop-opacity="0.06"/>
    </linearGradient>
    <linearGradient id="rim" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{s['light']}"/>
      <stop offset="0.45" stop-color="{s['base']}"/>
      <stop offset="1" stop-color="{s['deep']}"/>
    </linearGradient>
    <linearGradient id="label" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#FFFFFF"/>
      <stop offset="1" stop-color="#FFF4DC"/>
    </linearGradient>
    <filter id="soft" x="-30%" y="-30%" width="160%" height="160%">
      <feGaussianBlur stdDeviation="1.5"/>
    </filter>
  </defs>
  <!-- A faint film of glass over the opening, so the jar reads as closed at the front -->
  <path d="{self.body_path((ix0, ry1 - 4, ix1, iy1), CORNER - GLASS)}" fill="url(#film)"/>
  <!-- The glass walls and floor, outlined in the jar's deep shade -->
  <path d="{self.glass_path()}" fill="url(#glass)" fill-rule="evenodd" stroke="{s['deep']}"
        stroke-opacity="0.55" stroke-width="1.5" stroke-linejoin="round"/>
  <!-- Shine: a long streak on the left wall, a short one on the right -->
  <rect x="{num(ox0 + 3)}" y="{num(shine_top)}" width="5" height="{num(oy1 - CORNER - shine_top - 6)}" rx="2.5"
        fill="#FFFFFF" opacity="0.85"/>
  <rect x="{num(ox1 - 8)}" y="{num(shine_top + 6)}" width="4" height="28" rx="2" fill="#FFFFFF" opacity="0.6"/>
  <!-- Label: what a bubble scores in this jar -->
  <rect x="{num(label_x + 1.5)}" y="{num(label_y + 2.5)}" width="{label_w}" height="{label_h}" rx="12"
        fill="#2A1A5E" opacity="0.35" filter="url(#soft)"/>
  <rect x="{num(label_x)}" y="{label_y}" width="{label_w}" height="{label_h}" rx="12" fill="url(#label)"
        stroke="{s['base']}" stroke-width="3"/>
{digits}
  <!-- The rim, a glossy band in the jar's colour; its ends rise like a flared lip -->
  <path d="{self.rim_path()}" transform="translate(1 2)" fill="#2A1A5E" opacity="0.35" filter="url(#soft)"/>
  <path d="{self.rim_path()}" fill="url(#rim)" stroke="{s['deep']}" stroke-width="2" stroke-linejoin="round"/>
  <path d="M{rx0 + 10} {ry1 - 6} H{rx1 - 10}" stroke="{s['deep']}" stroke-opacity="0.5" stroke-width="2"
        stroke-linecap="round"/>
  <ellipse cx="{num(rx0 + 44)}" cy="{num(ry0 + RIM_DIP + 5)}" rx="15" ry="3.5" fill="#FFFFFF" opacity="0.85"/>
  <path d="M{rx0 + 5} {ry0 + 5} L{rx0 + 14} {ry0 + 8}" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round"
        opacity="0.8"/>
  <circle cx="{num(rx1 - 30)}" cy="{num(ry0 + RIM_DIP + 5)}" r="2.5" fill="#FFFFFF" opacity="0.7"/>
</svg>
"""


# Digit skeletons in a 16 x 24 box, drawn with round caps (our letters are strokes, never font text).
DIGITS = {
    "0": "M8 0 C13.5 0 16 5.5 16 12 C16 18.5 13.5 24 8 24 C2.5 24 0 18.5 0 12 C0 5.5 2.5 0 8 0 Z",
    "1": "M3 5 L9 0 V24",
    "2": "M1 6 C1 2.2 4 0 8 0 C12.2 0 15 2.6 15 6.4 C15 10.4 11.5 13 7.5 16.4 L1 24 H16",
    "5": "M15 0 H3.2 L1.8 11 C3.6 9.6 5.8 9 8.4 9 C13 9 16 12 16 16.5 C16 21 12.6 24 8 24 C4.6 24 1.8 22.6 0.6 20",
}
DIGIT_ADVANCE = {"0": 22, "1": 14, "2": 21, "5": 21}


def digits_svg(text, cx, cy, ink):
    width = sum(DIGIT_ADVANCE[c] for c in text) - 6
    x = cx - width / 2.0
    parts = []
    for c in text:
        dx = x - (3 if c == "1" else 0)
        parts.append('    <path d="%s" transform="translate(%s %s)"/>' % (DIGITS[c], num(dx), num(cy - 12)))
        x += DIGIT_ADVANCE[c]
    body = "\n".join(parts)
    return f"""  <g fill="none" stroke-linecap="round" stroke-linejoin="round">
    <!-- The amount, in the jar's ink over a white halo -->
    <g stroke="#FFFFFF" stroke-width="9">
{body}
    </g>
    <g stroke="{ink}" stroke-width="5">
{body}
    </g>
  </g>"""


# --- plist writing ---

def polygon_fixture(polygons, category, mask, friction, density, restitution, sensor=False):
    return {"type": "POLYGON", "polygons": polygons, "category": category, "mask": mask,
            "friction": friction, "density": density, "restitution": restitution, "sensor": sensor}


def circle_fixture(radius, position, category, mask, friction, density, restitution):
    return {"type": "CIRCLE", "radius": radius, "position": position, "category": category, "mask": mask,
            "friction": friction, "density": density, "restitution": restitution, "sensor": False}


def outline_dict(name, anchor, fixtures):
    return (name, anchor, fixtures)


def point(p):
    return "{%s,%s}" % (num(p[0]), num(p[1]))


def plist_text(outlines, comment):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- %s Generated by tools/shapes/make_shapes.py. -->" % comment,
           '<plist version="1.0">', "<dict>", "  <key>bodies</key>", "  <dict>"]
    for name, anchor, fixtures in outlines:
        out += ["    <key>%s</key>" % name, "    <dict>",
                "      <key>anchorpoint</key>", "      <string>%s</string>" % point(anchor),
                "      <key>fixtures</key>", "      <array>"]
        for f in fixtures:
            out += ["        <dict>",
                    "          <key>density</key><real>%s</real>" % num(f["density"]),
                    "          <key>filter_categoryBits</key><integer>%d</integer>" % f["category"],
                    "          <key>filter_groupIndex</key><integer>0</integer>",
                    "          <key>filter_maskBits</key><integer>%d</integer>" % f["mask"],
                    "          <key>fixture_type</key><string>%s</string>" % f["type"],
                    "          <key>friction</key><real>%s</real>" % num(f["friction"]),
                    "          <key>isSensor</key><integer>%d</integer>" % (1 if f["sensor"] else 0),
                    "          <key>restitution</key><real>%s</real>" % num(f["restitution"]),
                    "          <key>userdataCbValue</key><integer>0</integer>"]
            if f["type"] == "POLYGON":
                out.append("          <key>polygons</key>")
                out.append("          <array>")
                for poly in f["polygons"]:
                    assert 3 <= len(poly) <= 8, name
                    out.append("            <array>")
                    out += ["              <string>%s</string>" % point(p) for p in poly]
                    out.append("            </array>")
                out.append("          </array>")
            else:
                out += ["          <key>circle</key>", "          <dict>",
                        "            <key>position</key><string>%s</string>" % point(f["position"]),
                        "            <key>radius</key><real>%s</real>" % num(f["radius"]),
                        "          </dict>"]
            out.append("        </dict>")
        out += ["      </array>", "    </dict>"]
    out += ["  </dict>", "  <key>metadata</key>", "  <dict>",
            "    <key>format</key><integer>1</integer>",
            "    <key>ptm_ratio</key><real>%s</real>" % num(PTM_RATIO),
            "  </dict>", "</dict>", "</plist>", ""]
    return "\n".join(out)


def gem_outline():
    corners = [(GEM_RADIUS * math.cos(math.radians(a)), GEM_RADIUS * math.sin(math.radians(a)))
               for a in range(0, 360, 60)]
    return outline_dict("gem", (0.5, 0.5),
                        [polygon_fixture([corners], BOARD_CATEGORY, BOARD_MASK, friction=0.0, density=1.2,
                                         restitution=0.0)])


def bubble_outline():
    return outline_dict("bubble", (0.5, 0.5),
                        [circle_fixture(BUBBLE_RADIUS, (0, 0), BOARD_CATEGORY, BOARD_MASK, friction=0.0,
                                        density=1.2, restitution=0.0)])


def files():
    out = {}
    out[PLIST_DIR / "bubble.plist"] = plist_text(
        [bubble_outline()], "A board bubble: the circle the game also builds in code (radius 32, 1 m).")
    out[PLIST_DIR / "gem.plist"] = plist_text(
        [gem_outline()], "A gem: one hexagon over its cell and the six around it.")
    for name in JARS:
        jar = Jar(name)
        out[PLIST_DIR / ("jar_%s.plist" % name)] = plist_text(
            [jar.catch_plist()], "The %s jar's catching area: a sensor low inside the glass." % name)
        out[PLIST_DIR / ("jar_%s_collide.plist" % name)] = plist_text(
            [jar.wall_plist()], "The %s jar's walls: rim ends, glass sides, rounded floor." % name)
        out[SVG_DIR / ("jar_%s.svg" % name)] = jar.back_svg()
        out[SVG_DIR / ("jar_%s_collide.svg" % name)] = jar.front_svg()
    return out


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for path, text in files().items():
        old = path.read_text() if path.exists() else None
        if old == text:
            continue
        if check:
            stale.append(path)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
            print("wrote", path.relative_to(ROOT))
    if stale:
        for path in stale:
            print("out of date:", path.relative_to(ROOT), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
