#!/usr/bin/env python3
"""Writes the widget layout files of the game's screens and dialogs under Resources/UI/.

    python3 assets/layout/layouts.py           write every layout (prints "wrote" or "unchanged" per file)
    python3 assets/layout/layouts.py --check   check every layout and write nothing

The format is the one in docs/formats.md ("Widget layout files"). Widget, file and animation names are
the ones the game looks up, letter for letter; everything else (positions, pictures, extra decoration
widgets) is ours. Each screen is a function that returns its root widget; the helpers below build the
widgets, so a dialog is a short list of calls. Coordinates are design units, origin bottom left, and a
child's position is in its parent's box (origin at the parent's bottom-left corner).

Before writing, every layout is checked, and nothing is written if one fails: each picture it names is
rendered by a line of assets/manifest.txt or already exists under Resources/, widget names are unique
within the file, animations name widgets of the file, and every widget's box lies inside the design
screen. A file that already holds the same text is left alone, so a second run changes nothing.

Picture sizes for the screen check come from the rendered PNG under Resources/ (its header) or else from
the manifest line's size.
"""

import json
import os
import re
import struct
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
RESOURCES = os.path.join(ROOT, "Resources")
MANIFEST = os.path.join(ROOT, "assets", "manifest.txt")

SCREEN_W, SCREEN_H = 720, 1280
FONT = "fonts/Comfortaa-Bold.ttf"
WHITE = [255, 255, 255]


# --- widget helpers -----------------------------------------------------------------------------------
# Each returns the widget as the file holds it. Keys left at the engine's default are left out, so the
# files stay short; `extra` takes any other key of the format (visible, enabled, opacity, color, tag ...).


def _widget(kind, name, position, z=0, anchor=None, size=None, scale=None, children=(), **extra):
    w = {"kind": kind, "name": name}
    if position is not None:
        w["position"] = [position[0], position[1]]
    if size is not None:
        w["size"] = [size[0], size[1]]
    if anchor is not None:
        w["anchor"] = [anchor[0], anchor[1]]
    if scale is not None and scale != 1:
        w["scale"] = scale
    if z:
        w["z"] = z
    w.update(extra)
    if children:
        w["children"] = list(children)
    return w


def panel(name, size, position=(0, 0), picture=None, solid=None, opacity=None, children=(), z=0, **extra):
    """A panel of `size`; `picture` is stretched over it, `solid` fills it with a colour [r, g, b]."""
    bg = {}
    if solid is not None:
        bg.update({"type": "solid", "color": list(solid)})
        if opacity is not None:
            bg["opacity"] = opacity
    if picture:
        bg["image"] = picture
    if bg:
        extra["background"] = bg
    return _widget("panel", name, position, z, size=size, children=children, **extra)


def image(name, picture, position, z=0, anchor=None, scale=None, children=(), **extra):
    """A picture widget; it takes its picture's size."""
    return _widget("image", name, position, z, anchor, scale=scale, children=children, picture=picture, **extra)


def button(name, normal, position, pressed=None, disabled=None, tag=None, z=0, scale=None, children=(),
           **extra):
    """A button with its pictures (pressed and disabled fall back to normal)."""
    pics = {"normal": normal}
    if pressed:
        pics["pressed"] = pressed
    if disabled:
        pics["disabled"] = disabled
    if tag is not None:
        extra["tag"] = tag
    return _widget("button", name, position, z, scale=scale, children=children, **pics, **extra)


def atlas(name, text, picture, glyph, position, start="0", z=0, anchor=None, scale=None, **extra):
    """A digit label: `text` drawn from the cells of `picture`, each `glyph` [w, h] pixels."""
    return _widget("atlas", name, position, z, anchor, scale=scale, text=text, picture=picture,
                   glyph=list(glyph), startChar=start, **extra)


def text(name, value, position, size=20, font=FONT, align=None, z=0, anchor=None, color=None, **extra):
    """A text label in `font` at `size` points."""
    if align:
        extra["align"] = align
    if color is not None:
        extra["color"] = list(color)
    return _widget("text", name, position, z, anchor, text=value, font=font, fontSize=size, **extra)


def progress(name, picture, position, percent=100, z=0, anchor=None, **extra):
    """A progress bar: `picture` shown from the left up to `percent`."""
    return _widget("progress", name, position, z, anchor, picture=picture, percent=percent, **extra)


def slider(name, bar, fill, thumb, position, percent=0, z=0, **extra):
    """A slider: `bar` is the track, `fill` is shown from the left up to `percent`, `thumb` rides on it."""
    return _widget("slider", name, position, z, bar=bar, progress=fill, thumb=thumb, percent=percent, **extra)


def checkbox(name, background, position, selected_background=None, cross=None, tag=None, z=0, scale=None,
             **extra):
    """A check box: `background` while unselected; when selected, `selected_background` with `cross` over it."""
    pics = {"background": background}
    if selected_background:
        pics["backgroundSelected"] = selected_background
    if cross:
        pics["cross"] = cross
    if tag is not None:
        extra["tag"] = tag
    return _widget("checkbox", name, position, z, scale=scale, **pics, **extra)


def title(value, size=38, color=WHITE):
    """A button's title in the game's font."""
    return {"text": value, "font": FONT, "size": size, "color": list(color)}


def animation(name, timelines):
    """A named animation; `timelines` maps widget names to their key frames."""
    return {"name": name, "timelines": [{"widget": w, "frames": f} for w, f in timelines.items()]}


def layout(root, animations=()):
    """A whole layout file."""
    f = {"version": 1, "root": root}
    if animations:
        f["animations"] = list(animations)
    return f


def screen_root(name, children):
    """The full-screen root every screen hangs from: transparent, takes no touches, anchored at 0, 0."""
    return panel(name, (SCREEN_W, SCREEN_H), (0, 0), children=children, anchor=[0, 0], touchEnabled=False)


# --- the play screen's head-up display ----------------------------------------------------------------

HUD = "UI/UI/main/"
SCORE_FONT = "UI/UI/font/font_score.png"
SCORE_GLYPH = (24, 32)

