"""The pieces the animation-export generators share: bones, key frames, movements, the checks of key
frames, events and loops, and writing the .ExportJson files under Resources/.

Imported by bubbles.py, effects/effects.py and ui/ui.py. Each of them adds this folder to sys.path from
its own location, so they run from any working directory. Nothing here knows about a particular
armature: a generator that wants something else (another rounding, extra checks) does it on top.
"""

import json
import math
import os
import sys

# Resources/ of this checkout: two folders up from assets/anim/.
RESOURCES = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources"))
# Every movement we write runs at 60 frames a second.
FPS = 60
# Key fields that say how a key is reached, not where the bone is.
TIMING = ("frame", "ease", "tween")


def r2(v):
    """A float rounded to 2 decimals (anything else as it is): keeps the files short and stable."""
    return round(v, 2) if isinstance(v, float) else v


def bone(name, images=(), parent=None, z=0, display=None, always_displays=False, **pose):
    """A bone with its rest pose (x, y in units, rotation in degrees clockwise, scales, opacity 0-255),
    its pictures and the picture shown at rest (-1 hides it); "displays" is left out when there are no
    pictures unless `always_displays` asks for an empty list."""
    b = {"name": name}
    if parent:
        b["parent"] = parent
    if z:
        b["z"] = z
    b.update({k: r2(v) for k, v in pose.items()})
    if images or always_displays:
        b["displays"] = list(images)
    if display is not None:
        b["display"] = display
    return b


def key(frame, **values):
    """A key frame at `frame` (in frames); `s` is short for equal scaleX and scaleY, set after the rest."""
    k = {"frame": int(frame)}
    if "s" in values:
        s = values.pop("s")
        values["scaleX"] = s
        values["scaleY"] = s
    k.update({n: r2(v) for n, v in values.items()})
    return k


def hidden(frame=0):
    """A key at `frame` (in frames) that hides the bone's picture and holds until the next key."""
    return key(frame, display=-1, tween=False)


def movement(name, duration, bones, loop=False, events=None):
    """A movement of `duration` frames: `bones` maps bone names to their keys, `events` its frame events."""
    m = {"name": name, "duration": duration}
    if loop:
        m["loop"] = True
    m["bones"] = bones
    if events:
        m["events"] = events
    return m


def frame_event(frame, name, bone_name):
    """The event list of a movement with the one frame event `name` at `frame` (in frames) on a bone."""
    return [{"frame": frame, "name": name, "bone": bone_name}]


def pop_event(frame, bone_name):
    """The one "pop" frame event a burst carries, at `frame` (in frames), where the game starts its pop."""
    return frame_event(frame, "pop", bone_name)


def polar(radius, angle):
    """(x, y) in units of the point `radius` units out along `angle` (degrees counter-clockwise from +x)."""
    a = math.radians(angle)
    return radius * math.cos(a), radius * math.sin(a)


def ring(count, first=90.0):
    """Angles in degrees (counter-clockwise from +x, y up) of `count` directions evenly round a circle."""
    return [first + i * 360.0 / count for i in range(count)]


def armature(name, bones, movements):
    """An armature as the export file holds it."""
    return {"name": name, "bones": bones, "movements": movements}


def export_text(arm):
    """The whole text of an export file holding the one armature `arm`."""
    return json.dumps({"frameRate": FPS, "armatures": [arm]}, indent=1) + "\n"


def write_export(path, arm):
    """Writes the export file of `arm` at `path` unless it already holds that text; True if written.
    Leaving an unchanged file alone keeps its time stamp, so a build does not copy it again."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = export_text(arm)
    old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
    if old == text:
        return False
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return True


def write_exports(files, written, unchanged):
    """Writes each (path under Resources/, armature) of `files` and prints the label `written` or
    `unchanged` followed by the path, one line per file, in order."""
    for rel, arm in files:
        changed = write_export(os.path.join(RESOURCES, rel), arm)
        print((written if changed else unchanged) + rel)


def print_manifest(rows, src_width, dst_width):
    """Prints (source, target, width, height) rows as manifest lines, the two paths padded to columns."""
    for src, dst, w, h in rows:
        print(f"{src:<{src_width}} {dst:<{dst_width}} {w} {h}")


def manifest_or_usage(argv, doc, pictures, src_width, dst_width):
    """The command line of a generator that takes nothing but an optional --manifest: prints the manifest
    lines of `pictures()` and returns 0 for --manifest, prints the usage line of `doc` (its third line) to
    stderr and returns 2 for anything else, and returns None when there is nothing to do but write."""
    if argv[1:] == ["--manifest"]:
        print_manifest(pictures(), src_width, dst_width)
        return 0
    if argv[1:]:
        print(doc.strip().splitlines()[2], file=sys.stderr)
        return 2
    return None


def loop_pose(k):
    """A key without its timing fields: what the first and last keys of a loop must agree on."""
    return {n: v for n, v in k.items() if n not in TIMING}


def movement_faults(bone_names, move, loop_returns):
    """Yields the faults of movement `move` in order, as (kind, subject, frames):
    ("unknown bone", bone, None), ("key frames", bone, its frames) when they are out of order or outside
    0..duration, ("loop", bone, None) when a looping bone keyed on its last frame does not come back
    (`loop_returns(bone, keys)` says whether it does) and ("event", event, None) for an event outside
    the movement."""
    for bname, keys in move["bones"].items():
        if bname not in bone_names:
            yield "unknown bone", bname, None
        frames = [k["frame"] for k in keys]
        if frames != sorted(set(frames)) or frames[0] < 0 or frames[-1] > move["duration"]:
            yield "key frames", bname, frames
        if move.get("loop") and len(keys) > 1 and frames[-1] == move["duration"]:
            if not loop_returns(bname, keys):
                yield "loop", bname, None
    for ev in move.get("events", []):
        if not 0 <= ev["frame"] <= move["duration"]:
            yield "event", ev, None


def whole_turn_pose(k):
    """A loop's key as its picture shows it: timing left out, a rotation by whole turns the same."""
    pose = loop_pose(k)
    pose["rotation"] = pose.get("rotation", 0.0) % 360
    return pose


def check_armature(path, arm, pictures):
    """Exits naming the fault when an armature written to `path` shows a picture no row of `pictures`
    (manifest rows, target second) renders, or one of its movements has keys out of order or range,
    an unknown bone, a loop that jumps where it wraps or an event outside it."""
    names = [b["name"] for b in arm["bones"]]
    folder = os.path.dirname(path)
    targets = {row[1] for row in pictures}
    for b in arm["bones"]:
        for d in b.get("displays", []):
            image = d if isinstance(d, str) else d.get("image")
            if image and f"{folder}/{image}" not in targets:
                sys.exit(f"{path}: bone {b['name']}: no manifest line renders {image}")

    def loop_returns(bn, keys):
        return whole_turn_pose(keys[0]) == whole_turn_pose(keys[-1])

    for m in arm["movements"]:
        for kind, subject, frames in movement_faults(names, m, loop_returns):
            sys.exit(f"{path}: {arm['name']} {m['name']}: {kind} {subject} {frames or ''}")


def run_generator(argv, doc, pictures, files, src_width=34, dst_width=44):
    """The command line of an export generator: --manifest prints the manifest rows of `pictures`;
    otherwise every file of `files` (path to armature) is checked and written when it changed."""
    done = manifest_or_usage(argv, doc, lambda: pictures, src_width, dst_width)
    if done is not None:
        return done
    for path, arm in files.items():
        check_armature(path, arm, pictures)
    write_exports(files.items(), "wrote     ", "unchanged ")
    return 0
