#!/usr/bin/env python3
"""Writes the SVG sources of the menu dialogs' art into this folder: the level start dialog, the booster
shop, the coin shop, the gift box and its chest, the free-coins dialog and the coins popup.

    python3 assets/svg/dialog/draw.py      then   assets/render

What it draws: one board per dialog (at the size the layout shows it), the booster slot well and count
badge, the level start goal plate, the booster shop's pack card and price button (normal, pressed,
disabled), the coin shop's pack row (normal, pressed), coin piles, discount tag and ad-free mark, the
offer-wall button, the gift prizes (+1, +3, +5 bubbles), the pieces of the chest ("libaohe1") and of the
ticked-slot whirl ("UILevel_whirl"), and the coins popup's plate, coin pile and digits. The layouts that
place them are in assets/layout/layouts.py; the two skeletal animations are written by
assets/anim/dialog/dialog.py.

Boards, ribbons, pills, discs and coins come from the dialog script of the pause and result panels
(assets/svg/panel/draw.py), so these dialogs keep their hand. Rerunning gives the same bytes.
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
HERE = os.path.dirname(os.path.abspath(__file__))
SVG = os.path.normpath(os.path.join(HERE, ".."))


sys.path.insert(0, os.path.join(SVG, "ui"))
import draw as ui  # noqa: E402  the interface script, whose pieces every drawing script shares

panel = ui.load_script("panel_draw", os.path.join(SVG, "panel", "draw.py"))

EDGE, SHADOW_INK, fmt, svg, vgrad, rgrad, shine = ui.EDGE, ui.SHADOW_INK, ui.fmt, ui.svg, ui.vgrad, ui.rgrad, ui.shine
star_path, glyph_run, text_width, lettering = ui.star_path, ui.glyph_run, ui.text_width, ui.lettering
BERRY, TANGERINE, SUNNY, LEAF = panel.BERRY, panel.TANGERINE, panel.SUNNY, panel.LEAF
MINT, OCEAN, GRAPE, CANDY, GREY = panel.MINT, panel.OCEAN, panel.GRAPE, panel.CANDY, panel.GREY
coin, coin_grad, blur = panel.coin, panel.coin_grad, panel.blur


def write(name, text):
    with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
        f.write(text)


def board(name, w, h, comment, well=None):
    """The panel script's board, written here."""
    saved = panel.HERE
    panel.HERE = HERE
    try:
        panel.board(name, w, h, comment, well)
    finally:
        panel.HERE = saved


# ---------------------------------------------------------------------------------------------------
# Boards. The wells are where the slots, packs and the chest sit (in the board's own pixels, inside the
# margin).


def draw_boards():
    board("board_levelstart.svg", 620, 800, "Level start dialog board, a well for the three booster slots",
          well=(40, 440, 512, 200))
    board("board_item.svg", 640, 780, "Booster shop board, a well for the three packs", well=(30, 176, 552, 330))
    board("board_shop.svg", 660, 1090, "Coin shop board, a well behind the five pack rows", well=(28, 140, 576, 820))
    board("board_gift.svg", 620, 740, "Gift box board, a well for the chest", well=(40, 176, 512, 360))
    board("board_freecoins.svg", 600, 680, "Free coins dialog board, a well behind the picture", well=(40, 96, 492, 250))


# ---------------------------------------------------------------------------------------------------
# Booster slots of the level start dialog: a round lavender well the booster icon stands in, and the
# dark count badge at its top right.


