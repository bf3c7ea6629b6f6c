#!/usr/bin/env python3
"""Writes the SVG sources of every bubble kind, zone object and aim-line dot into this folder.

    python3 assets/svg/bubbles/draw.py      then   assets/render

The six colour bubbles, their droplets, the gems and the dots share one drawing each and differ only in
palette and symbol, so they are written from here rather than copied by hand; the script is the source of
truth for them and rerunning it gives the same bytes. The SVGs it writes are committed next to it, and
assets/manifest.txt names which of them become which picture under Resources/Bubble/ and Resources/Dots/.

Geometry: a bubble picture is 72 x 72 with the sphere (radius 31.5, so 63 units across plus its outline)
centred at (36, 36); a board cell is 65 units wide, so neighbours just touch. A gem spans its cell and the
six around it; its picture is 196 x 180, a regular flat-topped hexagon of radius 93 centred on the gem's
own cell, over the physics outline "gem" (a hexagon of radius 92, Resources/box2d/gem.plist).
"""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

SHADOW_INK = "#2A1A5E"

# name: (light tint, base, deep shade, symbol). Colour numbers 1..6 of Bubble.csv, in that order.
COLOURS = [
    ("hong", "#FF8A94", "#F2545B", "#C23345", "heart"),
    ("huang", "#FFF08E", "#FFD54A", "#E0A91A", "star"),
    ("lan", "#9EDCFF", "#3FA0F0", "#2473C4", "drop"),
    ("lv", "#B2F08A", "#6CD45A", "#3E9E3A", "leaf"),
    ("zi", "#D6B6FF", "#9B6BF2", "#6B3FC4", "moon"),
    ("cheng", "#FFC47A", "#FF9F43", "#D9731C", "sun"),
]

# The special round kinds, for their droplets and aim-line dots: (light, base, deep).
SPECIALS = {
    "kongqi": ("#F4FBFF", "#C6ECFF", "#86CFF8"),
    "shandian": ("#FFF3A6", "#5B6CF0", "#33408F"),
    "shitou": ("#D9D4E3", "#A39CB5", "#6E6784"),
    "heidong": ("#B79AF0", "#4A3A94", "#140C34"),
    "cat": ("#FFE1EE", "#FFB8DA", "#D94F8A"),
}


def write(name, body, width, height, comment):
    text = (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">\n<!-- {comment} -->\n{body.strip()}\n</svg>\n'
    )
    with open(os.path.join(HERE, name + ".svg"), "w") as f:
        f.write(text)


def fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def poly(points):
    return "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in points) + " Z"


def star_points(r_out, r_in, n=5, turn=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180.0 / n)
        pts.append((r * math.cos(a), r * math.sin(a)))
    return pts


def crescent(r_out, cx_in, cy_in, r_in):
    """Outer circle at the origin minus an inner circle: the two arcs between their crossing points."""
    d = math.hypot(cx_in, cy_in)
    a = (r_out * r_out - r_in * r_in + d * d) / (2 * d)
    h = math.sqrt(r_out * r_out - a * a)
    ux, uy = cx_in / d, cy_in / d
    px, py = a * ux, a * uy
    p1 = (px + h * uy, py - h * ux)
    p2 = (px - h * uy, py + h * ux)
    return (
        f"M{fmt(p1[0])},{fmt(p1[1])} A{r_out},{r_out} 0 1 0 {fmt(p2[0])},{fmt(p2[1])} "
        f"A{r_in},{r_in} 0 0 1 {fmt(p1[0])},{fmt(p1[1])} Z"
    )