# The top panel. The game takes its size for the board's scroll and the aim line: keep 720 x 150.
TOP_Y = SCREEN_H - 150
# Rows inside the panel (its own space): the level label and score above, the progress bar below.
ROW_TOP = 116
ROW_BAR = 56
BAR_X = 30                 # left end of the track
FILL_INSET = 7             # the fill starts this far into the track
FILL_LEN = 278             # the fill picture's width: 100 % of the bar
STAR_AT = (0.33, 0.66, 1.0)  # where the stars sit along the fill, as the percent shown at each star
GOAL_X, GOAL_Y = 400, 84
COUNTER_X = 533
PAUSE_X = 660

# Boosters stand in the low band between the jar lids (up to y 295) and the six hairball places (centres
# (100, 450), (210, 400), (250, 490), (470, 400), (540, 500), (620, 410), 60 to 70 units across), so a
# hairball is never hidden behind a button: two on the left, one on the right, at 110 x 0.7 = 77. The
# game scales the icons by "mainskill" "fscal", "sscal", "tscal" of ui_cfg.json; keep them equal.
BOOSTER_Y = 336
BOOSTER_X = (52, 132, 668)
BOOSTER_ICONS = ("skill_bomb", "skill_fire", "skill_rainbow")
BOOSTER_SCALE = 0.7
ICON = 110                 # the booster icon's picture size; its badge corner is in that box
CORNER = (98, 96)          # where the badge and buy button sit on the icon (the icon's top right)


def top_panel():
    bar_y = ROW_BAR
    stars = []
    for k, at in enumerate(STAR_AT, start=1):
        x = BAR_X + FILL_INSET + round(FILL_LEN * at)
        stars.append(image(f"main_star{k}_1", HUD + "main_star_off.png", (x, bar_y), z=4))
        # The lit copies are hidden at set-up; the flying star that lands on the slot stays lit instead.
        stars.append(image(f"main_star{k}_2", HUD + "main_star_on.png", (x, bar_y), z=5, visible=False))
    children = [
        text("main_level_l", "LV.12", (BAR_X, ROW_TOP), size=30, align="left", anchor=(0, 0.5), z=3,
             color=WHITE),
        image("main_score_bg", HUD + "main_score_bg.png", (138 + 92, ROW_TOP), z=2),
        atlas("main_score", "0", SCORE_FONT, SCORE_GLYPH, (138 + 92, ROW_TOP), z=3),
        image("main_progress_bg", HUD + "main_progress_bg.png", (BAR_X, bar_y), anchor=(0, 0.5), z=2),
        progress("main_progress_bar", HUD + "main_progress_fill.png", (BAR_X + FILL_INSET, bar_y + 0.5),
                 percent=0, anchor=(0, 0.5), z=3),
        *stars,
        image("main_goal_bg", HUD + "main_goal_bg.png", (GOAL_X, GOAL_Y), z=2),
        image("main_goal_pic", "UI/GoalPic/goal_star.png", (GOAL_X, GOAL_Y), scale=0.8, z=3),
        image("main_goal_numbg", HUD + "main_goal_numbg.png", (COUNTER_X, GOAL_Y), z=2),
        atlas("AtlasLabel_num", "0:30", SCORE_FONT, SCORE_GLYPH, (COUNTER_X, GOAL_Y), z=3),
        button("main_pause_bt", HUD + "main_pause.png", (PAUSE_X, GOAL_Y), pressed=HUD + "main_pause_down.png",
               tag=2061, z=3),
    ]
    return panel("main_goal", (720, 150), (0, TOP_Y), picture=HUD + "main_top.png", anchor=[0, 0],
                 touchEnabled=False, z=10, children=children)


def booster(k, x):
    # Badge, count and buy button are children of the booster icon, so they follow its press feedback
    # (the game scales the icon) and any move of it. Only one of badge or buy button shows at a time:
    # the game switches them by the count every frame; the file starts with the badge.
    corner = CORNER
    return image(f"main_skill{k}_pic", f"UI/UI/skill/{BOOSTER_ICONS[k - 1]}.png", (x, BOOSTER_Y),
                 scale=BOOSTER_SCALE, z=5, children=[
                     image(f"main_skill{k}num_pic", HUD + "main_skill_badge.png", corner, z=2),
                     atlas(f"main_skill{k}_num", "3", SCORE_FONT, SCORE_GLYPH, (corner[0], corner[1] + 1),
                           scale=0.66, z=3),
                     button(f"main_skill{k}_bt", HUD + "main_skill_buy.png", corner,
                            pressed=HUD + "main_skill_buy_down.png", tag=2061 + k, z=4, visible=False),
                 ])


def game_ui():
    children = [top_panel()] + [booster(k, x) for k, x in enumerate(BOOSTER_X, start=1)]
    return layout(screen_root("main_root", children))


# --- dialogs ------------------------------------------------------------------------------------------
# Every dialog hangs from a panel of no size at the dialog's centre (DIALOG_AT), so the children's
# positions are offsets from that centre and the pop-in scales round it. The game reads that panel's y
# to move the dialog (down by y - visible height / 2 - 30, which is nothing on the 1280-high screen) and
# places star lights and the native ad by offsets from it, so the named rows ("Panel_btn_menu",
# "Panel_star", ...) are panels of no size too, with their widgets centred on them.

PANEL = "UI/UI/panel/"
DIALOG_AT = (360, 670)
INK = [74, 52, 150]          # deep violet for words on the pale boards
BIG_FONT = "UI/UI/font/font_bigscore.png"
BIG_GLYPH = (32, 44)


def dialog_root(root_name, panel_name, children):
    centre = panel(panel_name, (0, 0), DIALOG_AT, children=children, touchEnabled=False)
    return screen_root(root_name, [centre])


def row(name, y, children, x=0):
    """A panel of no size that a row of widgets is centred on."""
    return panel(name, (0, 0), (x, y), children=children, touchEnabled=False)


def pop_in(widget):
    """"Add": the dialog springs out of its centre."""
    return animation("Add", {widget: [
        {"frame": 0, "scale": 0.3, "opacity": 0},
        {"frame": 10, "scale": 1.08, "opacity": 255},
        {"frame": 16, "scale": 0.97},
        {"frame": 20, "scale": 1}]})


