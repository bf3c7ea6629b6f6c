#!/usr/bin/env python3
"""Writes the SVG sources of the main menu and the level map into this folder.

    python3 assets/svg/menu/draw.py      then   assets/render

What it draws: the main menu backdrop (the morning meadow of the level backdrop with the "Shoot Pop"
logo, the launcher and two hairballs), the menu's Play pill, the rate and share discs and the two
check boxes (sound effects and music: a coloured icon while on, the same icon greyed under a red cross
while off); the level map's top bar, back disc, coin plate and free-coins button; the level buttons
(a sandstone slab with pebbles above and below, so the rows read as one stepping-stone trail; the locked
one grey with a padlock), their gold and grey stars, and the two digit atlases of the buttons. The
layouts that place them are in assets/layout/layouts.py.

The buttons, coins, symbols and lettering come from the dialog and interface scripts next door, so the
menus keep the same hand as the play screen and the dialogs. The backdrop takes the level backdrop, the
launcher, a bubble and the hairballs from their own sources (their ids prefixed), so it changes with
them. Rerunning gives the same bytes.
"""

import math
import os
import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
HERE = os.path.dirname(os.path.abspath(__file__))
SVG = os.path.normpath(os.path.join(HERE, ".."))


sys.path.insert(0, os.path.join(SVG, "ui"))
import draw as ui  # noqa: E402  the interface script, whose pieces every drawing script shares

panel = ui.load_script("panel_draw", os.path.join(SVG, "panel", "draw.py"))
hud = ui.load_script("hud_draw", os.path.join(SVG, "hud", "draw.py"))

EDGE, SHADOW_INK, fmt, svg, vgrad, rgrad, shine = ui.EDGE, ui.SHADOW_INK, ui.fmt, ui.svg, ui.vgrad, ui.rgrad, ui.shine
star_path, glyph_run, text_width = ui.star_path, ui.glyph_run, ui.text_width
BERRY, TANGERINE, SUNNY, LEAF = panel.BERRY, panel.TANGERINE, panel.SUNNY, panel.LEAF
MINT, OCEAN, GRAPE, CANDY, GREY = panel.MINT, panel.OCEAN, panel.GRAPE, panel.CANDY, panel.GREY


def write(name, text):
    with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
        f.write(text)


def blur(fid, sd):
    return panel.blur(fid, sd)


# ---------------------------------------------------------------------------------------------------
# Borrowing another source: its inner drawing as a nested <svg> at (x, y) and size (w, h), every id
# prefixed so nothing clashes with ours or with another borrowed piece.


def borrow(rel, prefix, x, y, w, h, extra=""):
    text = open(os.path.join(SVG, rel), encoding="utf-8").read()
    text = re.sub(r"<\?xml[^>]*\?>", "", text)
    text = re.sub(r"<!--.*?-->", "", text, flags=re.S)
    m = re.search(r"<svg\b([^>]*)>(.*)</svg>", text, flags=re.S)
    head, inner = m.group(1), m.group(2)
    box = re.search(r'viewBox="([^"]+)"', head).group(1)
    inner = re.sub(r'\bid="([^"]+)"', lambda k: f'id="{prefix}{k.group(1)}"', inner)
    inner = re.sub(r"url\(#([^)]+)\)", lambda k: f"url(#{prefix}{k.group(1)})", inner)
    inner = re.sub(r'href="#([^"]+)"', lambda k: f'href="#{prefix}{k.group(1)}"', inner)
    inner = "\n".join(line for line in inner.splitlines() if line.strip())
    return (f'<svg x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" viewBox="{box}" '
            f'overflow="visible"{extra}>\n{inner}\n</svg>')


# ---------------------------------------------------------------------------------------------------
# The logo: "Shoot" over a bigger "Pop", every letter in its own bubble colour, stroked along the letter
# skeletons like the loading word-mark: a soft shadow, a lilac edge, a wide white outline, the colour
# from its light tint to its deep shade, and a thin shine along the top left.

LOGO_COLOURS = {"Shoot": [BERRY, TANGERINE, SUNNY, LEAF, OCEAN], "Pop": [GRAPE, CANDY, OCEAN]}