def symbol(kind, deep):
    """A white symbol about 26 units across centred on the origin, outlined in the bubble's deep shade."""
    paint = f'fill="#FFFFFF" fill-opacity="0.94" stroke="{deep}" stroke-width="1.6" stroke-linejoin="round"'
    if kind == "heart":
        return (
            f'<path {paint} d="M0,11 C-5,7 -13,1.5 -13,-4.5 C-13,-9.5 -9.5,-12 -6,-12 '
            f'C-3.2,-12 -1,-10.4 0,-8 C1,-10.4 3.2,-12 6,-12 C9.5,-12 13,-9.5 13,-4.5 C13,1.5 5,7 0,11 Z"/>'
        )
    if kind == "star":
        return f'<path {paint} d="{poly(star_points(14, 6.2))}"/>'
    if kind == "drop":
        return f'<path {paint} d="M0,-13.5 C4,-7 9.5,-2 9.5,3.5 A9.5,9.5 0 0 1 -9.5,3.5 C-9.5,-2 -4,-7 0,-13.5 Z"/>'
    if kind == "leaf":
        return (
            f'<path {paint} d="M-11,11 C-12.5,-3 -3,-12 12,-12 C12.5,2 3,12 -11,11 Z"/>'
            f'<path d="M-8,8 C-2,2 3,-3 7,-7" fill="none" stroke="{deep}" stroke-width="1.6" '
            f'stroke-linecap="round"/>'
        )
    if kind == "moon":
        return f'<path {paint} d="{crescent(12.5, 6.5, -4.5, 10)}"/>'
    if kind == "sun":
        rays = []
        for i in range(8):
            a = math.radians(i * 45 + 22.5)
            c, s = math.cos(a), math.sin(a)
            rays.append(f"M{fmt(9.5 * c)},{fmt(9.5 * s)} L{fmt(13.5 * c)},{fmt(13.5 * s)}")
        d = " ".join(rays)
        return (
            f'<path d="{d}" stroke="{deep}" stroke-width="5.2" stroke-linecap="round"/>'
            f'<path d="{d}" stroke="#FFFFFF" stroke-width="2.6" stroke-linecap="round"/>'
            f'<circle r="6.8" {paint}/>'
        )
    raise ValueError(kind)


def sphere_defs(gid, light, base, deep):
    return (
        f'<radialGradient id="{gid}" cx="0.36" cy="0.32" r="0.72">'
        f'<stop offset="0" stop-color="{light}"/><stop offset="0.5" stop-color="{base}"/>'
        f'<stop offset="1" stop-color="{deep}"/></radialGradient>'
    )


SOFT = (
    '<filter id="soft" x="-20%" y="-20%" width="140%" height="140%">'
    '<feGaussianBlur stdDeviation="1"/></filter>'
)
SHINE = (
    '<ellipse cx="24.5" cy="20" rx="10" ry="5.6" transform="rotate(-40 24.5 20)" fill="#FFFFFF" '
    'opacity="0.82"/>\n<circle cx="15.5" cy="31" r="2.1" fill="#FFFFFF" opacity="0.7"/>'
)


def shadowed_disc(gradient, deep, r=31.5):
    return (
        f'<circle cx="37" cy="37.5" r="{r}" fill="{SHADOW_INK}" opacity="0.4" filter="url(#soft)"/>\n'
        f'<circle cx="36" cy="36" r="{r}" fill="url(#{gradient})" stroke="{deep}" stroke-width="1.5"/>\n'
        # reflected light along the lower right rim
        f'<path d="M58,50 A{r - 4},{r - 4} 0 0 1 46,61" fill="none" stroke="#FFFFFF" stroke-width="2.2" '
        f'stroke-linecap="round" opacity="0.35"/>'
    )


def colour_bubble(name, light, base, deep, kind):
    body = f"""
<defs>{sphere_defs("ball", light, base, deep)}{SOFT}</defs>
<!-- sphere with its shadow -->
{shadowed_disc("ball", deep)}
<!-- symbol, so the colour also reads without colour vision -->
<g transform="translate(36 38)">{symbol(kind, deep)}</g>
<!-- shine, top left -->
{SHINE}"""
    write(name, body, 72, 72, f"{name}: colour bubble with a {kind}")


def droplet(name, light, base, deep):
    body = f"""
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{light}"/>
<stop offset="1" stop-color="{base}"/></linearGradient></defs>
<!-- a droplet pointing up; the animation turns it to point away from the bubble -->
<path d="M7,1.5 C9.5,5 12,7.5 12,10.5 A5,5 0 0 1 2,10.5 C2,7.5 4.5,5 7,1.5 Z" fill="url(#g)"
 stroke="{deep}" stroke-width="1" stroke-linejoin="round"/>
<ellipse cx="5.4" cy="9.6" rx="1.4" ry="2" fill="#FFFFFF" opacity="0.8"/>"""
    write("drop_" + name, body, 14, 16, f"{name}: pop droplet")