def pop_out(widget):
    """"Remove": the dialog swells a little and shrinks away."""
    return animation("Remove", {widget: [
        {"frame": 0, "scale": 1, "opacity": 255},
        {"frame": 6, "scale": 1.06},
        {"frame": 16, "scale": 0.3, "opacity": 0}]})


def pic_button(name, picture, position, title_text=None, tag=None, disabled=False, size=38, **extra):
    """A button drawn by `picture` (PANEL + name.png) and its pressed "_down" picture."""
    if title_text:
        extra["title"] = title(title_text, size)
    return button(name, PANEL + picture + ".png", position, pressed=PANEL + picture + "_down.png",
                  disabled=PANEL + picture + "_off.png" if disabled else None, tag=tag, **extra)


def ribbon_title(name, text_value, y, colour="grape"):
    return [image(name + "_ribbon", PANEL + f"ribbon_{colour}.png", (0, y), z=2),
            text(name + "_title", text_value, (0, y + 6), size=44, color=WHITE, z=3)]


# --- the pause dialog ---------------------------------------------------------------------------------


def switch_row(name, icon, label, y, tag):
    return [image(f"{name}_icon", PANEL + f"icon_{icon}.png", (-170, y), z=2),
            text(f"{name}_label", label, (-118, y), size=32, align="left", anchor=(0, 0.5), color=INK, z=2),
            slider(f"{name}_slider", PANEL + "switch_bar.png", PANEL + "switch_fill.png", PANEL + "switch_knob.png",
                   (130, y), percent=80, tag=tag, z=2)]


def paused_ui():
    children = [
        image("paused_board", PANEL + "board_pause.png", (0, 0)),
        *ribbon_title("paused", "Paused", 330),
        *switch_row("music", "music", "Music", 172, 2024),
        *switch_row("sound", "sound", "Sound", 80, 2025),
        pic_button("btn_resume", "btn_green", (0, -60), "Resume", tag=2023, z=2),
        row("Panel_btn_menu", -210, [
            pic_button("btn_menu", "btn_menu", (-90, 0), tag=2021, z=2),
            pic_button("btn_restart", "btn_restart", (90, 0), tag=2022, z=2),
        ]),
    ]
    return layout(dialog_root("paused_root", "paused_panel", children),
                  [pop_in("paused_panel"), pop_out("paused_panel")])


# --- the result panel, won and lost -------------------------------------------------------------------

# When star k lights up, in frames: the game plays its sound and the star light at k x 0.5 - 0.3 s.
STAR_FRAMES = (12, 42, 72)
# The three stars on an arc, the middle one bigger and higher; offsets from "Panel_star".
STAR_SPOTS = ((-165, -10, 1), (0, 20, 1.15), (165, -10, 1))


def result_stars():
    widgets = []
    for k, (x, y, sc) in enumerate(STAR_SPOTS, start=1):
        widgets.append(image(f"win_{k}star_2", PANEL + "win_star_off.png", (x, y), scale=sc, z=1))
        widgets.append(image(f"win_{k}star", PANEL + "win_star_on.png", (x, y), scale=sc, z=2))
    return row("Panel_star", 230, widgets)


def star_animation():
    """"star": each earned star springs into its slot when its sound plays. Only scale and opacity:
    the game hides the stars that were not earned and the animation must not show them again."""
    timelines = {}
    for k, ((_, _, sc), at) in enumerate(zip(STAR_SPOTS, STAR_FRAMES), start=1):
        timelines[f"win_{k}star"] = [
            {"frame": 0, "scale": 0, "opacity": 0},
            {"frame": at, "scale": 0, "opacity": 0},
            {"frame": at + 10, "scale": round(1.5 * sc, 3), "opacity": 255},
            {"frame": at + 18, "scale": round(0.92 * sc, 3)},
            {"frame": at + 24, "scale": sc}]
    return animation("star", timelines)


def on_animation():
    """"on": after the stars, the score swells once and the next-level button bounces to invite a tap."""
    return animation("on", {
        "win_score": [{"frame": 0, "scale": 1}, {"frame": 8, "scale": 1.25}, {"frame": 16, "scale": 1}],
        "btn_continue": [{"frame": 0, "scale": 1}, {"frame": 10, "scale": 1.12}, {"frame": 20, "scale": 0.96},
                         {"frame": 28, "scale": 1.06}, {"frame": 36, "scale": 1}]})


def win_ui():
    children = [
        image("win_board", PANEL + "board_win.png", (0, 0)),
        *ribbon_title("win", "Well done!", 370),
        result_stars(),
        text("win_score_title", "Score", (0, 58), size=30, color=INK, z=2),
        image("win_score_bg", PANEL + "win_score_bg.png", (0, -8), z=2),
        atlas("win_score", "12345", BIG_FONT, BIG_GLYPH, (0, -6), z=3),
        pic_button("btn_menu", "btn_menu", (-90, -135), tag=20001, z=2),
        pic_button("btn_restart", "btn_restart", (90, -135), tag=20002, z=2),
        row("Panel_btn_continue", -285, [
            pic_button("btn_continue", "btn_green", (0, 0), "Next", tag=20003, size=40, z=2)]),
    ]
    return layout(dialog_root("win_root", "win_panel", children),
                  [pop_in("win_panel"), pop_out("win_panel"), star_animation(), on_animation()])


def lose_ui():
    children = [
        image("lose_board", PANEL + "board_lose.png", (0, 0)),
        *ribbon_title("lose", "Level failed", 320, "ocean"),
        image("lose_pic", PANEL + "lose_pic.png", (0, 130), z=2),
        text("lose_notice", "So close! Give it another go.", (0, -30), size=30, color=INK, area=[470, 80], z=2),
        row("Panel_btn_restart", -230, [
            pic_button("btn_menu", "btn_menu", (-170, 0), tag=20001, z=2),
            pic_button("btn_restart", "btn_green", (70, 0), "Retry", tag=20002, size=40, z=2)]),
    ]
    add = pop_in("lose_panel")
    # The sad bubble sinks in a little after the board has landed.
    add["timelines"].append({"widget": "lose_pic", "frames": [
        {"frame": 0, "scale": 0.6}, {"frame": 14, "scale": 0.6}, {"frame": 24, "scale": 1.1},
        {"frame": 32, "scale": 0.95}, {"frame": 40, "scale": 1}]})
    return layout(dialog_root("lose_root", "lose_panel", children), [add, pop_out("lose_panel")])


