#!/usr/bin/env python3
"""Writes the export files of the interface animations: the goal figures, the combo display and the
flying star of the play HUD.

    python3 assets/anim/ui/ui.py              write the nine .ExportJson files under Resources/UI/
    python3 assets/anim/ui/ui.py --manifest   print the manifest lines of every interface picture

The file format is the one in docs/formats.md ("Skeletal animation export files"), 60 frames a second.
Each armature is drawn around its origin, which is where the game puts the node, and its rest pose is
centred there too (the engine centres the box round the rest pose on the node's position).

What the game asks of them:
  goal_<k>          <k> is star, cat or gem. goal_<k>_Static loops (the goal figure in the level start
                    dialog); <k>_Fly loops while a piece flies for as long as its flight takes;
                    <k>_Collect plays once on arrival, ends with nothing on screen and carries one frame
                    event "end" on its last frame (the piece removes itself on it), so it must not loop;
                    <k>_Remove plays once and ends empty.
  comboNum          shown on the play layer without a movement until the first combo, so its rest pose
                    is invisible (the root bone rests at opacity 0, which also hides the number label).
                    Bone "num" carries the number label, which the game rotates by 90 degrees; the bone
                    rests at -90 so the number reads upright. comboNum_show and comboNum_big play once
                    and end empty; "add" holds it hidden.
  comboGood, comboGreat, comboSuper, comboFX_pop
                    "add" is the idle movement the game returns to: it loops and shows nothing, so the
                    word-art is only on screen while its combo movement (<name>_play) plays; that one
                    plays once and ends empty.
  GoalStar          the star that flies to a slot of the progress bar. goalStar_add pops it in and
                    carries the frame event "to_fly" on its last frame (the game starts goalStar_fly
                    there), so it must not loop; goalStar_fly loops for the whole flight; goalStar_get
                    plays once on arrival and leaves the lit star on screen at the size of the slot star
                    it covers, since the node stays in the slot at scale 1.
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import exportlib  # noqa: E402
from exportlib import frame_event, hidden, key, polar, write_exports  # noqa: E402


def bone(name, images=(), parent=None, z=0, display=None, **pose):
    """A bone as exportlib.bone makes it, but with "displays" listed even when empty: the interface
    files have always carried it on every bone."""
    return exportlib.bone(name, images, parent, z, display, always_displays=True, **pose)


def movement(name, duration, bones, loop=False, events=None):
    """A movement as exportlib.movement makes it, after holding every key that comes before a hidden one."""
    # A key just before a hidden one holds its values: tweening towards the hidden key would pull the
    # piece back to its rest pose (and full opacity) between the two frames.
    for keys in bones.values():
        for a, b in zip(keys, keys[1:]):
            if b.get("display") == -1 and a.get("display") != -1:
                a["tween"] = False
                a.pop("ease", None)
    return exportlib.movement(name, duration, bones, loop, events)


def burst_out(start, end, angle, r0, r1, s0=0.6, s1=0.3, spin=90.0, total=None):
    """A piece shown at radius r0 on `start` that flies out to r1 and fades by `end`."""
    x0, y0 = polar(r0, angle)
    x1, y1 = polar(r1, angle)
    keys = [hidden(0)] if start > 0 else []
    keys += [key(start, display=0, x=x0, y=y0, s=s0, opacity=255, ease="sineOut"),
             key(end, display=0, x=x1, y=y1, s=s1, rotation=spin, opacity=0), hidden(end + 1)]
    if total is not None and end + 1 < total:
        keys.append(hidden(total))
    return keys


def twinkle(start, length, x, y, size=1.0, total=None):
    keys = [hidden(0)] if start > 0 else []
    keys += [key(start, display=0, x=x, y=y, s=0.2 * size, opacity=0, ease="sineOut"),
             key(start + length // 2, display=0, x=x, y=y, s=size, rotation=45.0, opacity=255, ease="sineIn"),
             key(start + length, display=0, x=x, y=y, s=0.2 * size, rotation=90.0, opacity=0),
             hidden(start + length + 1)]
    if total is not None and start + length + 1 < total:
        keys.append(hidden(total))
    return keys


# --- the goal figures --------------------------------------------------------------------------------

GOALS = ("star", "cat", "gem")


def goal_armature(k):
    name = f"goal_{k}"
    bones = [bone("glow", ["glow.png"], opacity=0),
             bone("pic", ["figure.png"], z=1)]
    bones += [bone(f"spark{i}", ["sparkle.png"], z=2, display=-1) for i in range(4)]
    spin = k == "star"
    # Idle in the dialog: a slow bob and breath with a glint now and then.
    static = {
        "pic": [key(0, y=0.0, s=1.0, ease="sineInOut"), key(45, y=4.0, s=1.05, ease="sineInOut"),
                key(90, y=0.0, s=1.0)],
        "glow": [key(0, opacity=0, s=0.9, ease="sineInOut"), key(45, opacity=150, s=1.0, ease="sineInOut"),
                 key(90, opacity=0, s=0.9)],
        "spark0": twinkle(20, 20, -22.0, 22.0, 0.9, total=90),
        "spark1": twinkle(56, 20, 24.0, -14.0, 0.7, total=90),
    }
    # In flight: the star spins, the others rock; a glow pulses and sparkles trail.
    fly = {
        "pic": ([key(0, rotation=0.0), key(30, rotation=360.0)] if spin else
                [key(0, rotation=-12.0, ease="sineInOut"), key(15, rotation=12.0, ease="sineInOut"),
                 key(30, rotation=-12.0)]),
        "glow": [key(0, opacity=200, s=0.9, ease="sineInOut"), key(15, opacity=255, s=1.1, ease="sineInOut"),
                 key(30, opacity=200, s=0.9)],
    }
    for i in range(3):
        a = 200 + i * 70
        fly[f"spark{i}"] = burst_out(1 + i * 8, i * 8 + 13, a, 18.0, 46.0, 0.9, 0.3, total=30)
    # Arrival: a squash and a flash ring, then the piece shrinks away; "end" on the last frame.
    collect = {
        "pic": [key(0, s=1.0, ease="sineOut"), key(8, s=1.35, ease="sineIn"), key(14, s=1.2, ease="sineIn"),
                key(26, s=0.0, opacity=0), hidden(27), hidden(36)],
        "glow": [key(0, opacity=255, s=0.8, ease="sineOut"), key(12, opacity=255, s=1.6, ease="sineIn"),
                 key(30, opacity=0, s=2.0), hidden(31), hidden(36)],
    }
    for i in range(4):
        collect[f"spark{i}"] = burst_out(6, 30, 45 + i * 90, 16.0, 70.0, 1.1, 0.3, total=36)
    remove = {
        "pic": [key(0, s=1.0, ease="sineOut"), key(6, s=1.15, ease="sineIn"), key(20, s=0.0, opacity=0),
                hidden(21), hidden(30)],
        "glow": [key(0, opacity=0, s=0.6, ease="sineOut"), key(6, opacity=220, s=1.2),
                 key(22, opacity=0, s=1.5), hidden(23), hidden(30)],
    }
    for i in range(4):
        remove[f"spark{i}"] = burst_out(6, 26, i * 90, 10.0, 50.0, 0.9, 0.3, total=30)
    return {
        "name": name,
        "bones": bones,
        "movements": [
            movement(f"{name}_Static", 90, static, loop=True),
            movement(f"{k}_Fly", 30, fly, loop=True),
            movement(f"{k}_Collect", 36, collect, events=frame_event(36, "end", "pic")),
            movement(f"{k}_Remove", 30, remove),
        ],
    }


# --- the flying star of the progress bar ---------------------------------------------------------------

# The star picture is 88 x 88, twice the 44 x 44 slot star on the progress bar: the star flies in big and
# ends at half scale, where it covers the unlit slot star exactly (the game places the node at the
# slot's centre, at scale 1).
GOALSTAR_SLOT = 0.5
GOALSTAR_FLY = 0.8


def goal_star_flyer():
    bones = [bone("glow", ["glow.png"], display=-1),
             bone("ring", ["ring.png"], z=1, display=-1),
             bone("star", ["star.png"], z=2, scaleX=GOALSTAR_SLOT, scaleY=GOALSTAR_SLOT),
             bone("flash", ["flash.png"], z=3, display=-1)]
    bones += [bone(f"spark{i}", ["sparkle.png"], z=4, display=-1) for i in range(8)]
    # Pop in: the star springs out of nothing with a flash, a ring and a burst of sparkles, wobbles and
    # settles at its flying size; "to_fly" on the last frame starts the flight.
    add = {
        "star": [key(0, s=0.0, rotation=-40.0, ease="sineOut"), key(12, s=1.35, rotation=8.0, ease="sineInOut"),
                 key(20, s=0.95, rotation=-4.0, ease="sineInOut"), key(28, s=1.1, rotation=0.0, ease="sineInOut"),
                 key(36, s=1.0, ease="sineInOut"), key(50, s=GOALSTAR_FLY)],
        "glow": [key(0, display=0, s=0.3, opacity=0, ease="sineOut"), key(10, display=0, s=1.3, opacity=255,
                                                                            ease="sineInOut"),
                 key(50, display=0, s=1.0, opacity=200)],
        "flash": [key(0, display=0, s=0.3, opacity=255, ease="sineOut"), key(8, display=0, s=1.6, opacity=220),
                  key(18, display=0, s=2.0, opacity=0), hidden(19), hidden(50)],
        "ring": [hidden(0), key(4, display=0, s=0.3, opacity=255, ease="sineOut"),
                 key(26, display=0, s=2.2, opacity=0), hidden(27), hidden(50)],
    }
    for i in range(8):
        add[f"spark{i}"] = burst_out(6 + (i % 2) * 3, 34 + (i % 2) * 6, 22.5 + i * 45, 28.0,
                                     120.0 - (i % 2) * 30, 1.3, 0.4, spin=180.0, total=50)
    # Flight (loops for as long as the flight takes): a steady spin with a pulsing glow; sparkles drop
    # off behind it and fade, which reads as a trail while the node climbs to its slot.
    fly = {
        "star": [key(0, s=GOALSTAR_FLY, rotation=0.0), key(18, s=GOALSTAR_FLY * 1.08, rotation=180.0),
                 key(36, s=GOALSTAR_FLY, rotation=360.0)],
        "glow": [key(0, display=0, s=1.0, opacity=200, ease="sineInOut"),
                 key(18, display=0, s=1.15, opacity=255, ease="sineInOut"), key(36, display=0, s=1.0, opacity=200)],
    }
    drift = [(-12.0, -8.0), (10.0, -14.0), (-4.0, -18.0), (14.0, -6.0), (-16.0, -12.0)]
    for i, (dx, dy) in enumerate(drift):
        start = 1 + i * 6
        fly[f"spark{i}"] = [hidden(0),
                            key(start, display=0, x=dx, y=dy, s=1.2, opacity=255, ease="sineOut"),
                            key(start + 10, display=0, x=dx * 1.6, y=dy - 62.0, s=0.35, rotation=120.0, opacity=0),
                            hidden(start + 11)]
        if start + 11 < 36:
            fly[f"spark{i}"].append(hidden(36))
    # Arrival: a flash and a ring at the slot, the star shrinks past its slot size, bounces back and
    # stays lit at exactly the slot star's size. It must not end empty.
    get = {
        "star": [key(0, s=GOALSTAR_FLY, rotation=0.0, ease="sineOut"), key(6, s=0.95, ease="sineIn"),
                 key(14, s=0.42, ease="sineOut"), key(20, s=0.56, ease="sineInOut"),
                 key(26, s=0.48, ease="sineInOut"), key(32, s=GOALSTAR_SLOT), key(40, s=GOALSTAR_SLOT)],
        "glow": [key(0, display=0, s=1.0, opacity=255, ease="sineIn"), key(30, display=0, s=0.6, opacity=0),
                 hidden(31), hidden(40)],
        "flash": [key(0, display=0, s=0.4, opacity=255, ease="sineOut"), key(6, display=0, s=1.0, opacity=255),
                  key(20, display=0, s=1.3, opacity=0), hidden(21), hidden(40)],
        "ring": [hidden(0), key(2, display=0, s=0.25, opacity=255, ease="sineOut"),
                 key(24, display=0, s=1.3, opacity=0), hidden(25), hidden(40)],
    }
    for i in range(6):
        get[f"spark{i}"] = burst_out(4, 28, 90 + i * 60, 14.0, 62.0, 1.1, 0.3, total=40)
    arrive = movement("goalStar_get", 40, get)
    # Blend briefly from wherever the spin was into the arrival, so the star does not jump.
    arrive["durationTo"] = 4
    return {"name": "GoalStar", "bones": bones, "movements": [
        movement("goalStar_add", 50, add, events=frame_event(50, "to_fly", "star")),
        movement("goalStar_fly", 36, fly, loop=True),
        arrive]}


# --- the combo display -------------------------------------------------------------------------------


def combo_num():
    bones = [bone("root", opacity=0),
             bone("rays", ["rays.png"], parent="root", display=-1),
             bone("badge", ["badge.png"], parent="root", z=1),
             # The burst's centre is 7 units above the picture's centre; the label sits on it.
             bone("num", [{}], parent="badge", z=2, y=7.0, rotation=-90.0)]
    show = {
        "root": [key(0, opacity=0, s=0.2, ease="sineOut"), key(8, opacity=255, s=1.15, ease="sineInOut"),
                 key(14, opacity=255, s=1.0), key(56, opacity=255, s=1.0, ease="sineIn"),
                 key(80, opacity=0, s=0.9, y=40.0)],
        "num": [key(0, s=1.0), key(8, s=1.0, ease="sineOut"), key(12, s=1.25, ease="sineIn"), key(18, s=1.0)],
    }
    big = {
        "root": [key(0, opacity=0, s=0.2, ease="sineOut"), key(10, opacity=255, s=1.3, ease="sineInOut"),
                 key(18, opacity=255, s=1.05), key(74, opacity=255, s=1.05, ease="sineIn"),
                 key(100, opacity=0, s=0.9, y=50.0)],
        "badge": [key(0, rotation=0.0), key(10, rotation=-10.0, ease="sineInOut"),
                  key(20, rotation=8.0, ease="sineInOut"), key(30, rotation=-4.0, ease="sineInOut"),
                  key(40, rotation=0.0)],
        "rays": [key(0, display=0, s=0.5, opacity=0, rotation=0.0),
                 key(12, display=0, s=1.1, opacity=230, rotation=30.0),
                 key(80, display=0, s=1.2, opacity=230, rotation=150.0),
                 key(100, display=0, s=1.2, opacity=0, rotation=190.0)],
        "num": [key(0, s=1.0), key(10, s=1.0, ease="sineOut"), key(15, s=1.3, ease="sineIn"), key(22, s=1.0)],
    }
    idle = {"root": [key(0, opacity=0), key(60, opacity=0)]}
    return {"name": "comboNum", "bones": bones, "movements": [
        movement("comboNum_show", 80, show), movement("comboNum_big", 100, big),
        movement("add", 60, idle, loop=True)]}


def combo_word(name, tilt):
    bones = [bone("root", opacity=0), bone("word", ["word.png"], parent="root", z=1)]
    bones += [bone(f"star{i}", ["star.png"], parent="root", z=2, display=-1) for i in range(5)]
    play = {
        "root": [key(0, opacity=255), key(70, opacity=255)],
        "word": [key(0, s=0.3, opacity=0, rotation=tilt * 3, ease="sineOut"),
                 key(9, s=1.2, opacity=255, rotation=-tilt, ease="sineInOut"),
                 key(15, s=0.95, opacity=255, rotation=0.0, ease="sineInOut"),
                 key(20, s=1.0, opacity=255), key(50, s=1.0, opacity=255, ease="sineIn"),
                 key(70, s=1.05, opacity=0, y=36.0)],
    }
    for i in range(5):
        play[f"star{i}"] = burst_out(8 + i * 2, 40 + i * 2, 20 + i * 35, 30.0, 110.0, 1.0, 0.4, total=70)
    idle = {"root": [key(0, opacity=0), key(60, opacity=0)]}
    return {"name": name, "bones": bones, "movements": [
        movement("add", 60, idle, loop=True), movement(f"{name}_play", 70, play)]}


def combo_pop():
    colours = ("gold", "pink", "mint")
    bones = [bone("root", opacity=0),
             bone("flash", ["flash.png"], parent="root", opacity=0),
             bone("ring", ["ring.png"], parent="root", z=1, display=-1)]
    bones += [bone(f"star{i}", [f"star_{colours[i % 3]}.png"], parent="root", z=2, display=-1) for i in range(8)]
    play = {
        "root": [key(0, opacity=255), key(48, opacity=255)],
        "flash": [key(0, opacity=0, s=0.3, ease="sineOut"), key(6, opacity=255, s=1.2, ease="sineIn"),
                  key(24, opacity=0, s=1.6)],
        "ring": [key(0, display=0, s=0.2, opacity=255, ease="sineOut"), key(26, display=0, s=1.7, opacity=0),
                 hidden(27), hidden(48)],
    }
    for i in range(8):
        play[f"star{i}"] = burst_out(3, 40, i * 45 + 22.5, 20.0, 150.0 - (i % 2) * 30, 1.1, 0.4,
                                     spin=180.0, total=48)
    idle = {"root": [key(0, opacity=0), key(60, opacity=0)]}
    return {"name": "comboFX_pop", "bones": bones, "movements": [
        movement("add", 60, idle, loop=True), movement("comboFX_pop_play", 48, play)]}


# --- files and their pictures -------------------------------------------------------------------------

FILES = {}
for _k in GOALS:
    FILES[f"UI/GoalPic/goal_{_k}/goal_{_k}.ExportJson"] = goal_armature(_k)
FILES["UI/Combo/comboNum/comboNum.ExportJson"] = combo_num()
FILES["UI/Combo/comboGood/comboGood.ExportJson"] = combo_word("comboGood", -6.0)
FILES["UI/Combo/comboGreat/comboGreat.ExportJson"] = combo_word("comboGreat", 6.0)
FILES["UI/Combo/comboSuper/comboSuper.ExportJson"] = combo_word("comboSuper", -8.0)
FILES["UI/Combo/comboFX_pop/comboFX_pop.ExportJson"] = combo_pop()
FILES["UI/GoalPic/GoalStar/GoalStar.ExportJson"] = goal_star_flyer()

# source (under assets/svg/ui/), target (under Resources/), width, height
PICTURES = [
    ("skill_bomb", "UI/UI/skill/skill_bomb.png", 110, 110),
    ("skill_fire", "UI/UI/skill/skill_fire.png", 110, 110),
    ("skill_rainbow", "UI/UI/skill/skill_rainbow.png", 110, 110),
    ("skill_maoqiu", "UI/UI/skill/skill_maoqiu.png", 110, 110),
    ("skill_add5", "UI/UI/skill/skill_add5.png", 110, 110),
    ("skill_double", "UI/UI/skill/skill_double.png", 110, 110),
    ("font_score", "UI/UI/font/font_score.png", 288, 32),
    ("font_bigscore", "UI/UI/font/font_bigscore.png", 384, 44),
    ("font_lave", "UI/UI/font/font_lave.png", 260, 34),
    ("font_combo", "UI/UI/font/font_combo.png", 480, 52),
    ("bg_map_1", "UI/UI/bg/bg_map_1.jpg", 720, 1280),
    ("bg_map_2", "UI/UI/bg/bg_map_2.jpg", 720, 1280),
    ("bg_map_3", "UI/UI/bg/bg_map_3.jpg", 720, 1280),
]
PICTURES += [(f"level_stars_{n}", f"UI/UI/level/level_stars_{n}.png", 210, 80) for n in range(4)]
for _k in GOALS:
    PICTURES += [(f"goal_{_k}", f"UI/GoalPic/goal_{_k}.png", 90, 90),
                 (f"goal_{_k}", f"UI/GoalPic/goal_{_k}/figure.png", 90, 90),
                 ("goal_glow", f"UI/GoalPic/goal_{_k}/glow.png", 120, 120),
                 ("goal_sparkle", f"UI/GoalPic/goal_{_k}/sparkle.png", 18, 18)]
PICTURES += [("combo_badge", "UI/Combo/comboNum/badge.png", 170, 170),
             ("combo_rays", "UI/Combo/comboNum/rays.png", 220, 220),
             ("combo_good", "UI/Combo/comboGood/word.png", 230, 110),
             ("combo_star_mint", "UI/Combo/comboGood/star.png", 32, 32),
             ("combo_great", "UI/Combo/comboGreat/word.png", 240, 110),
             ("combo_star_gold", "UI/Combo/comboGreat/star.png", 32, 32),
             ("combo_super", "UI/Combo/comboSuper/word.png", 240, 120),
             ("combo_star_pink", "UI/Combo/comboSuper/star.png", 32, 32),
             ("combo_flash", "UI/Combo/comboFX_pop/flash.png", 140, 140),
             ("combo_ring", "UI/Combo/comboFX_pop/ring.png", 200, 200),
             ("combo_star_gold", "UI/Combo/comboFX_pop/star_gold.png", 32, 32),
             ("combo_star_pink", "UI/Combo/comboFX_pop/star_pink.png", 32, 32),
             ("combo_star_mint", "UI/Combo/comboFX_pop/star_mint.png", 32, 32)]


# The flying star's pictures are drawn with the HUD (assets/svg/hud/draw.py): source under assets/,
# target under Resources/, width, height.
GOALSTAR_PICTURES = [
    ("svg/hud/goalstar_star.svg", "UI/GoalPic/GoalStar/star.png", 88, 88),
    ("svg/hud/goalstar_glow.svg", "UI/GoalPic/GoalStar/glow.png", 140, 140),
    ("svg/hud/goalstar_flash.svg", "UI/GoalPic/GoalStar/flash.png", 100, 100),
    ("svg/hud/goalstar_ring.svg", "UI/GoalPic/GoalStar/ring.png", 120, 120),
    ("svg/hud/goalstar_sparkle.svg", "UI/GoalPic/GoalStar/sparkle.png", 28, 28),
]


def manifest_rows():
    return ([("svg/ui/" + src + ".svg", target, w, h) for src, target, w, h in PICTURES]
            + GOALSTAR_PICTURES)


# --- checks -------------------------------------------------------------------------------------------


def check(path, arm):
    """Refuses keys out of order or range, unknown bones, stray events, loops that jump and pictures
    that no manifest line renders."""
    names = [b["name"] for b in arm["bones"]]
    folder = os.path.dirname(path)
    targets = {t for _, t, _, _ in manifest_rows()}
    for b in arm["bones"]:
        for d in b["displays"]:
            image = d if isinstance(d, str) else d.get("image")
            if image and f"{folder}/{image}" not in targets:
                sys.exit(f"{path}: bone {b['name']}: no manifest line renders {image}")

    def loop_returns(bn, keys):
        a, z = exportlib.loop_pose(keys[0]), exportlib.loop_pose(keys[-1])
        for k in (a, z):
            if k.get("rotation") is not None:
                k["rotation"] = k["rotation"] % 360
        return a == z

    for m in arm["movements"]:
        where = f"{path}: {arm['name']} {m['name']}"
        for kind, subject, frames in exportlib.movement_faults(names, m, loop_returns):
            if kind == "unknown bone":
                sys.exit(f"{where}: unknown bone {subject}")
            if kind == "key frames":
                sys.exit(f"{where}: bone {subject}: key frames {frames} out of order or range")
            if kind == "loop":
                sys.exit(f"{where}: bone {subject}: the loop does not return to its first pose")
            sys.exit(f"{where}: event {subject['name']} outside the movement")


def main():
    if "--manifest" in sys.argv[1:]:
        exportlib.print_manifest(manifest_rows(), 34, 40)
        return
    for path, arm in FILES.items():
        check(path, arm)
    write_exports(FILES.items(), "wrote     ", "unchanged ")


if __name__ == "__main__":
    main()