def draw_slots():
    n = 150
    c = n / 2
    defs = rgrad("w", [(0, "#FFFFFF"), (0.7, "#EFE6FF"), (1, "#D3C3F5")], cx=0.5, cy=0.62) + blur("d", 3)
    body = f"""<circle cx="{c + 2}" cy="{c + 4}" r="{c - 8}" fill="{SHADOW_INK}" opacity="0.3" filter="url(#d)"/>
<circle cx="{c}" cy="{c}" r="{c - 8}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="2"/>
<circle cx="{c}" cy="{c}" r="{c - 15}" fill="url(#w)"/>
<path d="M{c - 44} {c - 40} A{c - 20} {c - 20} 0 0 1 {c + 44} {c - 40}" fill="none" stroke="#B9A8E6" stroke-width="4" stroke-linecap="round" opacity="0.5"/>"""
    write("slot_well.svg", svg(n, n, body, "Booster slot well of the level start dialog", defs))
    w, h = 76, 50
    defs = vgrad("in", [(0, "#24145E"), (1, "#3C2690")])
    body = f"""<rect x="5" y="5" width="{w - 10}" height="{h - 10}" rx="{(h - 10) / 2}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="1.5"/>
<rect x="9" y="9" width="{w - 18}" height="{h - 18}" rx="{(h - 18) / 2}" fill="url(#in)"/>"""
    write("slot_count.svg", svg(w, h, body, "Count badge of a booster slot: a dark pill the digits sit on", defs))
    # The goal plate: a pale band with a round seat for the goal picture at the left.
    w, h = 520, 130
    defs = vgrad("p", [(0, "#E6DCFB"), (1, "#F7F2FF")]) + rgrad("s", [(0, "#FFFFFF"), (1, "#DCCFF8")])
    body = f"""<rect x="6" y="10" width="{w - 12}" height="{h - 20}" rx="{(h - 20) / 2}" fill="url(#p)" stroke="#CDBEF0" stroke-width="2"/>
<circle cx="{h / 2 + 6}" cy="{h / 2}" r="{h / 2 - 6}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="2"/>
<circle cx="{h / 2 + 6}" cy="{h / 2}" r="{h / 2 - 13}" fill="url(#s)"/>"""
    write("goal_plate.svg", svg(w, h, body, "Goal plate of the level start dialog: a band with a seat for the goal", defs))


# ---------------------------------------------------------------------------------------------------
# Booster shop: a white pack card and the tangerine price button with a coin at its left.


def draw_item():
    w, h = 176, 190
    defs = vgrad("c", [(0, "#FFFFFF"), (1, "#F1EAFF")]) + blur("d", 3)
    body = f"""<rect x="10" y="12" width="{w - 18}" height="{h - 20}" rx="26" fill="{SHADOW_INK}" opacity="0.3" filter="url(#d)"/>
<rect x="8" y="8" width="{w - 18}" height="{h - 20}" rx="26" fill="url(#c)" stroke="{EDGE}" stroke-width="2"/>
{shine(36, 28, 14, 5, 0.9)}"""
    write("pack_card.svg", svg(w, h, body, "Booster pack card of the booster shop", defs))

    def coin_icon(x, y, bw, bh):
        return coin(x + 32, y + bh / 2, 22)

    for state, sfx in (("normal", ""), ("pressed", "_down"), ("disabled", "_off")):
        col = GREY if state == "disabled" else TANGERINE
        text = panel.pill(176, 84, col, coin_icon, state, "Booster price button: tangerine pill with a coin")
        write(f"btn_price{sfx}.svg", text.replace("<defs>", "<defs>" + coin_grad(), 1))


# ---------------------------------------------------------------------------------------------------
# Coin shop: a pack row (white card with a green price plate at the right), coin piles that grow with
# the pack, the discount tag and the ad-free mark.


def coin_pile(n, w, h):
    """`n` coins stacked in columns, back ones first, all within w x h."""
    r = 20
    spots = {1: [(0, -18)], 2: [(-14, 4), (14, 0)], 3: [(-22, 6), (22, 6), (0, 0)],
             4: [(-26, 8), (26, 8), (-10, -16), (10, 2)],
             5: [(-30, 10), (30, 10), (0, -20), (-14, 4), (14, 4)]}[min(n, 5)]
    # Stacks: each spot holds a small tower of coins seen from the side, topped by a face.
    out = []
    tall = {1: 1, 2: 2, 3: 3, 4: 4, 5: 5}[min(n, 5)]
    for i, (dx, dy) in enumerate(spots):
        cx, base = w / 2 + dx, h - r - 8 + dy
        layers = 1 + (tall + i) % 3 if n > 1 else 1
        for k in range(layers):
            y = base - k * 9
            out.append(f'<ellipse cx="{fmt(cx)}" cy="{fmt(y + 4)}" rx="{r}" ry="{r * 0.45}" fill="#C98A12" stroke="#9A6508" stroke-width="1.5"/>')
        top = base - (layers - 1) * 9
        out.append(coin(cx, top - 6, r, "p"))
    return "".join(out)