def dot(name, light, base, deep):
    body = f"""
<defs>{sphere_defs("g", light, base, deep)}</defs>
<!-- aim-line dot: a small glossy bead in the kind's colour -->
<circle cx="10" cy="10" r="7.6" fill="url(#g)" stroke="{deep}" stroke-width="1.2"/>
<ellipse cx="7.6" cy="6.8" rx="2.6" ry="1.6" transform="rotate(-40 7.6 6.8)" fill="#FFFFFF" opacity="0.85"/>"""
    write("dot_" + name, body, 20, 20, f"{name}: aim-line dot")


def shared_parts():
    write(
        "glint",
        """
<defs><radialGradient id="g"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.9"/>
<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient></defs>
<!-- a soft four-pointed sparkle that runs over the shine -->
<circle cx="10" cy="10" r="9" fill="url(#g)"/>
<path d="M10,1.5 Q11,9 18.5,10 Q11,11 10,18.5 Q9,11 1.5,10 Q9,9 10,1.5 Z" fill="#FFFFFF"/>""",
        20,
        20,
        "glint",
    )
    write(
        "flash",
        """
<defs><filter id="b" x="-10%" y="-10%" width="120%" height="120%"><feGaussianBlur stdDeviation="1.4"/>
</filter><radialGradient id="g"><stop offset="0.55" stop-color="#FFFFFF" stop-opacity="0"/>
<stop offset="0.92" stop-color="#FFFFFF" stop-opacity="0.75"/><stop offset="1" stop-color="#FFFFFF"
 stop-opacity="0"/></radialGradient></defs>
<!-- a white ring of light for landings and pops, faded inwards -->
<circle cx="42" cy="42" r="39" fill="url(#g)"/>
<circle cx="42" cy="42" r="36" fill="none" stroke="#FFFFFF" stroke-width="3.4" filter="url(#b)"/>""",
        84,
        84,
        "flash ring",
    )


def air():
    light, base, deep = SPECIALS["kongqi"]
    write(
        "kongqi",
        f"""
<defs>{SOFT}<radialGradient id="shell" cx="0.5" cy="0.5" r="0.5">
<stop offset="0.6" stop-color="#FFFFFF" stop-opacity="0.12"/><stop offset="0.9" stop-color="{base}"
 stop-opacity="0.55"/><stop offset="1" stop-color="{deep}" stop-opacity="0.9"/></radialGradient></defs>
<!-- faint shadow: the air bubble is almost clear -->
<circle cx="37" cy="37.5" r="31.5" fill="{SHADOW_INK}" opacity="0.14" filter="url(#soft)"/>
<!-- a clear shell, tinted at its rim like a soap bubble -->
<circle cx="36" cy="36" r="31.5" fill="url(#shell)" stroke="{deep}" stroke-width="1.5"/>
<path d="M12,48 A27,27 0 0 0 30,61" fill="none" stroke="#FFB8DA" stroke-width="2" stroke-linecap="round"
 opacity="0.55"/>
<path d="M60,24 A27,27 0 0 0 48,12" fill="none" stroke="#A6F5DC" stroke-width="2" stroke-linecap="round"
 opacity="0.6"/>
{SHINE}""",
        72,
        72,
        "kongqi: air bubble shell",
    )
    write(
        "kongqi_swirl",
        f"""
<!-- three wisps of air turning inside the bubble; the animation spins this picture -->
<g fill="none" stroke="#FFFFFF" stroke-linecap="round" transform="translate(26 26)">
<path d="M0,-17 C9,-17 15,-9 13,0 C12,5 7,8 3,7" stroke-width="3.4" opacity="0.85"/>
<path d="M0,-17 C9,-17 15,-9 13,0 C12,5 7,8 3,7" stroke-width="3.4" opacity="0.85" transform="rotate(120)"/>
<path d="M0,-17 C9,-17 15,-9 13,0 C12,5 7,8 3,7" stroke-width="3.4" opacity="0.85" transform="rotate(240)"/>
<path d="M0,-9 C5,-9 8,-5 7,0" stroke="{deep}" stroke-width="2.2" opacity="0.7"/>
<path d="M0,-9 C5,-9 8,-5 7,0" stroke="{deep}" stroke-width="2.2" opacity="0.7" transform="rotate(180)"/>
</g>""",
        52,
        52,
        "kongqi: swirls",
    )


