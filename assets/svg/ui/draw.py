#!/usr/bin/env python3
"""Writes the SVG sources of the interface art into this folder.

    python3 assets/svg/ui/draw.py      then   assets/render

What it draws: the six booster icons, the three goal pictures and the pieces of their animations, the
digit atlases (scores, big scores, remaining shots, combo number), the combo word-art and effects, the
three level-map pages and the four level-button star rows. Letters and digits are strokes along letter
skeletons with round caps and joins (no <text>), drawn three times: a soft shadow, a wide outline and the
fill. The script is the source of truth: rerunning it gives the same bytes.

Digit atlases hold one row of cells, read left to right: character c is cell (c - '0'). Every atlas has
the ten digits; the score atlases and the combo atlas go on with ':' (a colon, for "%d:%d" counters) and
';' (drawn as a multiplication sign: a score label writes "%d;%d" for points times a factor).
"""

import math
import os
import random
import types

HERE = os.path.dirname(os.path.abspath(__file__))

SHADOW_INK = "#2A1A5E"
OUTLINE = "#FFFFFF"
EDGE = "#B9A8E6"

# ---------------------------------------------------------------------------------------------------
# Letter skeletons, in a box 100 units high (cap height from y 8 to 92, x-height from 42); y grows down.
# Each entry: (advance width, path).

GLYPHS = {
    "0": (60, "M30 8 C14 8 7 28 7 50 C7 72 14 92 30 92 C46 92 53 72 53 50 C53 28 46 8 30 8 Z"),
    "1": (60, "M17 24 L35 9 L35 92"),
    "2": (60, "M10 28 C10 14 20 8 31 8 C43 8 52 16 52 29 C52 47 30 62 10 92 L54 92"),
    "3": (60, "M10 17 C16 11 23 8 31 8 C44 8 51 16 51 28 C51 40 42 48 29 48 C44 48 54 57 54 70 "
               "C54 84 43 92 30 92 C21 92 14 89 8 83"),
    "4": (60, "M41 92 L41 8 L7 66 L55 66"),
    "5": (60, "M50 8 L15 8 L12 45 C18 40 25 38 31 38 C45 38 54 49 54 64 C54 80 44 92 30 92 "
               "C21 92 14 89 8 83"),
    "6": (60, "M47 11 C42 9 37 8 32 8 C16 8 7 28 7 54 C7 78 16 92 31 92 C45 92 54 82 54 67 "
               "C54 52 44 43 31 43 C20 43 11 50 7 60"),
    "7": (60, "M7 8 L53 8 L24 92"),
    "8": (60, "M30 48 C18 48 10 40 10 28 C10 16 19 8 30 8 C41 8 50 16 50 28 C50 40 42 48 30 48 "
               "C16 48 7 57 7 70 C7 83 17 92 30 92 C43 92 53 83 53 70 C53 57 44 48 30 48 Z"),
    "9": (60, "M13 89 C18 91 23 92 28 92 C44 92 53 72 53 46 C53 22 44 8 29 8 C15 8 6 18 6 33 "
               "C6 48 16 57 29 57 C40 57 49 50 53 40"),
    ":": (60, "M30 34 L30 34.1 M30 76 L30 76.1"),
    ";": (60, "M14 32 L46 74 M46 32 L14 74"),
    "+": (60, "M30 26 L30 78 M5 52 L55 52"),
    "x": (54, "M10 44 L44 90 M44 44 L10 90"),
    "!": (26, "M13 8 L13 62 M13 89 L13 89.1"),
    "G": (62, "M53 22 C47 12 39 8 32 8 C16 8 7 28 7 50 C7 74 17 92 33 92 C45 92 55 84 55 70 "
               "L55 56 L35 56"),
    "S": (60, "M50 20 C45 12 38 8 30 8 C18 8 9 15 9 27 C9 52 53 44 53 70 C53 84 43 92 30 92 "
               "C20 92 12 88 7 80"),
    "o": (56, "M28 42 C14 42 6 52 6 67 C6 82 14 92 28 92 C42 92 50 82 50 67 C50 52 42 42 28 42 Z"),
    "d": (56, "M49 8 L49 92 M49 67 C49 52 41 42 28 42 C14 42 6 52 6 67 C6 82 14 92 28 92 "
               "C41 92 49 82 49 67"),
    "r": (40, "M9 42 L9 92 M9 63 C11 49 21 42 36 44"),
    "e": (54, "M8 66 L48 66 C48 52 40 42 28 42 C14 42 6 52 6 67 C6 82 14 92 28 92 C36 92 42 89 47 83"),
    "a": (54, "M46 44 L46 92 M46 67 C46 52 38 42 26 42 C13 42 6 52 6 67 C6 82 13 92 26 92 "
               "C38 92 46 82 46 67"),
    "t": (42, "M20 14 L20 80 C20 88 24 92 30 92 C33 92 36 91 38 90 M6 44 L36 44"),
    "u": (54, "M8 42 L8 70 C8 84 15 92 27 92 C39 92 46 84 46 70 M46 42 L46 92"),
    "p": (58, "M10 42 L10 112 M10 67 C10 52 18 42 30 42 C43 42 50 52 50 67 C50 82 43 92 30 92 "
               "C18 92 10 82 10 67"),
    "c": (52, "M47 50 C42 45 36 42 28 42 C14 42 6 52 6 67 C6 82 14 92 28 92 C36 92 42 89 47 84"),
    "m": (68, "M8 92 L8 42 M8 60 C8 48 14 42 22 42 C30 42 34 48 34 58 L34 92 M34 58 C34 48 40 42 48 42 "
               "C56 42 60 48 60 58 L60 92"),
    "b": (58, "M10 8 L10 92 M10 67 C10 52 18 42 30 42 C43 42 50 52 50 67 C50 82 43 92 30 92 "
               "C18 92 10 82 10 67"),
    "h": (56, "M9 8 L9 92 M9 62 C9 49 17 42 28 42 C40 42 47 49 47 62 L47 92"),
    "P": (60, "M11 92 L11 8 L31 8 C45 8 53 17 53 30 C53 43 45 52 31 52 L11 52"),
}


def text_width(text, tracking=0.0):
    return sum(GLYPHS[ch][0] for ch in text) + tracking * max(0, len(text) - 1)