def draw_shop():
    w, h = 580, 150
    for state, sfx in (("normal", ""), ("pressed", "_down")):
        sink = 3 if state == "pressed" else 0
        top = ("#F4EEFF", "#E2D6FA") if state == "pressed" else ("#FFFFFF", "#EEE6FF")
        plate = ("#6CD45A", "#3E9E3A") if state == "pressed" else ("#B2F08A", "#6CD45A")
        defs = (vgrad("c", [(0, top[0]), (1, top[1])]) + vgrad("g", [(0, plate[0]), (0.55, plate[1]), (1, "#3E9E3A")])
                + blur("d", 3))
        y = 10 + sink
        body = f"""<rect x="12" y="16" width="{w - 22}" height="{h - 26}" rx="34" fill="{SHADOW_INK}" opacity="{0.2 if sink else 0.35}" filter="url(#d)"/>
<rect x="8" y="{y}" width="{w - 18}" height="{h - 26}" rx="34" fill="url(#c)" stroke="{EDGE}" stroke-width="2"/>
<!-- the price plate -->
<rect x="{w - 200}" y="{y + 18}" width="176" height="{h - 62}" rx="{(h - 62) / 2}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="1.5"/>
<rect x="{w - 196}" y="{y + 22}" width="168" height="{h - 70}" rx="{(h - 70) / 2}" fill="url(#g)"/>
{'' if sink else shine(w - 170, y + 36, 12, 5, 0.85)}
{'' if sink else shine(40, y + 24, 18, 6, 0.9)}"""
        write(f"shop_row{sfx}.svg", svg(w, h, body, "Coin shop pack row: white card, green price plate at the right"
                                        + ("" if not sink else ", pressed"), defs))
    for n in range(1, 6):
        write(f"shop_coins_{n}.svg", svg(140, 110, coin_pile(n, 140, 110), f"Coin pile of shop pack {n}",
                                         coin_grad("p")))
    # Discount tag: a candy-pink ribbon end.
    w, h = 124, 56
    light, base, deep = CANDY
    defs = vgrad("t", [(0, light), (0.5, base), (1, deep)]) + blur("d", 2)
    d = f"M10 8 L{w - 8} 8 L{w - 22} {h / 2} L{w - 8} {h - 10} L10 {h - 10} Q4 {h - 10} 4 {h - 16} L4 14 Q4 8 10 8 Z"
    body = f"""<path d="{d}" fill="{SHADOW_INK}" opacity="0.35" transform="translate(2 3)" filter="url(#d)"/>
<path d="{d}" fill="url(#t)" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"/>
<rect x="14" y="13" width="{w - 50}" height="7" rx="3.5" fill="#FFFFFF" opacity="0.35"/>"""
    write("shop_tag.svg", svg(w, h, body, "Discount tag of a coin shop pack: candy-pink ribbon end", defs))
    # Ad-free mark: an ad banner with a berry-red "no" ring across it.
    n = 86
    c = n / 2
    body = f"""<circle cx="{c + 1}" cy="{c + 3}" r="{c - 6}" fill="{SHADOW_INK}" opacity="0.35" filter="url(#soft)"/>
<circle cx="{c}" cy="{c}" r="{c - 6}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="1.5"/>
<rect x="{c - 22}" y="{c - 15}" width="44" height="30" rx="6" fill="#3FA0F0" stroke="#2473C4" stroke-width="2"/>
<path d="M{c - 14} {c - 5} L{c + 14} {c - 5} M{c - 14} {c + 5} L{c + 6} {c + 5}" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"/>
<circle cx="{c}" cy="{c}" r="{c - 14}" fill="none" stroke="#F2545B" stroke-width="7"/>
<path d="M{fmt(c - (c - 14) * 0.7)} {fmt(c - (c - 14) * 0.7)} L{fmt(c + (c - 14) * 0.7)} {fmt(c + (c - 14) * 0.7)}" stroke="#F2545B" stroke-width="7" stroke-linecap="round"/>"""
    write("shop_adfree.svg", svg(n, n, body, "Ad-free mark of a coin shop pack: an ad banner crossed out"))


