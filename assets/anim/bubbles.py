#!/usr/bin/env python3
"""Writes the skeletal-animation export files of every bubble kind and zone object.

    python3 assets/anim/bubbles.py              write Resources/Bubble/<armature>/<armature>.ExportJson
    python3 assets/anim/bubbles.py --manifest   print the manifest lines of the pictures they use

Each armature is described here in a few lines of bones and key frames; the file format is the one in
docs/formats.md ("Skeletal animation export files"). Everything runs at 60 frames a second and is drawn
around the armature's origin, which is the centre of the bubble's cell.

Movements the game asks for:
  every round kind   <a>_Static (idle loop), <a>_Round (arriving in the launcher), <a>_Moving (in flight,
                     loops), <a>_Add (arriving in the second slot / landing squash), <a>_Remove (pop)
  heidong            also heidong_Hit, heidong_Hit01, heidong_Static01, heidong_Static02
  baoshi_<n>         baoshi_<n>_Static, baoshi_<n>_Remove
  yunduo             yunduo_Static, yunduo_Remove
  star               star_Static, star_Hit

Every _Remove has exactly one frame event, "pop", on the frame the bubble bursts: the game starts its pop
effects (score, goal pieces) from the frame-event callback, so a second event would start them twice. A
_Remove does not loop and ends with nothing left on screen, because the game takes the bubble away when
the movement reports its end.
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from exportlib import (armature, bone, hidden, key, manifest_or_usage, movement, pop_event, ring,  # noqa: E402
                       write_exports)

COLOURS = ["hong", "huang", "lan", "lv", "zi", "cheng"]

# --- building blocks ------------------------------------------------------------------------------------


def outward(angle):
    """Rotation (clockwise positive) that turns a picture drawn pointing up to point along `angle`."""
    return 90.0 - angle


# --- shared movements of the round kinds ----------------------------------------------------------------
# "ball" is the bone that carries the bubble (scaled as a whole); "flash" a white ring; "drop0".. droplets.


def round_bones(picture, extra=(), drops=8, drop_image="drop.png"):
    bones = [bone("ball", [picture] if picture else [])]
    bones += list(extra)
    bones.append(bone("flash", ["flash.png"], z=5, display=-1))
    bones += [bone(f"drop{i}", [drop_image], z=4, display=-1) for i in range(drops)]
    return bones


def m_round(a):
    # Grows out of the launcher with a little overshoot.
    return movement(f"{a}_Round", 18, {
        "ball": [key(0, scaleX=0.3, scaleY=0.3, opacity=120, ease="sineOut"),
                 key(12, scaleX=1.08, scaleY=1.08, ease="sineInOut"), key(18)],
    })


def m_moving(a):
    # In flight: stretched a little along the way up, with a slow wobble.
    return movement(f"{a}_Moving", 16, {
        "ball": [key(0, scaleX=0.94, scaleY=1.07, ease="sineInOut"),
                 key(8, scaleX=0.97, scaleY=1.03, ease="sineInOut"), key(16, scaleX=0.94, scaleY=1.07)],
    }, loop=True)


def m_add(a):
    # A quick squash and bounce with a flash of light.
    return movement(f"{a}_Add", 24, {
        "ball": [key(0, scaleX=1.14, scaleY=0.86, ease="sineOut"),
                 key(6, scaleX=0.93, scaleY=1.07, ease="sineInOut"),
                 key(12, scaleX=1.03, scaleY=0.97, ease="sineInOut"), key(18)],
        "flash": [key(0, display=0, scaleX=0.75, scaleY=0.75, opacity=200, ease="sineOut"),
                  key(16, scaleX=1.1, scaleY=1.1, opacity=0), hidden(17)],
    })


def drop_timelines(count, burst, end, r0=22.0, r1=50.0, fall=8.0, first_angle=90.0):
    """Droplets that appear on a ring at `burst`, fly out, sink a little and fade by `end`."""
    lines = {}
    for i, angle in enumerate(ring(count, first_angle)):
        c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
        rot = outward(angle)
        lines[f"drop{i}"] = [
            hidden(0),
            key(burst, display=0, x=r0 * c, y=r0 * s, rotation=rot, ease="sineOut"),
            key(end, display=0, x=r1 * c, y=r1 * s - fall, rotation=rot, scaleX=0.55, scaleY=0.55, opacity=0),
        ]
    return lines


def m_remove_pop(a, burst=8, duration=30, drops=8, ball_extra=None):
    # Swells, bursts into a ring of droplets and a flash, and is gone.
    bones = {
        "ball": [key(0, ease="sineOut"), key(burst - 2, scaleX=1.16, scaleY=1.16),
                 key(burst, scaleX=1.24, scaleY=1.24, opacity=60, tween=False),
                 key(burst + 1, display=-1, opacity=0, tween=False)],
        "flash": [hidden(0), key(burst, display=0, scaleX=0.7, scaleY=0.7, opacity=230, ease="sineOut"),
                  key(burst + 12, scaleX=1.3, scaleY=1.3, opacity=0), hidden(burst + 13)],
    }
    bones.update(drop_timelines(drops, burst, duration - 2))
    if ball_extra:
        bones.update(ball_extra)
    return movement(f"{a}_Remove", duration, bones, events=pop_event(burst, "ball"))


def glint_timeline(start, length=30, total=180):
    """The glint flares and turns once, from `start`, then rests invisible."""
    return [key(0, opacity=0, scaleX=0.5, scaleY=0.5, tween=False),
            key(start, opacity=0, scaleX=0.5, scaleY=0.5, ease="sineOut"),
            key(start + length // 2, opacity=240, scaleX=1.1, scaleY=1.1, rotation=45.0, ease="sineIn"),
            key(start + length, opacity=0, scaleX=0.6, scaleY=0.6, rotation=90.0, tween=False),
            key(total, opacity=0)]


def breathing(total, amount=0.015):
    return [key(0, ease="sineInOut"), key(total // 2, scaleX=1 + amount, scaleY=1 - amount, ease="sineInOut"),
            key(total)]


GLINT = dict(x=-13.0, y=15.0, opacity=0)

# --- the kinds ------------------------------------------------------------------------------------------


def colour_bubble(a):
    bones = round_bones(f"{a}.png", [bone("glint", ["glint.png"], parent="ball", z=1, **GLINT)])
    static = movement(f"{a}_Static", 180, {"ball": breathing(180), "glint": glint_timeline(120)}, loop=True)
    return a, bones, [static, m_round(a), m_moving(a), m_add(a), m_remove_pop(a)]


def air_bubble():
    a = "kongqi"
    bones = round_bones("kongqi.png", [
        bone("swirl", ["kongqi_swirl.png"], parent="ball", z=1, opacity=200),
        bone("glint", ["glint.png"], parent="ball", z=2, **GLINT),
    ])
    static = movement(f"{a}_Static", 240, {
        "ball": breathing(240, 0.02),
        "swirl": [key(0, opacity=200, ease="sineInOut"), key(120, rotation=-180.0, opacity=140, ease="sineInOut"),
                  key(240, rotation=-360.0, opacity=200)],
        "glint": glint_timeline(160, total=240),
    }, loop=True)
    # The air scatters: the swirl spins out as the shell bursts.
    remove = m_remove_pop(a, ball_extra={
        "swirl": [key(0, opacity=200, ease="sineIn"), key(8, rotation=-200.0, scaleX=1.3, scaleY=1.3, opacity=0)],
    })
    return a, bones, [static, m_round(a), m_moving(a), m_add(a), remove]


def lightning_bubble():
    a = "shandian"
    bones = round_bones("shandian.png", [
        bone("bolt", ["shandian_bolt.png"], parent="ball", z=1, y=-1.0),
    ])
    flicker = [key(0), key(40, tween=False), key(41, opacity=110, scaleX=1.06, scaleY=1.06, tween=False),
               key(44, tween=False), key(47, opacity=140, scaleX=1.08, scaleY=1.08, tween=False),
               key(50, tween=False), key(60)]
    static = movement(f"{a}_Static", 60, {"bolt": flicker}, loop=True)
    # The bolt flares before the sphere bursts into sparks.
    remove = m_remove_pop(a, burst=10, duration=32, ball_extra={
        "bolt": [key(0, ease="sineOut"), key(8, scaleX=1.5, scaleY=1.5), key(10, opacity=0)],
    })
    return a, bones, [static, m_round(a), m_moving(a), m_add(a), remove]


def rock_ball():
    a = "shitou"
    chips = 6
    bones = [bone("ball", ["shitou.png"]), bone("dust", ["dust.png"], z=1, display=-1)]
    bones += [bone(f"chip{i}", ["chip.png"], z=2, display=-1) for i in range(chips)]
    static = movement(f"{a}_Static", 60, {"ball": [key(0)]}, loop=True)
    burst, end = 8, 34
    lines = {
        # a short shudder, then it breaks
        "ball": [key(0), key(2, x=-1.5), key(4, x=1.5), key(6, x=-1.0, tween=False),
                 key(burst, display=-1, tween=False)],
        "dust": [hidden(0), key(burst, display=0, scaleX=0.6, scaleY=0.6, opacity=230, ease="sineOut"),
                 key(end, scaleX=1.25, scaleY=1.25, y=-6.0, opacity=0)],
    }
    for i, angle in enumerate(ring(chips, 60.0)):
        c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
        # thrown outwards and up, then falling
        lines[f"chip{i}"] = [
            hidden(0),
            key(burst, display=0, x=12 * c, y=12 * s, ease="sineOut"),
            key(burst + 10, display=0, x=34 * c, y=34 * s + 10, rotation=90.0 * (1 if c >= 0 else -1),
                ease="sineIn"),
            key(end, display=0, x=46 * c, y=34 * s - 30, rotation=200.0 * (1 if c >= 0 else -1), opacity=0),
        ]
    remove = movement(f"{a}_Remove", end, lines, events=pop_event(burst, "ball"))
    moves = [static, m_round(a), m_moving(a), m_add(a), remove]
    # The rock does not squash like a bubble: its landing is a short thud.
    moves[3] = movement(f"{a}_Add", 12, {"ball": [key(0, y=3.0, ease="sineIn"), key(5, y=-1.0), key(12)]})
    moves[2] = movement(f"{a}_Moving", 16, {"ball": [key(0), key(8, rotation=-12.0), key(16)]}, loop=True)
    return a, bones, moves


def black_hole():
    a = "heidong"
    orbit_r = 29.0
    motes = [bone(f"mote{i}", ["mote.png"], parent="orbit", z=3,
                  x=orbit_r * math.cos(math.radians(ang)), y=orbit_r * math.sin(math.radians(ang)))
             for i, ang in enumerate(ring(3, 90.0))]
    bones = round_bones("heidong.png", [bone("swirl", ["heidong_swirl.png"], parent="ball", z=1),
                                        bone("orbit", z=2)] + motes, drops=0)

    # The three motes are its lives: all three at first, two after the first hit, one after the second.
    def idle(name, lives, spin, pulse):
        lines = {
            "ball": [key(0, ease="sineInOut"), key(30, scaleX=1 + pulse, scaleY=1 + pulse, ease="sineInOut"),
                     key(60, ease="sineInOut"), key(90, scaleX=1 + pulse, scaleY=1 + pulse, ease="sineInOut"),
                     key(120, ease="sineInOut"), key(150, scaleX=1 + pulse, scaleY=1 + pulse, ease="sineInOut"),
                     key(180)],
            "swirl": [key(0), key(180, rotation=-360.0 * spin)],
            "orbit": [key(0), key(180, rotation=360.0)],
        }
        for i in range(lives, 3):
            lines[f"mote{i}"] = [hidden(0)]
        return movement(name, 180, lines, loop=True)

    def hit(name, lives_before):
        lost = lives_before - 1
        lines = {
            "ball": [key(0, scaleX=0.84, scaleY=0.84, ease="sineOut"), key(8, scaleX=1.12, scaleY=1.12,
                                                                           ease="sineInOut"),
                     key(16, scaleX=0.96, scaleY=0.96, ease="sineInOut"), key(24)],
            "swirl": [key(0, ease="sineOut"), key(30, rotation=-720.0)],
            "flash": [key(0, display=0, scaleX=0.6, scaleY=0.6, opacity=220, ease="sineOut"),
                      key(16, scaleX=1.15, scaleY=1.15, opacity=0), hidden(17)],
            # the lost life flares up and goes out
            f"mote{lost}": [key(0, ease="sineOut"), key(8, scaleX=2.4, scaleY=2.4, opacity=200),
                            key(16, scaleX=0.2, scaleY=0.2, opacity=0), hidden(17)],
        }
        for i in range(lives_before, 3):
            lines[f"mote{i}"] = [hidden(0)]
        return movement(name, 30, lines)

    burst = 20
    remove_lines = {
        # winds up, then collapses into itself
        "ball": [key(0, ease="sineOut"), key(10, scaleX=1.22, scaleY=1.22, ease="sineIn"),
                 key(burst, scaleX=0.05, scaleY=0.05, tween=False), key(burst + 1, display=-1, opacity=0)],
        "swirl": [key(0, ease="sineIn"), key(burst, rotation=-1080.0)],
        "orbit": [key(0, ease="sineIn"), key(burst, rotation=540.0, scaleX=0.2, scaleY=0.2, opacity=0)],
        "flash": [hidden(0), key(burst, display=0, scaleX=0.3, scaleY=0.3, opacity=255, ease="sineOut"),
                  key(burst + 14, scaleX=1.4, scaleY=1.4, opacity=0), hidden(burst + 15)],
    }
    moves = [idle(f"{a}_Static", 3, 1.5, 0.02), m_round(a), m_moving(a), m_add(a),
             movement(f"{a}_Remove", burst + 16, remove_lines, events=pop_event(burst, "ball")),
             hit(f"{a}_Hit", 3), idle(f"{a}_Static01", 2, 2.0, 0.03),
             hit(f"{a}_Hit01", 2), idle(f"{a}_Static02", 1, 3.0, 0.05)]
    return a, bones, moves


def kitten():
    a = "cat"
    # "ball" carries no picture of its own here: the kitten must stay when the bubble round it bursts.
    bones = round_bones(None, [
        bone("back", ["cat.png"], parent="ball"),
        bone("kitten", ["kitten.png"], parent="ball", z=1, y=-3.0),
        bone("eyes", ["eyes.png", "blink.png"], parent="kitten", z=2, x=0.0, y=4.0),
        bone("front", ["front.png"], parent="ball", z=3),
    ], drop_image="drop.png")
    static = movement(f"{a}_Static", 150, {
        "kitten": [key(0, y=-3.0, ease="sineInOut"), key(75, y=-1.0, ease="sineInOut"), key(150, y=-3.0)],
        "eyes": [key(0, display=0, tween=False), key(100, display=1, tween=False), key(108, display=0)],
    }, loop=True)
    burst, end = 8, 44
    remove_lines = {
        "back": [key(0, ease="sineOut"), key(burst - 2, scaleX=1.16, scaleY=1.16),
                 key(burst, display=-1, opacity=0, tween=False)],
        "front": [key(0, ease="sineOut"), key(burst - 2, scaleX=1.16, scaleY=1.16),
                  key(burst, display=-1, opacity=0, tween=False)],
        # freed, the kitten hops up, happy, and fades away
        "kitten": [key(0, y=-3.0), key(burst, y=-3.0, ease="sineOut"), key(burst + 12, y=16.0, ease="sineIn"),
                   key(burst + 22, y=8.0, ease="sineOut"), key(end, y=22.0, opacity=0)],
        "eyes": [key(0, display=0, tween=False), key(burst, display=1)],
        "flash": [hidden(0), key(burst, display=0, scaleX=0.7, scaleY=0.7, opacity=230, ease="sineOut"),
                  key(burst + 12, scaleX=1.3, scaleY=1.3, opacity=0), hidden(burst + 13)],
    }
    remove_lines.update(drop_timelines(8, burst, burst + 20))
    remove = movement(f"{a}_Remove", end, remove_lines, events=pop_event(burst, "ball"))
    return a, bones, [static, m_round(a), m_moving(a), m_add(a), remove]


def gem(n):
    a = f"baoshi_{n}"
    shards = 10
    glints = [(-30.0, 26.0), (32.0, -20.0), (52.0, 40.0)]
    bones = [bone("gem", [f"{a}.png"])]
    bones += [bone(f"glint{i}", ["glint.png"], parent="gem", z=1, x=x, y=y, opacity=0)
              for i, (x, y) in enumerate(glints)]
    bones.append(bone("flash", ["flash.png"], z=3, display=-1))
    bones += [bone(f"shard{i}", ["shard.png"], z=2, display=-1) for i in range(shards)]
    static_lines = {f"glint{i}": glint_timeline(40 + 60 * i, 36, 240) for i in range(len(glints))}
    static = movement(f"{a}_Static", 240, static_lines, loop=True)
    burst, end = 10, 40
    lines = {
        "gem": [key(0, ease="sineOut"), key(burst - 2, scaleX=1.08, scaleY=1.08),
                key(burst, opacity=80, tween=False), key(burst + 1, display=-1, opacity=0)],
        "flash": [hidden(0), key(burst, display=0, scaleX=0.9, scaleY=0.9, opacity=255, ease="sineOut"),
                  key(burst + 16, scaleX=1.5, scaleY=1.5, opacity=0), hidden(burst + 17)],
    }
    for i, angle in enumerate(ring(shards, 72.0)):
        c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
        spin = 180.0 if i % 2 else -180.0
        lines[f"shard{i}"] = [
            hidden(0),
            key(burst, display=0, x=52 * c, y=48 * s, rotation=outward(angle), scaleX=2.2, scaleY=2.2,
                ease="sineOut"),
            key(end, display=0, x=120 * c, y=110 * s - 24, rotation=outward(angle) + spin, scaleX=1.0,
                scaleY=1.0, opacity=0),
        ]
    remove = movement(f"{a}_Remove", end, lines, events=pop_event(burst, "gem"))
    return a, bones, [static, remove]


def cloud():
    a = "yunduo"
    puffs = 5
    bones = [bone("cloud", ["yunduo.png"])]
    # the puffs come out from under the cloud
    bones += [bone(f"puff{i}", ["puff.png"], z=-1, display=-1) for i in range(puffs)]
    static = movement(f"{a}_Static", 200, {
        "cloud": [key(0, ease="sineInOut"), key(100, y=1.5, scaleX=1.02, ease="sineInOut"), key(200)],
    }, loop=True)
    lines = {"cloud": [key(0, ease="sineOut"), key(20, scaleX=1.3, scaleY=1.25, y=4.0, opacity=0),
                       hidden(21)]}
    for i, angle in enumerate(ring(puffs, 90.0)):
        c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
        lines[f"puff{i}"] = [hidden(0), key(3, display=0, x=14 * c, y=12 * s, scaleX=0.6, scaleY=0.6, ease="sineOut"),
                             key(28, display=0, x=46 * c, y=40 * s + 6, scaleX=1.1, scaleY=1.1, opacity=0),
                             hidden(29)]
    remove = movement(f"{a}_Remove", 30, lines)
    return a, bones, [static, remove]


def zone_star():
    a = "star"
    bones = [bone("glow", ["glow.png"], opacity=150), bone("star", ["star.png"], z=1),
             bone("glint", ["glint.png"], parent="star", z=2, x=-9.0, y=10.0, opacity=0),
             bone("flash", ["flash.png"], z=3, display=-1)]
    static = movement(f"{a}_Static", 120, {
        "glow": [key(0, opacity=150, scaleX=0.9, scaleY=0.9, ease="sineInOut"),
                 key(60, opacity=230, scaleX=1.05, scaleY=1.05, ease="sineInOut"),
                 key(120, opacity=150, scaleX=0.9, scaleY=0.9)],
        "star": [key(0, ease="sineInOut"), key(30, rotation=-4.0, ease="sineInOut"),
                 key(90, rotation=4.0, ease="sineInOut"), key(120)],
        "glint": glint_timeline(70, 30, 120),
    }, loop=True)
    hit = movement(f"{a}_Hit", 30, {
        "star": [key(0, ease="sineOut"), key(8, scaleX=1.35, scaleY=1.35, rotation=36.0, ease="sineInOut"),
                 key(24, rotation=72.0), key(30, rotation=72.0)],
        "glow": [key(0, opacity=255, scaleX=1.5, scaleY=1.5, ease="sineOut"), key(30, opacity=150,
                                                                              scaleX=0.9, scaleY=0.9)],
        "flash": [key(0, display=0, scaleX=0.6, scaleY=0.6, opacity=230, ease="sineOut"),
                  key(18, scaleX=1.2, scaleY=1.2, opacity=0), hidden(19)],
    })
    return a, bones, [static, hit]


def armatures():
    out = [colour_bubble(c) for c in COLOURS]
    out += [air_bubble(), lightning_bubble(), rock_ball(), black_hole(), kitten()]
    out += [gem(n) for n in range(1, 7)]
    out += [cloud(), zone_star()]
    return out


# --- pictures: which SVG becomes which picture of which folder ------------------------------------------


def pictures():
    """(source relative to assets/, target relative to Resources/, width, height), in manifest order."""
    s = "svg/bubbles/"
    p = []
    for c in COLOURS:
        d = f"Bubble/{c}/"
        p += [(f"{s}{c}.svg", f"{d}{c}.png", 72, 72), (f"{s}glint.svg", f"{d}glint.png", 20, 20),
              (f"{s}flash.svg", f"{d}flash.png", 84, 84), (f"{s}drop_{c}.svg", f"{d}drop.png", 14, 16)]
    for k, extra in (("kongqi", [("kongqi_swirl", "kongqi_swirl", 52, 52), ("glint", "glint", 20, 20)]),
                     ("shandian", [("shandian_bolt", "shandian_bolt", 32, 40)]),
                     ("heidong", [("heidong_swirl", "heidong_swirl", 60, 60), ("heidong_mote", "mote", 14, 14)])):
        d = f"Bubble/{k}/"
        p.append((f"{s}{k}.svg", f"{d}{k}.png", 72, 72))
        p += [(f"{s}{src}.svg", f"{d}{dst}.png", w, h) for src, dst, w, h in extra]
        p.append((f"{s}flash.svg", f"{d}flash.png", 84, 84))
        if k != "heidong":
            p.append((f"{s}drop_{k}.svg", f"{d}drop.png", 14, 16))
    d = "Bubble/shitou/"
    p += [(f"{s}shitou.svg", f"{d}shitou.png", 72, 72), (f"{s}shitou_chip.svg", f"{d}chip.png", 16, 14),
          (f"{s}shitou_dust.svg", f"{d}dust.png", 80, 70)]
    d = "Bubble/cat/"
    p += [(f"{s}cat.svg", f"{d}cat.png", 72, 72), (f"{s}cat_kitten.svg", f"{d}kitten.png", 48, 44),
          (f"{s}cat_eyes.svg", f"{d}eyes.png", 26, 10), (f"{s}cat_blink.svg", f"{d}blink.png", 26, 10),
          (f"{s}cat_front.svg", f"{d}front.png", 72, 72), (f"{s}flash.svg", f"{d}flash.png", 84, 84),
          (f"{s}drop_cat.svg", f"{d}drop.png", 14, 16)]
    for n in range(1, 7):
        d = f"Bubble/baoshi_{n}/"
        p += [(f"{s}baoshi_{n}.svg", f"{d}baoshi_{n}.png", 196, 180), (f"{s}glint.svg", f"{d}glint.png", 30, 30),
              (f"{s}flash.svg", f"{d}flash.png", 200, 200), (f"{s}baoshi_shard_{n}.svg", f"{d}shard.png", 20, 18)]
    d = "Bubble/yunduo/"
    p += [(f"{s}yunduo.svg", f"{d}yunduo.png", 76, 66), (f"{s}yunduo_puff.svg", f"{d}puff.png", 28, 22)]
    d = "Bubble/star/"
    p += [(f"{s}star.svg", f"{d}star.png", 56, 56), (f"{s}star_glow.svg", f"{d}glow.png", 72, 72),
          (f"{s}glint.svg", f"{d}glint.png", 20, 20), (f"{s}flash.svg", f"{d}flash.png", 84, 84)]
    for k in COLOURS + ["kongqi", "shandian", "shitou", "heidong", "cat"]:
        p.append((f"{s}dot_{k}.svg", f"Dots/{k}.png", 20, 20))
    return p


def main(argv):
    rc = manifest_or_usage(argv, __doc__, pictures, 36, 30)
    if rc is not None:
        return rc
    write_exports([(f"Bubble/{name}/{name}.ExportJson", armature(name, bones, moves))
                   for name, bones, moves in armatures()], "written    ", "unchanged  ")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