def lightning():
    light, base, deep = SPECIALS["shandian"]
    write(
        "shandian",
        f"""
<defs>{sphere_defs("ball", "#9EDCFF", base, deep)}{SOFT}
<radialGradient id="glow"><stop offset="0" stop-color="#FFF8D6" stop-opacity="0.75"/>
<stop offset="1" stop-color="#FFF8D6" stop-opacity="0"/></radialGradient></defs>
<!-- a stormy blue sphere with a warm glow where the bolt sits -->
{shadowed_disc("ball", deep)}
<circle cx="36" cy="37" r="20" fill="url(#glow)"/>
{SHINE}""",
        72,
        72,
        "shandian: lightning bubble sphere",
    )
    write(
        "shandian_bolt",
        f"""
<!-- the bolt, a separate bone so it can flicker -->
<path d="M19,2 L6,22 L15,22 L10,38 L26,15 L17,15 L23,2 Z" fill="{light}" stroke="#D9731C"
 stroke-width="1.8" stroke-linejoin="round"/>
<path d="M18.5,5 L10,19" stroke="#FFFFFF" stroke-width="1.6" stroke-linecap="round" opacity="0.9"/>""",
        32,
        40,
        "shandian: bolt",
    )


def rock():
    light, base, deep = SPECIALS["shitou"]
    write(
        "shitou",
        f"""
<defs>{sphere_defs("ball", light, base, deep)}{SOFT}</defs>
<!-- a grey stone ball: slightly lumpy outline, a few dents and a crack -->
<path d="M36,37.5 m-31,0 C5,19 19,6 37,6.5 C55,7 68,20 68,37 C68,55 55,69 37,68.5 C19,68 6,55 6,37.5 Z"
 transform="translate(1 1.5)" fill="{SHADOW_INK}" opacity="0.4" filter="url(#soft)"/>
<path d="M5,36 C5,18 19,5 37,5.5 C54,6 67,19 67,36 C67,54 54,67.5 36,67.5 C18,67.5 5,54 5,36 Z"
 fill="url(#ball)" stroke="{deep}" stroke-width="1.5"/>
<g fill="{deep}" opacity="0.45">
<ellipse cx="47" cy="44" rx="5" ry="3.6" transform="rotate(-20 47 44)"/>
<ellipse cx="27" cy="52" rx="3.6" ry="2.6"/>
<ellipse cx="52" cy="24" rx="2.8" ry="2.2"/>
<ellipse cx="22" cy="38" rx="2.2" ry="1.8"/>
</g>
<g fill="#FFFFFF" opacity="0.35">
<ellipse cx="46" cy="42.2" rx="4" ry="1.4" transform="rotate(-20 46 42.2)"/>
<ellipse cx="26.5" cy="50.8" rx="2.8" ry="1"/>
</g>
<path d="M33,66 C35,60 31,56 35,51 C38,47 36,44 40,41" fill="none" stroke="{deep}" stroke-width="1.4"
 stroke-linecap="round" stroke-linejoin="round" opacity="0.7"/>
<ellipse cx="24.5" cy="20" rx="9" ry="4.6" transform="rotate(-40 24.5 20)" fill="#FFFFFF" opacity="0.55"/>""",
        72,
        72,
        "shitou: rock",
    )
    write(
        "shitou_chip",
        f"""
<!-- a chip of stone that flies off when the rock breaks -->
<path d="M3,6 C4,3 8,1.5 11,2.5 C14,3.5 15,7 13.5,10 C12,12.5 7,13 4.5,11.5 C2.5,10 2.5,8 3,6 Z"
 fill="{base}" stroke="{deep}" stroke-width="1.1" stroke-linejoin="round"/>
<ellipse cx="7" cy="5" rx="2.4" ry="1.2" fill="#FFFFFF" opacity="0.5"/>""",
        16,
        14,
        "shitou: chip",
    )
    write(
        "shitou_dust",
        f"""
<defs><filter id="b" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="2"/>
</filter></defs>
<!-- the dust cloud left where the rock was -->
<g fill="{light}" opacity="0.8" filter="url(#b)">
<circle cx="30" cy="42" r="16"/><circle cx="50" cy="40" r="14"/><circle cx="40" cy="28" r="15"/>
<circle cx="22" cy="30" r="10"/><circle cx="58" cy="28" r="9"/>
</g>""",
        80,
        70,
        "shitou: dust",
    )