# --- the continue panel -------------------------------------------------------------------------------


def reborn_ui():
    coins = pic_button("btn_coins", "coin_plate", (0, 235), tag=3010, disabled=True, z=2, children=[
        atlas("AtlasLabel_coins", "120", SCORE_FONT, SCORE_GLYPH, (128, 36), z=2),
        image("btn_add", HUD + "main_skill_buy.png", (212, 36), z=3)])
    # The game presses "btn_free" down to 0.55 and lets it go back to 0.75: it rests at 0.75, so its
    # picture is drawn a third bigger than the other pills.
    free = pic_button("btn_free", "btn_free", (0, -130), "Free", tag=3001, disabled=True, size=52, scale=0.75,
                      z=2)
    children = [
        image("reborn_board", PANEL + "board_reborn.png", (0, 0)),
        *ribbon_title("reborn", "Out of bubbles!", 350, "candy"),
        pic_button("btn_close", "btn_close", (262, 250), tag=3007, z=4),
        coins,
        image("reborn_pic", PANEL + "reborn_pic.png", (0, 95), z=2),
        text("reborn_notice", "Play on with 3 more bubbles!", (0, -22), size=30, color=INK, z=2),
        free,
        pic_button("reborn_btn_buy", "btn_buy", (0, -265), "10", tag=3008, disabled=True, size=44, z=2),
    ]
    return layout(dialog_root("reborn_root", "reborn_panel", children),
                  [pop_in("reborn_panel"), pop_out("reborn_panel")])


# --- the rate prompt ----------------------------------------------------------------------------------


def rate_ui():
    # "rate" (after a won level) and "reborn" (after a lost one) share one place: the game hides one.
    words = {"rate": "Enjoying Shoot Pop? Give us five stars!",
             "reborn": "Rate us and play on with 3 more bubbles!"}
    children = [
        image("rate_board", PANEL + "board_rate.png", (0, 0)),
        *ribbon_title("rate", "Rate us", 290, "candy"),
        pic_button("btn_close", "btn_close", (242, 176), tag=56, z=4),
        image("rate_stars", PANEL + "rate_stars.png", (0, 130), z=2),
        *[text(name, value, (0, 0), size=32, color=INK, area=[460, 90], z=2) for name, value in words.items()],
        # Dark amber words: white does not read on the yellow.
        pic_button("btn_rate", "btn_rate", (0, -170), tag=55, z=2, title=title("Rate", 40, [122, 62, 8])),
    ]
    return layout(dialog_root("rate_root", "rate_panel", children))


# --- the tutorial overlay -----------------------------------------------------------------------------

GUID = "UI/UI/Guid/"
GUID_CARD_AT = (360, 860)
GUID_FLAG_AT = (360, 566)      # the arrow's tip just above the launcher's bubble
# Every step picture the tutorials of ui_cfg.json name; the finger step has no picture of its own.
GUID_PICTURES = ("guid_pic_aim", "guid_pic_shoot", "guid_pic_drop", "guid_pic_maoqiu", "guid_pic_switch",
                 "guid_pic_booster", "guid_pic_star", "guid_pic_cat", "guid_pic_rock", "guid_pic_lightning",
                 "guid_pic_gem", "guid_pic_cloud", "guid_pic_blackhole", "guid_pic_air", "guid_pic_tall")
# The special bubbles in the step pictures are the game's own pictures of them, laid over the places
# the scenes (assets/svg/panel/draw.py) leave: picture -> (kind, (x, y) from the bottom left, scale).
# A kind is drawn from its animation's parts, body first.
KIND_PARTS = {
    "star": ["Bubble/star/star.png"],
    "cat": ["Bubble/cat/cat.png", "Bubble/cat/kitten.png", "Bubble/cat/front.png"],
    "rock": ["Bubble/shitou/shitou.png"],
    "lightning": ["Bubble/shandian/shandian.png", "Bubble/shandian/shandian_bolt.png"],
    "gem": ["Bubble/baoshi_3/baoshi_3.png"],
    "cloud": ["Bubble/yunduo/yunduo.png"],
    "blackhole": ["Bubble/heidong/heidong.png", "Bubble/heidong/heidong_swirl.png"],
    "air": ["Bubble/kongqi/kongqi.png", "Bubble/kongqi/kongqi_swirl.png"],
}
KIND_SPOTS = {
    "guid_pic_star": [("star", (200, 166), 0.62), ("star", (384, 186), 0.8)],
    "guid_pic_cat": [("cat", (140, 98), 0.53), ("cat", (340, 90), 0.7)],
    "guid_pic_rock": [("rock", (200, 160), 0.53), ("rock", (240, 160), 0.53), ("rock", (280, 160), 0.53),
                      ("rock", (220, 126), 0.53)],
    "guid_pic_lightning": [("lightning", (240, 160), 0.56)],
    "guid_pic_gem": [("gem", (220, 120), 0.55)],
    "guid_pic_cloud": [("cloud", (160, 160), 0.58), ("cloud", (200, 160), 0.58)],
    "guid_pic_blackhole": [("blackhole", (220, 128), 1.2)],
    "guid_pic_air": [("air", (140 + 40 * i, 132), 0.53) for i in range(5)],
}


def kind_pictures(step):
    kids = []
    for n, (kind, at, scale) in enumerate(KIND_SPOTS.get(step, [])):
        body, *parts = KIND_PARTS[kind]
        # The parts are centred on the 72 x 72 body, as the kinds' animations place them.
        overlay = [image(f"{step}_{kind}{n}_{k}", part, (36, 36)) for k, part in enumerate(parts)]
        kids.append(image(f"{step}_{kind}{n}", body, at, scale=scale, children=overlay))
    return kids
