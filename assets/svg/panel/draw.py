#!/usr/bin/env python3
"""Writes the SVG sources of the dialog art into this folder: the pause dialog, the result panels (won
and lost), the continue panel, the rate prompt and the tutorial overlay.

    python3 assets/svg/panel/draw.py      then   assets/render

What it draws: the dialog boards (one per dialog, at the size the layout shows it), the title ribbons,
the pill and round buttons with their pressed (and where the game disables them, disabled) pictures,
the two-position sound switches and their icons, the result stars and score plate, the lost-level
bubble, the continue panel's three bubbles and coin plate, the rate prompt's star row, the tutorial's
card, step pictures, arrow and next button, the pieces of the result star's sparkle ("win_star") and the
tutorial finger. The layouts that place them are in assets/layout/layouts.py; the two skeletal
animations are written by assets/anim/panel/panel.py.

The shared helpers (gradients, shine, star outline, digit lettering, the soft-shadow filter) come from
the interface script next door, so the dialogs keep the HUD's hand. Rerunning gives the same bytes.
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "ui"))
from draw import EDGE, SHADOW_INK, fmt, glyph_run, gold_ring_svg, gold_sparkle_svg, lettering, rgrad, shine, star_path, svg, text_width, vgrad  # noqa: E402,E501

# Palette rows (light, base, deep) of assets/README.md.
BERRY = ("#FF8A94", "#F2545B", "#C23345")
TANGERINE = ("#FFC47A", "#FF9F43", "#D9731C")
SUNNY = ("#FFF08E", "#FFD54A", "#E0A91A")
LEAF = ("#B2F08A", "#6CD45A", "#3E9E3A")
MINT = ("#A6F5DC", "#4FDDB4", "#25A886")
OCEAN = ("#9EDCFF", "#3FA0F0", "#2473C4")
GRAPE = ("#D6B6FF", "#9B6BF2", "#6B3FC4")
CANDY = ("#FFB8DA", "#FF7FB0", "#D94F8A")
GREY = ("#E4E0F0", "#B9B3CC", "#8C84A6")


def write(name, text):
    with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
        f.write(text)


def blur(fid, sd):
    return (f'<filter id="{fid}" x="-30%" y="-30%" width="160%" height="160%">'
            f'<feGaussianBlur stdDeviation="{sd}"/></filter>')


# ---------------------------------------------------------------------------------------------------
# Boards: the dialog's body. A white rim with the lilac edge round a pale lavender body that darkens a
# little to the bottom, a soft shadow down and to the right inside the canvas, and a faint inner well
# where the content sits.

BOARD_MARGIN = 14


def board(name, w, h, comment, well=None):
    m = BOARD_MARGIN
    bw, bh = w - 2 * m, h - 2 * m
    r = 44
    defs = (vgrad("body", [(0, "#FFFFFF"), (0.18, "#F7F2FF"), (1, "#E2D6FA")])
            + vgrad("well", [(0, "#E6DCFB"), (1, "#F4EEFF")]) + blur("drop", 6))
    well_svg = ""
    if well:
        wx, wy, ww, wh = well
        well_svg = (f'<rect x="{m + wx}" y="{m + wy}" width="{ww}" height="{wh}" rx="28" fill="url(#well)"/>'
                    f'<rect x="{m + wx}" y="{m + wy}" width="{ww}" height="{wh}" rx="28" fill="none" '
                    f'stroke="#CDBEF0" stroke-width="2"/>'
                    f'<path d="M{m + wx + 28} {m + wy + 3} L{m + wx + ww - 28} {m + wy + 3}" stroke="#B9A8E6" '
                    f'stroke-width="3" stroke-linecap="round" opacity="0.5"/>')
    body = f"""<!-- shadow -->
<rect x="{m + 4}" y="{m + 9}" width="{bw}" height="{bh}" rx="{r}" fill="{SHADOW_INK}" opacity="0.42" filter="url(#drop)"/>
<!-- white rim with the lilac edge, then the body -->
<rect x="{m}" y="{m}" width="{bw}" height="{bh}" rx="{r}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="2.5"/>
<rect x="{m + 8}" y="{m + 8}" width="{bw - 16}" height="{bh - 16}" rx="{r - 8}" fill="url(#body)"/>
<rect x="{m + 8}" y="{m + 8}" width="{bw - 16}" height="{bh - 16}" rx="{r - 8}" fill="none" stroke="#CDBEF0" stroke-width="1.5"/>
<!-- light from the top left -->
{shine(m + 52, m + 34, 26, 9, 0.9)}
<circle cx="{m + 92}" cy="{m + 20}" r="4" fill="#FFFFFF" opacity="0.9"/>
{well_svg}"""
    write(name, svg(w, h, body, comment, defs))


def ribbon(name, w, h, col, comment):
    """A title ribbon: a rounded band with folded tails behind both ends."""
    light, base, deep = col
    tail = 34
    top, bot = 14, h - 22
    bh = bot - top
    defs = vgrad("band", [(0, light), (0.45, base), (1, deep)]) + vgrad("tail", [(0, base), (1, deep)]) + blur("d", 3)
    lt = (f"M{tail + 8} {top + 16} L6 {top + 16} Q0 {top + 16} 4 {top + 22} L{tail * 0.6} {top + 16 + bh / 2} "
          f"L4 {bot + 10} Q0 {bot + 16} 6 {bot + 16} L{tail + 8} {bot + 16} Z")
    rt = lt.replace("M", "M").split()
    body = f"""<!-- tails, folded behind the band -->
<g>
<path d="{lt}" fill="url(#tail)" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"/>
<path d="{lt}" fill="url(#tail)" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round" transform="translate({w} 0) scale(-1 1)"/>
<path d="M{tail + 8} {bot} L{tail + 8} {bot + 16} L{tail - 8} {bot} Z" fill="{deep}" opacity="0.9"/>
<path d="M{w - tail - 8} {bot} L{w - tail - 8} {bot + 16} L{w - tail + 8} {bot} Z" fill="{deep}" opacity="0.9"/>
</g>
<!-- shadow, white rim, band -->
<rect x="{tail + 2}" y="{top + 6}" width="{w - 2 * tail}" height="{bh}" rx="{bh / 2}" fill="{SHADOW_INK}" opacity="0.4" filter="url(#d)"/>
<rect x="{tail - 2}" y="{top - 2}" width="{w - 2 * tail + 4}" height="{bh + 4}" rx="{bh / 2 + 2}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="1.5"/>
<rect x="{tail + 3}" y="{top + 3}" width="{w - 2 * tail - 6}" height="{bh - 6}" rx="{bh / 2 - 3}" fill="url(#band)"/>
<rect x="{tail + 22}" y="{top + 8}" width="{w - 2 * tail - 44}" height="{bh * 0.22}" rx="{bh * 0.11}" fill="#FFFFFF" opacity="0.28"/>
<path d="M{tail + 20} {bot - 8} L{w - tail - 20} {bot - 8}" stroke="{deep}" stroke-width="2" stroke-linecap="round" opacity="0.5"/>"""
    write(name, svg(w, h, body, comment, defs))


# ---------------------------------------------------------------------------------------------------
# Buttons. A pill or disc with a white rim, a candy body from the light tint to the deep shade, a lip of
# the deep shade below it, and the shine at the top left. Pressed: the body sinks onto its lip, a shade
# darker and without the shine. Disabled: the same in lilac grey.


def pill(w, h, col, icon, state, comment):
    light, base, deep = col
    m = 8
    lip = 6
    sink = lip - 2 if state == "pressed" else 0
    bw, bh = w - 2 * m, h - 2 * m - lip
    r = bh / 2
    stops = [(0, base), (0.55, deep), (1, deep)] if state == "pressed" else [(0, light), (0.5, base), (1, deep)]
    defs = vgrad("body", stops) + blur("d", 3)
    y = m + sink
    body = f"""<rect x="{m + 2}" y="{m + lip + 5}" width="{bw}" height="{bh}" rx="{r}" fill="{SHADOW_INK}" opacity="{0.25 if sink else 0.4}" filter="url(#d)"/>