def black_hole():
    light, base, deep = SPECIALS["heidong"]
    write(
        "heidong",
        f"""
<defs>{SOFT}<radialGradient id="hole" cx="0.5" cy="0.5" r="0.5">
<stop offset="0" stop-color="#000000"/><stop offset="0.45" stop-color="{deep}"/>
<stop offset="0.82" stop-color="{base}"/><stop offset="1" stop-color="{light}"/></radialGradient></defs>
<!-- a dark disc with a violet rim; its depth is in the middle, its glow at the edge -->
<circle cx="37" cy="37.5" r="31.5" fill="{SHADOW_INK}" opacity="0.4" filter="url(#soft)"/>
<circle cx="36" cy="36" r="31.5" fill="url(#hole)" stroke="#6B3FC4" stroke-width="1.5"/>
<ellipse cx="24.5" cy="18" rx="8" ry="3.6" transform="rotate(-40 24.5 18)" fill="#FFFFFF" opacity="0.45"/>""",
        72,
        72,
        "heidong: black hole disc",
    )
    arm = "M0,-4 C7,-6 14,-2 16,6 C18,14 13,22 6,25"
    arms = "\n".join(
        f'<path d="{arm}" transform="rotate({a})" stroke-width="{w}" opacity="{o}"/>'
        for a, w, o in ((0, 4, 0.9), (90, 3.2, 0.75), (180, 4, 0.9), (270, 3.2, 0.75))
    )
    write(
        "heidong_swirl",
        f"""
<!-- spiral arms pulled into the middle; the animation turns them -->
<g fill="none" stroke="#D6B6FF" stroke-linecap="round" transform="translate(30 30)">
{arms}
<circle r="5" fill="#000000" stroke="#9B6BF2" stroke-width="1.5"/>
</g>""",
        60,
        60,
        "heidong: swirl",
    )
    write(
        "heidong_mote",
        """
<defs><radialGradient id="g"><stop offset="0" stop-color="#FFFFFF"/><stop offset="0.35"
 stop-color="#FFB8DA"/><stop offset="1" stop-color="#FF7FB0" stop-opacity="0"/></radialGradient></defs>
<!-- one life of the black hole: a glowing mote that circles it -->
<circle cx="7" cy="7" r="6.5" fill="url(#g)"/>""",
        14,
        14,
        "heidong: life mote",
    )