CARD_W, CARD_H = 640, 520


def guid_ui():
    pics = []
    for k, name in enumerate(GUID_PICTURES):
        kids = []
        if name == "guid_pic_booster":
            # The booster icons sit on the picture's three slots.
            kids = [image(f"guid_booster_{icon}", f"UI/UI/skill/{icon}.png", (120 + i * 100, 130), scale=0.66)
                    for i, icon in enumerate(BOOSTER_ICONS)]
        kids = kids or kind_pictures(name)
        pics.append(image(name, GUID + name + ".png", (CARD_W / 2, 330), z=2, visible=k == 0, children=kids))
    card = image("guid_main_pannel_pic", GUID + "guid_card.png", GUID_CARD_AT, z=1, children=[
        *pics,
        text("guid_notice", "Touch above the launcher and slide to aim.", (300, 160), size=30, color=INK,
             area=[520, 100], z=2),
        image("guid_skip_pic", GUID + "guid_skip.png", (570, 62), z=3, touchEnabled=True),
    ])
    flag = image("guid_finger_flag", GUID + "guid_flag.png", GUID_FLAG_AT, z=2)
    # The dim panel takes every touch while a picture step shows, so the board cannot be played past
    # the tutorial; the finger step switches it and the root off.
    main = panel("guid_main_pannel", (SCREEN_W, SCREEN_H), (0, 0), solid=[0, 0, 0], opacity=90,
                 children=[card, flag], touchEnabled=True)
    root = panel("guid_pannal_root", (SCREEN_W, SCREEN_H), (0, 0), children=[main], touchEnabled=True)
    fx, fy = GUID_FLAG_AT
    bob = [{"frame": 0, "position": [fx, fy + 40], "opacity": 0}, {"frame": 16, "position": [fx, fy], "opacity": 255}]
    for i in range(3):
        f = 16 + i * 40
        bob += [{"frame": f + 20, "position": [fx, fy + 22]}, {"frame": f + 40, "position": [fx, fy]}]
    add = animation("Add", {
        "guid_main_pannel_pic": [{"frame": 0, "scale": 0.3, "opacity": 0}, {"frame": 10, "scale": 1.06, "opacity": 255},
                                 {"frame": 16, "scale": 0.98}, {"frame": 20, "scale": 1}],
        "guid_finger_flag": bob})
    remove = animation("Remove", {
        "guid_main_pannel_pic": [{"frame": 0, "scale": 1, "opacity": 255}, {"frame": 6, "scale": 1.05},
                                 {"frame": 16, "scale": 0.3, "opacity": 0}],
        "guid_finger_flag": [{"frame": 0, "opacity": 255}, {"frame": 10, "opacity": 0}]})
    return layout(root, [add, remove])


# --- the main menu ------------------------------------------------------------------------------------
# Over "UI/UI/bg/bg_main.jpg": the logo fills the sky, the launcher stands on the hill below the Play
# button, and the round buttons make one row along the meadow, settings on the left, rate and share on
# the right. The game shows the host's promotion icon at 0.75 of the width, one to three of "btn_like"'s
# heights above it (from its height, scale and y), so the column above "btn_like" stays empty up to the
# Play button. The game gives the widgets their tags as well; the file carries the same ones.

MENU = "UI/UI/menu/"
MENU_ROW_Y = 150


def main_ui():
    children = [
        button("btn_play", MENU + "menu_play.png", (360, 720), pressed=MENU + "menu_play_down.png", tag=19991,
               z=2, title=title("Play", 66)),
        # A check box is selected while its setting is off: then the greyed icon shows under the red cross.
        checkbox("CheckBox_music", MENU + "menu_music.png", (120, MENU_ROW_Y), MENU + "menu_music_off.png",
                 MENU + "menu_cross.png", tag=19997, z=2),
        checkbox("CheckBox_sound", MENU + "menu_sound.png", (250, MENU_ROW_Y), MENU + "menu_sound_off.png",
                 MENU + "menu_cross.png", tag=19998, z=2),
        button("btn_like", MENU + "menu_like.png", (470, MENU_ROW_Y), pressed=MENU + "menu_like_down.png",
               tag=19993, z=2),
        button("btn_share", MENU + "menu_share.png", (600, MENU_ROW_Y), pressed=MENU + "menu_share_down.png",
               tag=19995, z=2),
    ]
    return layout(screen_root("main_root", children))


# --- the level map's top bar --------------------------------------------------------------------------
# The list of levels scrolls below the bar (its top row from y 1105), which is drawn over it. The coin
# plate and the free-coins button share tag 199982 and rest at 0.8: the game presses them to 0.6 and
# lets them back to 0.8. "btn_add" and the coin digits are children of the plate, so they follow it.

LEVEL = "UI/UI/level/"
BAR_ROW_Y = 1214


def level_ui():
    coins = button("btn_coins", LEVEL + "level_coin_plate.png", (318, BAR_ROW_Y),
                   pressed=LEVEL + "level_coin_plate_down.png", tag=199982, scale=0.8, z=2, children=[
                       atlas("AtlasLabel_coins", "120", SCORE_FONT, SCORE_GLYPH, (160, 45), scale=1.15, z=2),
                       image("btn_add", HUD + "main_skill_buy.png", (262, 45), scale=1.2, z=3)])
    children = [
        image("level_bar", LEVEL + "level_top.png", (0, SCREEN_H - 150), anchor=(0, 0), z=1),
        button("btn_back", LEVEL + "level_back.png", (62, BAR_ROW_Y), pressed=LEVEL + "level_back_down.png",
               tag=1981, z=2),
        coins,
        button("btn_FreeCoins", LEVEL + "level_free.png", (590, BAR_ROW_Y), pressed=LEVEL + "level_free_down.png",
               disabled=LEVEL + "level_free_off.png", tag=199982, scale=0.8, z=2, title=title("Free", 34)),
    ]
    return layout(screen_root("level_root", children))