def glyph_run(text, x, y, scale, tracking=0.0):
    """(path, transform) pairs for `text` with its box's top-left corner at (x, y)."""
    out = []
    pen = 0.0
    for ch in text:
        adv, d = GLYPHS[ch]
        out.append((d, f"translate({fmt(x + pen * scale)} {fmt(y)}) scale({fmt(scale)})"))
        pen += adv + tracking
    return out


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def lettering(run, fill, fill_w, outline, outline_w, shadow=True, edge=None, shine=True):
    """Stroked letters: shadow, outline (and a faint edge around it), fill, and a thin shine stroke."""
    parts = []
    stroke = 'fill="none" stroke-linecap="round" stroke-linejoin="round"'
    scale_of = lambda t: float(t.split("scale(")[1].rstrip(")"))
    layers = []
    if shadow:
        layers.append(("shadow", SHADOW_INK, fill_w + 2 * outline_w, ' opacity="0.4" filter="url(#soft)"'))
    if edge:
        layers.append(("edge", edge, fill_w + 2 * outline_w + 1.6, ""))
    layers.append(("outline", outline, fill_w + 2 * outline_w, ""))
    layers.append(("fill", fill, fill_w, ""))
    for name, colour, width, extra in layers:
        g = []
        for d, t in run:
            w = width / scale_of(t)
            tt = t
            if name == "shadow":
                tt = f"translate({fmt(width * 0.12)} {fmt(width * 0.18)}) " + t
            g.append(f'<path d="{d}" transform="{tt}" stroke="{colour}" stroke-width="{fmt(w)}"/>')
        parts.append(f'<g {stroke}{extra}>' + "".join(g) + "</g>")
    if shine:
        g = []
        for d, t in run:
            w = fill_w * 0.22 / scale_of(t)
            tt = f"translate({fmt(-fill_w * 0.14)} {fmt(-fill_w * 0.16)}) " + t
            g.append(f'<path d="{d}" transform="{tt}" stroke="#FFFFFF" stroke-width="{fmt(w)}"/>')
        parts.append(f'<g {stroke} opacity="0.55" clip-path="url(#clipfill)">' + "".join(g) + "</g>")
    return "\n".join(parts)


def load_script(name, path):
    """Loads the drawing script at `path` as module `name`, so one script can draw with another's pieces
    (the scripts share a file name and cannot be imported by it)."""
    module = types.ModuleType(name)
    module.__file__ = path
    with open(path, encoding="utf-8") as source:
        exec(compile(source.read(), path, "exec"), module.__dict__)
    return module


def svg(w, h, body, comment, defs=""):
    soft = ('<filter id="soft" x="-20%" y="-20%" width="140%" height="140%">'
            '<feGaussianBlur stdDeviation="1.2"/></filter>')
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<!-- {comment} -->\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'<defs>{soft}{defs}</defs>\n{body}\n</svg>\n')


def write(name, text):
    with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
        f.write(text)


def vgrad(gid, stops, y1=0.0, y2=1.0, user=None):
    units = ""
    if user:
        units = f' gradientUnits="userSpaceOnUse" x1="0" x2="0" y1="{fmt(user[0])}" y2="{fmt(user[1])}"'
    else:
        units = f' x1="0" x2="0" y1="{y1}" y2="{y2}"'
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{gid}"{units}>{s}</linearGradient>'


def rgrad(gid, stops, cx=0.36, cy=0.32, r=0.75):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


def shine(cx, cy, rx, ry, op=0.8):
    return (f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" fill="#FFFFFF" '
            f'opacity="{op}" transform="rotate(-40 {fmt(cx)} {fmt(cy)})"/>')


def star_path(cx, cy, r_out, r_in, points=5, turn=-90.0, round_k=0.0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in pts) + " Z"


# ---------------------------------------------------------------------------------------------------
# Digit atlases



def gold_ring_svg(size, comment):
    """A white-and-gold shock ring, open in the middle, filling a square of `size`."""
    c = size // 2
    defs = ('<radialGradient id="r" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0.66" stop-color="#FFFFFF" stop-opacity="0"/>'
            '<stop offset="0.8" stop-color="#FFFFFF" stop-opacity="0.95"/>'
            '<stop offset="0.9" stop-color="#FFE066" stop-opacity="0.85"/>'
            '<stop offset="1" stop-color="#FF9F43" stop-opacity="0"/></radialGradient>')
    return svg(size, size, f'<circle cx="{c}" cy="{c}" r="{c - 1}" fill="url(#r)"/>', comment, defs)


def gold_sparkle_svg(size, inner, halo, stroke, dot, comment):
    """A four-point golden sparkle with a soft halo in a square of `size`: the star's inner radius,
    the halo's radius, the outline's width and the white dot's radius."""
    c = size // 2
    d = star_path(c, c, c - 1, inner, points=4, turn=-90)
    defs = ('<radialGradient id="h" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#FFE066" '
            'stop-opacity="0.75"/><stop offset="1" stop-color="#FFC247" stop-opacity="0"/></radialGradient>')
    return svg(size, size, f'<circle cx="{c}" cy="{c}" r="{halo}" fill="url(#h)"/>'
               f'<path d="{d}" fill="#FFFBE0" stroke="#FFD54A" stroke-width="{stroke}" '
               f'stroke-linejoin="round"/><circle cx="{c}" cy="{c}" r="{dot}" fill="#FFFFFF"/>', comment, defs)

def atlas(name, chars, cw, ch, fill_stops, outline, comment, edge=None, weight=0.15, folder=HERE):
    """A digit atlas of `chars` in cells of cw x ch; `weight` is the stroke width as a share of the cell
    height; the SVG goes into `folder` (this one by default)."""
    fill_w = weight * ch
    out_w = 0.06 * ch
    scale = (ch - 2 - fill_w - 2 * out_w) / 84.0
    run = []
    for i, c in enumerate(chars):
        adv = GLYPHS[c][0]
        x = i * cw + (cw - adv * scale) / 2.0
        y = (ch - 84.0 * scale) / 2.0 - 8.0 * scale - 0.5
        run += glyph_run(c, x, y, scale)
    defs = vgrad("fill", fill_stops, user=(1, ch - 1))
    defs += f'<clipPath id="clipfill"><rect x="0" y="0" width="{cw * len(chars)}" height="{ch}"/></clipPath>'
    body = lettering(run, "url(#fill)", fill_w, outline, out_w, edge=edge, shine=False)
    with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
        f.write(svg(cw * len(chars), ch, body, comment, defs))


WHITE_FILL = [(0, "#FFFFFF"), (0.55, "#FFFFFF"), (1, "#DCD6F2")]


def draw_atlases():
    score_chars = "0123456789:;"
    atlas("font_score.svg", score_chars, 24, 32, WHITE_FILL, "#3B2C7A",
          "Score digits, cells of 24 x 32: 0-9, ':' and ';' (a multiplication sign). White so a tint "
          "colours them; the deep violet outline stays dark under any tint.")
    atlas("font_bigscore.svg", score_chars, 32, 44, WHITE_FILL, "#3B2C7A",
          "Big score digits (jar and hairball bonuses), cells of 32 x 44: 0-9, ':' and ';' (times). White "
          "so a tint colours them.")
    atlas("font_lave.svg", "0123456789", 26, 34, WHITE_FILL, "#3B2C7A",
          "Remaining-shot digits on the launcher, cells of 26 x 34: 0-9. White so the warning tints "
          "(red, orange) colour them.")
    atlas("font_combo.svg", score_chars, 40, 52,
          [(0, "#FFF8C0"), (0.45, "#FFE066"), (0.55, "#FFC247"), (1, "#FF8A2A")], "#8A3210",
          "Combo number digits, cells of 40 x 52: 0-9, ':' and ';' (times). Gold, not tinted; shown on "
          "the combo badge.", edge=None)


# ---------------------------------------------------------------------------------------------------
# Word-art and combo pieces