def kitten():
    light, base, deep = SPECIALS["cat"]
    write(
        "cat",
        f"""
<defs>{SOFT}<radialGradient id="shell" cx="0.5" cy="0.5" r="0.5">
<stop offset="0.55" stop-color="#FFFFFF" stop-opacity="0.25"/><stop offset="0.9" stop-color="{light}"
 stop-opacity="0.7"/><stop offset="1" stop-color="{base}" stop-opacity="0.95"/></radialGradient></defs>
<!-- the back of the bubble the kitten sits in -->
<circle cx="37" cy="37.5" r="31.5" fill="{SHADOW_INK}" opacity="0.3" filter="url(#soft)"/>
<circle cx="36" cy="36" r="31.5" fill="#C6ECFF" opacity="0.5"/>
<circle cx="36" cy="36" r="31.5" fill="url(#shell)" stroke="{deep}" stroke-width="1.5"/>""",
        72,
        72,
        "cat: bubble back",
    )
    write(
        "cat_kitten",
        f"""
<defs><linearGradient id="fur" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFD9A8"/>
<stop offset="1" stop-color="#F2A35E"/></linearGradient></defs>
<!-- a ginger kitten curled up: body, tail, head with ears, face -->
<g stroke="#B8642A" stroke-width="1.4" stroke-linejoin="round" stroke-linecap="round">
<path d="M38,38 C45,36 47,28 43,24" fill="none" stroke-width="4.4"/>
<path d="M38,38 C45,36 47,28 43,24" fill="none" stroke="#F2A35E" stroke-width="2.2"/>
<ellipse cx="24" cy="33" rx="15" ry="9" fill="url(#fur)"/>
<path d="M9,12 L11,2.5 L18,8 Z M39,12 L37,2.5 L30,8 Z" fill="#F2A35E"/>
<ellipse cx="24" cy="17" rx="15.5" ry="12.5" fill="url(#fur)"/>
</g>
<path d="M12,8 L12.5,5 L15,7.5 Z M36,8 L35.5,5 L33,7.5 Z" fill="#FFB8DA"/>
<path d="M20,5.5 L21,10 M24,5 L24,10 M28,5.5 L27,10" stroke="#D9731C" stroke-width="1.6"
 stroke-linecap="round" opacity="0.7"/>
<ellipse cx="11" cy="21" rx="3" ry="2" fill="#FF7FB0" opacity="0.5"/>
<ellipse cx="37" cy="21" rx="3" ry="2" fill="#FF7FB0" opacity="0.5"/>
<path d="M22,20.5 L26,20.5 L24,23 Z" fill="#D94F8A" stroke="#D94F8A" stroke-width="1" stroke-linejoin="round"/>
<path d="M24,23 C23,25.5 20,25.5 19.5,24 M24,23 C25,25.5 28,25.5 28.5,24" fill="none" stroke="#8A4A2A"
 stroke-width="1.2" stroke-linecap="round"/>
<path d="M10,19 L3,18 M10,22 L3,23.5 M38,19 L45,18 M38,22 L45,23.5" stroke="#FFFFFF" stroke-width="1"
 stroke-linecap="round" opacity="0.9"/>
<path d="M14,35 C14,38 18,39 19,36 M26,37 C27,40 31,40 31.5,37" fill="none" stroke="#B8642A"
 stroke-width="1.2" stroke-linecap="round"/>""",
        48,
        44,
        "cat: kitten",
    )
    write(
        "cat_eyes",
        """
<!-- open eyes, a separate bone so the kitten can blink -->
<ellipse cx="5" cy="5" rx="3.6" ry="4.2" fill="#3A2A5E"/><circle cx="3.8" cy="3.6" r="1.4" fill="#FFFFFF"/>
<ellipse cx="21" cy="5" rx="3.6" ry="4.2" fill="#3A2A5E"/><circle cx="19.8" cy="3.6" r="1.4" fill="#FFFFFF"/>""",
        26,
        10,
        "cat: open eyes",
    )
    write(
        "cat_blink",
        """
<!-- closed, happy eyes -->
<path d="M1.5,5.5 C3,3 7,3 8.5,5.5 M17.5,5.5 C19,3 23,3 24.5,5.5" fill="none" stroke="#3A2A5E"
 stroke-width="1.8" stroke-linecap="round"/>""",
        26,
        10,
        "cat: closed eyes",
    )
    write(
        "cat_front",
        f"""
<!-- the front of the bubble: rim shine over the kitten -->
<path d="M58,50 A27.5,27.5 0 0 1 46,61" fill="none" stroke="#FFFFFF" stroke-width="2.2"
 stroke-linecap="round" opacity="0.45"/>
{SHINE}""",
        72,
        72,
        "cat: bubble front shine",
    )