# ---------------------------------------------------------------------------------------------------
# Free coins dialog: the offer-wall button (an ocean pill with a gift at its left) and the picture of a
# coin pile in front of a video screen.


def gift_icon(x, y, w, h):
    cx, cy = x + 46, y + h / 2 + 2
    box = (f'<rect x="{fmt(cx - 24)}" y="{fmt(cy - 10)}" width="48" height="32" rx="6"/>'
           f'<rect x="{fmt(cx - 28)}" y="{fmt(cy - 22)}" width="56" height="14" rx="5"/>'
           f'<path d="M{fmt(cx)} {fmt(cy - 22)} C{fmt(cx - 6)} {fmt(cy - 36)} {fmt(cx - 26)} {fmt(cy - 34)} {fmt(cx - 14)} {fmt(cy - 22)} '
           f'M{fmt(cx)} {fmt(cy - 22)} C{fmt(cx + 6)} {fmt(cy - 36)} {fmt(cx + 26)} {fmt(cy - 34)} {fmt(cx + 14)} {fmt(cy - 22)}" '
           f'fill="none" stroke-width="5" stroke-linecap="round"/>')
    return (f'<g fill="#174C86" stroke="#174C86" opacity="0.45" transform="translate(0 3)">{box}</g>'
            f'<g fill="#FFFFFF" stroke="#FFFFFF">{box}</g>'
            f'<path d="M{fmt(cx)} {fmt(cy - 22)} L{fmt(cx)} {fmt(cy + 22)}" stroke="#2473C4" stroke-width="7"/>')


def draw_freecoins():
    for state, sfx in (("normal", ""), ("pressed", "_down"), ("disabled", "_off")):
        col = GREY if state == "disabled" else OCEAN
        write(f"btn_offer{sfx}.svg", panel.pill(400, 150, col, gift_icon, state,
                                                "Offer wall button: ocean pill with a white gift"))
    w, h = 280, 180
    defs = vgrad("scr", [(0, "#9EDCFF"), (1, "#3FA0F0")]) + coin_grad("p")
    screen = f"""<rect x="62" y="14" width="156" height="110" rx="18" fill="{SHADOW_INK}" opacity="0.3" transform="translate(3 4)" filter="url(#soft)"/>
<rect x="62" y="14" width="156" height="110" rx="18" fill="#FFFFFF" stroke="{EDGE}" stroke-width="2"/>
<rect x="70" y="22" width="140" height="94" rx="12" fill="url(#scr)"/>
<path d="{panel.play_triangle(142, 66, 44)}" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="6" stroke-linejoin="round"/>
{shine(92, 36, 14, 5, 0.8)}"""
    write("freecoins_pic.svg", svg(w, h, screen + coin_pile(5, w, h + 10), "Free coins picture: a video screen and coins",
                                   defs))


# ---------------------------------------------------------------------------------------------------
# Gift box: the prize pictures (a cluster of bubbles with "+N"), the chest's pieces (body, lid, glow,
# spark) for "libaohe1".


def bubble(cx, cy, r, col, uid):
    light, base, deep = col
    return (f'<defs>{rgrad("b" + uid, [(0, light), (0.55, base), (1, deep)])}</defs>'
            f'<circle cx="{fmt(cx + 2)}" cy="{fmt(cy + 4)}" r="{fmt(r)}" fill="{SHADOW_INK}" opacity="0.35" filter="url(#soft)"/>'
            f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="url(#b{uid})" stroke="{deep}" stroke-width="2.5"/>'
            + shine(cx - r * 0.38, cy - r * 0.42, r * 0.3, r * 0.13, 0.85))