<!-- lip -->
<rect x="{m}" y="{m + lip}" width="{bw}" height="{bh}" rx="{r}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="1.5"/>
<rect x="{m + 4}" y="{m + lip + 4}" width="{bw - 8}" height="{bh - 8}" rx="{r - 4}" fill="{deep}"/>
<!-- body -->
<rect x="{m}" y="{y}" width="{bw}" height="{bh}" rx="{r}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="1.5"/>
<rect x="{m + 4}" y="{y + 4}" width="{bw - 8}" height="{bh - 8}" rx="{r - 4}" fill="url(#body)"/>
{'' if sink else f'<rect x="{m + r * 0.7}" y="{y + 9}" width="{bw - r * 1.4}" height="{bh * 0.2}" rx="{bh * 0.1}" fill="#FFFFFF" opacity="0.35"/>'}
{'' if sink or state == "disabled" else shine(m + r * 0.62, y + bh * 0.3, r * 0.3, r * 0.13, 0.85)}
<g transform="translate(0 {sink})">{icon(m, y - sink, bw, bh) if icon else ''}</g>"""
    write_comment = comment + {"normal": "", "pressed": ", pressed", "disabled": ", disabled"}[state]
    return svg(w, h, body, write_comment, defs)


def disc(n, col, symbol, state, comment, rim=5):
    light, base, deep = col
    c = n / 2.0
    r = c - 5
    drop = 1.5 if state == "pressed" else 3.5
    stops = [(0, base), (0.6, deep), (1, deep)] if state == "pressed" else [(0, light), (0.6, base), (1, deep)]
    defs = rgrad("disc", stops)
    dy = 1.5 if state == "pressed" else 0
    body = f"""<circle cx="{fmt(c + drop * 0.6)}" cy="{fmt(c + drop)}" r="{fmt(r)}" fill="{SHADOW_INK}" opacity="0.42" filter="url(#soft)"/>
<circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(r)}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="1.4"/>
<circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(r - rim)}" fill="url(#disc)"/>
<circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(r - rim)}" fill="none" stroke="{deep}" stroke-width="1.4" opacity="0.7"/>
<g transform="translate(0 {dy})">{symbol(c, deep)}</g>
{'' if state == "pressed" else shine(c - r * 0.42, c - r * 0.5, r * 0.28, r * 0.12, 0.75)}"""
    return svg(n, n, body, comment + (", pressed" if state == "pressed" else ""), defs)


def inked(d, deep, width, extra=""):
    """A white stroked symbol with a soft deep-shade shadow below it."""
    return (f'<g fill="none" stroke-linecap="round" stroke-linejoin="round" {extra}>'
            f'<path d="{d}" stroke="{deep}" stroke-width="{width + 1}" opacity="0.45" transform="translate(0 2.5)"/>'
            f'<path d="{d}" stroke="#FFFFFF" stroke-width="{width}"/></g>')


def filled(d, deep, extra=""):
    return (f'<path d="{d}" fill="{deep}" opacity="0.45" transform="translate(0 2.5)" {extra}/>'
            f'<path d="{d}" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round" {extra}/>')


def sym_restart(c, deep, k=1.0):
    """A round arrow going clockwise from the upper right to the left, its head at the end."""
    r = 20 * k
    a0, a1 = math.radians(-40), math.radians(195)
    x0, y0 = c + r * math.cos(a0), c + r * math.sin(a0)
    x1, y1 = c + r * math.cos(a1), c + r * math.sin(a1)
    arc = f"M{fmt(x0)} {fmt(y0)} A{fmt(r)} {fmt(r)} 0 1 1 {fmt(x1)} {fmt(y1)}"
    tx, ty = -math.sin(a1), math.cos(a1)      # clockwise tangent on screen (y down)
    nx, ny = -ty, tx
    L, W = 13 * k, 11 * k
    head = (f"M{fmt(x1 + tx * L)} {fmt(y1 + ty * L)} L{fmt(x1 + nx * W)} {fmt(y1 + ny * W)} "
            f"L{fmt(x1 - nx * W)} {fmt(y1 - ny * W)} Z")
    return inked(arc, deep, 8 * k) + filled(head, deep)


def sym_menu(c, deep, k=1.0):
    d = " ".join(f"M{fmt(c - 19 * k)} {fmt(c + dy * k)} L{fmt(c + 19 * k)} {fmt(c + dy * k)}" for dy in (-14, 0, 14))
    return inked(d, deep, 8.5 * k)


def sym_close(c, deep, k=1.0):
    a = 12 * k
    return inked(f"M{fmt(c - a)} {fmt(c - a)} L{fmt(c + a)} {fmt(c + a)} M{fmt(c + a)} {fmt(c - a)} L{fmt(c - a)} {fmt(c + a)}",
                 deep, 8 * k)


def sym_next(c, deep, k=1.0):
    a = 13 * k
    return inked(f"M{fmt(c - a * 0.6)} {fmt(c - a)} L{fmt(c + a * 0.5)} {fmt(c)} L{fmt(c - a * 0.6)} {fmt(c + a)}", deep, 9 * k)


def play_triangle(x, y, s):
    return f"M{fmt(x - s * 0.45)} {fmt(y - s * 0.6)} L{fmt(x + s * 0.62)} {fmt(y)} L{fmt(x - s * 0.45)} {fmt(y + s * 0.6)} Z"


def coin(cx, cy, r, uid="c"):
    """A gold coin with a raised star, as pieces of one group (needs the gradient `coin{uid}`)."""
    return (f'<circle cx="{fmt(cx + 1)}" cy="{fmt(cy + 2)}" r="{fmt(r)}" fill="{SHADOW_INK}" opacity="0.35" filter="url(#soft)"/>'
            f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="url(#coin{uid})" stroke="#B87A10" stroke-width="{fmt(r * 0.09)}"/>'
            f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r * 0.72)}" fill="none" stroke="#FFF1B3" stroke-width="{fmt(r * 0.07)}" opacity="0.8"/>'
            f'<path d="{star_path(cx, cy + r * 0.03, r * 0.48, r * 0.22)}" fill="#F4B428" stroke="#C98A12" stroke-width="{fmt(r * 0.06)}" stroke-linejoin="round"/>'
            + shine(cx - r * 0.42, cy - r * 0.45, r * 0.3, r * 0.13, 0.85))


def coin_grad(uid="c"):
    return rgrad(f"coin{uid}", [(0, "#FFF6B8"), (0.5, "#FFD54A"), (1, "#E0A91A")])


def draw_buttons():
    # Round: menu (back to the level map), restart, close; the tutorial's next button.
    for state in ("normal", "pressed"):
        sfx = "_down" if state == "pressed" else ""
        write(f"btn_menu{sfx}.svg", disc(116, TANGERINE, sym_menu, state,
                                         "Menu button (back to the level map): tangerine disc, three white bars"))
        write(f"btn_restart{sfx}.svg", disc(116, OCEAN, sym_restart, state,
                                            "Restart button: ocean-blue disc, a white round arrow"))
        write(f"btn_close{sfx}.svg", disc(76, BERRY, lambda c, d: sym_close(c, d, 0.85), state,
                                          "Close button: a small berry-red disc with a white cross", rim=4))
        write(f"guid_skip{sfx}.svg", disc(100, OCEAN, sym_next, state,
                                          "Tutorial next button: ocean-blue disc with a white chevron"))

    # Pills with the title set on them by the layout (Comfortaa), some with an icon at the left.
    def video_icon(x, y, w, h):
        cx, cy = x + 44, y + h / 2
        cam = (f'<rect x="{fmt(cx - 30)}" y="{fmt(cy - 19)}" width="44" height="38" rx="10"/>'
               f'<path d="M{fmt(cx + 16)} {fmt(cy - 6)} L{fmt(cx + 32)} {fmt(cy - 16)} L{fmt(cx + 32)} {fmt(cy + 16)} L{fmt(cx + 16)} {fmt(cy + 6)} Z"/>')
        return (f'<g fill="#1E5E24" opacity="0.45" transform="translate(0 3)" stroke="#1E5E24" stroke-width="3" stroke-linejoin="round">{cam}</g>'
                f'<g fill="#FFFFFF" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round">{cam}</g>'
                f'<path d="{play_triangle(cx - 8, cy, 20)}" fill="#3E9E3A" stroke="#3E9E3A" stroke-width="2" stroke-linejoin="round"/>')

    def coin_icon(x, y, w, h):
        return coin(x + 50, y + h / 2, 28)

    def star_icon(x, y, w, h):
        d = star_path(x + 52, y + h / 2 + 2, 28, 13)
        return (f'<path d="{d}" fill="#B5730F" opacity="0.45" transform="translate(1 3)" stroke="#B5730F" stroke-width="4" stroke-linejoin="round"/>'
                f'<path d="{d}" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="5" stroke-linejoin="round"/>')

    pills = [
        ("btn_green", 300, 112, LEAF, None, "Green pill button (resume, next level, retry); the layout sets the word"),
        ("btn_free", 400, 150, LEAF, None, "Free continue button (shown at 0.75): green pill with a video camera"),
        ("btn_buy", 300, 112, TANGERINE, coin_icon, "Buy continue button: tangerine pill with a gold coin"),
        ("btn_rate", 300, 112, SUNNY, star_icon, "Rate button: sunny-yellow pill with a white star"),
    ]
    for name, w, h, col, icon, comment in pills:
        if name == "btn_free":
            icon = video_icon
        states = ["normal", "pressed"] + (["disabled"] if name in ("btn_free", "btn_buy") else [])
        for state in states:
            c = GREY if state == "disabled" else col
            sfx = {"normal": "", "pressed": "_down", "disabled": "_off"}[state]
            extra = ""
            if icon is coin_icon:
                extra = coin_grad()
            text = pill(w, h, c, icon, state, comment)
            if extra:
                text = text.replace("<defs>", "<defs>" + extra, 1)
            write(f"{name}{sfx}.svg", text)


# ---------------------------------------------------------------------------------------------------
# The coin plate of the continue panel (button "btn_coins"): a dark rounded plate with a coin at the
# left; the digits and the green "+" sit on it.


def draw_coin_plate():
    w, h = 230, 70
    for state in ("normal", "pressed", "disabled"):
        ink = {"normal": ("#3C2690", "#24145E"), "pressed": ("#2A1A6E", "#1A0E48"),
               "disabled": ("#8C84A6", "#6F6890")}[state]
        defs = vgrad("in", [(0, ink[1]), (1, ink[0])]) + coin_grad() + blur("b", 1.2)
        r = (h - 16) / 2
        body = f"""<rect x="10" y="10" width="{w - 20}" height="{h - 16}" rx="{r}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="1.5"/>
<rect x="14" y="14" width="{w - 28}" height="{h - 24}" rx="{r - 4}" fill="url(#in)"/>
<rect x="18" y="15" width="{w - 36}" height="10" rx="5" fill="#120A34" opacity="0.4" filter="url(#b)"/>
{coin(34, h / 2 + 1, 27)}"""
        sfx = {"normal": "", "pressed": "_down", "disabled": "_off"}[state]
        write(f"coin_plate{sfx}.svg", svg(w, h, body, "Coin plate of the continue panel: dark rounded inset "
                                          "with a gold coin" + ("" if state == "normal" else ", " + state), defs))


# ---------------------------------------------------------------------------------------------------
# Sound switches: the slider bar is the track (lilac grey, an "O" mark on its right half), the fill is the
# leaf-green "on" half (an "I" mark on its left half) that the engine crops at the knob; the knob is
# big enough to hide the fill at 20 % and the "O" at 80 %, so the switch reads off or on.

SW_W, SW_H = 160, 52
KNOB = 68


def draw_switch():
    r = SW_H / 2
    defs = vgrad("track", [(0, "#A59DC0"), (1, "#CFC8E4")]) + blur("b", 1.5)
    body = f"""<rect x="1" y="1" width="{SW_W - 2}" height="{SW_H - 2}" rx="{r - 1}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="1.5"/>