def logo_line(word, cx, top, scale, tracking, uid):
    width = text_width(word, tracking) * scale
    run = glyph_run(word, cx - width / 2, top - 8 * scale, scale, tracking)
    fill_w, out_w = 28.0, 8.0
    stroke = 'fill="none" stroke-linecap="round" stroke-linejoin="round"'

    def layer(colour, width_px, extra="", shift=""):
        parts = []
        for d, t in run:
            s = float(t.split("scale(")[1].rstrip(")"))
            parts.append(f'<path d="{d}" transform="{shift}{t}" stroke="{colour}" stroke-width="{fmt(width_px / s)}"/>')
        return f'<g {stroke}{extra}>' + "".join(parts) + "</g>"

    defs = ""
    fills = []
    for i, ((d, t), col) in enumerate(zip(run, LOGO_COLOURS[word])):
        light, base, deep = col
        gid = f"{uid}{i}"
        defs += vgrad(gid, [(0, light), (0.3, base), (1, deep)], user=(8, 92))  # in the glyph box: the paths carry their scale
        s = float(t.split("scale(")[1].rstrip(")"))
        fills.append(f'<path d="{d}" transform="{t}" stroke="url(#{gid})" stroke-width="{fmt(fill_w / s)}"/>')
    body = (layer(SHADOW_INK, fill_w + 2 * out_w + 2, ' opacity="0.42" filter="url(#logoShadow)"', "translate(4 7) ")
            + layer(EDGE, fill_w + 2 * out_w + 3)
            + layer("#FFFFFF", fill_w + 2 * out_w)
            + f'<g {stroke}>' + "".join(fills) + "</g>"
            + layer("#FFFFFF", fill_w * 0.24, ' opacity="0.6"', f"translate({fmt(-fill_w * 0.17)} {fmt(-fill_w * 0.2)}) "))
    return defs, body


def logo():
    d1, b1 = logo_line("Shoot", 360, 136, 1.3, 14, "ls")
    d2, b2 = logo_line("Pop", 372, 276, 1.72, 16, "lp")
    sparkles = "".join(f'<path d="{star_path(x, y, r, r * 0.36, points=4)}" fill="#FFFBE0" stroke="#FFD54A" '
                       f'stroke-width="1.6" stroke-linejoin="round"/>'
                       for x, y, r in ((132, 150, 15), (600, 130, 11), (566, 300, 17), (170, 392, 10)))
    defs = d1 + d2 + '<filter id="logoShadow" x="-10%" y="-20%" width="120%" height="140%"><feGaussianBlur stdDeviation="3.5"/></filter>'
    # A soft white cloud glow behind the word so it reads over the sky and the clouds alike.
    glow = ('<ellipse cx="360" cy="290" rx="300" ry="190" fill="#FFFFFF" opacity="0.35" filter="url(#logoGlow)"/>')
    defs += '<filter id="logoGlow" x="-30%" y="-30%" width="160%" height="160%"><feGaussianBlur stdDeviation="40"/></filter>'
    return defs, f'<g transform="rotate(-4 360 300)">{glow}{b1}{b2}</g>{sparkles}'


# ---------------------------------------------------------------------------------------------------
# The main menu backdrop: the level backdrop's meadow, the logo in the sky, the launcher on the hill
# below the Play button with a bubble in its mouth and a trail of bubbles rising, and a hairball on
# each side. The band of the Play button (y 475-645 here) and the row of round buttons along the
# bottom (y 1075-1185) stay free of anything busy.


def bg_main():
    defs, mark = logo()
    pieces = [
        borrow("bg/bg_Level.svg", "bl", 0, 0, 720, 1280),
        "<!-- the logo -->", mark,
        "<!-- a soft shadow pool on the hill under the launcher -->",
        '<ellipse cx="364" cy="918" rx="120" ry="20" fill="#2A1A5E" opacity="0.22" filter="url(#pool)"/>',
        "<!-- the launcher, and the bubble it is about to shoot in its mouth -->",
        borrow("game/transmit1.svg", "tr", 270, 735, 180, 190),
        borrow("bubbles/hong.svg", "bh", 314, 723, 72, 72),
        "<!-- bubbles it has shot, rising past the Play button's ends -->",
    ]
    trail = [("bubbles/huang.svg", 166, 694, 56), ("bubbles/lan.svg", 104, 446, 66),
             ("bubbles/lv.svg", 566, 672, 52), ("bubbles/zi.svg", 630, 430, 60),
             ("bubbles/cheng.svg", 36, 600, 44)]
    for i, (src, x, y, n) in enumerate(trail):
        pieces.append(borrow(src, f"tb{i}", x - n / 2, y - n / 2, n, n))
    pieces.append("<!-- two hairballs on the hills, eyes open -->")
    for i, (colour, x, y, n) in enumerate((("lan", 110, 900, 78), ("hong", 620, 920, 70))):
        pieces.append(f'<ellipse cx="{x + 3}" cy="{y + n * 0.46}" rx="{n * 0.36}" ry="{n * 0.08}" fill="#2A1A5E" opacity="0.25" filter="url(#pool)"/>')
        pieces.append(borrow(f"creatures/maoqiu_{colour}.svg", f"mq{i}", x - n / 2, y - n / 2, n, n))
        e = n / 60.0
        pieces.append(borrow("creatures/maoqiu_eyes.svg", f"me{i}", x - 15 * e, y - 13 * e, 30 * e, 18 * e))
    defs += blur("pool", 6)
    text = svg(720, 1280, "\n".join(pieces), "Main menu backdrop: the morning meadow, the Shoot Pop logo, the "
               "launcher with a bubble in its mouth, rising bubbles and two hairballs.", defs)
    # The borrowed backdrop refers to its pieces with xlink:href.
    write("bg_main.svg", text.replace('xmlns="http://www.w3.org/2000/svg"',
                                      'xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"', 1))