def draw_gift():
    cols = [OCEAN, BERRY, LEAF, SUNNY, GRAPE]
    spots = {1: [(0, 0)], 3: [(-38, 14), (38, 14), (0, -22)], 5: [(-54, 22), (0, 22), (54, 22), (-27, -22), (27, -22)]}
    for n, pts in spots.items():
        w, h = 240, 200
        parts = []
        for i, (dx, dy) in enumerate(pts):
            parts.append(bubble(w / 2 + dx - 20, h / 2 + dy + 6, 40 if n > 1 else 58, cols[i], f"{n}{i}"))
        label = "+" + str(n)
        scale = 0.62
        lw = text_width(label) * scale
        run = glyph_run(label, w - lw - 10, h - 84 * scale - 6, scale)
        parts.append(lettering(run, "url(#gold)", 11, "#8A3210", 4, edge="#FFFFFF", shine=False))
        defs = vgrad("gold", [(0, "#FFF8C0"), (0.45, "#FFE066"), (1, "#FF8A2A")], user=(h - 60, h - 6))
        write(f"gift_{n}.svg", svg(w, h, "".join(parts), f"Gift prize: {n} extra bubble{'s' if n > 1 else ''}", defs))

    # The chest: body (with the band and the lock) and lid, drawn to sit at the bone joints of the
    # armature (both pictures are centred on their bones).
    w, h = 200, 110
    defs = vgrad("wood", [(0, "#FFC47A"), (0.5, "#FF9F43"), (1, "#D9731C")]) + vgrad("band", [(0, "#FFF08E"), (1, "#E0A91A")])
    body = f"""<rect x="14" y="6" width="{w - 28}" height="{h - 16}" rx="18" fill="{SHADOW_INK}" opacity="0.35" transform="translate(3 5)" filter="url(#soft)"/>
<rect x="14" y="6" width="{w - 28}" height="{h - 16}" rx="18" fill="url(#wood)" stroke="#FFFFFF" stroke-width="4"/>
<rect x="14" y="6" width="{w - 28}" height="{h - 16}" rx="18" fill="none" stroke="#B85A12" stroke-width="1.5" opacity="0.6"/>
<rect x="{w / 2 - 16}" y="8" width="32" height="{h - 20}" fill="url(#band)" stroke="#B87A10" stroke-width="1.5"/>
<rect x="{w / 2 - 18}" y="16" width="36" height="34" rx="9" fill="#FFF1B3" stroke="#B87A10" stroke-width="2.5"/>
<circle cx="{w / 2}" cy="30" r="5" fill="#8A5208"/><path d="M{w / 2} 32 L{w / 2} 42" stroke="#8A5208" stroke-width="4" stroke-linecap="round"/>
<path d="M30 {h - 24} L{w - 30} {h - 24}" stroke="#B85A12" stroke-width="3" stroke-linecap="round" opacity="0.5"/>"""
    write("chest_body.svg", svg(w, h, body, "Gift chest body: tangerine wood with a gold band and lock", defs))
    w, h = 210, 90
    body = f"""<path d="M16 80 L16 48 Q16 10 105 10 Q194 10 194 48 L194 80 Z" fill="{SHADOW_INK}" opacity="0.3" transform="translate(3 4)" filter="url(#soft)"/>
<path d="M16 80 L16 48 Q16 10 105 10 Q194 10 194 48 L194 80 Z" fill="url(#wood)" stroke="#FFFFFF" stroke-width="4" stroke-linejoin="round"/>
<path d="M89 13 L121 13 L121 80 L89 80 Z" fill="url(#band)" stroke="#B87A10" stroke-width="1.5"/>
<path d="M20 72 L190 72" stroke="#B85A12" stroke-width="3" stroke-linecap="round" opacity="0.5"/>
{shine(56, 30, 22, 7, 0.85)}"""
    write("chest_lid.svg", svg(w, h, body, "Gift chest lid, domed", defs))
    n = 240
    c = n / 2
    defs = rgrad("g", [(0, "#FFF8D6"), (0.4, "#FFF1B3"), (1, "#FFF1B3")], cx=0.5, cy=0.5, r=0.5)
    body = f'<circle cx="{c}" cy="{c}" r="{c - 4}" fill="url(#g)" opacity="0.9"/>'
    defs = rgrad("g", [(0, "#FFFFFF", ), (0.35, "#FFF1B3"), (1, "#FFF1B3")], cx=0.5, cy=0.5, r=0.5)
    defs = defs.replace('stop-color="#FFF1B3"/></radialGradient>', 'stop-color="#FFF1B3" stop-opacity="0"/></radialGradient>')
    write("chest_glow.svg", svg(n, n, body, "Golden glow behind the gift chest", defs))
    write("chest_spark.svg", ui.gold_sparkle_svg(44, 6, 18, 2.5, 3, "Gold sparkle of the gift chest"))