def word(name, text, w, h, stops, outline, comment, tilt=-6.0):
    height = h * 0.56
    scale = height / 84.0 if "p" not in text else height / 100.0
    fill_w = 0.17 * height
    out_w = 0.07 * height
    tw = text_width(text, 4) * scale
    x = (w - tw) / 2.0
    y = (h - 84 * scale) / 2.0 - 8 * scale - (0.06 * h if "p" in text else 0)
    run = glyph_run(text, x, y, scale, 4)
    top = y + 8 * scale
    defs = vgrad("fill", stops, user=(top + (42 - 8) * scale * 0.0, top + 84 * scale))
    defs += f'<clipPath id="clipfill"><rect width="{w}" height="{h}"/></clipPath>'
    body = (f'<g transform="rotate({tilt} {w / 2} {h / 2})">'
            + lettering(run, "url(#fill)", fill_w, OUTLINE, out_w, edge=outline) + "</g>")
    write(name, svg(w, h, body, comment, defs))


def draw_combo():
    word("combo_good.svg", "Good!", 230, 110,
         [(0, "#B2F08A"), (0.45, "#8BE26A"), (0.55, "#6CD45A"), (1, "#3E9E3A")], "#2E7A34",
         "\"Good!\" word-art: leaf green letters with a white outline, tilted a little.")
    word("combo_great.svg", "Great!", 240, 110,
         [(0, "#9EDCFF"), (0.45, "#6CC0FA"), (0.55, "#3FA0F0"), (1, "#2473C4")], "#1D5A9E",
         "\"Great!\" word-art: ocean blue letters with a white outline.")
    word("combo_super.svg", "Super!", 240, 120,
         [(0, "#FFB8DA"), (0.45, "#FF9CC6"), (0.55, "#FF7FB0"), (1, "#C23380")], "#9E2F6A",
         "\"Super!\" word-art: candy pink letters with a white outline.")

    # The badge behind the combo number: a round burst with "combo" on a ribbon below the number.
    w, h = 170, 170
    cx, cy = 85, 78
    burst = star_path(cx, cy, 70, 58, points=12, turn=-90)
    run = glyph_run("combo", 0, 0, 1)
    cs = 0.27
    tw = text_width("combo", 3) * cs
    run = glyph_run("combo", cx - tw / 2, 120 - 42 * cs, cs, 3)
    defs = (rgrad("burst", [(0, "#D6B6FF"), (0.6, "#9B6BF2"), (1, "#6B3FC4")])
            + vgrad("ribbon", [(0, "#FF8A94"), (1, "#C23345")])
            + vgrad("txt", [(0, "#FFFFFF"), (1, "#FFF1B3")], user=(120, 140))
            + f'<clipPath id="clipfill"><rect width="{w}" height="{h}"/></clipPath>')
    body = f"""<!-- shadow -->
<path d="{burst}" fill="{SHADOW_INK}" opacity="0.38" transform="translate(3 5)" filter="url(#soft)" stroke="{SHADOW_INK}" stroke-width="8" stroke-linejoin="round"/>
<!-- burst: white rim with a lilac edge, violet body -->
<path d="{burst}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="11" stroke-linejoin="round"/>
<path d="{burst}" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="8" stroke-linejoin="round"/>
<path d="{burst}" fill="url(#burst)" stroke="url(#burst)" stroke-width="1" stroke-linejoin="round"/>
<circle cx="{cx}" cy="{cy}" r="44" fill="#5A32AE" opacity="0.35"/>
{shine(cx - 28, cy - 32, 18, 8, 0.75)}
<!-- ribbon -->
<path d="M22 118 Q85 104 148 118 L140 146 Q85 134 30 146 Z" fill="{SHADOW_INK}" opacity="0.3" transform="translate(2 4)" filter="url(#soft)"/>
<path d="M22 118 Q85 104 148 118 L140 146 Q85 134 30 146 Z" fill="url(#ribbon)" stroke="#FFFFFF" stroke-width="4" stroke-linejoin="round"/>
{lettering(run, "url(#txt)", 4.6, "#9E2436", 1.2, shadow=False, shine=False)}"""
    write("combo_badge.svg", svg(w, h, body, "Combo badge: a violet burst under the combo number, "
                                 "with 'combo' on a ribbon.", defs))

    # Rays behind the big combo and the pop effect.
    rays = []
    for i in range(12):
        a = math.radians(i * 30)
        b = math.radians(i * 30 + 9)
        rays.append(f"M110 110 L{fmt(110 + 108 * math.cos(a))} {fmt(110 + 108 * math.sin(a))} "
                    f"L{fmt(110 + 108 * math.cos(b))} {fmt(110 + 108 * math.sin(b))} Z")
    defs = ('<radialGradient id="ray" cx="0.5" cy="0.5" r="0.5"><stop offset="0.15" stop-color="#FFF8D6"/>'
            '<stop offset="1" stop-color="#FFF1B3" stop-opacity="0"/></radialGradient>')
    body = f'<path d="{" ".join(rays)}" fill="url(#ray)" opacity="0.9"/>'
    write("combo_rays.svg", svg(220, 220, body, "Soft golden rays that turn behind a big combo.", defs))

    defs = ('<radialGradient id="ring" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0.62" stop-color="#FFFFFF" stop-opacity="0"/>'
            '<stop offset="0.8" stop-color="#FFFFFF" stop-opacity="0.95"/>'
            '<stop offset="0.9" stop-color="#FFE066" stop-opacity="0.8"/>'
            '<stop offset="1" stop-color="#FF9F43" stop-opacity="0"/></radialGradient>')
    write("combo_ring.svg", svg(200, 200, '<circle cx="100" cy="100" r="98" fill="url(#ring)"/>',
                                "Shock ring of the combo pop: white and gold, open in the middle.", defs))
    defs = ('<radialGradient id="flash" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#FFFFFF"/>'
            '<stop offset="0.4" stop-color="#FFF8D6" stop-opacity="0.85"/>'
            '<stop offset="1" stop-color="#FFF1B3" stop-opacity="0"/></radialGradient>')
    write("combo_flash.svg", svg(140, 140, '<circle cx="70" cy="70" r="70" fill="url(#flash)"/>',
                                 "Warm white flash at the heart of the combo pop.", defs))
    for nm, light, base, deep in [("gold", "#FFF08E", "#FFD54A", "#E0A91A"),
                                  ("pink", "#FFB8DA", "#FF7FB0", "#D94F8A"),
                                  ("mint", "#A6F5DC", "#4FDDB4", "#25A886")]:
        d = star_path(16, 16, 13, 6, points=5)
        defs = rgrad("s", [(0, light), (0.6, base), (1, deep)])
        body = (f'<path d="{d}" fill="url(#s)" stroke="#FFFFFF" stroke-width="2.2" stroke-linejoin="round"/>'
                + shine(12, 11, 3.4, 1.8, 0.85))
        write(f"combo_star_{nm}.svg", svg(32, 32, body, f"A little {nm} star thrown by the combo pop.", defs))


# ---------------------------------------------------------------------------------------------------
# Goal pictures