# ---------------------------------------------------------------------------------------------------
# Main menu buttons.


def sym_heart(c, deep, k=1.0):
    d = (f"M{fmt(c)} {fmt(c + 20 * k)} C{fmt(c - 8 * k)} {fmt(c + 13 * k)} {fmt(c - 24 * k)} {fmt(c + 2 * k)} "
         f"{fmt(c - 24 * k)} {fmt(c - 9 * k)} C{fmt(c - 24 * k)} {fmt(c - 18 * k)} {fmt(c - 17 * k)} {fmt(c - 24 * k)} "
         f"{fmt(c - 10 * k)} {fmt(c - 24 * k)} C{fmt(c - 5 * k)} {fmt(c - 24 * k)} {fmt(c - 2 * k)} {fmt(c - 21 * k)} "
         f"{fmt(c)} {fmt(c - 16 * k)} C{fmt(c + 2 * k)} {fmt(c - 21 * k)} {fmt(c + 5 * k)} {fmt(c - 24 * k)} "
         f"{fmt(c + 10 * k)} {fmt(c - 24 * k)} C{fmt(c + 17 * k)} {fmt(c - 24 * k)} {fmt(c + 24 * k)} {fmt(c - 18 * k)} "
         f"{fmt(c + 24 * k)} {fmt(c - 9 * k)} C{fmt(c + 24 * k)} {fmt(c + 2 * k)} {fmt(c + 8 * k)} {fmt(c + 13 * k)} "
         f"{fmt(c)} {fmt(c + 20 * k)} Z")
    return panel.filled(d, deep)


def sym_share(c, deep, k=1.0):
    a = (c - 14 * k, c + 2 * k)
    b = (c + 14 * k, c - 14 * k)
    e = (c + 14 * k, c + 17 * k)
    lines = f"M{fmt(b[0])} {fmt(b[1])} L{fmt(a[0])} {fmt(a[1])} L{fmt(e[0])} {fmt(e[1])}"
    dots = "".join(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(8 * k)}"/>' for x, y in (a, b, e))
    return (panel.inked(lines, deep, 5.5 * k)
            + f'<g fill="{deep}" opacity="0.45" transform="translate(0 2.5)">{dots}</g><g fill="#FFFFFF">{dots}</g>')


def sym_speaker(c, deep, waves=True):
    k = 1.35
    body = (f"M{fmt(c - 22 * k)} {fmt(c - 7 * k)} L{fmt(c - 12 * k)} {fmt(c - 7 * k)} L{fmt(c)} {fmt(c - 18 * k)} "
            f"L{fmt(c)} {fmt(c + 18 * k)} L{fmt(c - 12 * k)} {fmt(c + 7 * k)} L{fmt(c - 22 * k)} {fmt(c + 7 * k)} Z")
    w = (f"M{fmt(c + 8 * k)} {fmt(c - 7 * k)} Q{fmt(c + 14 * k)} {fmt(c)} {fmt(c + 8 * k)} {fmt(c + 7 * k)} "
         f"M{fmt(c + 15 * k)} {fmt(c - 14 * k)} Q{fmt(c + 26 * k)} {fmt(c)} {fmt(c + 15 * k)} {fmt(c + 14 * k)}")
    return panel.filled(body, deep) + (panel.inked(w, deep, 5.5) if waves else "")