def gem(n, name, light, base, deep, kind):
    cx, cy = 98.0, 89.0
    # A regular hexagon of radius 93 round the gem's cell, one more than its physics outline "gem" (92), so
    # the outline stroke sits just outside the body; the table is a smaller one a little above the middle.
    turns = [math.radians(a) for a in (180, 120, 60, 0, 300, 240)]
    outer = [(cx + 93 * math.cos(a), cy - 93 * math.sin(a)) for a in turns]
    table = [(cx + 50 * math.cos(a), cy - 4 - 48 * math.sin(a)) for a in turns]
    # facet shades, going round from the left: lit at the top left, deep at the bottom right
    shades = ["#FFFFFF", light, light, base, deep, base]
    opac = [0.55, 0.9, 0.75, 0.9, 0.95, 0.85]
    facets = []
    for i in range(6):
        a, b = outer[i], outer[(i + 1) % 6]
        c, d = table[(i + 1) % 6], table[i]
        facets.append(f'<path d="{poly([a, b, c, d])}" fill="{shades[i]}" opacity="{opac[i]}"/>')
    facets_text = "\n".join(facets)
    edges = "\n".join(
        f'<path d="M{fmt(outer[i][0])},{fmt(outer[i][1])} L{fmt(table[i][0])},{fmt(table[i][1])}"/>'
        for i in range(6)
    )
    shadow = [(x + 3, y + 4) for x, y in outer]
    body = f"""
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{light}"/>
<stop offset="0.5" stop-color="{base}"/><stop offset="1" stop-color="{deep}"/></linearGradient>
<radialGradient id="t" cx="0.36" cy="0.32" r="0.8"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.9"/>
<stop offset="0.5" stop-color="{light}"/><stop offset="1" stop-color="{base}"/></radialGradient>
<filter id="soft" x="-10%" y="-10%" width="120%" height="120%"><feGaussianBlur stdDeviation="1.5"/></filter>
</defs>
<!-- shadow -->
<path d="{poly(shadow)}" fill="{SHADOW_INK}" opacity="0.4" stroke="{SHADOW_INK}" stroke-width="6"
 stroke-linejoin="round" filter="url(#soft)"/>
<!-- the stone, its facets and its table -->
<path d="{poly(outer)}" fill="url(#g)" stroke="{deep}" stroke-width="6" stroke-linejoin="round"/>
{facets_text}
<path d="{poly(table)}" fill="url(#t)"/>
<g stroke="{deep}" stroke-width="1.6" stroke-linecap="round" opacity="0.55" fill="none">
{edges}
<path d="{poly(table)}" stroke-linejoin="round"/>
</g>
<!-- shine on the table, top left -->
<path d="M{fmt(cx - 36)},{fmt(cy - 8)} L{fmt(cx - 20)},{fmt(cy - 36)} L{fmt(cx - 6)},{fmt(cy - 36)}
 L{fmt(cx - 26)},{fmt(cy - 2)} Z" fill="#FFFFFF" opacity="0.7" stroke="#FFFFFF" stroke-width="3"
 stroke-linejoin="round"/>
<circle cx="{fmt(cx + 12)}" cy="{fmt(cy - 30)}" r="3" fill="#FFFFFF" opacity="0.8"/>
<!-- the colour's symbol, as on the bubbles of that colour -->
<g transform="translate({fmt(cx)} {fmt(cy + 2)}) scale(1.7)">{symbol(kind, deep)}</g>"""
    write(f"baoshi_{n}", body, 196, 180, f"baoshi_{n}: {name} gem over seven cells")
    write(
        f"baoshi_shard_{n}",
        f"""
<!-- a shard of the gem for its shattering -->
<path d="M3,15 L8,2 L17,9 Z" fill="{base}" stroke="{deep}" stroke-width="1.2" stroke-linejoin="round"/>
<path d="M8,2 L17,9 L10,10 Z" fill="{light}"/><path d="M6,9 L8,4" stroke="#FFFFFF" stroke-width="1.2"
 stroke-linecap="round"/>""",
        20,
        18,
        f"baoshi_{n}: shard",
    )