def goal_star(size=90):
    s = size / 90.0
    d = star_path(45, 47, 38, 18, points=5)
    defs = (rgrad("g", [(0, "#FFF8C0"), (0.45, "#FFD54A"), (1, "#E0A91A")], cx=0.4, cy=0.35, r=0.7)
            + '<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0.5" stop-color="#FFF1B3" '
            'stop-opacity="0.7"/><stop offset="1" stop-color="#FFF1B3" stop-opacity="0"/></radialGradient>')
    body = f"""<g transform="scale({fmt(s)})">
<circle cx="45" cy="46" r="44" fill="url(#glow)"/>
<path d="{d}" fill="{SHADOW_INK}" opacity="0.38" transform="translate(3 4)" filter="url(#soft)" stroke="{SHADOW_INK}" stroke-width="8" stroke-linejoin="round"/>
<path d="{d}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="10" stroke-linejoin="round"/>
<path d="{d}" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="7" stroke-linejoin="round"/>
<path d="{d}" fill="url(#g)" stroke="#E0A91A" stroke-width="1.5" stroke-linejoin="round"/>
<path d="M36 52 Q45 60 54 52" fill="none" stroke="#A8650E" stroke-width="3" stroke-linecap="round"/>
<circle cx="38" cy="44" r="3" fill="#7A4A0E"/><circle cx="52" cy="44" r="3" fill="#7A4A0E"/>
<circle cx="33" cy="52" r="3.5" fill="#FF8A94" opacity="0.55"/><circle cx="57" cy="52" r="3.5" fill="#FF8A94" opacity="0.55"/>
{shine(34, 30, 7, 3.5, 0.85)}
</g>"""
    return svg(size, size, body, "Goal picture: a plump smiling golden star.", defs)


def goal_cat(size=90):
    s = size / 90.0
    defs = (rgrad("fur", [(0, "#FFD3A0"), (0.55, "#FFA552"), (1, "#D9731C")], cx=0.4, cy=0.35, r=0.75)
            + rgrad("bub", [(0, "#FFFFFF"), (0.7, "#EAF8FF"), (1, "#9EDCFF")], cx=0.36, cy=0.32, r=0.8))
    body = f"""<g transform="scale({fmt(s)})">
<circle cx="47" cy="49" r="38" fill="{SHADOW_INK}" opacity="0.38" filter="url(#soft)"/>
<circle cx="45" cy="46" r="38" fill="#FFFFFF" stroke="{EDGE}" stroke-width="1.5"/>
<circle cx="45" cy="46" r="35" fill="url(#bub)"/>
<!-- kitten head with ears -->
<path d="M22 44 L20 18 L36 30 Q45 27 54 30 L70 18 L68 44 Q70 70 45 70 Q20 70 22 44 Z" fill="url(#fur)" stroke="#B85A16" stroke-width="2.2" stroke-linejoin="round"/>
<path d="M24 24 L33 31 L26 36 Z" fill="#FFB8DA"/><path d="M66 24 L57 31 L64 36 Z" fill="#FFB8DA"/>
<path d="M40 33 L42 41 M45 31 L45 40 M50 33 L48 41" stroke="#D9731C" stroke-width="2.4" stroke-linecap="round"/>
<ellipse cx="36" cy="49" rx="4.2" ry="5.2" fill="#3A2410"/><ellipse cx="54" cy="49" rx="4.2" ry="5.2" fill="#3A2410"/>
<circle cx="37.4" cy="47.2" r="1.6" fill="#FFFFFF"/><circle cx="55.4" cy="47.2" r="1.6" fill="#FFFFFF"/>
<path d="M42 56 L48 56 L45 59 Z" fill="#F2545B" stroke="#C23345" stroke-width="1" stroke-linejoin="round"/>
<path d="M45 59 Q41 63 38 60 M45 59 Q49 63 52 60" fill="none" stroke="#7A3A10" stroke-width="1.6" stroke-linecap="round"/>
<path d="M30 57 L18 55 M30 60 L19 62 M60 57 L72 55 M60 60 L71 62" stroke="#FFFFFF" stroke-width="1.4" stroke-linecap="round" opacity="0.9"/>
{shine(30, 24, 9, 4.5, 0.8)}
</g>"""
    return svg(size, size, body, "Goal picture: a ginger kitten's face in a pale bubble.", defs)


def goal_gem(size=90):
    s = size / 90.0
    hexa = " ".join(f"{fmt(45 + 36 * math.cos(math.radians(a)))} {fmt(46 + 36 * math.sin(math.radians(a)))}"
                    for a in range(0, 360, 60))
    table = " ".join(f"{fmt(45 + 18 * math.cos(math.radians(a)))} {fmt(46 + 18 * math.sin(math.radians(a)))}"
                     for a in range(0, 360, 60))
    defs = (vgrad("gem", [(0, "#FF8A94"), (0.5, "#F2545B"), (1, "#C23345")])
            + vgrad("tab", [(0, "#FFD0D6"), (1, "#FF8A94")]))
    facets = []
    for i in range(6):
        a0 = math.radians(i * 60)
        a1 = math.radians(i * 60 + 60)
        p = (f"M{fmt(45 + 36 * math.cos(a0))} {fmt(46 + 36 * math.sin(a0))} "
             f"L{fmt(45 + 36 * math.cos(a1))} {fmt(46 + 36 * math.sin(a1))} "
             f"L{fmt(45 + 18 * math.cos(a1))} {fmt(46 + 18 * math.sin(a1))} "
             f"L{fmt(45 + 18 * math.cos(a0))} {fmt(46 + 18 * math.sin(a0))} Z")
        op = [0.25, 0.05, 0.0, 0.12, 0.35, 0.45][i]
        col = "#FFFFFF" if i >= 3 else "#6E1020"
        facets.append(f'<path d="{p}" fill="{col}" opacity="{op}"/>')
    body = f"""<g transform="scale({fmt(s)})">
<polygon points="{hexa}" fill="{SHADOW_INK}" opacity="0.38" transform="translate(3 4)" filter="url(#soft)" stroke="{SHADOW_INK}" stroke-width="8" stroke-linejoin="round"/>
<polygon points="{hexa}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="10" stroke-linejoin="round"/>
<polygon points="{hexa}" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="7" stroke-linejoin="round"/>
<polygon points="{hexa}" fill="url(#gem)" stroke="#C23345" stroke-width="1.5" stroke-linejoin="round"/>
{''.join(facets)}
<polygon points="{table}" fill="url(#tab)" stroke="#FFFFFF" stroke-width="1.2" stroke-linejoin="round" opacity="0.95"/>
{shine(35, 35, 7, 3.2, 0.9)}
</g>"""
    return svg(size, size, body, "Goal picture: a faceted ruby gem, flat-topped like the board's gems.", defs)


