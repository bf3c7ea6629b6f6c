#!/usr/bin/env python3
"""Writes the SVG sources of the play screen's head-up display into this folder.

    python3 assets/svg/hud/draw.py      then   assets/render

What it draws: the top banner (the "main_goal" panel's background, 720 x 150, with its soft shadow
inside the canvas), the score plate, the progress track and its fill, the unlit and lit slot stars, the
goal disc and the counter plate, the round pause button (normal and pressed), the booster count badge
and the green "+" buy button (normal and pressed); and the pictures of the flying star "GoalStar" (the
big star, its glow, flash, ring and sparkle). The layout that places them is assets/layout/layouts.py;
the star's movements are written by assets/anim/ui/ui.py.

The shared drawing helpers (gradients, shine, star outline, the soft-shadow filter) come from the
interface script next door, so the HUD keeps the same hand. Rerunning this script gives the same bytes.
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "ui"))
from draw import EDGE, SHADOW_INK, fmt, gold_ring_svg, gold_sparkle_svg, rgrad, shine, star_path, svg, vgrad  # noqa: E402,E501

# Banner colours: grape purple, a shade lighter than the twilight so it reads as a solid bar.
BANNER_STOPS = [(0, "#8F66EC"), (0.45, "#7446D6"), (1, "#4E2AA6")]
# Deep inset ink for plates and the bar's groove.
INSET = "#2A1A6E"


def write(name, text):
    with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
        f.write(text)


def blur(fid, sd):
    return (f'<filter id="{fid}" x="-30%" y="-30%" width="160%" height="160%">'
            f'<feGaussianBlur stdDeviation="{sd}"/></filter>')


# ---------------------------------------------------------------------------------------------------
# The top banner. Its body ends at y 132 in a row of round scallops (the awning over the candy bar);
# the shadow falls below it, inside the canvas, so the lower edge sits softly over the board's bar.

BANNER_W, BANNER_H = 720, 150
SCALLOP_R = 12.0
BODY_BOTTOM = 128.0


def scallop_edge(y, r, width):
    """A path from the top left, down the left side, along a row of round scallops hanging below y,
    and back up the right side."""
    n = int(round(width / (2 * r)))
    step = width / n
    d = [f"M0 0 L0 {fmt(y)}"]
    for i in range(n):
        x1 = (i + 1) * step
        d.append(f"A{fmt(step / 2)} {fmt(r)} 0 0 0 {fmt(x1)} {fmt(y)}")
    d.append(f"L{fmt(width)} 0 Z")
    return " ".join(d)


def draw_banner():
    body = scallop_edge(BODY_BOTTOM, SCALLOP_R, BANNER_W)
    rim = scallop_edge(BODY_BOTTOM - 5, SCALLOP_R - 2, BANNER_W)
    defs = (vgrad("body", BANNER_STOPS, user=(0, BODY_BOTTOM + SCALLOP_R))
            + vgrad("gloss", [(0, "#FFFFFF"), (1, "#FFFFFF")])
            + blur("drop", 3.5) + blur("glow", 6)
            + '<clipPath id="inside"><path d="' + body + '"/></clipPath>')
    # Soft sparkle dots scattered in the banner's top half: quiet, only a texture.
    dots = []
    for i, (x, y, r) in enumerate([(312, 20, 1.6), (470, 14, 1.2), (548, 30, 1.8), (250, 34, 1.1),
                                   (610, 16, 1.3), (690, 40, 1.1), (170, 14, 1.3), (84, 22, 1.0),
                                   (430, 36, 1.0), (520, 8, 1.0)]):
        dots.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFFFFF" opacity="{0.35 + 0.08 * (i % 3)}"/>')
    text = f"""<!-- shadow falling on the candy bar -->