def sym_note(c, deep):
    k = 1.35
    d = (f"M{fmt(c - 8 * k)} {fmt(c + 12 * k)} L{fmt(c - 8 * k)} {fmt(c - 14 * k)} L{fmt(c + 14 * k)} {fmt(c - 19 * k)} "
         f"L{fmt(c + 14 * k)} {fmt(c + 7 * k)}")
    heads = (f'<ellipse cx="{fmt(c - 13 * k)}" cy="{fmt(c + 13 * k)}" rx="{fmt(7.5 * k)}" ry="{fmt(6 * k)}" '
             f'transform="rotate(-20 {fmt(c - 13 * k)} {fmt(c + 13 * k)})"/>'
             f'<ellipse cx="{fmt(c + 9 * k)}" cy="{fmt(c + 8 * k)}" rx="{fmt(7.5 * k)}" ry="{fmt(6 * k)}" '
             f'transform="rotate(-20 {fmt(c + 9 * k)} {fmt(c + 8 * k)})"/>')
    beam = (f'<path d="M{fmt(c - 8 * k)} {fmt(c - 8 * k)} L{fmt(c + 14 * k)} {fmt(c - 13 * k)}" stroke="#FFFFFF" '
            f'stroke-width="{fmt(5 * k)}" stroke-linecap="round"/>')
    return (panel.inked(d, deep, 5.5) + f'<g fill="{deep}" opacity="0.45" transform="translate(0 2.5)">{heads}</g>'
            f'<g fill="#FFFFFF">{heads}</g>' + beam)


ROUND = 116   # the menu's round buttons and check boxes


def draw_menu_buttons():
    def play_icon(x, y, w, h):
        cx, cy, r = x + 62, y + h / 2, 40
        tri = panel.play_triangle(cx + 4, cy, 40)
        return (f'<circle cx="{fmt(cx + 1)}" cy="{fmt(cy + 3)}" r="{r}" fill="#1E5E24" opacity="0.35"/>'
                f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{r}" fill="#FFFFFF"/>'
                f'<path d="{tri}" fill="{LEAF[1]}" stroke="{LEAF[1]}" stroke-width="6" stroke-linejoin="round"/>'
                f'<path d="{tri}" fill="none" stroke="{LEAF[2]}" stroke-width="2" stroke-linejoin="round" opacity="0.5"/>')

    for state in ("normal", "pressed"):
        sfx = "_down" if state == "pressed" else ""
        write(f"menu_play{sfx}.svg", panel.pill(440, 170, LEAF, play_icon, state,
                                                "Main menu Play button: a big leaf-green pill with a white "
                                                "disc and play arrow; the layout sets the word"))
        write(f"menu_like{sfx}.svg", panel.disc(ROUND, BERRY, sym_heart, state,
                                                "Main menu rate button: berry-red disc with a white heart"))
        write(f"menu_share{sfx}.svg", panel.disc(ROUND, OCEAN, sym_share, state,
                                                 "Main menu share button: ocean-blue disc with the white share sign"))
    # Check boxes: "selected" means the setting is off. The plain picture is the coloured icon; the
    # selected one is the same icon greyed, and the cross (its own picture, drawn over it) is a red X.
    write("menu_sound.svg", panel.disc(ROUND, MINT, sym_speaker, "normal",
                                       "Sound effects switch, on: mint disc with a white speaker"))
    write("menu_sound_off.svg", panel.disc(ROUND, GREY, lambda c, d: sym_speaker(c, d, waves=False), "pressed",
                                           "Sound effects switch, off: the speaker on a lilac-grey disc"))
    write("menu_music.svg", panel.disc(ROUND, GRAPE, sym_note, "normal",
                                       "Music switch, on: grape disc with a white note"))
    write("menu_music_off.svg", panel.disc(ROUND, GREY, sym_note, "pressed",
                                           "Music switch, off: the note on a lilac-grey disc"))
    c = ROUND / 2
    a = 17
    x0, y0 = c + 10, c + 8      # the cross sits low on the right, over the end of the symbol
    d = f"M{x0 - a} {y0 - a} L{x0 + a} {y0 + a} M{x0 + a} {y0 - a} L{x0 - a} {y0 + a}"
    body = (f'<g fill="none" stroke-linecap="round">'
            f'<path d="{d}" stroke="{SHADOW_INK}" stroke-width="19" opacity="0.35" transform="translate(1.5 3)" filter="url(#soft)"/>'
            f'<path d="{d}" stroke="#FFFFFF" stroke-width="18"/>'
            f'<path d="{d}" stroke="url(#x)" stroke-width="10"/>'
            f'<path d="M{x0 - a + 2} {y0 - a - 2} L{x0 - a + 8} {y0 - a + 4}" stroke="#FFFFFF" stroke-width="2.5" opacity="0.8"/></g>')
    write("menu_cross.svg", svg(ROUND, ROUND, body, "Check box cross: a red X with a white rim over the lower "
                                "right of the greyed icon, the setting is off.",
                                vgrad("x", [(0, BERRY[0]), (0.5, BERRY[1]), (1, BERRY[2])], user=(y0 - a, y0 + a))))