# --- the menu dialogs ---------------------------------------------------------------------------------
# They open over the level map (the level start dialog, the booster shop, the gift box, the free-coins
# dialog) or over the play screen (the booster shop, the coin shop, the free-coins dialog). The game
# gives the buttons their tags as well; the files carry the same ones. Every button has its pressed
# picture; those the game disables have a disabled one.

DLG = "UI/UI/dialog/"
SKILL = "UI/UI/skill/"


# The level start dialog. The booster slots are the kinds of "selectedskill" in ui_cfg.json (hairballs,
# +5 bubbles, double score); the game loads each slot's picture and scale from there, the file starts
# with the same. A slot's count badge or its buy button (never both) sits at the slot's top right. The
# game attaches one "UILevel_whirl" to each slot picture (its origin is the picture's centre).
SLOT_X = (-170, 0, 170)
SLOT_Y = -150
SLOT_ICONS = ("skill_maoqiu", "skill_add5", "skill_double")
SLOT_SCALE = 0.9


def level_start_slot(k, x):
    return [
        image(f"slot{k}_well", DLG + "slot_well.png", (x, SLOT_Y), z=2),
        image(f"selected_skill{k}_pic", SKILL + SLOT_ICONS[k - 1] + ".png", (x, SLOT_Y), scale=SLOT_SCALE,
              tag=2055 + k, touchEnabled=True, z=3),
        panel(f"skill{k}_bt_pannel", (76, 50), (x + 50, SLOT_Y + 52), picture=DLG + "slot_count.png",
              anchor=[0.5, 0.5], z=4, visible=False, children=[
                  atlas(f"skill{k}_data", "3", SCORE_FONT, SCORE_GLYPH, (38, 25), z=1)]),
        button(f"skill{k}_bt", HUD + "main_skill_buy.png", (x + 52, SLOT_Y + 52), pressed=HUD + "main_skill_buy_down.png",
               tag=2050 + k, scale=1.2, z=4),
    ]


def level_select_ui():
    stars = []
    for k, (x, y, sc) in enumerate(((-120, 200, 0.5), (0, 218, 0.6), (120, 200, 0.5)), start=1):
        stars.append(image(f"level_start_star{k}_1", PANEL + "win_star_off.png", (x, y), scale=sc, z=2))
        stars.append(image(f"level_start_star{k}_2", PANEL + "win_star_on.png", (x, y), scale=sc, z=3,
                           visible=False))
    children = [
        image("level_start_board", DLG + "board_levelstart.png", (0, 0)),
        image("level_start_ribbon", PANEL + "ribbon_grape.png", (0, 340), z=2),
        text("level_start_title", "Level", (-40, 346), size=44, color=WHITE, z=3),
        atlas("level_data", "12", BIG_FONT, BIG_GLYPH, (64, 348), anchor=(0, 0.5), z=3),
        button("level_start_close_bt", PANEL + "btn_close.png", (262, 340), pressed=PANEL + "btn_close_down.png",
               tag=2055, z=4),
        *stars,
        image("level_goal_plate", DLG + "goal_plate.png", (0, 70), z=2),
        image("selected_pic", "UI/GoalPic/goal_star.png", (-193, 70), scale=0.8, z=3),
        text("clear_label", "Pop the bubbles over all the stars!", (50, 70), size=28, color=INK, area=[360, 90],
             z=3),
        text("level_start_boosters", "Pick your boosters", (0, -40), size=30, color=INK, z=2),
        *[w for k, x in enumerate(SLOT_X, start=1) for w in level_start_slot(k, x)],
        pic_button("level_start_bt", "btn_green", (0, -305), "Play", tag=2054, size=44, z=2),
    ]
    return layout(dialog_root("level_start_root", "level_start_panel", children),
                  [pop_in("level_start_panel"), pop_out("level_start_panel")])


# The booster shop sells one kind in three packs; the game loads the pack pictures, prices and the
# description from "skillitems" and "buy_notice" of ui_cfg.json. The coin plate and its "+" are the
# continue panel's; the plate opens the free-coins dialog.
PACK_X = (-180, 0, 180)
PACK_Y = 60


def item_pack(name, letter, count, x, tag, price):
    return [
        image(f"item_{letter}_card", DLG + "pack_card.png", (x, PACK_Y + 30), z=2),
        image(f"item_{letter}", SKILL + "skill_bomb.png", (x, PACK_Y + 48), z=3),
        atlas(f"item_{letter}_count", ";" + count, SCORE_FONT, SCORE_GLYPH, (x + 44, PACK_Y - 20), z=4),
        button(name, DLG + "btn_price.png", (x, PACK_Y - 118), pressed=DLG + "btn_price_down.png",
               disabled=DLG + "btn_price_off.png", tag=tag, z=3, children=[
                   atlas(f"AtlasLabel_{count}", price, SCORE_FONT, SCORE_GLYPH, (104, 46), z=1)]),
    ]


def item_ui():
    coins = pic_button("btn_coins", "coin_plate", (0, 230), tag=1982, disabled=True, z=2, children=[
        atlas("AtlasLabel_coins", "120", SCORE_FONT, SCORE_GLYPH, (128, 36), z=2),
        image("btn_add", HUD + "main_skill_buy.png", (212, 36), z=3)])
    packs = [("btn_buy_1", "a", "1", 20012, "30"), ("btn_buy_3", "b", "3", 20013, "80"),
             ("btn_buy_9", "c", "9", 20014, "210")]
    children = [
        image("item_board", DLG + "board_item.png", (0, 0)),
        *ribbon_title("item", "Boosters", 330, "ocean"),
        button("item_btn_close", PANEL + "btn_close.png", (272, 330), pressed=PANEL + "btn_close_down.png",
               tag=20011, z=4),
        coins,
        *[w for (name, letter, count, tag, price), x in zip(packs, PACK_X)
          for w in item_pack(name, letter, count, x, tag, price)],
        text("item_text", "Bomb: blasts every bubble around the spot it hits.", (0, -232), size=26, color=INK,
             area=[520, 90], z=2),
    ]
    return layout(dialog_root("item_root", "item_panel", children),
                  [pop_in("item_panel"), pop_out("item_panel")])


