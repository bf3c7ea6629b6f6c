#!/usr/bin/env python3
"""Draws the shipped outlines over the shipped pictures, where the game puts them, to check they match.

    tools/shapes/overlay.py OUT.png [--no-outlines]

Reads Resources/box2d/*.plist (the files the game loads, not the numbers of make_shapes.py) and places
the five jars, their walls, the launcher and a gem outline over the bottom of the play backdrop as the
board does: jars at their centres from the picture widths, the launcher at (360, 400), a gem hanging in
row 10. Needs rsvg-convert. Catching areas are drawn in yellow, walls in red, the gem in cyan.
"""

import base64
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
RES = ROOT / "Resources"
SCREEN_H = 1280
CROP_TOP = 560  # design y of the crop's top edge, from the bottom of the screen


def png_size(path):
    data = path.read_bytes()[16:24]
    return int.from_bytes(data[:4], "big"), int.from_bytes(data[4:], "big")


def plist_value(node):
    tag = node.tag
    if tag == "dict":
        out, key = {}, None
        for child in node:
            if child.tag == "key":
                key = child.text
            else:
                out[key] = plist_value(child)
        return out
    if tag == "array":
        return [plist_value(c) for c in node]
    if tag in ("integer", "real"):
        return float(node.text)
    return node.text or ""


def load_outline(file, name):
    root = plist_value(ET.parse(RES / "box2d" / file).getroot().find("dict"))
    ptm = root["metadata"]["ptm_ratio"]
    assert ptm == 32, "the overlay assumes 32 pixels per metre"
    return root["bodies"][name]


def point(text):
    x, y = text.strip("{}").split(",")
    return float(x), float(y)


def outline_svg(body, cx, cy, colour):
    """Every polygon and circle of an outline whose anchor sits at design point (cx, cy), y up."""
    parts = []
    for f in body["fixtures"]:
        dash = ' stroke-dasharray="4 3"' if f["isSensor"] else ""
        if f["fixture_type"] == "POLYGON":
            for poly in f["polygons"]:
                pts = " ".join("%.2f,%.2f" % (cx + x, SCREEN_H - (cy + y)) for x, y in map(point, poly))
                parts.append('<polygon points="%s" fill="%s" fill-opacity="0.18" stroke="%s" stroke-width="1.5"%s/>'
                             % (pts, colour, colour, dash))
        else:
            x, y = point(f["circle"]["position"])
            parts.append('<circle cx="%.2f" cy="%.2f" r="%.2f" fill="none" stroke="%s" stroke-width="1.5"/>'
                         % (cx + x, SCREEN_H - (cy + y), f["circle"]["radius"], colour))
    return "\n".join(parts)


def image_svg(path, cx, cy, anchor=(0.5, 0.5)):
    w, h = png_size(path)
    x = cx - anchor[0] * w
    y = SCREEN_H - (cy + (1 - anchor[1]) * h)
    # Inline, since librsvg only loads pictures next to the drawing it renders.
    data = base64.b64encode(path.read_bytes()).decode()
    return '<image href="data:image/png;base64,%s" x="%.2f" y="%.2f" width="%d" height="%d"/>' % (data, x, y, w, h)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = Path(sys.argv[1])
    outlines = "--no-outlines" not in sys.argv[2:]
    widths = {n: png_size(RES / "box2d" / ("jar_%s.png" % n))[0] for n in ("gold", "purple", "green")}
    wall_widths = {n: png_size(RES / "box2d" / ("jar_%s_collide.png" % n))[0] for n in widths}
    green_h = png_size(RES / "box2d" / "jar_green.png")[1]
    base = green_h / 2.0 + 100
    cx = 360.0

    def centres(w):
        g, p, n = w["gold"], w["purple"], w["green"]
        return [("green", cx - g / 2 - p - n / 2 + 30, base - 15), ("purple", cx - g / 2 - p / 2 + 15, base - 10),
                ("gold", cx, base - 20), ("purple", cx + g / 2 + p / 2 - 10, base - 10),
                ("green", cx + g / 2 + p + n / 2 - 30, base - 15)]

    back, front, lines = [], [], []
    for name, x, y in centres(widths):
        body = load_outline("jar_%s.plist" % name, "jar_" + name)
        anchor = point(body["anchorpoint"])
        back.append(image_svg(RES / "box2d" / ("jar_%s.png" % name), x, y, anchor))
        lines.append(outline_svg(body, x, y, "#FFE000"))
    for name, x, y in centres(wall_widths):
        front.append(image_svg(RES / "box2d" / ("jar_%s_collide.png" % name), x, y))
        lines.append(outline_svg(load_outline("jar_%s_collide.plist" % name, "jar_%s_collide" % name), x, y,
                                 "#FF3040"))
    launcher = RES / "UI" / "GameUI" / "transmit1.png"
    pieces = [image_svg(launcher, 360, 400)] if launcher.exists() else []
    # Ready bubbles as plain circles at the two slots (radius 32 and 0.8 x 32) and bubbles falling in.
    bubbles = ['<circle cx="350" cy="%d" r="32" fill="#3FA0F0" stroke="#2473C4" stroke-width="2"/>' % (SCREEN_H - 470),
               '<circle cx="352" cy="%d" r="26" fill="#F2545B" stroke="#C23345" stroke-width="2"/>' % (SCREEN_H - 355)]
    for x, y in ((360, 170), (214, 200), (82, 230)):
        bubbles.append('<circle cx="%d" cy="%d" r="32" fill="#6CD45A" stroke="#3E9E3A" stroke-width="2" '
                       'opacity="0.95"/>' % (x, SCREEN_H - y))
    gem = load_outline("gem.plist", "gem")
    gem_y = 1280 - (2 * 10 * 32.5 * 0.8657598394923444 + 32.5)
    gem_lines = outline_svg(gem, 360 + 2.5, gem_y, "#30E0FF")
    cells = "".join('<circle cx="%.2f" cy="%.2f" r="32.5" fill="none" stroke="#FFFFFF" stroke-opacity="0.5"/>'
                    % (362.5 + dx, SCREEN_H - gem_y - dy, ) for dx, dy in
                    ((0, 0), (-65, 0), (65, 0), (-32.5, 56.27), (32.5, 56.27), (-32.5, -56.27), (32.5, -56.27),
                     (-97.5, 56.27), (97.5, 56.27), (0, 112.55), (-65, 112.55), (65, 112.55)))

    bg = RES / "UI" / "UI" / "bg" / "bg_game.jpg"
    with tempfile.TemporaryDirectory() as tmp:
        bg_png = Path(tmp) / "bg.png"
        subprocess.run(["convert", str(bg), str(bg_png)], check=True)
        svg = f"""<svg xmlns="http://www.w3.org/2000/svg" width="720" height="{CROP_TOP + 200}"
     viewBox="0 {SCREEN_H - CROP_TOP - 200} 720 {CROP_TOP + 200}">
<image href="{bg_png.as_uri()}" x="0" y="0" width="720" height="1280"/>
{cells}
{chr(10).join(pieces)}
{chr(10).join(back)}
{chr(10).join(bubbles)}
{chr(10).join(front)}
{(chr(10).join(lines) + gem_lines) if outlines else ""}
</svg>"""
        src = Path(tmp) / "overlay.svg"
        src.write_text(svg)
        subprocess.run(["rsvg-convert", "--format", "png", "--output", str(out), str(src)], check=True)
    print("wrote", out)


if __name__ == "__main__":
    main()