def draw_goals():
    write("goal_star.svg", goal_star())
    write("goal_cat.svg", goal_cat())
    write("goal_gem.svg", goal_gem())
    defs = ('<radialGradient id="f" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#FFFFFF"/>'
            '<stop offset="0.45" stop-color="#FFF8D6" stop-opacity="0.8"/>'
            '<stop offset="1" stop-color="#FFF1B3" stop-opacity="0"/></radialGradient>')
    write("goal_glow.svg", svg(120, 120, '<circle cx="60" cy="60" r="60" fill="url(#f)"/>',
                               "Soft glow behind a flying goal piece and its arrival flash.", defs))
    d = star_path(9, 9, 8.5, 2.6, points=4, turn=-90)
    write("goal_sparkle.svg", svg(18, 18, f'<path d="{d}" fill="#FFFFFF" stroke="#FFF1B3" stroke-width="0.8" '
                                  'stroke-linejoin="round"/>', "A four-point white sparkle trailing a goal piece."))


# ---------------------------------------------------------------------------------------------------
# Booster icons: a glossy coloured disc with a white rim and the booster's picture on it.


def icon(name, light, base, deep, inner, comment):
    defs = rgrad("disc", [(0, light), (0.6, base), (1, deep)]) + INNER_DEFS
    body = f"""<circle cx="57" cy="59" r="48" fill="{SHADOW_INK}" opacity="0.4" filter="url(#soft)"/>
<circle cx="55" cy="55" r="49" fill="#FFFFFF" stroke="{EDGE}" stroke-width="1.5"/>
<circle cx="55" cy="55" r="44" fill="url(#disc)"/>
<circle cx="55" cy="55" r="44" fill="none" stroke="{deep}" stroke-width="1.5" opacity="0.6"/>
{inner}
{shine(36, 30, 14, 6.5, 0.55)}"""
    write(name, svg(110, 110, body, comment, defs))


INNER_DEFS = (rgrad("bomb", [(0, "#7C8CC8"), (0.55, "#34407A"), (1, "#1A1F44")])
              + rgrad("fire", [(0, "#FFF8C0"), (0.4, "#FFD54A"), (0.75, "#FF9F43"), (1, "#F2545B")], cy=0.6)
              + rgrad("fur", [(0, "#9EDCFF"), (0.6, "#3FA0F0"), (1, "#2473C4")])
              + rgrad("ball", [(0, "#FFFFFF"), (0.6, "#EAF8FF"), (1, "#C6ECFF")])
              + vgrad("gold", [(0, "#FFFFFF"), (0.55, "#FFF8D6"), (1, "#FFE066")]))


def draw_icons():
    bomb = f"""<circle cx="52" cy="62" r="25" fill="url(#bomb)" stroke="#141834" stroke-width="2"/>
<rect x="56" y="30" width="16" height="12" rx="3" transform="rotate(40 64 36)" fill="#B9C2D8" stroke="#5A6478" stroke-width="2"/>
<path d="M70 30 Q76 20 84 22" fill="none" stroke="#8A6A3A" stroke-width="3.5" stroke-linecap="round"/>
<path d="{star_path(86, 21, 9, 3.5, points=6)}" fill="#FFF08E" stroke="#FF9F43" stroke-width="1.6" stroke-linejoin="round"/>
{shine(43, 52, 7, 3.5, 0.8)}"""
    icon("skill_bomb.svg", "#FFC47A", "#FF9F43", "#D9731C", bomb,
         "Booster icon: bomb with a fizzing fuse on a tangerine disc.")
    flame = ("M55 88 C36 88 28 74 30 62 C32 50 40 46 40 34 C48 40 50 46 50 50 C52 42 56 32 64 24 "
             "C64 36 76 44 78 58 C80 74 72 88 55 88 Z")
    core = "M55 84 C44 84 40 76 41 69 C42 62 48 60 50 54 C54 60 58 58 60 52 C66 60 70 66 68 72 C67 80 62 84 55 84 Z"
    fire = f"""<path d="{flame}" fill="url(#fire)" stroke="#C23345" stroke-width="2.2" stroke-linejoin="round"/>
<path d="{core}" fill="#FFF8C0" opacity="0.9"/>
{shine(46, 56, 5, 2.6, 0.7)}"""
    icon("skill_fire.svg", "#FF8A94", "#F2545B", "#C23345", fire,
         "Booster icon: a fireball flame on a berry red disc.")
    bands = ["#F2545B", "#FF9F43", "#FFD54A", "#6CD45A", "#3FA0F0", "#9B6BF2"]
    arcs = []
    for i, c in enumerate(bands):
        r = 34 - i * 5
        arcs.append(f'<path d="M{55 - r} 68 A{r} {r} 0 0 1 {55 + r} 68" fill="none" stroke="{c}" '
                    f'stroke-width="5.4" stroke-linecap="round"/>')
    rainbow = (f'<path d="M21 68 A34 34 0 0 1 89 68" fill="none" stroke="#FFFFFF" stroke-width="36" '
               f'stroke-linecap="round" opacity="0.0"/>' + "".join(arcs)
               + '<circle cx="24" cy="74" r="9" fill="#FFFFFF"/><circle cx="32" cy="76" r="7" fill="#FFFFFF"/>'
               '<circle cx="16" cy="77" r="6" fill="#FFFFFF"/>'
               '<circle cx="86" cy="74" r="9" fill="#FFFFFF"/><circle cx="78" cy="76" r="7" fill="#FFFFFF"/>'
               '<circle cx="94" cy="77" r="6" fill="#FFFFFF"/>')
    icon("skill_rainbow.svg", "#D6B6FF", "#9B6BF2", "#6B3FC4", rainbow,
         "Booster icon: a rainbow between two clouds on a grape purple disc.")
    tufts = []
    for i in range(16):
        a = math.radians(i * 22.5)
        tufts.append(f'<circle cx="{fmt(55 + 24 * math.cos(a))}" cy="{fmt(58 + 24 * math.sin(a))}" r="8"/>')
    maoqiu = f"""<g fill="url(#fur)" stroke="#2473C4" stroke-width="1.5">{''.join(tufts)}</g>
<circle cx="55" cy="58" r="25" fill="url(#fur)"/>
<ellipse cx="47" cy="56" rx="7" ry="8.5" fill="#FFFFFF"/><ellipse cx="63" cy="56" rx="7" ry="8.5" fill="#FFFFFF"/>
<circle cx="48.5" cy="57.5" r="4" fill="#1A1F44"/><circle cx="64.5" cy="57.5" r="4" fill="#1A1F44"/>
<circle cx="50" cy="55.8" r="1.5" fill="#FFFFFF"/><circle cx="66" cy="55.8" r="1.5" fill="#FFFFFF"/>
<path d="M50 68 Q55 72 60 68" fill="none" stroke="#1A1F44" stroke-width="2.2" stroke-linecap="round"/>
{shine(42, 42, 7, 3.2, 0.7)}"""
    icon("skill_maoqiu.svg", "#B2F08A", "#6CD45A", "#3E9E3A", maoqiu,
         "Booster icon: a fluffy blue hairball on a leaf green disc.")
    run = glyph_run("+5", 55 - text_width("+5", 2) * 0.42 / 2, 55 - 50 * 0.42, 0.42, 2)
    add5 = (f'<circle cx="55" cy="55" r="32" fill="url(#ball)" opacity="0.35"/>'
            + lettering(run, "url(#gold)", 8.5, "#1E7A62", 3.0, shine=False))
    icon("skill_add5.svg", "#A6F5DC", "#4FDDB4", "#25A886", add5,
         "Booster icon: '+5' extra shots on a mint disc.")
    run = glyph_run("x2", 55 - text_width("x2", 2) * 0.42 / 2, 55 - 56 * 0.42, 0.42, 2)
    double = (f'<path d="{star_path(55, 57, 38, 30, points=10)}" fill="#FFF08E" opacity="0.45"/>'
              + lettering(run, "url(#gold)", 8.5, "#9A5A08", 3.0, shine=False))
    icon("skill_double.svg", "#FFF08E", "#FFD54A", "#E0A91A", double,
         "Booster icon: 'x2' double score on a sunny yellow disc with a burst.")