# ---------------------------------------------------------------------------------------------------
# The ticked-slot whirl: a ring of golden comets that turns round the slot, and the green tick.


def draw_whirl():
    n = 180
    c = n / 2
    r = 74
    parts = []
    for i in range(3):
        a0 = math.radians(i * 120)
        a1 = a0 + math.radians(80)
        x0, y0 = c + r * math.cos(a0), c + r * math.sin(a0)
        x1, y1 = c + r * math.cos(a1), c + r * math.sin(a1)
        arc = f"M{fmt(x0)} {fmt(y0)} A{r} {r} 0 0 1 {fmt(x1)} {fmt(y1)}"
        parts.append(f'<path d="{arc}" fill="none" stroke="#FFE066" stroke-width="12" stroke-linecap="round" opacity="0.35"/>')
        parts.append(f'<path d="{arc}" fill="none" stroke="url(#arc)" stroke-width="6" stroke-linecap="round"/>')
        parts.append(f'<circle cx="{fmt(x1)}" cy="{fmt(y1)}" r="8" fill="#FFFFFF" stroke="#FFC247" stroke-width="3"/>')
    defs = vgrad("arc", [(0, "#FFF8C0"), (1, "#FFC247")])
    body = f'<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="#FFF1B3" stroke-width="3" opacity="0.6"/>' + "".join(parts)
    write("whirl_ring.svg", svg(n, n, body, "Ticked booster slot: a ring of gold comets that turns", defs))
    n = 58
    c = n / 2
    light, base, deep = LEAF
    defs = rgrad("t", [(0, light), (0.6, base), (1, deep)])
    body = f"""<circle cx="{c + 1}" cy="{c + 2}" r="{c - 4}" fill="{SHADOW_INK}" opacity="0.4" filter="url(#soft)"/>
<circle cx="{c}" cy="{c}" r="{c - 4}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="1.4"/>
<circle cx="{c}" cy="{c}" r="{c - 8}" fill="url(#t)"/>
{panel.inked(f"M{c - 11} {c + 1} L{c - 3} {c + 9} L{c + 12} {c - 8}", deep, 6)}"""
    write("whirl_tick.svg", svg(n, n, body, "Ticked booster slot: the green tick", defs))


# ---------------------------------------------------------------------------------------------------
# Coins popup: the plate, a coin pile and the gold digits (":" is drawn as a "+").


def draw_coins_popup():
    w, h = 400, 140
    defs = vgrad("p", [(0, "#4C33A8"), (1, "#24145E")]) + blur("d", 5)
    body = f"""<rect x="14" y="18" width="{w - 26}" height="{h - 30}" rx="{(h - 30) / 2}" fill="{SHADOW_INK}" opacity="0.45" filter="url(#d)"/>
<rect x="10" y="10" width="{w - 26}" height="{h - 30}" rx="{(h - 30) / 2}" fill="#FFFFFF" stroke="{EDGE}" stroke-width="2"/>
<rect x="17" y="17" width="{w - 40}" height="{h - 44}" rx="{(h - 44) / 2}" fill="url(#p)"/>
<rect x="50" y="22" width="{w - 110}" height="14" rx="7" fill="#FFFFFF" opacity="0.18"/>"""
    write("coins_reward_bottom.svg", svg(w, h, body, "Coins popup plate: a deep violet pill with a white rim", defs))
    write("coins_reward_coins.svg", svg(110, 100, coin_pile(3, 110, 100), "Coins popup: a small coin pile", coin_grad("p")))
    saved = "0123456789+"
    ui.atlas("coins_font.svg", saved, 34, 38, [(0, "#FFF8C0"), (0.45, "#FFE066"), (0.55, "#FFC247"), (1, "#FF8A2A")],
             "#8A3210", "Coins popup digits, cells of 34 x 38: 0-9 and, in the ':' cell, a plus sign. Gold.", folder=HERE)


def main():
    draw_boards()
    draw_slots()
    draw_item()
    draw_shop()
    draw_freecoins()
    draw_gift()
    draw_whirl()
    draw_coins_popup()
    return 0


if __name__ == "__main__":
    sys.exit(main())