# ---------------------------------------------------------------------------------------------------
# Level map top bar: the play screen's grape banner (so the map and the HUD match), a round back
# button, the coin plate and the free-coins pill. The coin plate and the pill rest at 0.8 (the game
# presses them to 0.6 and lets them back to 0.8), so they are drawn a quarter bigger.


def draw_top_bar():
    body = hud.scallop_edge(hud.BODY_BOTTOM, hud.SCALLOP_R, hud.BANNER_W)
    rim = hud.scallop_edge(hud.BODY_BOTTOM - 5, hud.SCALLOP_R - 2, hud.BANNER_W)
    w = hud.BANNER_W
    defs = (vgrad("body", hud.BANNER_STOPS, user=(0, hud.BODY_BOTTOM + hud.SCALLOP_R))
            + blur("drop", 3.5) + blur("glow", 6) + '<clipPath id="inside"><path d="' + body + '"/></clipPath>')
    bubbles = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFFFFF" opacity="{op}"/>'
                      for x, y, r, op in ((180, 30, 10, 0.08), (205, 70, 6, 0.07), (470, 24, 12, 0.08),
                                          (500, 84, 7, 0.06), (690, 30, 9, 0.08), (28, 96, 6, 0.06)))
    text = f"""<!-- shadow falling on the level list -->
<path d="{body}" fill="{SHADOW_INK}" opacity="0.45" transform="translate(0 7)" filter="url(#drop)"/>
<path d="{body}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="2"/>
<path d="{rim}" fill="url(#body)"/>
<g clip-path="url(#inside)">
<rect x="0" y="0" width="{w}" height="40" fill="#FFFFFF" opacity="0.10"/>
<ellipse cx="120" cy="8" rx="260" ry="44" fill="#FFFFFF" opacity="0.10" filter="url(#glow)"/>
<path d="{hud.scallop_edge(hud.BODY_BOTTOM - 9, hud.SCALLOP_R - 3, w)}" fill="none" stroke="#3A1E86" stroke-width="2" opacity="0.5"/>
{bubbles}
</g>"""
    write("level_top.svg", svg(w, hud.BANNER_H, text, "Level map top bar: the grape banner of the play "
                               "screen with faint bubbles, its scalloped rim and shadow.", defs))

    def sym_back(c, deep):
        k = 1.0
        shaft = f"M{fmt(c + 17 * k)} {fmt(c)} L{fmt(c - 12 * k)} {fmt(c)}"
        head = f"M{fmt(c - 2 * k)} {fmt(c - 15 * k)} L{fmt(c - 17 * k)} {fmt(c)} L{fmt(c - 2 * k)} {fmt(c + 15 * k)}"
        return panel.inked(shaft + " " + head, deep, 9)

    for state in ("normal", "pressed"):
        sfx = "_down" if state == "pressed" else ""
        write(f"level_back{sfx}.svg", panel.disc(96, OCEAN, sym_back, state,
                                                 "Level map back button: ocean-blue disc with a white arrow"))

    # The coin plate: the continue panel's plate, longer, for up to six digits.
    pw, ph = 290, 88
    for state in ("normal", "pressed"):
        ink = {"normal": ("#3C2690", "#24145E"), "pressed": ("#2A1A6E", "#1A0E48")}[state]
        defs = vgrad("in", [(0, ink[1]), (1, ink[0])]) + panel.coin_grad() + blur("b", 1.2) + blur("d", 3)
        r = (ph - 20) / 2
        body = f"""<rect x="14" y="16" width="{pw - 26}" height="{ph - 20}" rx="{r}" fill="{SHADOW_INK}" opacity="0.4" filter="url(#d)"/>
<rect x="12" y="10" width="{pw - 26}" height="{ph - 20}" rx="{r}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="1.5"/>
<rect x="17" y="15" width="{pw - 36}" height="{ph - 30}" rx="{r - 5}" fill="url(#in)"/>
<rect x="22" y="16" width="{pw - 46}" height="12" rx="6" fill="#120A34" opacity="0.4" filter="url(#b)"/>
{panel.coin(44, ph / 2 - 1, 34)}"""
        sfx = "_down" if state == "pressed" else ""
        write(f"level_coin_plate{sfx}.svg", svg(pw, ph, body, "Level map coin plate (btn_coins): dark rounded "
                                                "inset with a big gold coin" + (", pressed" if sfx else ""), defs))

    # Free coins: a green pill with a video camera and a small coin; the layout writes "Free".
    def video_coin(x, y, w, h):
        cx, cy = x + 38, y + h / 2
        cam = (f'<rect x="{fmt(cx - 28)}" y="{fmt(cy - 17)}" width="40" height="34" rx="9"/>'
               f'<path d="M{fmt(cx + 14)} {fmt(cy - 5)} L{fmt(cx + 28)} {fmt(cy - 14)} L{fmt(cx + 28)} {fmt(cy + 14)} L{fmt(cx + 14)} {fmt(cy + 5)} Z"/>')
        return (f'<g fill="#1E5E24" opacity="0.45" transform="translate(0 3)" stroke="#1E5E24" stroke-width="3" stroke-linejoin="round">{cam}</g>'
                f'<g fill="#FFFFFF" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round">{cam}</g>'
                f'<path d="{panel.play_triangle(cx - 8, cy, 17)}" fill="#3E9E3A" stroke="#3E9E3A" stroke-width="2" stroke-linejoin="round"/>'
                + panel.coin(cx + 22, cy + 16, 13, "f"))

    for state in ("normal", "pressed", "disabled"):
        sfx = {"normal": "", "pressed": "_down", "disabled": "_off"}[state]
        text = panel.pill(270, 104, GREY if state == "disabled" else LEAF, video_coin, state,
                          "Level map free-coins button: green pill with a video camera and a coin")
        text = text.replace("<defs>", "<defs>" + panel.coin_grad("f"), 1)
        write(f"level_free{sfx}.svg", text)