# ---------------------------------------------------------------------------------------------------
# Level-button star rows: three stars in a gentle arc, gold for those earned, lilac-grey for the rest.


def draw_level_stars():
    w, h = 210, 80
    defs = (rgrad("gold", [(0, "#FFF8C0"), (0.45, "#FFD54A"), (1, "#E0A91A")], cx=0.4, cy=0.35, r=0.7)
            + rgrad("grey", [(0, "#EEEAF8"), (0.5, "#C9C1E2"), (1, "#9C92BE")], cx=0.4, cy=0.35, r=0.7))
    spots = [(40, 46, 26, -12), (105, 38, 31, 0), (170, 46, 26, 12)]
    for n in range(4):
        parts = []
        for i, (cx, cy, r, rot) in enumerate(spots):
            d = star_path(cx, cy, r, r * 0.48, points=5)
            earned = i < n
            fill = "url(#gold)" if earned else "url(#grey)"
            ink = "#E0A91A" if earned else "#8A80AE"
            g = [f'<path d="{d}" fill="{SHADOW_INK}" opacity="0.38" transform="translate(2 3)" '
                 f'filter="url(#soft)" stroke="{SHADOW_INK}" stroke-width="6" stroke-linejoin="round"/>',
                 f'<path d="{d}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="8" stroke-linejoin="round"/>',
                 f'<path d="{d}" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="5.5" stroke-linejoin="round"/>',
                 f'<path d="{d}" fill="{fill}" stroke="{ink}" stroke-width="1.2" stroke-linejoin="round"/>',
                 shine(cx - r * 0.3, cy - r * 0.4, r * 0.2, r * 0.1, 0.85 if earned else 0.6)]
            parts.append(f'<g transform="rotate({rot} {cx} {cy})">' + "".join(g) + "</g>")
        write(f"level_stars_{n}.svg", svg(w, h, "\n".join(parts),
                                          f"Level button stars: {n} of 3 earned (gold), the rest lilac-grey.",
                                          defs))


# ---------------------------------------------------------------------------------------------------
# Level-map pages, 720 x 1280. Each page fades at its top and bottom edge into the same band of cloud
# (flat #F4FAFF over the last 26 units), so the pages tile vertically in any order. Scenery keeps to the
# left and right edges; the middle, where the level buttons scroll, stays calm.

W, H = 720, 1280
SEAM = "#F4FAFF"