def cloud():
    write(
        "yunduo",
        f"""
<defs><filter id="soft" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="1.5"/>
</filter><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFFFF"/>
<stop offset="1" stop-color="#D8EEFC"/></linearGradient></defs>
<!-- a fluffy cloud that sits over a bubble; thinner in the middle so the colour shows through -->
<g transform="translate(1.5 2)" fill="{SHADOW_INK}" opacity="0.3" filter="url(#soft)">
<circle cx="24" cy="44" r="17"/><circle cx="52" cy="44" r="17"/><circle cx="38" cy="26" r="19"/>
</g>
<g fill="url(#g)" stroke="#B9D9F0" stroke-width="1.4">
<circle cx="16" cy="46" r="12"/><circle cx="60" cy="46" r="12"/><circle cx="24" cy="30" r="15"/>
<circle cx="52" cy="30" r="15"/><circle cx="38" cy="22" r="16"/><circle cx="38" cy="50" r="14"/>
</g>
<g fill="url(#g)">
<circle cx="16" cy="46" r="11.3"/><circle cx="60" cy="46" r="11.3"/><circle cx="24" cy="30" r="14.3"/>
<circle cx="52" cy="30" r="14.3"/><circle cx="38" cy="22" r="15.3"/><circle cx="38" cy="50" r="13.3"/>
<rect x="16" y="30" width="44" height="22" rx="8"/>
</g>
<ellipse cx="38" cy="38" rx="15" ry="9" fill="#D8EEFC" opacity="0.55"/>
<ellipse cx="29" cy="15" rx="7" ry="3.6" transform="rotate(-30 29 15)" fill="#FFFFFF" opacity="0.9"/>""",
        76,
        66,
        "yunduo: cloud cover",
    )
    write(
        "yunduo_puff",
        """
<!-- a small puff that drifts away when the cloud leaves -->
<g fill="#FFFFFF" stroke="#B9D9F0" stroke-width="1"><circle cx="9" cy="13" r="6.5"/><circle cx="19" cy="13"
 r="6.5"/><circle cx="14" cy="8.5" r="7"/></g>
<g fill="#FFFFFF"><circle cx="9" cy="13" r="6"/><circle cx="19" cy="13" r="6"/><circle cx="14" cy="8.5"
 r="6.5"/></g>""",
        28,
        22,
        "yunduo: puff",
    )


def star():
    pts = [(x + 28, y + 29) for x, y in star_points(25, 11.5)]
    inner = [(x + 28, y + 29) for x, y in star_points(16, 7.4)]
    write(
        "star",
        f"""
<defs><radialGradient id="g" cx="0.36" cy="0.32" r="0.75"><stop offset="0" stop-color="#FFF8D6"/>
<stop offset="0.45" stop-color="#FFD54A"/><stop offset="1" stop-color="#E0A91A"/></radialGradient>
<filter id="soft" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="1.2"/></filter>
</defs>
<!-- a plump golden star that lies under a bubble until it is freed -->
<path d="{poly([(x + 1.5, y + 2) for x, y in pts])}" fill="{SHADOW_INK}" opacity="0.4" stroke="{SHADOW_INK}"
 stroke-width="4" stroke-linejoin="round" filter="url(#soft)"/>
<path d="{poly(pts)}" fill="url(#g)" stroke="#E0A91A" stroke-width="4" stroke-linejoin="round"/>
<path d="{poly(inner)}" fill="#FFF08E" opacity="0.5" stroke="#FFF08E" stroke-width="2" stroke-linejoin="round"/>
<ellipse cx="20" cy="19" rx="5" ry="2.6" transform="rotate(-40 20 19)" fill="#FFFFFF" opacity="0.85"/>""",
        56,
        56,
        "star: lower-zone star",
    )
    write(
        "star_glow",
        """
<defs><radialGradient id="g"><stop offset="0" stop-color="#FFF8D6" stop-opacity="0.95"/>
<stop offset="0.5" stop-color="#FFF1B3" stop-opacity="0.45"/><stop offset="1" stop-color="#FFF1B3"
 stop-opacity="0"/></radialGradient></defs>
<!-- warm glow behind the star -->
<circle cx="36" cy="36" r="35" fill="url(#g)"/>""",
        72,
        72,
        "star: glow",
    )


def main():
    shared_parts()
    for name, light, base, deep, kind in COLOURS:
        colour_bubble(name, light, base, deep, kind)
        droplet(name, light, base, deep)
        dot(name, light, base, deep)
    for name in ("kongqi", "shandian", "cat"):
        droplet(name, *SPECIALS[name])
    # The specials' dots: a clear bead for air, the others in their sphere colours.
    dot("kongqi", "#FFFFFF", "#C6ECFF", "#86CFF8")
    dot("shandian", "#9EDCFF", "#5B6CF0", "#33408F")
    dot("shitou", *SPECIALS["shitou"])
    dot("heidong", "#9B6BF2", "#4A3A94", "#140C34")
    dot("cat", "#FFD9A8", "#F2A35E", "#B8642A")
    air()
    lightning()
    rock()
    black_hole()
    kitten()
    for n, (name, light, base, deep, kind) in enumerate(COLOURS, start=1):
        gem(n, name, light, base, deep, kind)
    cloud()
    star()


if __name__ == "__main__":
    main()