# ---------------------------------------------------------------------------------------------------
# Level buttons. The list shows one row of 155 units per level and draws the button at 0.9, so the
# picture is 600 x 172 (540 x 155 on screen): a slab of 600 x 124 in the middle and, in the 24 units
# above and below it, one flat pebble each. Rows touch, so the lower pebble of a row and the upper one of
# the next lie side by side in the gap and the slabs read as one trail of stepping stones. The game puts
# the level number at (0.13, 0.45) of the picture, the best score at (0.4, 0.4) and the stars at
# 0.7 x width + 70 i, half height: the number badge, the score groove and three star dents are there.

SLAB_W, SLAB_H = 600, 172
SLAB_TOP, SLAB_BOTTOM = 24, 148


def slab(locked):
    w, h = SLAB_W, SLAB_H
    t, b = SLAB_TOP, SLAB_BOTTOM
    sh = b - t
    if locked:
        stone = [(0, "#EEEAF6"), (0.5, "#CFC8E2"), (1, "#A69DC2")]
        side, speck, moss, peb = "#8C84A6", "#9C93B8", ("#C9C4D8", "#A8A2BC"), [(0, "#E4E0F0"), (1, "#A69DC2")]
        badge = [(0, "#BDB5D6"), (1, "#8C84A6")]
    else:
        stone = [(0, "#FFF7E4"), (0.45, "#F8E2B8"), (1, "#E2BE84")]
        side, speck, moss, peb = "#B98B4E", "#D6B07A", ("#8BD86A", "#4FA544"), [(0, "#FFF3D6"), (1, "#D9B27A")]
        badge = [(0, TANGERINE[0]), (0.5, TANGERINE[1]), (1, TANGERINE[2])]
    defs = (vgrad("stone", stone, user=(t, b)) + vgrad("peb", peb) + vgrad("badge", badge, user=(t + 18, b - 14))
            + vgrad("groove", [(0, "#24145E"), (1, "#3C2690")]) + blur("d", 4) + blur("b", 1.2))
    # The slab's outline: a rounded plank whose top and bottom bulge a little, like a flat cut stone.
    r = 40
    d = (f"M{r + 8} {t + 2} Q{w / 2} {t - 4} {w - r - 8} {t + 2} Q{w - 6} {t + 4} {w - 6} {t + r} "
         f"L{w - 6} {b - r} Q{w - 6} {b - 2} {w - r - 8} {b - 1} Q{w / 2} {b + 4} {r + 8} {b - 1} "
         f"Q6 {b - 2} 6 {b - r} L6 {t + r} Q6 {t + 4} {r + 8} {t + 2} Z")
    pebbles = ""
    for cx, cy, rx, ry in ((292, 11, 30, 9), (318, 161, 30, 9)):
        pebbles += (f'<ellipse cx="{cx + 2}" cy="{cy + 3}" rx="{rx}" ry="{ry}" fill="{SHADOW_INK}" opacity="0.3" filter="url(#b)"/>'
                    f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="url(#peb)" stroke="#FFFFFF" stroke-width="2"/>'
                    f'<ellipse cx="{cx - 10}" cy="{cy - 3}" rx="8" ry="2" fill="#FFFFFF" opacity="0.7"/>')
    specks = "".join(f'<circle cx="{x}" cy="{y}" r="{rr}" fill="{speck}" opacity="0.55"/>'
                     for x, y, rr in ((170, 42, 3), (340, 128, 2.5), (372, 40, 2), (585 - 240, 56, 1.8),
                                      (150, 130, 2), (248, 132, 1.6), (596 - 60, 134, 2.2)))
    # Grass tufts at both ends, where the stone sits in the meadow.
    tufts = ""
    for x, y, flip in ((18, b - 4, 1), (w - 18, b - 4, -1), (w - 40, t + 6, -1)):
        blades = " ".join(f"M{x + flip * dx} {y} Q{x + flip * (dx + lean)} {y - hh / 2} {x + flip * (dx + lean * 1.6)} {y - hh}"
                          for dx, lean, hh in ((0, -6, 18), (7, 0, 24), (14, 6, 17)))
        tufts += (f'<path d="{blades}" fill="none" stroke="{moss[1]}" stroke-width="5" stroke-linecap="round"/>'
                  f'<path d="{blades}" fill="none" stroke="{moss[0]}" stroke-width="2.5" stroke-linecap="round"/>')
    # Dents: the number badge, the score groove, three star dents.
    nx, ny = 0.13 * w, h - 0.45 * h
    sx, sy = 0.4 * w, h - 0.4 * h
    dents = "".join(f'<circle cx="{0.7 * w + 70 * i}" cy="{h / 2}" r="27" fill="{side}" opacity="0.18"/>'
                    f'<path d="M{0.7 * w + 70 * i - 19} {h / 2 + 19} A27 27 0 0 0 {0.7 * w + 70 * i + 19} {h / 2 + 19}" '
                    f'fill="none" stroke="#FFFFFF" stroke-width="2" opacity="0.6"/>' for i in range(3))
    badge_svg = (f'<rect x="{nx - 56}" y="{t + 12 + 3}" width="112" height="{sh - 24}" rx="30" fill="{SHADOW_INK}" opacity="0.3" filter="url(#b)"/>'
                 f'<rect x="{nx - 56}" y="{t + 12}" width="112" height="{sh - 24}" rx="30" fill="#FFFFFF" stroke="{EDGE}" stroke-width="1.5"/>'
                 f'<rect x="{nx - 51}" y="{t + 17}" width="102" height="{sh - 34}" rx="25" fill="url(#badge)"/>'
                 + ("" if locked else shine(nx - 34, t + 30, 14, 6, 0.75)))
    if locked:
        groove = ""
        # A padlock on the badge.
        lx, ly = nx, ny + 4
        badge_svg += (f'<path d="M{lx - 13} {ly - 8} L{lx - 13} {ly - 18} C{lx - 13} {ly - 34} {lx + 13} {ly - 34} {lx + 13} {ly - 18} L{lx + 13} {ly - 8}" '
                      f'fill="none" stroke="#5E5680" stroke-width="8" stroke-linecap="round" opacity="0.5" transform="translate(0 2)"/>'
                      f'<path d="M{lx - 13} {ly - 8} L{lx - 13} {ly - 18} C{lx - 13} {ly - 34} {lx + 13} {ly - 34} {lx + 13} {ly - 18} L{lx + 13} {ly - 8}" '
                      f'fill="none" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round"/>'
                      f'<rect x="{lx - 24}" y="{ly - 11}" width="48" height="38" rx="10" fill="#5E5680" opacity="0.45" transform="translate(1 3)"/>'
                      f'<rect x="{lx - 24}" y="{ly - 11}" width="48" height="38" rx="10" fill="#FFFFFF"/>'
                      f'<circle cx="{lx}" cy="{ly + 5}" r="5" fill="#8C84A6"/>'
                      f'<path d="M{lx} {ly + 6} L{lx} {ly + 16}" stroke="#8C84A6" stroke-width="4" stroke-linecap="round"/>')
    else:
        groove = (f'<rect x="{sx - 80}" y="{sy - 21}" width="160" height="42" rx="21" fill="#FFFFFF" opacity="0.7"/>'
                  f'<rect x="{sx - 77}" y="{sy - 18}" width="154" height="36" rx="18" fill="url(#groove)"/>'
                  f'<rect x="{sx - 70}" y="{sy - 17}" width="140" height="7" rx="3.5" fill="#120A34" opacity="0.4" filter="url(#b)"/>')
    body = f"""<!-- pebbles linking the rows -->
{pebbles}
<!-- the slab: shadow, its side (deeper, below), white rim, stone face -->
<path d="{d}" fill="{SHADOW_INK}" opacity="0.38" transform="translate(4 8)" filter="url(#d)"/>
<path d="{d}" fill="{side}" transform="translate(0 5)"/>
<path d="{d}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="2"/>
<path d="{d}" fill="url(#stone)" transform="translate({w / 2} {(t + b) / 2}) scale({(w - 16) / w} {(sh - 12) / sh}) translate({-w / 2} {-(t + b) / 2})"/>
{shine(62, t + 18, 24, 6, 0.8)}
<rect x="120" y="{t + 9}" width="{w - 240}" height="9" rx="4.5" fill="#FFFFFF" opacity="0.35"/>
{specks}
{dents}
{groove}
{badge_svg}
{tufts}"""
    what = ("Locked level button: a lilac-grey stepping stone with a padlock" if locked else
            "Level button: a sandstone stepping stone with a tangerine number badge, a score groove and three "
            "star dents")
    return svg(w, h, body, what + "; pebbles above and below link it to the rows around it.", defs)