def cloud_band(y, flip):
    """A row of fluffy clouds hiding a page edge at y (0 or H); flip is True at the top."""
    rnd = random.Random(7)
    out = []
    sign = 1 if flip else -1
    base = y + sign * 14
    for i in range(13):
        cx = -30 + i * 64 + rnd.uniform(-10, 10)
        r = rnd.uniform(38, 54)
        cy = base + sign * rnd.uniform(8, 26)
        out.append(f'<circle cx="{fmt(cx)}" cy="{fmt(cy + sign * 6)}" r="{fmt(r)}" fill="#D8EEFC"/>')
    for i in range(13):
        cx = -30 + i * 64 + rnd.uniform(-10, 10)
        r = rnd.uniform(34, 50)
        cy = base + sign * rnd.uniform(0, 18)
        out.append(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="#FFFFFF"/>')
    top = 0 if flip else H - 30
    out.append(f'<rect x="0" y="{top}" width="{W}" height="30" fill="{SEAM}"/>')
    return "\n".join(out)


def page(name, ground_stops, scenery, comment, extra_defs=""):
    defs = (vgrad("ground", ground_stops)
            + '<radialGradient id="calm" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#FFFFFF" '
            'stop-opacity="0.22"/><stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>'
            + '<filter id="blur4"><feGaussianBlur stdDeviation="4"/></filter>'
            + extra_defs)
    body = f"""<rect width="{W}" height="{H}" fill="url(#ground)"/>
<!-- a soft light lane down the middle where the level buttons go -->
<ellipse cx="360" cy="640" rx="250" ry="700" fill="url(#calm)"/>
{scenery}
<!-- cloud seams top and bottom -->
{cloud_band(0, True)}
{cloud_band(H, False)}"""
    write(name, svg(W, H, body, comment, defs))


def shadow_ellipse(cx, cy, rx, ry, op=0.3):
    return (f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" fill="{SHADOW_INK}" '
            f'opacity="{op}" filter="url(#blur4)"/>')


def tree(x, y, s):
    return f"""<g transform="translate({fmt(x)} {fmt(y)}) scale({fmt(s)})">
{shadow_ellipse(14, 62, 46, 14)}
<rect x="-8" y="20" width="16" height="42" rx="7" fill="#A86B3C"/>
<circle cx="-22" cy="6" r="30" fill="url(#leaf)"/><circle cx="22" cy="4" r="30" fill="url(#leaf)"/>
<circle cx="0" cy="-20" r="36" fill="url(#leaf)"/>
{shine(-14, -34, 12, 6, 0.45)}
</g>"""


def flower(x, y, col, s=1.0):
    petals = "".join(f'<circle cx="{fmt(7 * math.cos(math.radians(a)))}" cy="{fmt(7 * math.sin(math.radians(a)))}" '
                     f'r="5.5" fill="{col}"/>' for a in range(0, 360, 72))
    return (f'<g transform="translate({fmt(x)} {fmt(y)}) scale({fmt(s)})">{petals}'
            f'<circle r="4" fill="#FFE066"/></g>')


def bush(x, y, s):
    return f"""<g transform="translate({fmt(x)} {fmt(y)}) scale({fmt(s)})">
{shadow_ellipse(8, 20, 44, 10)}
<circle cx="-20" cy="4" r="20" fill="url(#leaf)"/><circle cx="18" cy="4" r="22" fill="url(#leaf)"/>
<circle cx="0" cy="-8" r="24" fill="url(#leaf)"/>{shine(-8, -18, 8, 4, 0.4)}</g>"""


def draw_meadow():
    rnd = random.Random(11)
    defs = (rgrad("leaf", [(0, "#B2F08A"), (0.6, "#55B548"), (1, "#3E9B40")])
            + rgrad("pond", [(0, "#C6ECFF"), (0.6, "#86CFF8"), (1, "#3FA0F0")], cx=0.4, cy=0.4, r=0.7))
    sc = []
    # grass tufts and lighter patches all over, faint in the middle
    for i in range(60):
        x = rnd.uniform(0, W)
        y = rnd.uniform(60, H - 60)
        op = 0.35 if (x < 170 or x > 550) else 0.12
        sc.append(f'<ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="{fmt(rnd.uniform(30, 70))}" ry="{fmt(rnd.uniform(10, 22))}" '
                  f'fill="#CFF3A8" opacity="{op}"/>')
    # pond at the lower left and one at the upper right
    sc.append(shadow_ellipse(100, 930, 100, 52, 0.2))
    sc.append('<ellipse cx="96" cy="922" rx="96" ry="50" fill="#FFFFFF" opacity="0.6"/>'
              '<ellipse cx="96" cy="922" rx="88" ry="44" fill="url(#pond)"/>'
              '<ellipse cx="70" cy="910" rx="26" ry="7" fill="#FFFFFF" opacity="0.6"/>'
              '<ellipse cx="130" cy="935" rx="14" ry="5" fill="#6CD45A"/>')
    sc.append('<ellipse cx="650" cy="330" rx="80" ry="40" fill="#FFFFFF" opacity="0.6"/>'
              '<ellipse cx="650" cy="330" rx="73" ry="35" fill="url(#pond)"/>'
              '<ellipse cx="630" cy="320" rx="22" ry="6" fill="#FFFFFF" opacity="0.6"/>')
    # trees and bushes along both edges
    for y in range(150, H - 120, 210):
        sc.append(tree(rnd.uniform(20, 70), y + rnd.uniform(-30, 30), rnd.uniform(0.8, 1.05)))
        sc.append(tree(rnd.uniform(650, 700), y + 100 + rnd.uniform(-30, 30), rnd.uniform(0.8, 1.05)))
    for y in range(230, H - 120, 260):
        sc.append(bush(rnd.uniform(130, 170), y, 0.7))
        sc.append(bush(rnd.uniform(560, 600), y + 130, 0.7))
    cols = ["#FF7FB0", "#FFFFFF", "#FF9F43", "#9B6BF2", "#F2545B"]
    for i in range(70):
        x = rnd.choice([rnd.uniform(10, 180), rnd.uniform(540, 710)])
        sc.append(flower(x, rnd.uniform(70, H - 70), rnd.choice(cols), rnd.uniform(0.6, 1.0)))
    page("bg_map_1.svg", [(0, "#A8E28E"), (0.5, "#8CD670"), (1, "#7ACB5E")], "\n".join(sc),
         "Level map page 1, the meadow: trees, bushes, ponds and flowers along the edges, calm grass in "
         "the middle; cloud seams top and bottom so pages tile.", defs)


def palm(x, y, s, flip=1):
    fronds = []
    for a in (-150, -110, -70, -30, 10):
        rad = math.radians(a)
        ex, ey = 54 * math.cos(rad), 54 * math.sin(rad) + 18
        fronds.append(f'<path d="M0 0 Q{fmt(ex * 0.5)} {fmt(ey * 0.5 - 22)} {fmt(ex)} {fmt(ey)}" fill="none" '
                      f'stroke="url(#palmleaf)" stroke-width="16" stroke-linecap="round"/>')
    return f"""<g transform="translate({fmt(x)} {fmt(y)}) scale({fmt(s * flip)} {fmt(s)})">
{shadow_ellipse(30, 118, 50, 10)}
<path d="M8 118 Q0 60 -4 0" fill="none" stroke="#C98A4E" stroke-width="13" stroke-linecap="round"/>
<path d="M8 118 Q0 60 -4 0" fill="none" stroke="#A86B3C" stroke-width="13" stroke-linecap="round" stroke-dasharray="3 10"/>
{''.join(fronds)}
<circle cx="-6" cy="8" r="6" fill="#8A5A2E"/><circle cx="5" cy="9" r="6" fill="#8A5A2E"/>
</g>"""


def shell(x, y, s, col):
    return f"""<g transform="translate({fmt(x)} {fmt(y)}) scale({fmt(s)})">
<path d="M-14 6 Q-16 -12 0 -16 Q16 -12 14 6 Q0 12 -14 6 Z" fill="{col}" stroke="#FFFFFF" stroke-width="2" stroke-linejoin="round"/>
<path d="M0 -14 L0 8 M-8 -10 L-5 8 M8 -10 L5 8" stroke="#FFFFFF" stroke-width="1.6" stroke-linecap="round" opacity="0.8"/></g>"""


def starfish(x, y, s, rot):
    d = star_path(0, 0, 14, 6, points=5)
    return (f'<g transform="translate({fmt(x)} {fmt(y)}) rotate({fmt(rot)}) scale({fmt(s)})">'
            f'<path d="{d}" fill="#FF9F43" stroke="#D9731C" stroke-width="3" stroke-linejoin="round"/>'
            f'<circle r="2" fill="#FFC47A"/></g>')


def draw_beach():
    rnd = random.Random(23)
    defs = (vgrad("palmleaf", [(0, "#7ACB5E"), (1, "#3E9B40")])
            + vgrad("sea", [(0, "#4FDDB4"), (1, "#3FA0F0")]))
    sc = []
    # the sea along the right edge with a wavy foam line
    pts = []
    for i in range(0, 33):
        y = i * 40
        x = 590 + 18 * math.sin(i * 0.9) + 8 * math.sin(i * 2.1)
        pts.append((x, y))
    shore = "M720 0 L" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in pts) + f" L720 {H} Z"
    sc.append(f'<path d="{shore}" fill="#FFF4DA" transform="translate(-14 0)"/>')
    sc.append(f'<path d="{shore}" fill="url(#sea)"/>')
    foam = "M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in pts)
    sc.append(f'<path d="{foam}" fill="none" stroke="#FFFFFF" stroke-width="9" stroke-linecap="round" '
              f'stroke-linejoin="round" opacity="0.9"/>')
    for i in range(18):
        y = rnd.uniform(60, H - 60)
        x = rnd.uniform(640, 700)
        sc.append(f'<path d="M{fmt(x - 14)} {fmt(y)} Q{fmt(x - 7)} {fmt(y - 7)} {fmt(x)} {fmt(y)} '
                  f'Q{fmt(x + 7)} {fmt(y - 7)} {fmt(x + 14)} {fmt(y)}" fill="none" stroke="#FFFFFF" '
                  f'stroke-width="3" stroke-linecap="round" opacity="0.7"/>')
    # sand ripples and specks, faint in the middle
    for i in range(50):
        x = rnd.uniform(0, 590)
        y = rnd.uniform(60, H - 60)
        op = 0.4 if x < 170 else 0.15
        sc.append(f'<path d="M{fmt(x)} {fmt(y)} q20 -8 40 0" fill="none" stroke="#E8C98A" stroke-width="3" '
                  f'stroke-linecap="round" opacity="{op}"/>')
    for y in range(140, H - 150, 230):
        sc.append(palm(rnd.uniform(40, 80), y + rnd.uniform(-20, 20), rnd.uniform(0.85, 1.05)))
    cols = ["#FFB8DA", "#FFC47A", "#D6B6FF", "#FFFFFF"]
    for i in range(16):
        sc.append(shell(rnd.uniform(130, 180), rnd.uniform(80, H - 80), rnd.uniform(0.7, 1.0), rnd.choice(cols)))
    for i in range(8):
        sc.append(starfish(rnd.uniform(540, 580), rnd.uniform(80, H - 80), rnd.uniform(0.8, 1.1),
                           rnd.uniform(0, 70)))
    # a striped beach umbrella and a ball on the left
    sc.append(f"""<g transform="translate(120 640)">{shadow_ellipse(24, 70, 56, 12)}
<path d="M0 -10 L6 72" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>
<path d="M-52 -4 Q0 -60 52 -4 Z" fill="#F2545B" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"/>
<path d="M-18 -4 Q0 -52 0 -40 Q0 -52 18 -4 Z" fill="#FFFFFF" opacity="0.9"/></g>""")
    sc.append('<g transform="translate(150 1030)"><circle r="20" fill="#FFFFFF" stroke="#3FA0F0" stroke-width="2"/>'
              '<path d="M-20 0 A20 20 0 0 1 20 0 Z" fill="#3FA0F0"/><path d="M-8 -18 A20 20 0 0 1 8 -18 L0 0 Z" '
              'fill="#FFD54A"/>' + shine(-7, -8, 5, 2.4, 0.8) + '</g>')
    page("bg_map_2.svg", [(0, "#FFEFC6"), (0.5, "#FBE3AE"), (1, "#F5D597")], "\n".join(sc),
         "Level map page 2, the beach: palms, shells and an umbrella on the left, the sea with foam along "
         "the right, plain sand in the middle; cloud seams top and bottom so pages tile.", defs)