<path d="{body}" fill="{SHADOW_INK}" opacity="0.45" transform="translate(0 7)" filter="url(#drop)"/>
<!-- white rim with the lilac edge, then the body -->
<path d="{body}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="2"/>
<path d="{rim}" fill="url(#body)"/>
<g clip-path="url(#inside)">
<!-- gloss band across the top and a soft light pool at the top left -->
<rect x="0" y="0" width="{BANNER_W}" height="40" fill="#FFFFFF" opacity="0.10"/>
<ellipse cx="120" cy="8" rx="260" ry="44" fill="#FFFFFF" opacity="0.10" filter="url(#glow)"/>
<!-- a thin darker line above the rim gives the edge some depth -->
<path d="{scallop_edge(BODY_BOTTOM - 9, SCALLOP_R - 3, BANNER_W)}" fill="none" stroke="#3A1E86" stroke-width="2" opacity="0.5"/>
{''.join(dots)}
</g>"""
    write("main_top.svg", svg(BANNER_W, BANNER_H, text,
                              "Top banner of the play screen (panel main_goal): grape purple with a "
                              "scalloped white-rimmed edge and its shadow.", defs))


# ---------------------------------------------------------------------------------------------------
# Plates: rounded dark insets that digits sit in.


def plate(name, w, h, comment):
    r = h / 2.0
    defs = (vgrad("in", [(0, "#24145E"), (1, "#3C2690")]) + blur("b", 1.2))
    text = f"""<rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="{fmt(r - 1)}" fill="#FFFFFF" opacity="0.35"/>
<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="{fmt(r - 2)}" fill="url(#in)"/>
<!-- inner shadow at the top edge, light catching the lower lip -->
<rect x="4" y="3" width="{w - 8}" height="{fmt(h * 0.3)}" rx="{fmt(h * 0.15)}" fill="#120A34" opacity="0.45" filter="url(#b)"/>
<path d="M{fmt(r)} {h - 3} L{fmt(w - r)} {h - 3}" stroke="#B9A8E6" stroke-width="1.4" stroke-linecap="round" opacity="0.45"/>"""
    write(name, svg(w, h, text, comment, defs))


def draw_plates():
    plate("main_score_bg.svg", 184, 44, "Score plate: a dark rounded inset behind the score digits.")
    plate("main_goal_numbg.svg", 142, 44, "Goal counter plate: a dark rounded inset behind 'collected:needed'.")


# ---------------------------------------------------------------------------------------------------
# Progress bar: a track with a groove, and a fill that the engine crops from the left.

BAR_W, BAR_H = 292, 30
FILL_W, FILL_H = 278, 16


def draw_bar():
    r = BAR_H / 2.0
    defs = vgrad("groove", [(0, "#1C0F4C"), (1, "#35227E")]) + blur("b", 1.5)
    text = f"""<rect x="2" y="3" width="{BAR_W - 4}" height="{BAR_H - 4}" rx="{fmt(r - 2)}" fill="{SHADOW_INK}" opacity="0.4" filter="url(#b)"/>
<rect x="1" y="1" width="{BAR_W - 2}" height="{BAR_H - 3}" rx="{fmt(r - 1)}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="1.2"/>
<rect x="5" y="5" width="{BAR_W - 10}" height="{BAR_H - 11}" rx="{fmt(r - 5)}" fill="url(#groove)"/>
<rect x="8" y="6" width="{BAR_W - 16}" height="4" rx="2" fill="#0E0630" opacity="0.5" filter="url(#b)"/>"""
    write("main_progress_bg.svg", svg(BAR_W, BAR_H, text, "Progress track: white rim, deep violet groove.",
                                      defs))
    fr = FILL_H / 2.0
    defs = vgrad("fill", [(0, "#FFF08E"), (0.5, "#FFD54A"), (1, "#FF9F43")])
    stripes = []
    for i in range(0, FILL_W + FILL_H, 18):
        stripes.append(f"M{i} {FILL_H} L{i + 9} 0 L{i + 17} 0 L{i + 8} {FILL_H} Z")
    text = f"""<clipPath id="c"><rect x="0" y="0" width="{FILL_W}" height="{FILL_H}" rx="{fmt(fr)}"/></clipPath>