# The coin shop: five pack rows, each one button holding its coin pile, coins, discount tag, ad-free
# mark and price ("shop" of ui_cfg.json). "Panel_buy" is the full-screen panel behind the board: its
# faint violet wash goes when the shop opens over another dialog's dim (the game switches it off).
SHOP_ROW_Y = (330, 170, 10, -150, -310)
SHOP_PACKS = (("btn_buy_0.99", 2042, "$0.99", "100", "", False),
              ("btn_buy_4.99", 2043, "$4.99", "600", "+20%", False),
              ("btn_buy_9.99", 2044, "$9.99", "1300", "+30%", True),
              ("btn_buy_19.99", 2045, "$19.99", "2800", "+40%", True),
              ("btn_buy_49.99", 2046, "$49.99", "7500", "+50%", True))


def shop_row(k, y, pack):
    name, tag, price, coins, discount, adfree = pack
    key = name[len("btn_buy_"):]
    kids = [
        image(f"shop_coins_{key}", DLG + f"shop_coins_{k}.png", (88, 72), z=1),
        atlas(f"shop_gold_{key}", coins, BIG_FONT, BIG_GLYPH, (170, 74), anchor=(0, 0.5), z=1),
        text(f"shop_price_{key}", price, (468, 76), size=34, color=WHITE, z=2),
    ]
    if discount:
        kids.append(image(f"shop_tag_{key}", DLG + "shop_tag.png", (62, 128), z=3, children=[
            text(f"shop_discount_{key}", discount, (54, 31), size=24, color=WHITE, z=1)]))
    if adfree:
        kids.append(image(f"shop_adfree_{key}", DLG + "shop_adfree.png", (352, 72), scale=0.8, z=2))
    return button(name, DLG + "shop_row.png", (0, y), pressed=DLG + "shop_row_down.png", tag=tag, z=2,
                  pressedZoom=False, children=kids)


def buy_ui():
    children = [
        image("buy_board", DLG + "board_shop.png", (0, 0)),
        *ribbon_title("buy", "Coin shop", 490, "grape"),
        button("buy_btn_close", PANEL + "btn_close.png", (282, 486), pressed=PANEL + "btn_close_down.png",
               tag=2041, pressedZoom=False, z=4),
        *[shop_row(k, y, pack) for k, (y, pack) in enumerate(zip(SHOP_ROW_Y, SHOP_PACKS), start=1)],
        text("buy_note", "Packs with the mark also switch the ads off.", (0, -440), size=24, color=INK, z=2),
    ]
    centre = panel("buy_panel", (0, 0), DIALOG_AT, children=children, touchEnabled=False)
    backdrop = panel("Panel_buy", (SCREEN_W, SCREEN_H), (0, 0), solid=[42, 26, 94], opacity=70,
                     children=[centre], touchEnabled=False)
    # "on" follows "Add" once the buttons wake: the discount tags give a little wave, best deal last.
    wave = {}
    for k, pack in enumerate(SHOP_PACKS):
        if pack[4]:
            key = pack[0][len("btn_buy_"):]
            f = k * 8
            wave[f"shop_tag_{key}"] = [{"frame": f, "scale": 1}, {"frame": f + 8, "scale": 1.22},
                                       {"frame": f + 16, "scale": 0.94}, {"frame": f + 22, "scale": 1}]
    return layout(screen_root("buy_root", [backdrop]),
                  [pop_in("buy_panel"), animation("on", wave), pop_out("buy_panel")])


# The gift box. The game reads "play_panel"'s y to place the chest row (at that y less 10 on the
# 1280-high screen) and makes the chest's touch area half as high as the panel, so "play_panel" is a
# direct child of the root, centred on the board's chest well.
GIFT_AT = (360, 660)
GIFT_ROW = (360, 660)


def play_ui():
    gx, gy = GIFT_AT
    board_kids = [
        image("gift_board", DLG + "board_gift.png", (gx, gy)),
        image("gift_ribbon", PANEL + "ribbon_candy.png", (gx, gy + 320), z=2),
        text("gift_title", "Gift box!", (gx, gy + 326), size=44, color=WHITE, z=3),
        button("btn_close", PANEL + "btn_close.png", (gx + 262, gy + 318), pressed=PANEL + "btn_close_down.png",
               tag=99, z=4),
        text("gift_level", "Level", (gx - 30, gy + 222), size=32, color=INK, z=2),
        atlas("AtlasLabel_level", "12", BIG_FONT, BIG_GLYPH, (gx + 36, gy + 224), anchor=(0, 0.5), z=2,
              color=[155, 107, 242]),
        text("gift_notice", "Tap the chest for extra bubbles!", (gx, gy - 200), size=28, color=INK, z=2),
        pic_button("btn_ADplay", "btn_green", (gx, gy - 290), "Play", tag=100, size=44, z=2),
    ]
    row = panel("play_panel", (500, 360), GIFT_ROW, anchor=[0.5, 0.5], touchEnabled=False, z=1)
    return layout(screen_root("gift_root", board_kids + [row]))


# The free-coins dialog: a rewarded video or the host's offer wall.
def free_coins_ui():
    children = [
        image("free_board", DLG + "board_freecoins.png", (0, 0)),
        *ribbon_title("free", "Free coins", 300, "ocean"),
        pic_button("btn_close", "btn_close", (252, 296), tag=3003, z=4),
        image("free_pic", DLG + "freecoins_pic.png", (0, 128), z=2),
        text("free_notice", "Watch a video for free coins!", (0, 16), size=28, color=INK, z=2),
        pic_button("btn_free", "btn_free", (0, -100), "Watch", tag=3001, disabled=True, size=46, z=2),
        button("btn_offer", DLG + "btn_offer.png", (0, -245), pressed=DLG + "btn_offer_down.png",
               disabled=DLG + "btn_offer_off.png", tag=3002, z=2, title=title("Offers", 46)),
    ]
    return layout(dialog_root("free_root", "free_panel", children),
                  [pop_in("free_panel"), pop_out("free_panel")])


