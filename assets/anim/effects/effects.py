#!/usr/bin/env python3
"""Writes the export files of the booster shots, the hairballs and the effects.

    python3 assets/anim/effects/effects.py              write the eleven .ExportJson files under Resources/
    python3 assets/anim/effects/effects.py --manifest   print the manifest lines of the pictures they use

The file format is the one in docs/formats.md ("Skeletal animation export files"); every movement runs at
60 frames a second. Each armature is drawn around its origin, which is where the game puts the node.

The engine centres the box round an armature's rest pose on the node's position, so that box must be
centred on the origin too. Pictures that sit off centre (flames, the fuse spark, puffs above a jar) are
therefore hidden at rest (display -1) or rest at the origin with opacity 0; their movements place and show
them on every key. A key leaves out nothing that differs from the rest pose: in this format a value left
out of a key is the rest value, not the previous key's.

What the game waits for:
  fireball, zhadan, caiqiu   <a>_Round and <a>_Static loop (the shot waits in the launcher), <a>_Moving
                             loops (in flight), <a>_Remove plays once, ends with nothing on screen and
                             has one frame event "pop" where it bursts (the game takes the shot away on
                             the movement's end and starts its pop effects from the frame event)
  maoqiu_<c>                 _Add, _Add02, _Hit and _Remove play once (the game returns to _Static or
                             takes the hairball away when they end); _Static loops
  lightball, shandianEnd_Add, coin_add, tube_emit   play once; the game removes the first two when they
                             end and asks whether the tube is still playing; coin_add is left in place,
                             so it ends invisible
  glowEnd_run                loops until the game takes it away
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from exportlib import (armature, bone, hidden, key, loop_pose, manifest_or_usage, movement,  # noqa: E402
                       movement_faults, polar, pop_event, ring, write_exports)

# --- building blocks ------------------------------------------------------------------------------------


class Track:
    """Keys of one bone that all carry the same base values (say display 0 and a position), so a
    bone hidden or transparent at rest is shown on every key."""

    def __init__(self, **base):
        self.base = base

    def k(self, frame, **values):
        merged = dict(self.base)
        merged.update(values)
        return key(frame, **merged)

    def hide(self, frame):
        return hidden(frame)


def fly_out(track, start, end, angle, r0, r1, fall=0.0, s0=1.0, s1=0.5, spin=0.0, op=255):
    """A particle that appears at radius r0 at `start` and flies out to r1, fading by `end`."""
    x0, y0 = polar(r0, angle)
    x1, y1 = polar(r1, angle)
    return [track.hide(0),
            track.k(start, x=x0, y=y0, scaleX=s0, scaleY=s0, opacity=op, ease="sineOut"),
            track.k(end, x=x1, y=y1 - fall, scaleX=s1, scaleY=s1, rotation=spin, opacity=0),
            track.hide(end + 1)]


def twinkle(track, start, length, x, y, size=1.0, total=None):
    """A sparkle that flares and turns once at (x, y); hidden before and after."""
    keys = [track.hide(0)] if start > 0 else []
    keys += [track.k(start, x=x, y=y, scaleX=0.2 * size, scaleY=0.2 * size, opacity=0, ease="sineOut"),
             track.k(start + length // 2, x=x, y=y, scaleX=1.1 * size, scaleY=1.1 * size, rotation=45.0,
                     opacity=255, ease="sineIn"),
             track.k(start + length, x=x, y=y, scaleX=0.2 * size, scaleY=0.2 * size, rotation=90.0, opacity=0),
             track.hide(start + length + 1)]
    if total is not None and start + length + 1 < total:
        keys.append(track.hide(total))
    return keys


SHOWN = Track(display=0)


def loop_particle(track, period, start, life, begin, end):
    """A particle inside a loop: hidden at frame 0 and at the loop's end, so the wrap does not show.
    `begin` and `end` are the key values (position, scale, opacity) it tweens between."""
    assert 1 <= start and start + life + 1 <= period, "a looping particle must live inside the loop"
    keys = [track.hide(0), track.k(start, ease="sineOut", **begin), track.k(start + life, **end),
            track.hide(start + life + 1)]
    if start + life + 1 < period:
        keys.append(track.hide(period))
    return keys

# --- booster shots --------------------------------------------------------------------------------------
# They sit in the launcher in place of a bubble (72 x 72 pictures, like the bubbles), fly as the shot and
# burst where they hit.


def flame_flicker(period, phase, base_scale, rot, x, y, amount=0.12):
    """A flame tongue licking: its height breathes and it sways a little, `phase` in frames."""
    t = Track(display=0, x=x, y=y, rotation=rot)
    keys = []
    steps = [(0, 1.0, 0.0), (0.25, 1 + amount, 4.0), (0.5, 1 - amount * 0.6, -2.0), (0.75, 1 + amount * 0.5, -4.0),
             (1.0, 1.0, 0.0)]
    for f, s, r in steps:
        frame = round(f * period)
        keys.append((frame, s, r))
    # shift by the phase, wrapping round the loop
    shifted = sorted(((fr + phase) % period, s, r) for fr, s, r in keys[:-1])
    if shifted[0][0] != 0:
        # value at frame 0 = value of the step before the wrap, interpolated linearly
        prev, nxt = shifted[-1], shifted[0]
        span = period - prev[0] + nxt[0]
        w = (period - prev[0]) / span
        s0 = prev[1] + (nxt[1] - prev[1]) * w
        r0 = prev[2] + (nxt[2] - prev[2]) * w
        shifted.insert(0, (0, s0, r0))
    shifted.append((period, shifted[0][1], shifted[0][2]))
    return [t.k(fr, scaleX=base_scale * (2 - s) ** 0.3, scaleY=base_scale * s, rotation=rot + r, ease="sineInOut")
            for fr, s, r in shifted]


def fireball():
    a = "fireball"
    bones = [bone("crown"),
             bone("flameL", ["flame.png"], parent="crown", display=-1),
             bone("flameR", ["flame.png"], parent="crown", display=-1),
             bone("flameC", ["flame.png"], parent="crown", display=-1),
             bone("fire", ["core.png"], z=1),
             bone("swirl", ["swirl.png"], parent="fire", z=2, opacity=200),
             bone("burst", ["burst.png"], z=3, display=-1),
             bone("flash", ["flash.png"], z=5, display=-1)]
    bones += [bone(f"ember{i}", ["ember.png"], z=4, display=-1) for i in range(8)]

    def idle(name):
        p = 36
        lines = {
            "flameC": flame_flicker(p, 0, 0.85, 0.0, 0.0, 30.0),
            "flameL": flame_flicker(p, 12, 0.6, -28.0, -15.0, 21.0, 0.16),
            "flameR": flame_flicker(p, 24, 0.6, 28.0, 15.0, 21.0, 0.16),
            "fire": [key(0, ease="sineInOut"), key(18, scaleX=1.03, scaleY=1.03, ease="sineInOut"), key(36)],
            "swirl": [key(0, opacity=200), key(36, rotation=-360.0, opacity=200)],
        }
        # embers drift up off the crown and go out
        for i, (start, x) in enumerate([(1, -6.0), (12, 9.0), (23, -1.0)]):
            lines[f"ember{i}"] = loop_particle(Track(display=0), p, start, 11,
                                               dict(x=x, y=40.0, scaleX=0.9, scaleY=0.9, opacity=255),
                                               dict(x=x * 1.6, y=62.0, scaleX=0.4, scaleY=0.4, opacity=0))
        return movement(name, p, lines, loop=True)

    # In flight the crown turns into a tail streaming behind (shots always fly upwards).
    p = 12
    moving = {
        "crown": [key(0, rotation=180.0, scaleX=1.05, scaleY=1.35)],
        "flameC": flame_flicker(p, 0, 0.85, 0.0, 0.0, 30.0, 0.2),
        "flameL": flame_flicker(p, 4, 0.6, -22.0, -13.0, 22.0, 0.22),
        "flameR": flame_flicker(p, 8, 0.6, 22.0, 13.0, 22.0, 0.22),
        "swirl": [key(0, opacity=200), key(p, rotation=-360.0, opacity=200)],
    }
    for i, (start, x) in enumerate([(1, -8.0), (7, 7.0)]):
        moving[f"ember{i}"] = loop_particle(Track(display=0), p, start, 4, dict(x=x, y=-44.0, opacity=255),
                                            dict(x=x * 1.4, y=-70.0, scaleX=0.4, scaleY=0.4, opacity=0))
    burst, end = 6, 32
    remove = {
        # a hidden parent keeps opacity 0, or its children would show again
        "fire": [key(0, ease="sineOut"), key(burst, scaleX=1.25, scaleY=1.25, tween=False),
                 key(burst + 1, display=-1, opacity=0, tween=False)],
        "swirl": [key(0, opacity=200, ease="sineIn"), key(burst, rotation=-180.0, opacity=0)],
        "flash": [SHOWN.hide(0), SHOWN.k(burst, scaleX=0.5, scaleY=0.5, opacity=240, ease="sineOut"),
                  SHOWN.k(burst + 14, scaleX=1.45, scaleY=1.45, opacity=0), SHOWN.hide(burst + 15)],
        "burst": [SHOWN.hide(0), SHOWN.k(burst - 2, scaleX=0.35, scaleY=0.35, opacity=255, ease="sineOut"),
                  SHOWN.k(burst + 10, scaleX=1.1, scaleY=1.1, rotation=30.0, opacity=220, ease="sineIn"),
                  SHOWN.k(end - 4, scaleX=1.25, scaleY=1.25, rotation=45.0, opacity=0), SHOWN.hide(end - 3)],
    }
    # the crown's flames leap up and vanish
    for name, x, y, rot in (("flameC", 0.0, 30.0, 0.0), ("flameL", -15.0, 21.0, -28.0), ("flameR", 15.0, 21.0, 28.0)):
        t = Track(display=0, x=x, y=y, rotation=rot)
        remove[name] = [t.k(0, scaleX=0.7, scaleY=0.8, ease="sineOut"),
                        t.k(burst + 4, y=y + 16, scaleX=0.8, scaleY=1.3, opacity=0), t.hide(burst + 5)]
    for i, ang in enumerate(ring(8, 67.5)):
        remove[f"ember{i}"] = fly_out(Track(display=0), burst, end - 2, ang, 24.0, 78.0, fall=10.0, s0=1.3, s1=0.5)
    moves = [idle(f"{a}_Round"), idle(f"{a}_Static"), movement(f"{a}_Moving", p, moving, loop=True),
             movement(f"{a}_Remove", end, remove, events=pop_event(burst, "fire"))]
    return a, bones, moves


def zhadan():
    a = "zhadan"
    tip = (27.0, 32.0)  # the end of the fuse, from the ball's centre
    bones = [bone("bomb", ["bomb.png"], z=1),
             bone("spark", ["spark.png"], parent="bomb", z=2, display=-1, x=tip[0], y=tip[1]),
             bone("boom", ["boom.png"], z=4, display=-1),
             bone("flash", ["flash.png"], z=5, display=-1)]
    bones += [bone(f"puff{i}", ["puff.png"], z=0, display=-1) for i in range(4)]
    bones += [bone(f"ember{i}", ["ember.png"], z=3, display=-1) for i in range(8)]
    spark = Track(display=0, x=tip[0], y=tip[1])

    def sparkle(period, frames):
        # the fuse fizzes: the spark jumps between sizes every few frames
        keys = []
        sizes = [0.8, 1.2, 0.7, 1.1, 0.9, 1.25]
        for i, f in enumerate(range(0, period, frames)):
            s = sizes[i % len(sizes)]
            keys.append(spark.k(f, scaleX=s, scaleY=s, rotation=float(i * 30 % 90)))
        keys.append(spark.k(period, scaleX=sizes[0], scaleY=sizes[0]))
        return keys

    def idle(name):
        p = 30
        lines = {
            "bomb": [key(0, ease="sineInOut"), key(15, rotation=-4.0, scaleX=1.02, scaleY=0.98, ease="sineInOut"),
                     key(30)],
            "spark": sparkle(p, 3),
        }
        # a wisp of smoke from the fuse (above the ball, so it is drawn behind nothing)
        for i, start in enumerate((1, 16)):
            lines[f"puff{i}"] = loop_particle(
                Track(display=0), p, start, 12,
                dict(x=tip[0] + 2, y=tip[1] + 6, scaleX=0.3, scaleY=0.3, opacity=200),
                dict(x=tip[0] + 8, y=tip[1] + 26, scaleX=0.6, scaleY=0.6, opacity=0))
        return movement(name, p, lines, loop=True)

    p = 16
    moving = {
        "bomb": [key(0, rotation=-10.0, ease="sineInOut"), key(8, rotation=10.0, ease="sineInOut"),
                 key(16, rotation=-10.0)],
        "spark": sparkle(p, 2),
    }
    burst, end = 10, 38
    remove = {
        # it swells in two throbs, then goes off
        "bomb": [key(0, ease="sineOut"), key(4, scaleX=1.12, scaleY=0.92, ease="sineInOut"),
                 key(8, scaleX=1.05, scaleY=1.2, ease="sineIn"), key(burst, scaleX=1.3, scaleY=1.3, tween=False),
                 key(burst + 1, display=-1, opacity=0, tween=False)],
        "spark": [spark.k(0, scaleX=1.2, scaleY=1.2), spark.k(burst, scaleX=2.2, scaleY=2.2, rotation=90.0),
                  spark.hide(burst + 1)],
        "boom": [SHOWN.hide(0), SHOWN.k(burst, scaleX=0.3, scaleY=0.3, opacity=255, ease="sineOut"),
                 SHOWN.k(burst + 8, scaleX=1.1, scaleY=1.1, opacity=255, ease="sineIn"),
                 SHOWN.k(end - 6, scaleX=1.2, scaleY=1.2, rotation=20.0, opacity=0), SHOWN.hide(end - 5)],
        "flash": [SHOWN.hide(0), SHOWN.k(burst, scaleX=0.6, scaleY=0.6, opacity=255, ease="sineOut"),
                  SHOWN.k(burst + 14, scaleX=1.7, scaleY=1.7, opacity=0), SHOWN.hide(burst + 15)],
    }
    for i, ang in enumerate(ring(8, 22.5)):
        remove[f"ember{i}"] = fly_out(Track(display=0), burst, end - 6, ang, 30.0, 92.0, fall=12.0, s0=1.4, s1=0.5)
    for i, ang in enumerate(ring(4, 45.0)):
        remove[f"puff{i}"] = fly_out(Track(display=0), burst + 4, end - 1, ang, 36.0, 78.0, fall=-10.0, s0=0.8,
                                     s1=1.5, op=220)
    moves = [idle(f"{a}_Round"), idle(f"{a}_Static"), movement(f"{a}_Moving", p, moving, loop=True),
             movement(f"{a}_Remove", end, remove, events=pop_event(burst, "bomb"))]
    return a, bones, moves


RAINBOW = ["hong", "cheng", "huang", "lv", "lan", "zi"]


def caiqiu():
    a = "caiqiu"
    bones = [bone("body"),
             bone("ball", ["ball.png"], parent="body", z=1),
             bone("shine", ["shine.png"], parent="body", z=2),
             bone("ring", ["ring.png"], z=3, display=-1),
             bone("flash", ["flash.png"], z=4, display=-1)]
    bones += [bone(f"star{i}", [f"star_{RAINBOW[i % 6]}.png"], z=5, display=-1) for i in range(12)]

    def idle(name):
        p = 120
        lines = {
            "body": [key(0, ease="sineInOut"), key(60, scaleX=1.02, scaleY=0.98, ease="sineInOut"), key(120)],
            "ball": [key(0), key(p, rotation=-360.0)],
            "star0": twinkle(Track(display=0), 20, 24, -13.0, 14.0, 1.0, p),
            "star3": twinkle(Track(display=0), 76, 24, 15.0, -9.0, 0.8, p),
        }
        return movement(name, p, lines, loop=True)

    p = 30
    moving = {
        "body": [key(0, scaleX=0.95, scaleY=1.06, ease="sineInOut"), key(15, scaleX=0.98, scaleY=1.02, ease="sineInOut"),
                 key(30, scaleX=0.95, scaleY=1.06)],
        "ball": [key(0), key(p, rotation=-360.0)],
    }
    burst, end = 8, 40
    remove = {
        "body": [key(0, ease="sineOut"), key(burst - 2, scaleX=1.16, scaleY=1.16),
                 key(burst, scaleX=1.24, scaleY=1.24, opacity=80, tween=False), key(burst + 1, opacity=0)],
        "ball": [key(0, ease="sineIn"), key(burst, rotation=-120.0)],
        "ring": [SHOWN.hide(0), SHOWN.k(burst, scaleX=0.5, scaleY=0.5, opacity=255, ease="sineOut"),
                 SHOWN.k(burst + 18, scaleX=1.45, scaleY=1.45, rotation=-90.0, opacity=0), SHOWN.hide(burst + 19)],
        "flash": [SHOWN.hide(0), SHOWN.k(burst, scaleX=0.5, scaleY=0.5, opacity=230, ease="sineOut"),
                  SHOWN.k(burst + 12, scaleX=1.3, scaleY=1.3, opacity=0), SHOWN.hide(burst + 13)],
    }
    for i, ang in enumerate(ring(12, 90.0)):
        far = 84.0 if i % 2 == 0 else 62.0
        remove[f"star{i}"] = fly_out(Track(display=0), burst, end - 2 - (i % 2) * 4, ang, 26.0, far, fall=8.0,
                                     s0=1.5, s1=0.6, spin=180.0 if i % 2 else -180.0)
    moves = [idle(f"{a}_Round"), idle(f"{a}_Static"), movement(f"{a}_Moving", p, moving, loop=True),
             movement(f"{a}_Remove", end, remove, events=pop_event(burst, "ball"))]
    return a, bones, moves


# --- hairballs ------------------------------------------------------------------------------------------
# About 48 units across with the fur: the body the bubbles bounce on is a circle of radius 12, so a larger
# creature would swallow the bubbles that hit it.

EYES, BLINK, OUCH = 0, 1, 2


def maoqiu(colour):
    a = f"maoqiu_{colour}"
    bones = [bone("body", ["body.png"]),
             bone("eyes", ["eyes.png", "blink.png", "ouch.png"], parent="body", z=1, y=4.0),
             bone("poof", ["poof.png"], z=3, display=-1)]
    bones += [bone(f"tuft{i}", ["tuft.png"], z=2, display=-1) for i in range(6)]
    bones += [bone(f"spark{i}", ["spark.png"], z=4, display=-1) for i in range(4)]
    eyes = Track(y=4.0)

    add = movement(f"{a}_Add", 30, {
        # pops up out of nothing with a springy overshoot, eyes opening as it lands
        "body": [key(0, scaleX=0.35, scaleY=0.35, opacity=0, ease="sineOut"),
                 key(9, scaleX=1.16, scaleY=0.9, ease="sineInOut"), key(15, scaleX=0.92, scaleY=1.1, ease="sineInOut"),
                 key(22, scaleX=1.04, scaleY=0.97, ease="sineInOut"), key(30)],
        "eyes": [eyes.k(0, display=BLINK, tween=False), eyes.k(14, display=EYES)],
    })

    burst = 12
    add02 = {
        # the big jump from blue to red: a spin, a swell and a ring of sparks
        "body": [key(0, scaleX=0.6, scaleY=0.6, ease="sineOut"),
                 key(burst, scaleX=1.3, scaleY=1.3, rotation=360.0, ease="sineInOut"),
                 key(20, scaleX=1.12, scaleY=0.86, rotation=360.0, ease="sineInOut"),
                 key(27, scaleX=0.94, scaleY=1.08, rotation=360.0, ease="sineInOut"),
                 key(34, rotation=360.0), key(48, rotation=360.0)],
        "eyes": [eyes.k(0, display=EYES, tween=False), eyes.k(24, display=BLINK, tween=False),
                 eyes.k(40, display=EYES)],
    }
    for i, ang in enumerate(ring(4, 45.0)):
        add02[f"spark{i}"] = fly_out(Track(display=0), burst, 40, ang, 18.0, 40.0, s0=1.3, s1=0.4, spin=90.0)

    p = 150
    static = movement(f"{a}_Static", p, {
        # breathes, sways a little and blinks now and then
        "body": [key(0, ease="sineInOut"), key(38, rotation=-3.0, scaleX=1.02, scaleY=0.98, ease="sineInOut"),
                 key(75, scaleX=1.03, scaleY=0.97, ease="sineInOut"),
                 key(112, rotation=3.0, scaleX=1.02, scaleY=0.98, ease="sineInOut"), key(150)],
        "eyes": [eyes.k(0, display=EYES, tween=False), eyes.k(104, display=BLINK, tween=False),
                 eyes.k(110, display=EYES, tween=False), eyes.k(150, display=EYES)],
    }, loop=True)

    hit = movement(f"{a}_Hit", 24, {
        # boing: flattened by the bubble, springs up tall, wobbles back
        "body": [key(0, scaleX=1.35, scaleY=0.7, y=-3.0, ease="sineOut"),
                 key(6, scaleX=0.82, scaleY=1.22, y=2.0, ease="sineInOut"),
                 key(12, scaleX=1.1, scaleY=0.92, ease="sineInOut"), key(18, scaleX=0.97, scaleY=1.03, ease="sineInOut"),
                 key(24)],
        "eyes": [eyes.k(0, display=OUCH, tween=False), eyes.k(12, display=EYES)],
    })

    gone = 14
    remove = {
        # shivers, shrinks, and goes in a poof of fur
        "body": [key(0, ease="sineOut"), key(6, scaleX=1.15, scaleY=1.15, ease="sineIn"),
                 key(gone, scaleX=0.2, scaleY=0.2, opacity=0, tween=False),
                 key(gone + 1, display=-1, opacity=0)],
        "eyes": [eyes.k(0, display=EYES, tween=False), eyes.k(4, display=OUCH)],
        "poof": [SHOWN.hide(0), SHOWN.k(8, scaleX=0.4, scaleY=0.4, opacity=240, ease="sineOut"),
                 SHOWN.k(30, scaleX=1.2, scaleY=1.2, y=6.0, opacity=0), SHOWN.hide(31)],
    }
    for i, ang in enumerate(ring(6, 90.0)):
        remove[f"tuft{i}"] = fly_out(Track(display=0), 9, 30, ang, 14.0, 42.0, fall=10.0, s0=1.0, s1=0.6,
                                     spin=150.0 if i % 2 else -150.0)
    moves = [add, movement(f"{a}_Add02", 48, add02), static, hit, movement(f"{a}_Remove", 32, remove)]
    return a, bones, moves


# --- effects --------------------------------------------------------------------------------------------


def lightball():
    # The landing flash: a white-gold ring that opens out round the new bubble.
    a = "lightball"
    bones = [bone("core", ["core.png"], opacity=0), bone("ring", ["ring.png"], z=1, opacity=0)]
    bones += [bone(f"spark{i}", ["spark.png"], z=2, opacity=0) for i in range(4)]
    lines = {
        "core": [key(0, scaleX=0.5, scaleY=0.5, opacity=255, ease="sineOut"),
                 key(6, scaleX=1.1, scaleY=1.1, opacity=220, ease="sineIn"), key(18, scaleX=1.3, scaleY=1.3, opacity=0)],
        "ring": [key(0, scaleX=0.45, scaleY=0.45, opacity=255, ease="sineOut"),
                 key(20, scaleX=1.25, scaleY=1.25, opacity=0)],
    }
    for i, ang in enumerate(ring(4, 45.0)):
        x0, y0 = polar(22.0, ang)
        x1, y1 = polar(46.0, ang)
        lines[f"spark{i}"] = [key(0, x=x0, y=y0, scaleX=0.5, scaleY=0.5, opacity=0, ease="sineOut"),
                              key(5, x=(x0 + x1) / 2, y=(y0 + y1) / 2, scaleX=1.1, scaleY=1.1, rotation=45.0,
                                  opacity=255, ease="sineIn"),
                              key(16, x=x1, y=y1, scaleX=0.3, scaleY=0.3, rotation=90.0, opacity=0)]
    return a, bones, [movement("lightball", 22, lines)]


def shandian_end():
    # Lightning runs out from the middle of the top row to both walls, crackles, and fades.
    a = "shandianEnd"
    seg_x = [-270.0, -90.0, 90.0, 270.0]
    spark_x = [-330.0, -200.0, -60.0, 60.0, 200.0, 330.0]
    bones = [bone("glow", ["glow.png"], opacity=0)]
    bones += [bone(f"seg{i}", ["bolt_a.png", "bolt_b.png"], z=1, x=x, opacity=0, scaleY=(-1.0 if i % 2 else 1.0))
              for i, x in enumerate(seg_x)]
    bones.append(bone("flash", ["flash.png"], z=2, opacity=0))
    bones += [bone(f"spark{i}", ["spark.png"], z=3, x=x, opacity=0) for i, x in enumerate(spark_x)]
    duration, fade_from, gone = 54, 36, 50
    lines = {
        "glow": [key(0, scaleY=0.5, opacity=0, ease="sineOut"), key(5, scaleY=1.0, opacity=255, ease="sineInOut"),
                 key(fade_from, scaleY=1.2, opacity=200, ease="sineIn"), key(gone + 2, scaleY=1.4, opacity=0)],
        "flash": [key(0, scaleX=0.5, scaleY=0.5, opacity=255, ease="sineOut"),
                  key(14, scaleX=1.7, scaleY=1.7, opacity=0)],
    }
    for i in range(4):
        inner = i in (1, 2)
        start = 1 if inner else 5
        flip = -1.0 if i % 2 else 1.0
        keys = [key(0, scaleY=flip, opacity=0, tween=False),
                key(start, scaleX=0.55, scaleY=flip, opacity=255, ease="sineOut")]
        f = start + 3
        d = 1
        while f < fade_from:
            keys.append(key(f, display=d, scaleY=flip, opacity=255, tween=False))
            d = 1 - d
            f += 3
        keys[-1]["tween"] = True
        keys[-1]["ease"] = "sineIn"
        keys.append(key(gone, display=d, scaleY=flip * 1.3, opacity=0))
        # the arrival stretches the stretch out to full width
        keys[2] = dict(keys[2], scaleX=1.0)
        lines[f"seg{i}"] = keys
    for i, x in enumerate(spark_x):
        start = 4 + int(abs(x) / 40)
        t = Track(display=0, x=x)
        up = 18.0 if i % 2 == 0 else -18.0
        lines[f"spark{i}"] = [key(0, opacity=0, tween=False),
                              t.k(start, y=0.0, scaleX=0.4, scaleY=0.4, opacity=255, ease="sineOut"),
                              t.k(start + 16, y=up, scaleX=1.1, scaleY=1.1, rotation=90.0, opacity=0)]
    return a, bones, [movement("shandianEnd_Add", duration, lines)]


def glow_end():
    # Warm light round the launcher while the leftover shots are thrown; loops until taken away.
    a = "glowEnd"
    bones = [bone("rays", ["rays.png"], opacity=0), bone("glow", ["glow.png"], z=1, opacity=0)]
    bones += [bone(f"spark{i}", ["spark.png"], z=2, opacity=0) for i in range(4)]
    p = 60
    lines = {
        # twelve rays, so a turn of 30 degrees brings them back to where they started
        "rays": [key(0, opacity=150, ease="sineInOut"), key(30, rotation=15.0, opacity=210, ease="sineInOut"),
                 key(60, rotation=30.0, opacity=150)],
        "glow": [key(0, scaleX=0.9, scaleY=0.9, opacity=200, ease="sineInOut"),
                 key(30, scaleX=1.05, scaleY=1.05, opacity=255, ease="sineInOut"),
                 key(60, scaleX=0.9, scaleY=0.9, opacity=200)],
    }
    for i, (start, x) in enumerate([(1, -40.0), (16, 30.0), (31, -12.0), (46, 48.0)]):
        keys = [key(0, opacity=0, tween=False)]
        keys += [key(start, x=x, y=-30.0, scaleX=0.5, scaleY=0.5, opacity=0, ease="sineOut"),
                 key(start + 6, x=x, y=-10.0, scaleX=1.0, scaleY=1.0, opacity=255),
                 key(start + 12, x=x * 1.2, y=50.0, scaleX=0.4, scaleY=0.4, rotation=90.0, opacity=0, tween=False)]
        keys.append(key(p, opacity=0))
        lines[f"spark{i}"] = keys
    return a, bones, [movement("glowEnd_run", p, lines, loop=True)]


def coin():
    # A burst of coins: eight fly out from the centre, turning over as they go, and fade as they fall
    # away, with sparkles round them. The centre is clear after the first few frames, so whatever the
    # burst is played over (the coins popup's amount) stays readable.
    a = "coin"
    count, duration = 8, 50
    bones = [bone(f"coin{i}", ["face.png", "edge.png"], z=1, opacity=0) for i in range(count)]
    bones += [bone(f"spark{i}", ["spark.png"], z=2, opacity=0) for i in range(6)]
    lines = {}
    for i in range(count):
        angle = math.radians(22.5 + 45.0 * i)
        dx, dy = math.cos(angle), math.sin(angle)
        far = 250.0 + 30.0 * (i % 3)
        turn = 360.0 if i % 2 else -360.0
        face = Track(display=0)
        edge = Track(display=1)
        lines[f"coin{i}"] = [
            face.k(0, scaleX=0.2, scaleY=0.2, opacity=0, ease="sineOut"),
            face.k(6, x=70.0 * dx, y=70.0 * dy, scaleX=0.7, scaleY=0.7, opacity=255),
            # the coin turns edge-on and back once on its way out
            face.k(14, x=150.0 * dx, y=150.0 * dy, scaleX=0.1, scaleY=0.7, rotation=turn / 3, opacity=255,
                   tween=False),
            edge.k(15, x=160.0 * dx, y=160.0 * dy, scaleX=0.7, scaleY=0.7, rotation=turn / 3, opacity=255,
                   tween=False),
            face.k(17, x=180.0 * dx, y=180.0 * dy, scaleX=0.1, scaleY=0.7, rotation=turn / 2, opacity=255),
            face.k(24, x=215.0 * dx, y=215.0 * dy, scaleX=0.65, scaleY=0.65, rotation=turn * 2 / 3, opacity=255,
                   ease="sineIn"),
            face.k(44, x=far * dx, y=far * dy - 60.0, scaleX=0.5, scaleY=0.5, rotation=turn, opacity=0),
        ]
    spots = [(-120.0, 60.0), (110.0, 90.0), (140.0, -40.0), (-150.0, -60.0), (10.0, 150.0), (-30.0, -130.0)]
    for i, (x, y) in enumerate(spots):
        lines[f"spark{i}"] = twinkle(Track(display=0), 4 + i * 5, 16, x, y, 1.2)
        lines[f"spark{i}"][0] = key(0, opacity=0, tween=False)
    return a, bones, [movement("coin_add", duration, lines)]


def tube():
    # Steam and a ring of light puff out of the jar's mouth. The armature sits at the jar's centre, so
    # the mouth (the top of the rim) is about 98 units up; at rest it shows nothing.
    a = "tube"
    mouth = 98.0
    bones = [bone("ring", ["ring.png"], opacity=0)]
    bones += [bone(f"puff{i}", ["puff.png"], z=1, opacity=0) for i in range(4)]
    bones += [bone(f"star{i}", ["star.png"], z=2, opacity=0) for i in range(3)]
    lines = {"ring": [key(0, y=mouth + 8, scaleX=0.45, scaleY=0.6, opacity=255, ease="sineOut"),
                      key(14, y=mouth + 12, scaleX=1.15, scaleY=1.3, opacity=0)]}
    for i, (start, x0, x1) in enumerate([(0, -6.0, -20.0), (4, 8.0, 22.0), (8, -2.0, 4.0), (12, 4.0, -10.0)]):
        keys = [key(0, opacity=0, tween=False)] if start else []
        keys += [key(start, x=x0, y=mouth - 4, scaleX=0.35, scaleY=0.35, opacity=235, ease="sineOut"),
                 key(start + 28, x=x1, y=mouth + 58 + 6 * i, scaleX=1.3, scaleY=1.2, opacity=0)]
        lines[f"puff{i}"] = keys
    for i, (start, x, y) in enumerate([(3, -34.0, 16.0), (9, 30.0, 26.0), (15, -6.0, 44.0)]):
        lines[f"star{i}"] = [key(0, opacity=0, tween=False),
                             key(start, x=x, y=mouth + y, scaleX=0.3, scaleY=0.3, opacity=0, ease="sineOut"),
                             key(start + 8, x=x, y=mouth + y + 6, scaleX=1.15, scaleY=1.15, rotation=45.0,
                                 opacity=255, ease="sineIn"),
                             key(start + 18, x=x, y=mouth + y + 14, scaleX=0.3, scaleY=0.3, rotation=90.0, opacity=0)]
    return a, bones, [movement("tube_emit", 44, lines)]


# --- files and pictures ---------------------------------------------------------------------------------

FILES = [("MaoQiu/maoqiu_hong", lambda: maoqiu("hong")), ("MaoQiu/maoqiu_huang", lambda: maoqiu("huang")),
         ("MaoQiu/maoqiu_lan", lambda: maoqiu("lan")), ("Skill/fireball", fireball), ("Skill/zhadan", zhadan),
         ("Skill/caiqiu", caiqiu), ("Skill/tube", tube), ("Skill/shandianEnd", shandian_end),
         ("Skill/glowEnd", glow_end), ("lightball", lightball), ("coin", coin)]


def pictures():
    """(source relative to assets/, target relative to Resources/, width, height), in manifest order."""
    e, c = "svg/effects/", "svg/creatures/"
    p = []
    for col in ("hong", "huang", "lan"):
        d = f"MaoQiu/maoqiu_{col}/"
        p += [(f"{c}maoqiu_{col}.svg", f"{d}body.png", 60, 60), (f"{c}maoqiu_eyes.svg", f"{d}eyes.png", 30, 18),
              (f"{c}maoqiu_blink.svg", f"{d}blink.png", 30, 18), (f"{c}maoqiu_ouch.svg", f"{d}ouch.png", 30, 18),
              (f"{c}maoqiu_tuft_{col}.svg", f"{d}tuft.png", 14, 14), (f"{c}maoqiu_poof.svg", f"{d}poof.png", 70, 60),
              (f"{e}sparkle_gold.svg", f"{d}spark.png", 18, 18)]
    d = "Skill/fireball/"
    p += [(f"{e}fireball_core.svg", f"{d}core.png", 72, 72), (f"{e}fireball_swirl.svg", f"{d}swirl.png", 56, 56),
          (f"{e}flame.svg", f"{d}flame.png", 48, 64), (f"{e}ember.svg", f"{d}ember.png", 14, 14),
          (f"{e}fire_burst.svg", f"{d}burst.png", 140, 140), (f"{e}flash_warm.svg", f"{d}flash.png", 100, 100)]
    d = "Skill/zhadan/"
    p += [(f"{e}bomb.svg", f"{d}bomb.png", 80, 80), (f"{e}fuse_spark.svg", f"{d}spark.png", 28, 28),
          (f"{e}smoke_puff.svg", f"{d}puff.png", 44, 36), (f"{e}boom.svg", f"{d}boom.png", 150, 150),
          (f"{e}flash_warm.svg", f"{d}flash.png", 100, 100), (f"{e}ember.svg", f"{d}ember.png", 14, 14)]
    d = "Skill/caiqiu/"
    p += [(f"{e}rainbow_ball.svg", f"{d}ball.png", 72, 72), (f"{e}rainbow_shine.svg", f"{d}shine.png", 72, 72),
          (f"{e}rainbow_ring.svg", f"{d}ring.png", 110, 110), (f"{e}flash_warm.svg", f"{d}flash.png", 100, 100)]
    p += [(f"{e}sparkle_{col}.svg", f"{d}star_{col}.png", 18, 18) for col in RAINBOW]
    d = "Skill/tube/"
    p += [(f"{e}steam_puff.svg", f"{d}puff.png", 48, 40), (f"{e}mouth_ring.svg", f"{d}ring.png", 110, 30),
          (f"{e}sparkle_gold.svg", f"{d}star.png", 18, 18)]
    d = "Skill/shandianEnd/"
    p += [(f"{e}bolt_a.svg", f"{d}bolt_a.png", 190, 70), (f"{e}bolt_b.svg", f"{d}bolt_b.png", 190, 70),
          (f"{e}bolt_glow.svg", f"{d}glow.png", 720, 100), (f"{e}flash_warm.svg", f"{d}flash.png", 100, 100),
          (f"{e}sparkle_gold.svg", f"{d}spark.png", 18, 18)]
    d = "Skill/glowEnd/"
    p += [(f"{e}warm_glow.svg", f"{d}glow.png", 220, 220), (f"{e}warm_rays.svg", f"{d}rays.png", 260, 260),
          (f"{e}sparkle_gold.svg", f"{d}spark.png", 18, 18)]
    d = "lightball/"
    p += [(f"{e}flash_warm.svg", f"{d}ring.png", 100, 100), (f"{e}light_core.svg", f"{d}core.png", 70, 70),
          (f"{e}sparkle_gold.svg", f"{d}spark.png", 18, 18)]
    d = "coin/"
    p += [(f"{e}coin_face.svg", f"{d}face.png", 80, 80), (f"{e}coin_edge.svg", f"{d}edge.png", 16, 80),
          (f"{e}sparkle_gold.svg", f"{d}spark.png", 18, 18)]
    return p


# Pictures that look the same after a turn smaller than a full circle: a loop may end turned by it.
SYMMETRY = {("glowEnd", "rays"): 30.0}


def check(folder, name, bones, moves):
    """Faults the engine would reject the file for, plus loops that would jump where they wrap."""

    def loop_returns(bname, keys):
        # Only a loop keyed on both its first and its last frame can jump where it wraps.
        if keys[0]["frame"] != 0:
            return True
        first, last = loop_pose(keys[0]), loop_pose(keys[-1])
        turn = SYMMETRY.get((name, bname), 360.0)
        rot = (first.pop("rotation", 0.0) - last.pop("rotation", 0.0)) % turn
        return first == last and rot == 0.0

    faults = []
    names = [b["name"] for b in bones]
    for m in moves:
        for kind, subject, frames in movement_faults(names, m, loop_returns):
            if kind == "unknown bone":
                faults.append(f"{m['name']}: unknown bone {subject}")
            elif kind == "key frames":
                faults.append(f"{m['name']} {subject}: key frames {frames} out of order or range")
            elif kind == "loop":
                faults.append(f"{m['name']} {subject}: loop does not return to its first pose")
            else:
                faults.append(f"{m['name']}: event at frame {subject['frame']} outside the movement")
    return [f"{folder}/{name}.ExportJson {f}" for f in faults]


def main(argv):
    rc = manifest_or_usage(argv, __doc__, pictures, 36, 32)
    if rc is not None:
        return rc
    built = [(folder, *make()) for folder, make in FILES]
    faults = [f for folder, name, bones, moves in built for f in check(folder, name, bones, moves)]
    if faults:
        print("\n".join(faults), file=sys.stderr)
        return 1
    write_exports([(f"{folder}/{name}.ExportJson", armature(name, bones, moves))
                   for folder, name, bones, moves in built], "written    ", "unchanged  ")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