<rect x="5" y="5" width="{SW_W - 10}" height="{SW_H - 10}" rx="{r - 5}" fill="url(#track)"/>
<rect x="9" y="6" width="{SW_W - 18}" height="8" rx="4" fill="#5E5680" opacity="0.35" filter="url(#b)"/>
<circle cx="{SW_W * 0.72}" cy="{r}" r="9" fill="none" stroke="#FFFFFF" stroke-width="5"/>"""
    write("switch_bar.svg", svg(SW_W, SW_H, body, "Sound switch track, off: lilac grey with a white 'O'.", defs))
    defs = vgrad("on", [(0, LEAF[0]), (0.5, LEAF[1]), (1, LEAF[2])])
    body = f"""<rect x="5" y="5" width="{SW_W - 10}" height="{SW_H - 10}" rx="{r - 5}" fill="url(#on)"/>
<rect x="14" y="9" width="{SW_W - 28}" height="7" rx="3.5" fill="#FFFFFF" opacity="0.4"/>
<path d="M{SW_W * 0.3} {r - 9} L{SW_W * 0.3} {r + 9}" stroke="#2E7A34" stroke-width="6" stroke-linecap="round" opacity="0.4" transform="translate(0 2)"/>
<path d="M{SW_W * 0.3} {r - 9} L{SW_W * 0.3} {r + 9}" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>"""
    write("switch_fill.svg", svg(SW_W, SW_H, body, "Sound switch fill, on: leaf green with a white 'I'; "
                                 "the engine shows it from the left up to the knob.", defs))
    c = KNOB / 2
    defs = rgrad("k", [(0, "#FFFFFF"), (0.7, "#F1ECFF"), (1, "#D2C6F2")])
    body = f"""<circle cx="{c + 1.5}" cy="{c + 3}" r="{c - 6}" fill="{SHADOW_INK}" opacity="0.45" filter="url(#soft)"/>
<circle cx="{c}" cy="{c}" r="{c - 6}" fill="url(#k)" stroke="{EDGE}" stroke-width="2"/>
<circle cx="{c}" cy="{c}" r="{c - 16}" fill="none" stroke="#D2C6F2" stroke-width="2"/>
{shine(c - 11, c - 12, 8, 3.5, 0.95)}"""
    write("switch_knob.svg", svg(KNOB, KNOB, body, "Sound switch knob: a white pearl with a lilac edge.", defs))


def icon_disc(name, col, symbol, comment):
    n = 76
    write(name, disc(n, col, symbol, "normal", comment, rim=4))


def sym_music(c, deep):
    d = (f"M{c - 8} {c + 12} L{c - 8} {c - 14} L{c + 14} {c - 19} L{c + 14} {c + 7}")
    heads = (f'<ellipse cx="{c - 13}" cy="{c + 13}" rx="7.5" ry="6" transform="rotate(-20 {c - 13} {c + 13})"/>'
             f'<ellipse cx="{c + 9}" cy="{c + 8}" rx="7.5" ry="6" transform="rotate(-20 {c + 9} {c + 8})"/>')
    return (inked(d, deep, 5) + f'<g fill="{deep}" opacity="0.45" transform="translate(0 2.5)">{heads}</g>'
            f'<g fill="#FFFFFF">{heads}</g>')


def sym_sound(c, deep):
    body = f"M{c - 19} {c - 7} L{c - 10} {c - 7} L{c + 1} {c - 17} L{c + 1} {c + 17} L{c - 10} {c + 7} L{c - 19} {c + 7} Z"
    waves = (f"M{c + 9} {c - 7} Q{c + 14} {c} {c + 9} {c + 7} "
             f"M{c + 15} {c - 14} Q{c + 25} {c} {c + 15} {c + 14}")
    return filled(body, deep) + inked(waves, deep, 4.5)


def draw_icons():
    icon_disc("icon_music.svg", GRAPE, sym_music, "Music icon beside the music switch: grape disc, white note")
    icon_disc("icon_sound.svg", MINT, sym_sound, "Sound icon beside the effects switch: mint disc, white speaker")


# ---------------------------------------------------------------------------------------------------
# Result: big stars (lit and the empty slot), the score plate and the lost-level bubble.


def big_star(name, lit, comment):
    n = 150
    d = star_path(75, 80, 64, 31)
    if lit:
        defs = rgrad("g", [(0, "#FFF8C0"), (0.45, "#FFD54A"), (1, "#E0A91A")], cx=0.4, cy=0.35, r=0.7)
        ink = "#C98A12"
    else:
        defs = rgrad("g", [(0, "#D8CFF2"), (0.6, "#B8AAE2"), (1, "#9484C6")], cx=0.4, cy=0.35, r=0.7)
        ink = "#8373B8"
    defs += blur("d", 3)
    body = f"""<path d="{d}" fill="{SHADOW_INK}" opacity="{0.42 if lit else 0.25}" transform="translate(3 6)" filter="url(#d)" stroke="{SHADOW_INK}" stroke-width="10" stroke-linejoin="round"/>
<path d="{d}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="16" stroke-linejoin="round"/>
<path d="{d}" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="12" stroke-linejoin="round"/>
<path d="{d}" fill="url(#g)" stroke="{ink}" stroke-width="2" stroke-linejoin="round"/>
{shine(56, 52, 13, 6, 0.9 if lit else 0.5)}
{'<circle cx="75" cy="84" r="5" fill="#FFFFFF" opacity="0.35"/>' if lit else ''}"""
    write(name, svg(n, n, body, comment, defs))


def draw_result():
    big_star("win_star_on.svg", True, "Result star, earned: gold with a white rim.")
    big_star("win_star_off.svg", False, "Result star slot, not earned: pale lilac with a white rim.")
    w, h = 320, 76
    r = (h - 12) / 2
    defs = vgrad("in", [(0, "#24145E"), (1, "#3C2690")]) + blur("b", 1.2)
    body = f"""<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="{r}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="1.5"/>
<rect x="10" y="10" width="{w - 20}" height="{h - 20}" rx="{r - 4}" fill="url(#in)"/>
<rect x="14" y="11" width="{w - 28}" height="12" rx="6" fill="#120A34" opacity="0.45" filter="url(#b)"/>
<path d="M{r + 6} {h - 12} L{w - r - 6} {h - 12}" stroke="#B9A8E6" stroke-width="1.6" stroke-linecap="round" opacity="0.45"/>"""
    write("win_score_bg.svg", svg(w, h, body, "Score plate of the result panel: dark rounded inset.", defs))
    # The lost-level bubble: an ocean-blue bubble with closed sad eyes and a tear.
    n = 200
    c = 100
    defs = (rgrad("b", [(0, "#C9ECFF"), (0.45, OCEAN[1]), (1, OCEAN[2])]) + blur("d", 4)
            + rgrad("t", [(0, "#FFFFFF"), (1, "#9EDCFF")]))
    body = f"""<ellipse cx="{c + 4}" cy="{c + 8}" rx="78" ry="76" fill="{SHADOW_INK}" opacity="0.4" filter="url(#d)"/>