def lollipop(x, y, s, a, b):
    swirl = "".join(f'<path d="M0 0 A{r} {r} 0 0 1 {r * 2} 0" transform="translate({-r} 0) rotate({i * 70} {r} 0)" '
                    f'fill="none" stroke="{b}" stroke-width="5" stroke-linecap="round"/>' for i, r in enumerate((6, 12, 18)))
    return f"""<g transform="translate({fmt(x)} {fmt(y)}) scale({fmt(s)})">
{shadow_ellipse(16, 86, 30, 8)}
<path d="M0 20 L0 86" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round"/>
<circle r="26" fill="{a}" stroke="#FFFFFF" stroke-width="4"/>{swirl}
{shine(-9, -11, 8, 4, 0.75)}</g>"""


def cane(x, y, s):
    return f"""<g transform="translate({fmt(x)} {fmt(y)}) scale({fmt(s)})">
{shadow_ellipse(10, 78, 24, 7)}
<path d="M0 78 L0 0 Q0 -22 18 -22 Q34 -22 34 -6" fill="none" stroke="#FFFFFF" stroke-width="13" stroke-linecap="round"/>
<path d="M0 78 L0 0 Q0 -22 18 -22 Q34 -22 34 -6" fill="none" stroke="#F2545B" stroke-width="13" stroke-linecap="butt" stroke-dasharray="8 8"/></g>"""


def gumdrop(x, y, s, a, d):
    return f"""<g transform="translate({fmt(x)} {fmt(y)}) scale({fmt(s)})">
{shadow_ellipse(4, 14, 22, 5)}
<path d="M-18 14 Q-20 -16 0 -18 Q20 -16 18 14 Z" fill="{a}" stroke="{d}" stroke-width="2" stroke-linejoin="round"/>
{shine(-6, -6, 5, 2.5, 0.8)}</g>"""


def mountain(x, y, s, col):
    return f"""<g transform="translate({fmt(x)} {fmt(y)}) scale({fmt(s)})">
<path d="M-90 40 Q-40 -80 0 -90 Q40 -80 90 40 Z" fill="{col}"/>
<path d="M-42 -46 Q-20 -84 0 -90 Q20 -84 42 -46 Q30 -34 20 -44 Q10 -30 0 -44 Q-10 -30 -20 -44 Q-30 -34 -42 -46 Z" fill="#FFFFFF"/>
{shine(-24, -50, 10, 4, 0.35)}</g>"""


def draw_candy():
    rnd = random.Random(37)
    defs = ""
    sc = []
    for i in range(40):
        x = rnd.uniform(0, W)
        y = rnd.uniform(60, H - 60)
        op = 0.35 if (x < 170 or x > 550) else 0.12
        sc.append(f'<ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="{fmt(rnd.uniform(30, 70))}" ry="{fmt(rnd.uniform(10, 20))}" '
                  f'fill="#FFFFFF" opacity="{op}"/>')
    mcols = ["#E6B8F2", "#FFB8DA", "#D6B6FF"]
    for i, y in enumerate(range(170, H - 100, 250)):
        sc.append(mountain(rnd.uniform(10, 50), y, rnd.uniform(0.8, 1.0), mcols[i % 3]))
        sc.append(mountain(rnd.uniform(670, 710), y + 120, rnd.uniform(0.8, 1.0), mcols[(i + 1) % 3]))
    pairs = [("#FF7FB0", "#FFFFFF"), ("#9EDCFF", "#FFFFFF"), ("#FFD54A", "#FF7FB0"), ("#B2F08A", "#FFFFFF")]
    for y in range(260, H - 160, 280):
        a, b = rnd.choice(pairs)
        sc.append(lollipop(rnd.uniform(140, 170), y, 0.8, a, b))
        a, b = rnd.choice(pairs)
        sc.append(lollipop(rnd.uniform(560, 590), y + 140, 0.8, a, b))
    for y in range(120, H - 120, 330):
        sc.append(cane(rnd.uniform(100, 120), y + 80, 0.8))
        sc.append(cane(rnd.uniform(600, 620), y, 0.8))
    gums = [("#FF8A94", "#C23345"), ("#FFF08E", "#E0A91A"), ("#A6F5DC", "#25A886"), ("#D6B6FF", "#6B3FC4")]
    for i in range(30):
        a, d = rnd.choice(gums)
        x = rnd.choice([rnd.uniform(20, 180), rnd.uniform(540, 700)])
        sc.append(gumdrop(x, rnd.uniform(80, H - 80), rnd.uniform(0.6, 0.9), a, d))
    # sprinkles
    scol = ["#FF7FB0", "#FFD54A", "#4FDDB4", "#3FA0F0", "#9B6BF2"]
    for i in range(120):
        x = rnd.uniform(0, W)
        y = rnd.uniform(60, H - 60)
        op = 0.8 if (x < 180 or x > 540) else 0.3
        a = rnd.uniform(0, 180)
        sc.append(f'<path d="M-5 0 L5 0" transform="translate({fmt(x)} {fmt(y)}) rotate({fmt(a)})" '
                  f'stroke="{rnd.choice(scol)}" stroke-width="4" stroke-linecap="round" opacity="{op}"/>')
    page("bg_map_3.svg", [(0, "#FBDDF0"), (0.5, "#F5CDEB"), (1, "#EBC3EE")], "\n".join(sc),
         "Level map page 3, the candy mountains: iced pink and lilac peaks, lollipops, candy canes, "
         "gumdrops and sprinkles along the edges; cloud seams top and bottom so pages tile.", defs)


def main():
    draw_atlases()
    draw_combo()
    draw_goals()
    draw_icons()
    draw_level_stars()
    draw_meadow()
    draw_beach()
    draw_candy()


if __name__ == "__main__":
    main()