def draw_level_buttons():
    write("level_unlock.svg", slab(False))
    write("level_lock.svg", slab(True))
    n = 56
    c = n / 2
    for name, earned in (("level_star1.svg", True), ("level_star2.svg", False)):
        grad = ([(0, "#FFF8C0"), (0.45, "#FFD54A"), (1, "#E0A91A")] if earned else
                [(0, "#EEEAF8"), (0.5, "#C9C1E2"), (1, "#9C92BE")])
        ink = "#C98A12" if earned else "#8A80AE"
        d = star_path(c, c + 1, 23, 11)
        body = (f'<path d="{d}" fill="{SHADOW_INK}" opacity="0.38" transform="translate(2 3)" filter="url(#soft)" '
                f'stroke="{SHADOW_INK}" stroke-width="6" stroke-linejoin="round"/>'
                f'<path d="{d}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="8" stroke-linejoin="round"/>'
                f'<path d="{d}" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="5.5" stroke-linejoin="round"/>'
                f'<path d="{d}" fill="url(#g)" stroke="{ink}" stroke-width="1.2" stroke-linejoin="round"/>'
                + shine(c - 7, c - 8, 5, 2.4, 0.9 if earned else 0.6))
        write(name, svg(n, n, body, "Level button star, " + ("earned: gold" if earned else "not earned: lilac grey"),
                        rgrad("g", grad, cx=0.4, cy=0.35, r=0.7)))


def draw_fonts():
    ui.atlas("guankashu_01.svg", "0123456789", 48, 43, ui.WHITE_FILL, "#3B2C7A",
             "Level number digits on the level buttons, cells of 48 x 43: 0-9, bold white with a deep "
             "violet outline.", weight=0.19, folder=HERE)
    ui.atlas("font_item_coin.svg", "0123456789", 25, 28, [(0, "#FFF8C0"), (0.5, "#FFE066"), (1, "#FFC247")],
             "#3B2C7A", "Best-score digits on the level buttons, cells of 25 x 28: 0-9, pale gold with a deep "
             "violet outline, for the dark score groove.", folder=HERE)


def main():
    bg_main()
    draw_menu_buttons()
    draw_top_bar()
    draw_level_buttons()
    draw_fonts()


if __name__ == "__main__":
    main()