LAYOUTS = {
    "UI/Main_UI.ExportJson": main_ui,
    "UI/Level_UI.ExportJson": level_ui,
    "UI/Game_UI.ExportJson": game_ui,
    "UI/Paused_UI.ExportJson": paused_ui,
    "UI/Win_UI.ExportJson": win_ui,
    "UI/Lose_UI.ExportJson": lose_ui,
    "UI/Reborn_UI.ExportJson": reborn_ui,
    "UI/Rate_UI.ExportJson": rate_ui,
    "UI/guidUi_1.json": guid_ui,
    "UI/LevelSelectUi_1.json": level_select_ui,
    "UI/Item_UI.ExportJson": item_ui,
    "UI/Buy_UI.ExportJson": buy_ui,
    "UI/Play_UI.ExportJson": play_ui,
    "UI/FreeCoins_UI.ExportJson": free_coins_ui,
}


# --- checks -------------------------------------------------------------------------------------------


def manifest_sizes():
    """Target (under Resources/) -> (w, h) or None, from assets/manifest.txt."""
    out = {}
    with open(MANIFEST, encoding="utf-8") as f:
        for line in f:
            fields = line.split("#", 1)[0].split()
            if len(fields) == 4:
                out[fields[1]] = (int(fields[2]), int(fields[3]))
            elif len(fields) == 2:
                out[fields[1]] = None
    return out


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def picture_size(name, manifest):
    """(w, h) of a picture, or None when nothing says."""
    path = os.path.join(RESOURCES, name)
    if os.path.isfile(path) and name.endswith(".png"):
        return png_size(path)
    return manifest.get(name)


PICTURE_KEYS = ("picture", "normal", "pressed", "disabled", "bar", "progress", "thumb", "background",
                "backgroundSelected", "backgroundDisabled", "cross", "crossDisabled")


def pictures_of(w):
    out = []
    for k in PICTURE_KEYS:
        v = w.get(k)
        if isinstance(v, str):
            out.append(v)
        elif isinstance(v, dict) and v.get("image"):
            out.append(v["image"])
    return out


def own_size(w, manifest):
    """The widget's box size before its scale, as the engine lays it out (text is estimated)."""
    if "size" in w:
        return tuple(w["size"])
    kind = w["kind"]
    if kind == "atlas":
        return (w["glyph"][0] * len(w.get("text", "")), w["glyph"][1])
    if kind == "text":
        if "area" in w:
            return tuple(w["area"])
        size = w.get("fontSize", 20)
        return (0.62 * size * len(w.get("text", "")), 1.2 * size)
    pic = w.get("picture") or w.get("normal") or w.get("bar")
    if kind == "checkbox":
        pic = w.get("background")
    if pic:
        return picture_size(pic, manifest) or (0, 0)
    return (0, 0)


def check_layout(path, data, manifest):
    """A list of faults of one layout (empty when it is good)."""
    faults = []
    names = {}
    default_anchor = {"panel": (0, 0), "layout": (0, 0)}

    def walk(w, ox, oy, sx, sy, where):
        name = w.get("name", "")
        label = f"{where}/{name or w['kind']}"
        if name:
            if name in names:
                faults.append(f"{label}: the name is used twice")
            names[name] = w
        for pic in pictures_of(w):
            if pic not in manifest and not os.path.isfile(os.path.join(RESOURCES, pic)):
                faults.append(f"{label}: no manifest line renders {pic} and it is not under Resources/")
        if "rotation" in w:
            faults.append(f"{label}: the screen check does not follow rotated widgets")
        wsize = own_size(w, manifest)
        ax, ay = w.get("anchor", default_anchor.get(w["kind"], (0.5, 0.5)))
        scale = w.get("scale", 1)
        ws = (scale, scale) if not isinstance(scale, list) else tuple(scale)
        px, py = w.get("position", (0, 0))
        # The widget's bottom-left corner in screen space, and its scale there.
        gsx, gsy = sx * ws[0], sy * ws[1]
        x0 = ox + px * sx - ax * wsize[0] * gsx
        y0 = oy + py * sy - ay * wsize[1] * gsy
        x1, y1 = x0 + wsize[0] * gsx, y0 + wsize[1] * gsy
        eps = 0.5
        if x0 < -eps or y0 < -eps or x1 > SCREEN_W + eps or y1 > SCREEN_H + eps:
            faults.append(f"{label}: box ({x0:.0f}, {y0:.0f})-({x1:.0f}, {y1:.0f}) leaves the "
                          f"{SCREEN_W} x {SCREEN_H} screen")
        for c in w.get("children", []):
            walk(c, x0, y0, gsx, gsy, label)

    walk(data["root"], 0.0, 0.0, 1.0, 1.0, path)
    seen = set()
    for a in data.get("animations", []):
        if a["name"] in seen:
            faults.append(f"{path}: animation {a['name']} is defined twice")
        seen.add(a["name"])
        for t in a["timelines"]:
            if t["widget"] not in names:
                faults.append(f"{path}: animation {a['name']} names no widget of the file: {t['widget']}")
    return faults


def layout_text(data):
    """The file's text: one key a line, but short number lists ([x, y], colours) kept on one line."""
    text = json.dumps(data, indent=1)
    return re.sub(r"\[\s*(-?[\d.]+(?:,\s*-?[\d.]+)*)\s*\]",
                  lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]", text) + "\n"


def main(argv):
    if argv[1:] not in ([], ["--check"]):
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    manifest = manifest_sizes()
    built = {path: make() for path, make in LAYOUTS.items()}
    faults = [f for path, data in built.items() for f in check_layout(path, data, manifest)]
    if faults:
        for f in faults:
            print(f"layouts: {f}", file=sys.stderr)
        print("layouts: nothing written", file=sys.stderr)
        return 1
    if argv[1:] == ["--check"]:
        print(f"layouts: {len(built)} checked, all good")
        return 0
    for path, data in built.items():
        full = os.path.join(RESOURCES, path)
        new = layout_text(data)
        old = open(full, encoding="utf-8").read() if os.path.exists(full) else None
        if old == new:
            print(f"unchanged {path}")
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(new)
        print(f"wrote     {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
