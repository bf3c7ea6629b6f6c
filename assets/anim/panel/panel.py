#!/usr/bin/env python3
"""Writes the export files of the dialog animations: the light of an earned result star and the
tutorial finger.

    python3 assets/anim/panel/panel.py              write the two .ExportJson files under Resources/UI/
    python3 assets/anim/panel/panel.py --manifest   print the manifest lines of their pictures

The file format is the one in docs/formats.md ("Skeletal animation export files"), 60 frames a second.
Both armatures rest with every picture hidden, so their box is empty and the node's position is the
armature's origin: that is where the game puts them.

What the game asks of them:
  win_star          "star_Light" plays once over an earned star of the result panel (the game adds one
                    per star, at the star's centre): a flash of golden glow, a ring, turning rays and a
                    burst of sparkles, ending with nothing on screen, since the node is never removed.
  tutorialFinger    "add" loops while the tutorial waits for the first shot; the game puts the node at
                    the centre of the screen, 230 units above the launcher. The finger comes down above
                    the launcher, presses (a ripple), slides up to the left as if aiming, lifts and goes
                    back; the loop ends on its first pose.
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import exportlib  # noqa: E402
from exportlib import hidden, key, polar, ring  # noqa: E402

# source under assets/, target under Resources/, width, height.
PICTURES = [
    ("svg/panel/winstar_glow.svg", "UI/GoalPic/win_star/glow.png", 220, 220),
    ("svg/panel/winstar_rays.svg", "UI/GoalPic/win_star/rays.png", 260, 260),
    ("svg/panel/winstar_ring.svg", "UI/GoalPic/win_star/ring.png", 200, 200),
    ("svg/panel/winstar_sparkle.svg", "UI/GoalPic/win_star/sparkle.png", 40, 40),
    ("svg/panel/finger_hand.svg", "UI/UI/Guid/tutorialFinger/hand.png", 120, 150),
    ("svg/panel/finger_ripple.svg", "UI/UI/Guid/tutorialFinger/ripple.png", 100, 100),
]


def win_star():
    bones = [exportlib.bone("rays", ["rays.png"], display=-1),
             exportlib.bone("glow", ["glow.png"], z=1, display=-1),
             exportlib.bone("ring", ["ring.png"], z=2, display=-1)]
    bones += [exportlib.bone(f"spark{i}", ["sparkle.png"], z=3, display=-1) for i in range(8)]
    total = 60
    light = {
        "glow": [key(0, display=0, s=0.3, opacity=255, ease="sineOut"), key(8, display=0, s=1.2, opacity=255),
                 key(40, display=0, s=0.9, opacity=0), hidden(41), hidden(total)],
        "ring": [key(0, display=0, s=0.3, opacity=255, ease="sineOut"), key(24, display=0, s=1.5, opacity=0),
                 hidden(25), hidden(total)],
        "rays": [key(0, display=0, s=0.5, opacity=0, rotation=0.0, ease="sineOut"),
                 key(10, display=0, s=1.0, opacity=220, rotation=20.0),
                 key(56, display=0, s=1.1, opacity=0, rotation=90.0), hidden(57), hidden(total)],
    }
    for i, a in enumerate(ring(8, 22.5)):
        x0, y0 = polar(30.0, a)
        x1, y1 = polar(110.0 - (i % 2) * 30, a)
        start = 2 + (i % 2) * 4
        keys = [hidden(0)] if start else []
        keys += [key(start, display=0, x=x0, y=y0, s=1.2, opacity=255, ease="sineOut"),
                 key(start + 34, display=0, x=x1, y=y1, s=0.3, rotation=180.0, opacity=0),
                 hidden(start + 35)]
        if start + 35 < total:
            keys.append(hidden(total))
        light[f"spark{i}"] = keys
    return {"name": "win_star", "bones": bones,
            "movements": [exportlib.movement("star_Light", total, light)]}


# The hand's fingertip sits 53 units above and 12 left of the picture's centre: the display is moved so
# the tip is on the bone's joint, and the joint is where the finger touches.
HAND_TIP = (12.0, -53.0)
PRESS = (0.0, -150.0)      # just above the launcher (the node is 230 above it)
AIM = (-120.0, 10.0)       # where the slide ends


def tutorial_finger():
    bones = [exportlib.bone("ripple", ["ripple.png"], display=-1),
             exportlib.bone("hand", [{"image": "hand.png", "x": HAND_TIP[0], "y": HAND_TIP[1]}], z=1,
                            display=-1)]
    total = 150
    px, py = PRESS
    ax, ay = AIM
    # The hand stays on screen for the whole loop (it comes in and goes out by fading), so the loop's
    # first and last keys agree.
    hand = [key(0, display=0, x=px + 40, y=py - 60, s=1.1, opacity=0, ease="sineOut"),
            key(20, display=0, x=px, y=py, s=1.1, opacity=255, ease="sineInOut"),
            key(30, display=0, x=px, y=py, s=0.9, opacity=255, ease="sineInOut"),
            key(40, display=0, x=px, y=py, s=0.9, opacity=255, ease="sineInOut"),
            key(90, display=0, x=ax, y=ay, s=0.9, opacity=255),
            key(102, display=0, x=ax, y=ay, s=0.9, opacity=255, ease="sineOut"),
            key(112, display=0, x=ax + 6, y=ay + 14, s=1.1, opacity=255, ease="sineIn"),
            key(130, display=0, x=ax + 6, y=ay + 24, s=1.1, opacity=0),
            key(total, display=0, x=px + 40, y=py - 60, s=1.1, opacity=0)]
    ripple = [hidden(0),
              key(30, display=0, x=px, y=py, s=0.3, opacity=255, ease="sineOut"),
              key(54, display=0, x=px, y=py, s=1.3, opacity=0), hidden(55),
              key(102, display=0, x=ax, y=ay, s=0.3, opacity=220, ease="sineOut"),
              key(124, display=0, x=ax, y=ay, s=1.2, opacity=0), hidden(125), hidden(total)]
    return {"name": "tutorialFinger", "bones": bones,
            "movements": [exportlib.movement("add", total, {"hand": hand, "ripple": ripple}, loop=True)]}


FILES = {
    "UI/GoalPic/win_star/win_star.ExportJson": win_star(),
    "UI/UI/Guid/tutorialFinger/tutorialFinger.ExportJson": tutorial_finger(),
}


def main(argv):
    return exportlib.run_generator(argv, __doc__, PICTURES, FILES)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
