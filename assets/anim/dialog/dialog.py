#!/usr/bin/env python3
"""Writes the export files of the menu dialogs' animations: the whirl round a ticked booster slot of the
level start dialog and the gift box's chest.

    python3 assets/anim/dialog/dialog.py              write the two .ExportJson files under Resources/UI/
    python3 assets/anim/dialog/dialog.py --manifest   print the manifest lines of their pictures

The file format is the one in docs/formats.md ("Skeletal animation export files"), 60 frames a second.
Both armatures rest with every picture hidden, so their box is empty and the node's position is the
armature's origin: that is where the game puts them, and the pictures are drawn round it.

What the game asks of them:
  UILevel_whirl   "UILevel_whirl_add" loops round a ticked booster slot (one node per slot, shown only
                  while the slot is ticked; the game gives it 1 / the slot's scale, so it shows at its own
                  size): three gold comets turn round the slot and a green tick at its lower right beats.
  libaohe1        "libaohe_Static" loops while the chest waits to be tapped (shown at 0.8): the chest
                  bobs in its glow, the lid rattles, sparkles twinkle round it. "Lizi" plays once when
                  it is tapped: the lid flies off, the glow flares and sparkles burst outwards, ending
                  with nothing on screen; its one frame event "end" sits on the last frame. "Shuaxin"
                  loops on the drawn prize (at 1.5, over its "+N"): a sparkle that flares and turns.
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import exportlib  # noqa: E402
from exportlib import bone, hidden, key, movement, polar, ring  # noqa: E402

# source under assets/, target under Resources/, width, height.
PICTURES = [
    ("svg/dialog/whirl_ring.svg", "UI/GoalPic/UILevel_whirl/whirl_ring.png", 180, 180),
    ("svg/dialog/whirl_tick.svg", "UI/GoalPic/UILevel_whirl/whirl_tick.png", 58, 58),
    ("svg/dialog/chest_body.svg", "UI/UI/ADplay/gift/chest_body.png", 200, 110),
    ("svg/dialog/chest_lid.svg", "UI/UI/ADplay/gift/chest_lid.png", 210, 90),
    ("svg/dialog/chest_glow.svg", "UI/UI/ADplay/gift/chest_glow.png", 240, 240),
    ("svg/dialog/chest_spark.svg", "UI/UI/ADplay/gift/chest_spark.png", 44, 44),
]

TICK_AT = (46.0, -46.0)    # the tick's centre: the lower right of the slot well (its count sits top right)


def whirl():
    bones = [bone("ring", ["whirl_ring.png"], display=-1),
             bone("tick", ["whirl_tick.png"], z=1, display=-1)]
    total = 120
    tx, ty = TICK_AT
    # The ring turns a full circle clockwise; the last key is the first turned by 360, which shows the
    # same picture, so the loop does not jump.
    ring_keys = [key(0, display=0, rotation=0.0, opacity=255), key(total, display=0, rotation=360.0, opacity=255)]
    tick = [key(0, display=0, x=tx, y=ty, s=1.0, ease="sineOut"), key(20, display=0, x=tx, y=ty, s=1.18, ease="sineIn"),
            key(40, display=0, x=tx, y=ty, s=1.0), key(total, display=0, x=tx, y=ty, s=1.0)]
    return exportlib.armature("UILevel_whirl", bones, [
        movement("UILevel_whirl_add", total, {"ring": ring_keys, "tick": tick}, loop=True)])


BODY_Y, LID_Y = -40.0, 46.0      # the body's and the lid's centres: the chest stands round the origin
SPARKS = 6
CHEST_SCALE = 1.3


def chest():
    # The glow, body and lid hang from "chest", which draws them a third bigger than their pictures;
    # the sparkles keep their own size.
    bones = [bone("chest", scaleX=CHEST_SCALE, scaleY=CHEST_SCALE),
             bone("glow", ["chest_glow.png"], parent="chest", display=-1),
             bone("body", ["chest_body.png"], parent="chest", z=1, display=-1),
             bone("lid", ["chest_lid.png"], parent="chest", z=2, display=-1)]
    bones += [bone(f"spark{i}", ["chest_spark.png"], z=3, display=-1) for i in range(SPARKS)]

    # Waiting: two bobs a loop, the lid lifting a little on each, glow breathing, sparkles in turn.
    total = 120
    static = {
        "glow": [key(0, display=0, s=0.9, opacity=150, ease="sineInOut"), key(60, display=0, s=1.05, opacity=255, ease="sineInOut"),
                 key(total, display=0, s=0.9, opacity=150)],
        "body": [key(0, display=0, y=BODY_Y, ease="sineInOut"), key(30, display=0, y=BODY_Y + 6, ease="sineInOut"),
                 key(60, display=0, y=BODY_Y, ease="sineInOut"), key(90, display=0, y=BODY_Y + 6, ease="sineInOut"),
                 key(total, display=0, y=BODY_Y)],
        "lid": [key(0, display=0, y=LID_Y, ease="sineInOut"), key(30, display=0, y=LID_Y + 12, rotation=-4.0, ease="sineInOut"),
                key(60, display=0, y=LID_Y, ease="sineInOut"), key(90, display=0, y=LID_Y + 12, rotation=4.0, ease="sineInOut"),
                key(total, display=0, y=LID_Y)],
    }
    for i, a in enumerate(ring(SPARKS, 60.0)):
        x, y = polar(146.0, a)
        start = 4 + i * 15
        keys = [hidden(0)] if start else []
        keys += [key(start, display=0, x=x, y=y, s=0.2, opacity=0, ease="sineOut"),
                 key(start + 12, display=0, x=x, y=y, s=1.1, opacity=255, rotation=45.0, ease="sineIn"),
                 key(start + 26, display=0, x=x, y=y, s=0.2, opacity=0, rotation=90.0), hidden(start + 27)]
        if start + 27 < total:
            keys.append(hidden(total))
        static[f"spark{i}"] = keys

    # Opening: the chest jumps, the lid flies off to the upper right, everything fades into the flare.
    burst_len = 48
    burst = {
        "glow": [key(0, display=0, s=1.0, opacity=255, ease="sineOut"), key(14, display=0, s=2.2, opacity=255),
                 key(40, display=0, s=2.6, opacity=0), hidden(41), hidden(burst_len)],
        "body": [key(0, display=0, y=BODY_Y, s=1.0, ease="sineOut"), key(6, display=0, y=BODY_Y - 4, scaleX=1.12, scaleY=0.86),
                 key(14, display=0, y=BODY_Y + 10, s=1.05, opacity=255), key(30, display=0, y=BODY_Y, s=0.9, opacity=0),
                 hidden(31), hidden(burst_len)],
        "lid": [key(0, display=0, y=LID_Y, ease="sineOut"), key(6, display=0, y=LID_Y - 6),
                key(24, display=0, x=90.0, y=LID_Y + 150, rotation=50.0, opacity=255),
                key(34, display=0, x=120.0, y=LID_Y + 180, rotation=70.0, opacity=0), hidden(35), hidden(burst_len)],
    }
    for i, a in enumerate(ring(SPARKS, 90.0)):
        x0, y0 = polar(20.0, a)
        x1, y1 = polar(240.0, a)
        burst[f"spark{i}"] = [hidden(0), key(4, display=0, x=x0, y=y0 + 20, s=0.6, opacity=255, ease="sineOut"),
                              key(38, display=0, x=x1, y=y1 + 20, s=1.4, rotation=180.0, opacity=0), hidden(39),
                              hidden(burst_len)]

    # The prize's sparkle: a flare that turns, then rests; two spare sparkles pop beside it.
    shine_len = 90
    shine = {
        "spark0": [key(0, display=0, s=0.3, opacity=0, ease="sineOut"), key(14, display=0, s=1.2, rotation=45.0, opacity=255),
                   key(34, display=0, s=0.3, rotation=90.0, opacity=0), key(shine_len, display=0, s=0.3, opacity=0)],
        "spark1": [hidden(0), key(20, display=0, x=-30.0, y=18.0, s=0.2, opacity=0, ease="sineOut"),
                   key(32, display=0, x=-30.0, y=18.0, s=0.7, opacity=255),
                   key(46, display=0, x=-30.0, y=18.0, s=0.2, opacity=0), hidden(47), hidden(shine_len)],
        "spark2": [hidden(0), key(40, display=0, x=14.0, y=-22.0, s=0.2, opacity=0, ease="sineOut"),
                   key(52, display=0, x=14.0, y=-22.0, s=0.6, opacity=255),
                   key(66, display=0, x=14.0, y=-22.0, s=0.2, opacity=0), hidden(67), hidden(shine_len)],
    }
    return exportlib.armature("libaohe1", bones, [
        movement("libaohe_Static", total, static, loop=True),
        movement("Lizi", burst_len, burst, events=exportlib.frame_event(burst_len, "end", "glow")),
        movement("Shuaxin", shine_len, shine, loop=True),
    ])


FILES = {
    "UI/GoalPic/UILevel_whirl/UILevel_whirl.ExportJson": whirl(),
    "UI/UI/ADplay/gift/libaohe1.ExportJson": chest(),
}


def main(argv):
    return exportlib.run_generator(argv, __doc__, PICTURES, FILES)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