<g clip-path="url(#c)">
<rect x="0" y="0" width="{FILL_W}" height="{FILL_H}" fill="url(#fill)"/>
<path d="{' '.join(stripes)}" fill="#FFFFFF" opacity="0.18"/>
<rect x="4" y="2" width="{FILL_W - 8}" height="4" rx="2" fill="#FFFFFF" opacity="0.7"/>
<rect x="0" y="{FILL_H - 3}" width="{FILL_W}" height="3" fill="#D9731C" opacity="0.45"/>
</g>"""
    write("main_progress_fill.svg", svg(FILL_W, FILL_H, text,
                                        "Progress fill: sunny gold with soft candy stripes and a shine line.",
                                        defs))


# ---------------------------------------------------------------------------------------------------
# Stars. One drawing at any size: the slot stars are 44 x 44, the flying star's picture 88 x 88 with the
# same shape, so at half scale it sits exactly over the slot star.


def star_svg(size, lit, comment):
    s = size / 44.0
    d = star_path(22, 23, 18.5, 8.6, points=5)
    if lit:
        defs = rgrad("g", [(0, "#FFF8C0"), (0.45, "#FFD54A"), (1, "#E0A91A")], cx=0.4, cy=0.35, r=0.7)
        ink = "#D08A12"
    else:
        defs = rgrad("g", [(0, "#7E6CC0"), (0.55, "#4F3C9A"), (1, "#33256E")], cx=0.4, cy=0.35, r=0.7)
        ink = "#2A1C64"
    text = f"""<g transform="scale({fmt(s)})">
<path d="{d}" fill="{SHADOW_INK}" opacity="0.4" transform="translate(1.5 2)" filter="url(#soft)" stroke="{SHADOW_INK}" stroke-width="4" stroke-linejoin="round"/>
<path d="{d}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="5.6" stroke-linejoin="round"/>
<path d="{d}" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="3.8" stroke-linejoin="round"/>
<path d="{d}" fill="url(#g)" stroke="{ink}" stroke-width="0.9" stroke-linejoin="round"/>
{shine(17, 16, 3.8, 1.8, 0.85 if lit else 0.35)}
</g>"""
    return svg(size, size, text, comment, defs)


def draw_stars():
    write("main_star_off.svg", star_svg(44, False, "Unlit star slot on the progress bar: deep violet."))
    write("main_star_on.svg", star_svg(44, True, "Lit star slot on the progress bar: gold."))
    write("goalstar_star.svg", star_svg(88, True, "The flying star's picture: the lit slot star at twice "
                                        "the size, so it can fly in big and settle at half scale."))
    defs = ('<radialGradient id="f" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#FFF8D6" '
            'stop-opacity="0.95"/><stop offset="0.4" stop-color="#FFE066" stop-opacity="0.55"/>'
            '<stop offset="1" stop-color="#FFC247" stop-opacity="0"/></radialGradient>')
    write("goalstar_glow.svg", svg(140, 140, '<circle cx="70" cy="70" r="70" fill="url(#f)"/>',
                                   "Warm golden glow behind the flying star.", defs))
    defs = ('<radialGradient id="f" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#FFFFFF"/>'
            '<stop offset="0.35" stop-color="#FFFFFF" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#FFF8D6" stop-opacity="0"/></radialGradient>')
    write("goalstar_flash.svg", svg(100, 100, '<circle cx="50" cy="50" r="50" fill="url(#f)"/>',
                                    "White flash where the star lands in its slot.", defs))
    write("goalstar_ring.svg", gold_ring_svg(120, "Shock ring of the star's arrival: white and gold, open in the middle."))
    write("goalstar_sparkle.svg", gold_sparkle_svg(28, 3.6, 10, 1.2, 2.8,
                                                   "A four-point golden sparkle with a soft halo, round the flying star."))


# ---------------------------------------------------------------------------------------------------
# The goal disc: a round white-rimmed frame with a deep bowl the goal picture sits in.


def draw_goal_disc():
    n = 108
    c = n / 2.0
    defs = (rgrad("bowl", [(0, "#5C44B4"), (0.7, "#34227E"), (1, "#24165C")], cx=0.5, cy=0.42, r=0.6)
            + vgrad("rim", [(0, "#FFFFFF"), (1, "#E4DAFA")]))
    text = f"""<circle cx="{c + 2}" cy="{c + 3}" r="{c - 5}" fill="{SHADOW_INK}" opacity="0.42" filter="url(#soft)"/>