<circle cx="{c}" cy="{c}" r="78" fill="url(#b)" stroke="{OCEAN[2]}" stroke-width="3"/>
{shine(c - 38, c - 42, 22, 10, 0.85)}
<circle cx="{c + 40}" cy="{c - 44}" r="5" fill="#FFFFFF" opacity="0.8"/>
<g fill="none" stroke="#1B3F78" stroke-width="6" stroke-linecap="round">
<path d="M{c - 44} {c - 8} Q{c - 30} {c + 2} {c - 16} {c - 8}"/>
<path d="M{c + 16} {c - 8} Q{c + 30} {c + 2} {c + 44} {c - 8}"/>
<path d="M{c - 18} {c + 38} Q{c} {c + 24} {c + 18} {c + 38}"/>
<path d="M{c - 50} {c - 26} L{c - 30} {c - 30} M{c + 30} {c - 30} L{c + 50} {c - 26}" stroke-width="4.5"/>
</g>
<ellipse cx="{c - 56}" cy="{c + 16}" rx="10" ry="6" fill="#FF8A94" opacity="0.5"/>
<ellipse cx="{c + 56}" cy="{c + 16}" rx="10" ry="6" fill="#FF8A94" opacity="0.5"/>
<path d="M{c + 38} {c + 2} Q{c + 28} {c + 20} {c + 38} {c + 24} Q{c + 48} {c + 20} {c + 38} {c + 2} Z" fill="url(#t)" stroke="#FFFFFF" stroke-width="2" stroke-linejoin="round"/>"""
    write("lose_pic.svg", svg(n, n, body, "The lost-level bubble: ocean blue, eyes shut, one tear.", defs))


# ---------------------------------------------------------------------------------------------------
# Bubbles for the continue panel and the tutorial pictures.


def bubble(cx, cy, r, col, uid, face=None):
    light, base, deep = col
    g = rgrad(f"bb{uid}", [(0, light), (0.55, base), (1, deep)])
    parts = (f'<circle cx="{fmt(cx + r * 0.06)}" cy="{fmt(cy + r * 0.12)}" r="{fmt(r)}" fill="{SHADOW_INK}" opacity="0.35" filter="url(#soft)"/>'
             f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="url(#bb{uid})" stroke="{deep}" stroke-width="{fmt(max(1.5, r * 0.06))}"/>'
             + shine(cx - r * 0.4, cy - r * 0.42, r * 0.3, r * 0.14, 0.85))
    if face:
        e = r * 0.22
        parts += (f'<g fill="#2A1A5E"><circle cx="{fmt(cx - e)}" cy="{fmt(cy)}" r="{fmt(r * 0.09)}"/>'
                  f'<circle cx="{fmt(cx + e)}" cy="{fmt(cy)}" r="{fmt(r * 0.09)}"/></g>'
                  f'<path d="M{fmt(cx - r * 0.14)} {fmt(cy + r * 0.2)} Q{fmt(cx)} {fmt(cy + r * 0.34)} {fmt(cx + r * 0.14)} {fmt(cy + r * 0.2)}" '
                  f'fill="none" stroke="#2A1A5E" stroke-width="{fmt(r * 0.07)}" stroke-linecap="round"/>')
    return g, parts


def scene(name, w, h, pieces, comment, extra_defs=""):
    defs = extra_defs + "".join(p[0] for p in pieces)
    body = "\n".join(p[1] for p in pieces)
    write(name, svg(w, h, body, comment, defs))


def draw_reborn():
    w, h = 320, 170
    pieces = [bubble(86, 100, 46, BERRY, 1, True), bubble(160, 86, 52, SUNNY, 2, True),
              bubble(234, 100, 46, OCEAN, 3, True)]
    # "+3" in the game's digit lettering on a grape badge at the top right.
    run = glyph_run("+3", 238, 6, 0.5)
    badge = ("", f'<circle cx="{266}" cy="{32}" r="30" fill="#FFFFFF" stroke="{EDGE}" stroke-width="1.5"/>'
                 f'<circle cx="266" cy="32" r="26" fill="url(#badge)"/>'
                 + lettering(run, "#FFFFFF", 9, "#6B3FC4", 3, shadow=False, shine=False))
    scene("reborn_pic.svg", w, h, pieces + [badge], "Continue panel picture: three smiling bubbles and a "
          "'+3' badge.", rgrad("badge", [(0, GRAPE[0]), (0.6, GRAPE[1]), (1, GRAPE[2])]))


def draw_rate():
    w, h = 400, 96
    defs = rgrad("g", [(0, "#FFF8C0"), (0.45, "#FFD54A"), (1, "#E0A91A")], cx=0.4, cy=0.35, r=0.7)
    parts = []
    for i in range(5):
        cx = 44 + i * 78
        cy = 50 - (6 if i == 2 else 0)
        d = star_path(cx, cy, 34, 16)
        parts.append(f'<path d="{d}" fill="{SHADOW_INK}" opacity="0.35" transform="translate(2 4)" filter="url(#soft)" stroke="{SHADOW_INK}" stroke-width="6" stroke-linejoin="round"/>'
                     f'<path d="{d}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="9" stroke-linejoin="round"/>'
                     f'<path d="{d}" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="6.5" stroke-linejoin="round"/>'
                     f'<path d="{d}" fill="url(#g)" stroke="#C98A12" stroke-width="1.2" stroke-linejoin="round"/>'
                     + shine(cx - 8, cy - 9, 6, 2.8, 0.9))
    write("rate_stars.svg", svg(w, h, "\n".join(parts), "Five gold stars in a row for the rate prompt.", defs))


# ---------------------------------------------------------------------------------------------------
# Tutorial: the down arrow that points at the launcher and the step pictures. Each step picture is a
# small framed scene, 440 x 240, in the board's colours.

PIC_W, PIC_H = 440, 240


def frame_defs():
    return (vgrad("sky", [(0, "#33408F"), (1, "#4A3A94")]) + blur("fd", 3))


def framed(inner):
    w, h = PIC_W, PIC_H
    return (f'<rect x="8" y="10" width="{w - 16}" height="{h - 16}" rx="26" fill="{SHADOW_INK}" opacity="0.35" filter="url(#fd)"/>'
            f'<rect x="6" y="6" width="{w - 12}" height="{h - 14}" rx="26" fill="#FFFFFF" stroke="{EDGE}" stroke-width="2"/>'
            f'<clipPath id="inside"><rect x="12" y="12" width="{w - 24}" height="{h - 26}" rx="20"/></clipPath>'
            f'<g clip-path="url(#inside)"><rect x="0" y="0" width="{w}" height="{h}" fill="url(#sky)"/>'
            f'<circle cx="60" cy="40" r="50" fill="#FFFFFF" opacity="0.05"/><circle cx="380" cy="190" r="70" fill="#FFFFFF" opacity="0.04"/>'
            f'{inner}</g>')


def hand(x, y, s=1.0, uid="h"):
    """A pointing hand with the fingertip at (x, y), drawn upright."""
    t = f"translate({fmt(x)} {fmt(y)}) scale({fmt(s)})"
    shape = ("M-9 6 C-9 -2 9 -2 9 6 L9 40 C14 36 24 37 26 44 C31 41 40 43 41 51 C46 49 54 52 54 60 "
             "L54 84 C54 102 42 114 24 114 L6 114 C-10 114 -20 104 -26 92 L-40 64 C-44 56 -36 48 -28 54 "
             "L-9 70 Z")
    return (f'<g transform="{t}"><path d="{shape}" fill="{SHADOW_INK}" opacity="0.35" transform="translate(3 5)" filter="url(#soft)"/>'
            f'<path d="{shape}" fill="url(#skin{uid})" stroke="#C9A0B8" stroke-width="2.5" stroke-linejoin="round"/>'
            f'<path d="M9 44 L9 60 M26 48 L26 62 M41 55 L41 66" stroke="#D9B3C6" stroke-width="2.5" stroke-linecap="round" fill="none"/>'
            f'<ellipse cx="-2" cy="6" rx="4" ry="6" fill="#FFFFFF" opacity="0.8"/></g>')


def skin(uid="h"):
    return vgrad(f"skin{uid}", [(0, "#FFFFFF"), (1, "#FFE3EE")])


def launcher(cx, cy):
    return (f'<ellipse cx="{cx}" cy="{cy + 12}" rx="40" ry="14" fill="#FFD54A" stroke="#E0A91A" stroke-width="3"/>'
            f'<ellipse cx="{cx}" cy="{cy + 10}" rx="28" ry="8" fill="#2A1A5E" opacity="0.5"/>')


def dotted(points, col="#FFFFFF"):
    d = "M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in points)
    return (f'<path d="{d}" fill="none" stroke="{col}" stroke-width="7" stroke-linecap="round" '
            f'stroke-dasharray="0.1 16" opacity="0.9"/>')


def draw_guide():
    # The arrow that points down at the launcher.
    w, h = 90, 110
    d = "M30 8 L60 8 Q66 8 66 14 L66 52 L82 52 Q88 54 84 60 L49 100 Q45 104 41 100 L6 60 Q2 54 8 52 L24 52 L24 14 Q24 8 30 8 Z"
    defs = vgrad("a", [(0, SUNNY[0]), (0.5, SUNNY[1]), (1, TANGERINE[1])])
    body = (f'<path d="{d}" fill="{SHADOW_INK}" opacity="0.4" transform="translate(2 4)" filter="url(#soft)"/>'
            f'<path d="{d}" fill="url(#a)" stroke="#FFFFFF" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="{EDGE}" stroke-width="1.2" stroke-linejoin="round" transform="translate(0 0)" opacity="0.6"/>'
            + shine(38, 24, 6, 3, 0.85))
    write("guid_flag.svg", svg(w, h, body, "Tutorial arrow pointing down at the launcher: sunny yellow, white rim.", defs))

    common = frame_defs() + skin()

    def grid(cols, rows, x0, y0, r, colours, uid0, skip=()):
        out = []
        k = 0
        for j in range(rows):
            for i in range(cols):
                if (i, j) in skip:
                    continue
                x = x0 + i * 2 * r + (r if j % 2 else 0)
                y = y0 + j * r * 1.74
                g, p = bubble(x, y, r - 1, colours[(i + j * 2) % len(colours)], f"{uid0}{k}")
                out.append((g, p))
                k += 1
        return out

    # Aim: slide a finger above the launcher, the dotted line follows.
    pieces = grid(9, 2, 60, 40, 20, [BERRY, SUNNY, OCEAN, LEAF], "a")
    g, shot = bubble(220, 196, 20, OCEAN, "as")
    extra = launcher(220, 196) + dotted([(220, 170), (270, 120), (318, 72)])
    body = framed("".join(p for _, p in pieces) + extra + shot + hand(318, 132, 0.8))
    write("guid_pic_aim.svg", svg(PIC_W, PIC_H, body, "Tutorial picture, aim: a finger slides above the launcher "
                                  "and the dotted aim line follows.", common + "".join(g0 for g0, _ in pieces) + g))
    # Shoot: the bubble flies to two of its colour and the three pop.
    pieces = grid(9, 2, 60, 40, 20, [SUNNY, BERRY, LEAF, OCEAN], "s", skip=((4, 1),))
    pieces += [bubble(220, 110, 20, BERRY, "s1"), bubble(180, 110, 19, BERRY, "s2")]
    burst = "".join(f'<path d="M{fmt(220 + 30 * math.cos(math.radians(a)))} {fmt(100 + 30 * math.sin(math.radians(a)))} '
                    f'L{fmt(220 + 42 * math.cos(math.radians(a)))} {fmt(100 + 42 * math.sin(math.radians(a)))}" '
                    f'stroke="#FFF1B3" stroke-width="5" stroke-linecap="round"/>' for a in range(-150, 40, 38))
    g, shot = bubble(246, 150, 20, BERRY, "ss")
    body = framed("".join(p for _, p in pieces) + burst + launcher(290, 196)
                  + f'<path d="M288 184 L258 160" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" opacity="0.5" stroke-dasharray="0.1 12"/>'
                  + shot)
    write("guid_pic_shoot.svg", svg(PIC_W, PIC_H, body, "Tutorial picture, shoot: the red bubble flies into two "
                                    "red ones and the three pop.", common + "".join(g0 for g0, _ in pieces) + g))
    # Drop: loose bubbles fall into a jar.
    jar = ('<rect x="150" y="150" width="140" height="90" rx="18" fill="#FFFFFF" opacity="0.25" stroke="#FFFFFF" stroke-width="3"/>'
           '<rect x="142" y="140" width="156" height="20" rx="8" fill="#FFD54A" stroke="#E0A91A" stroke-width="3"/>')
    pieces = grid(9, 1, 60, 36, 20, [OCEAN, LEAF, OCEAN, SUNNY], "d")
    falling = [bubble(190, 88, 18, GRAPE, "d1"), bubble(236, 112, 18, GRAPE, "d2"), bubble(212, 176, 16, GRAPE, "d3")]
    arrows = dotted([(190, 110), (200, 140)], "#FFF1B3") + dotted([(240, 134), (232, 156)], "#FFF1B3")
    run = glyph_run("+500", 300, 166, 0.36)
    label = lettering(run, "#FFF1B3", 6, "#8A3210", 2.5, shadow=False, shine=False)
    body = framed("".join(p for _, p in pieces) + jar + arrows + "".join(p for _, p in falling) + label)
    write("guid_pic_drop.svg", svg(PIC_W, PIC_H, body, "Tutorial picture, drop: loose bubbles fall into a jar "
                                   "for bonus points.", common + "".join(g0 for g0, _ in pieces + falling)))
    # Hairball: a falling bubble bounces off a fluffy ball.
    fluff = "".join(f'<circle cx="{fmt(220 + 44 * math.cos(math.radians(a)))}" cy="{fmt(170 + 40 * math.sin(math.radians(a)))}" r="14" fill="url(#fur)"/>'
                    for a in range(0, 360, 30))
    ball = (fluff + '<circle cx="220" cy="170" r="44" fill="url(#fur)"/>'
            '<g fill="#2A1A5E"><circle cx="206" cy="166" r="5"/><circle cx="234" cy="166" r="5"/></g>'
            '<path d="M212 182 Q220 190 228 182" fill="none" stroke="#2A1A5E" stroke-width="3.5" stroke-linecap="round"/>'
            + shine(198, 146, 12, 5, 0.7))
    g, bb = bubble(300, 80, 20, SUNNY, "m1")
    path = dotted([(150, 40), (190, 96), (214, 122)], "#FFF1B3") + dotted([(236, 116), (270, 90)], "#FFF1B3")
    sparks = "".join(f'<path d="{star_path(x, y, 9, 3.5, 4)}" fill="#FFF1B3"/>' for x, y in ((180, 120), (262, 122), (320, 48)))
    body = framed(path + ball + bb + sparks)
    write("guid_pic_maoqiu.svg", svg(PIC_W, PIC_H, body, "Tutorial picture, hairball: a falling bubble bounces off "
                                     "a fluffy hairball.", common + g + rgrad("fur", [(0, "#FFC9E2"), (0.6, "#FF7FB0"), (1, "#D94F8A")])))
    # Switch: the launcher's bubble and the waiting one swap places.
    g1, b1 = bubble(170, 130, 34, BERRY, "w1")
    g2, b2 = bubble(290, 150, 26, OCEAN, "w2")
    arrows = (inked("M180 84 Q232 56 282 110", "#2A1A5E", 6) + inked("M268 98 L284 112 L290 92", "#2A1A5E", 6)
              + inked("M276 198 Q222 222 176 178", "#2A1A5E", 6) + inked("M190 190 L174 176 L168 196", "#2A1A5E", 6))
    body = framed(launcher(170, 150) + b1 + b2 + arrows + hand(300, 156, 0.7))
    write("guid_pic_switch.svg", svg(PIC_W, PIC_H, body, "Tutorial picture, switch: tap the waiting bubble and it "
                                     "swaps with the launcher's.", common + g1 + g2))


def draw_booster_pic():
    # Boosters: the three booster icons are pictures of their own; this one is the frame with three
    # round slots and the hand, and the layout puts the icons on the slots.
    slots = "".join(f'<circle cx="{120 + i * 100}" cy="110" r="40" fill="#FFFFFF" opacity="0.12"/>'
                    f'<circle cx="{120 + i * 100}" cy="110" r="40" fill="none" stroke="#FFFFFF" stroke-width="2.5" '
                    f'stroke-dasharray="0.1 9" stroke-linecap="round" opacity="0.7"/>' for i in range(3))
    body = framed(slots + hand(236, 150, 0.7))
    write("guid_pic_booster.svg", svg(PIC_W, PIC_H, body, "Tutorial picture, boosters: bomb, fireball and rainbow "
                                      "slots with a tapping finger (the layout puts the three booster icons on the slots).",
                                      frame_defs() + skin()))


# ---------------------------------------------------------------------------------------------------
# Tutorial pictures of the special bubbles: the scene around them is drawn here; the layout lays the
# game's own pictures of the specials (rock, lightning, gem, cloud, black hole, air, kitten, star) over
# the places these scenes leave for them (KIND_SPOTS in assets/layout/layouts.py).


def arrow(x1, y1, x2, y2, col="#FFF1B3"):
    """A dotted path with an arrow head at its end."""
    a = math.atan2(y2 - y1, x2 - x1)
    hx1, hy1 = x2 - 16 * math.cos(a - 0.55), y2 - 16 * math.sin(a - 0.55)
    hx2, hy2 = x2 - 16 * math.cos(a + 0.55), y2 - 16 * math.sin(a + 0.55)
    return (dotted([(x1, y1), (x2, y2)], col)
            + inked(f"M{fmt(hx1)} {fmt(hy1)} L{fmt(x2)} {fmt(y2)} L{fmt(hx2)} {fmt(hy2)}", "#2A1A5E", 6))


def burst(cx, cy, r0=24, r1=36, col="#FFF1B3"):
    return "".join(f'<path d="M{fmt(cx + r0 * math.cos(math.radians(a)))} {fmt(cy + r0 * math.sin(math.radians(a)))} '
                   f'L{fmt(cx + r1 * math.cos(math.radians(a)))} {fmt(cy + r1 * math.sin(math.radians(a)))}" '
                   f'stroke="{col}" stroke-width="5" stroke-linecap="round"/>' for a in range(0, 360, 45))


def ring(cx, cy, r, col="#FFFFFF", opacity=0.7):
    """A dotted circle where a bubble was."""
    return (f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="#FFFFFF" opacity="0.08"/>'
            f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="none" stroke="{col}" stroke-width="2.5" '
            f'stroke-dasharray="0.1 8" stroke-linecap="round" opacity="{opacity}"/>')


def row_of(y, xs, colours, uid, r=19):
    return [bubble(x, y, r, colours[i % len(colours)], f"{uid}{i}") for i, x in enumerate(xs)]


def pic(name, pieces, extra, comment, defs=""):
    body = framed("".join(p for _, p in pieces) + extra)
    write(name, svg(PIC_W, PIC_H, body, comment, frame_defs() + skin() + defs + "".join(g for g, _ in pieces)))


def draw_kind_pics():
    xs = [60 + 40 * i for i in range(9)]
    # Stars: the bubbles over a star pop and the star is collected.
    top = row_of(40, xs, [OCEAN, SUNNY, LEAF], "st")
    mid = row_of(74, [80 + 40 * i for i in range(8)], [SUNNY, LEAF, OCEAN, BERRY], "sm")
    mid = [m for i, m in enumerate(mid) if i not in (3, 4)]
    pic("guid_pic_star.svg", top + mid,
        ring(200, 74, 19) + ring(240, 74, 19) + burst(220, 120, 30, 44) + arrow(250, 120, 360, 60),
        "Tutorial picture, stars: the bubbles over a star pop and the star flies to the goal.")
    # Kitten: cut what holds the kitten and it is free.
    top = row_of(40, xs, [BERRY, GRAPE, SUNNY], "ct")
    chain = [bubble(180, 74, 19, GRAPE, "cc0"), bubble(160, 108, 19, GRAPE, "cc1")]
    pic("guid_pic_cat.svg", top + chain,
        '<path d="M132 96 L196 122" stroke="#FFF1B3" stroke-width="5" stroke-linecap="round" stroke-dasharray="10 8"/>'
        + arrow(200, 160, 300, 150) + burst(340, 150, 40, 52),
        "Tutorial picture, kittens: pop the bubbles that hold a kitten up and it is free.")
    # Rock: pop a colour next to a rock and the rock breaks.
    top = row_of(40, xs, [LEAF, OCEAN, SUNNY], "rt")
    group = [bubble(120, 80, 19, BERRY, "rg0"), bubble(160, 80, 19, BERRY, "rg1"), bubble(140, 114, 19, BERRY, "rg2")]
    pic("guid_pic_rock.svg", top + group, burst(140, 96, 44, 56) + arrow(188, 110, 236, 100),
        "Tutorial picture, rocks: a rock breaks when a colour bubble next to it pops.")
    # Lightning: hit the lightning bubble and its whole row goes.
    top = row_of(40, xs, [GRAPE, SUNNY, LEAF], "lt")
    row2 = row_of(80, [80 + 40 * i for i in range(8)], [BERRY, OCEAN, LEAF, SUNNY, GRAPE], "lr")
    row2 = [m for i, m in enumerate(row2) if i != 4]
    bolt = ('<path d="M62 82 L120 72 L170 90 L226 72 L276 92 L330 70 L382 84" fill="none" stroke="#FFF1B3" '
            'stroke-width="6" stroke-linecap="round" stroke-linejoin="round" opacity="0.9"/>')
    pic("guid_pic_lightning.svg", top + row2, bolt + launcher(240, 196) + arrow(240, 176, 240, 116),
        "Tutorial picture, lightning: a shot at the lightning bubble clears its whole row.")
    # Gem: a shot of the gem's colour breaks it; another colour paints it.
    top = row_of(40, xs, [LEAF, BERRY, SUNNY], "gt")
    g, shot = bubble(330, 186, 19, OCEAN, "gs")
    pic("guid_pic_gem.svg", top + [(g, shot)],
        launcher(330, 186) + arrow(316, 166, 262, 130) + burst(220, 120, 52, 64),
        "Tutorial picture, gems: a shot of the gem's own colour breaks it with all round it.")
    # Cloud: a pop next to a cloud blows it away.
    top = row_of(40, xs, [OCEAN, SUNNY, GRAPE], "yt")
    row2 = row_of(80, [80 + 40 * i for i in range(8)], [LEAF, OCEAN, SUNNY, BERRY], "yr")
    pair = [bubble(180, 120, 19, BERRY, "yp0"), bubble(220, 120, 19, BERRY, "yp1")]
    pic("guid_pic_cloud.svg", top + row2 + pair, burst(200, 126, 40, 52),
        "Tutorial picture, clouds: a pop or a landing next to a cloud blows it away.")
    # Black hole: it swallows two shots and bursts at the third.
    top = row_of(40, xs, [GRAPE, OCEAN, LEAF], "ht")
    queue = [bubble(300 + 34 * i, 196, 15, c, f"hq{i}") for i, c in enumerate((BERRY, SUNNY, OCEAN))]
    run = glyph_run("3", 350, 104, 0.5)
    pic("guid_pic_blackhole.svg", top + queue,
        arrow(292, 184, 248, 134) + lettering(run, "#FFF1B3", 6, "#8A3210", 2.5, shadow=False, shine=False),
        "Tutorial picture, black hole: it swallows two shots and bursts at the third.")
    # Air: the shot flies through air bubbles and pops them.
    top = row_of(40, xs, [SUNNY, BERRY, OCEAN], "at")
    row2 = row_of(74, [80 + 40 * i for i in range(8)], [LEAF, SUNNY, BERRY, OCEAN], "ar")
    pic("guid_pic_air.svg", top + row2, launcher(220, 196) + arrow(220, 176, 220, 104),
        "Tutorial picture, air: a shot flies through air bubbles, pops them and lands behind them.")
    # Tall board: the board goes on above the screen and comes down as it is cleared.
    rows = []
    for j in range(5):
        ys = 32 + j * 34
        cols = [80 + 40 * i + (20 if j % 2 else 0) for i in range(7 - (j % 2))]
        rows += row_of(ys, cols, [[OCEAN, LEAF, SUNNY], [BERRY, GRAPE, OCEAN]][j % 2], f"tb{j}", r=16)
    fade = ('<linearGradient id="fadeup" x1="0" x2="0" y1="0" y2="1"><stop offset="0" stop-color="#33408F"/>'
            '<stop offset="1" stop-color="#33408F" stop-opacity="0"/></linearGradient>')
    pic("guid_pic_tall.svg", rows,
        '<rect x="12" y="12" width="416" height="90" fill="url(#fadeup)"/>'
        + inked("M392 40 L392 180 M372 160 L392 182 L412 160", "#2A1A5E", 8),
        "Tutorial picture, tall boards: the board goes on above the screen and comes down as it is cleared.",
        fade)


# ---------------------------------------------------------------------------------------------------
# The tutorial finger (armature "tutorialFinger") and the result star's sparkle ("win_star").


def draw_anim_pieces():
    w, h = 120, 150
    body = hand(48, 22, 1.0)
    write("finger_hand.svg", svg(w, h, body, "Tutorial finger: a white pointing hand, the tip at (48, 16).", skin()))
    write("winstar_ring.svg", gold_ring_svg(200, "Shock ring of a result star landing: white and gold."))
    write("winstar_sparkle.svg", gold_sparkle_svg(40, 5, 15, 1.4, 3.5, "A four-point golden sparkle round an earned result star."))


def main():
    board("board_pause.svg", 580, 700, "Pause dialog board.", well=(40, 110, 472, 200))
    board("board_win.svg", 600, 800, "Result board, won.", well=(40, 300, 492, 140))
    board("board_lose.svg", 600, 700, "Result board, lost.")
    board("board_reborn.svg", 600, 760, "Continue panel board.", well=(40, 180, 492, 260))
    board("board_rate.svg", 580, 640, "Rate prompt board.")
    board("board_guid.svg", 640, 520, "Tutorial card.")
    ribbon("ribbon_grape.svg", 500, 120, GRAPE, "Title ribbon: grape purple.")
    ribbon("ribbon_ocean.svg", 500, 120, OCEAN, "Title ribbon: ocean blue (lost level).")
    ribbon("ribbon_candy.svg", 500, 120, CANDY, "Title ribbon: candy pink (continue, rate).")
    draw_buttons()
    draw_coin_plate()
    draw_switch()
    draw_icons()
    draw_result()
    draw_reborn()
    draw_rate()
    draw_guide()
    draw_booster_pic()
    draw_kind_pics()
    draw_anim_pieces()


if __name__ == "__main__":
    main()