<circle cx="{c}" cy="{c}" r="{c - 5}" fill="url(#rim)" stroke="{EDGE}" stroke-width="1.5"/>
<circle cx="{c}" cy="{c}" r="{c - 11}" fill="url(#bowl)"/>
<circle cx="{c}" cy="{c}" r="{c - 11}" fill="none" stroke="#1A0E48" stroke-width="2" opacity="0.5"/>
<path d="M{fmt(c - 30)} {fmt(c + 26)} A40 40 0 0 0 {fmt(c + 30)} {fmt(c + 26)}" fill="none" stroke="#8E7CE0" stroke-width="2" stroke-linecap="round" opacity="0.5"/>
{shine(c - 27, c - 30, 10, 4.5, 0.8)}"""
    write("main_goal_bg.svg", svg(n, n, text, "Goal disc: a white-rimmed round frame with a deep violet "
                                  "bowl for the goal picture.", defs))


# ---------------------------------------------------------------------------------------------------
# Round buttons: pause (big, on the banner), buy "+" (small, on a booster), and the count badge.


def round_button(n, light, base, deep, symbol, pressed, comment, rim=3.5):
    c = n / 2.0
    r = c - 4
    drop = 1.5 if pressed else 3.0
    stops = [(0, base), (0.6, deep), (1, deep)] if pressed else [(0, light), (0.6, base), (1, deep)]
    defs = rgrad("disc", stops)
    text = f"""<circle cx="{fmt(c + drop * 0.6)}" cy="{fmt(c + drop)}" r="{fmt(r)}" fill="{SHADOW_INK}" opacity="0.42" filter="url(#soft)"/>
<circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(r)}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="1.2"/>
<circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(r - rim)}" fill="url(#disc)"/>
<circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(r - rim)}" fill="none" stroke="{deep}" stroke-width="1.2" opacity="0.7"/>
{symbol}
{'' if pressed else shine(c - r * 0.42, c - r * 0.5, r * 0.28, r * 0.13, 0.7)}"""
    return svg(n, n, text, comment, defs)


def draw_buttons():
    n = 84
    c = n / 2.0
    for pressed in (False, True):
        dy = 1 if pressed else 0
        bars = (f'<g stroke-linecap="round" stroke-width="9">'
                f'<path d="M{c - 8} {c - 12 + dy + 2} L{c - 8} {c + 12 + dy + 2} M{c + 8} {c - 12 + dy + 2} L{c + 8} {c + 12 + dy + 2}" '
                f'stroke="#1E3F7A" opacity="0.45"/>'
                f'<path d="M{c - 8} {c - 12 + dy} L{c - 8} {c + 12 + dy} M{c + 8} {c - 12 + dy} L{c + 8} {c + 12 + dy}" '
                f'stroke="#FFFFFF"/></g>')
        name = "main_pause_down.svg" if pressed else "main_pause.svg"
        write(name, round_button(n, "#9EDCFF", "#3FA0F0", "#2473C4", bars, pressed,
                                 "Pause button" + (", pressed" if pressed else "") +
                                 ": ocean-blue disc with a white rim and two white bars.", rim=5))
    n = 48
    c = n / 2.0
    for pressed in (False, True):
        dy = 0.8 if pressed else 0
        plus = (f'<g stroke-linecap="round" stroke-width="5.5">'
                f'<path d="M{c} {c - 8 + dy + 1.5} L{c} {c + 8 + dy + 1.5} M{c - 8} {c + dy + 1.5} L{c + 8} {c + dy + 1.5}" '
                f'stroke="#1E5E24" opacity="0.45"/>'
                f'<path d="M{c} {c - 8 + dy} L{c} {c + 8 + dy} M{c - 8} {c + dy} L{c + 8} {c + dy}" stroke="#FFFFFF"/></g>')
        name = "main_skill_buy_down.svg" if pressed else "main_skill_buy.svg"
        write(name, round_button(n, "#B2F08A", "#6CD45A", "#3E9E3A", plus, pressed,
                                 "Buy-more button on a booster" + (", pressed" if pressed else "") +
                                 ": a small leaf-green disc with a white '+'.", rim=3))
    write("main_skill_badge.svg", round_button(44, "#FF8A94", "#F2545B", "#C23345", "", False,
                                               "Booster count badge: a small berry-red disc with a white "
                                               "rim; the count digits sit on it.", rim=3))


def main():
    draw_banner()
    draw_plates()
    draw_bar()
    draw_stars()
    draw_goal_disc()
    draw_buttons()


if __name__ == "__main__":
    main()
