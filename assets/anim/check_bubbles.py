#!/usr/bin/env python3
"""Checks the bubbles' export files and aim-line dots against the tables that name them.

    python3 assets/anim/check_bubbles.py [--armpreview build/<dir>/tools/armpreview]

For every row of CSV/Bubble.csv, CSV/BubbleDown.csv and CSV/BubbleUp.csv (numbered files expanded) it
reads the export file with Python's json and checks: the armature of the row's name is in it; every
picture it names exists next to it; bones, key frames, displays and events keep the rules the engine's
reader enforces (a file that breaks one is dropped by the game with only a warning); the movements the
game plays by name exist and fit 63 characters; each pop has exactly one frame event and does not loop.
Then it checks the dot pictures of the aim line. With --armpreview it also lets the engine itself load
every movement of every file and render it, which catches anything the checks above do not model.
Prints one line per fault and exits 1 when there is any, else prints a summary and exits 0.
"""

import csv
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RES = os.path.join(ROOT, "Resources")
ROUND_MOVES = ["Static", "Round", "Moving", "Add", "Remove"]
GEM_MOVES = ["Static", "Remove"]
HEIDONG_MOVES = ["heidong_Hit", "heidong_Hit01", "heidong_Static01", "heidong_Static02"]

faults = []


def fault(where, what):
    faults.append(f"{where}: {what}")


def rows(table, armature_col, file_col, count_col):
    """(armature, export file, bodyMode or None) for each row, numbered variants expanded."""
    with open(os.path.join(RES, "CSV", table), newline="") as f:
        lines = list(csv.reader(f))[1:]
    out = []
    for r in lines:
        if not r:
            continue
        arm, path = r[armature_col], r[file_col]
        count = int(r[count_col] or 0)
        mode = r[8] if table == "Bubble.csv" else None
        if count >= 1:
            out += [(arm % n, path % (n, n), mode) for n in range(1, count + 1)]
        else:
            out.append((arm, path, mode))
    return out


def check_armature(path, arm):
    where = f"{path} armature {arm.get('name')!r}"
    bones = arm.get("bones")
    if not isinstance(bones, list) or not bones:
        fault(where, "no bones")
        return {}
    index = {}
    folder = os.path.dirname(os.path.join(RES, path))
    for b in bones:
        name = b.get("name")
        if not name or name in index:
            fault(where, f"bone name {name!r} missing or used twice")
            continue
        parent = b.get("parent")
        if parent is not None and parent not in index:
            fault(where, f"bone {name!r}: parent {parent!r} is not an earlier bone")
        displays = b.get("displays", [])
        for d in displays:
            image = d if isinstance(d, str) else d.get("image")
            if image and not os.path.isfile(os.path.join(folder, image)):
                fault(where, f"bone {name!r}: picture {image!r} does not exist")
        shown = b.get("display", 0 if displays else -1)
        if not -1 <= shown < len(displays):
            fault(where, f"bone {name!r}: display {shown} out of range")
        index[name] = len(displays)
    for m in arm.get("movements", []):
        mname, duration = m.get("name", ""), m.get("duration", 0)
        at = f"{where} movement {mname!r}"
        if not isinstance(duration, int) or duration < 1:
            fault(at, "duration must be a whole number of at least 1")
            continue
        if len(mname) > 63:
            fault(at, "name longer than 63 characters")
        for bname, keys in m.get("bones", {}).items():
            if bname not in index:
                fault(at, f"no bone {bname!r}")
                continue
            last = -1
            for k in keys:
                frame = k.get("frame")
                if not isinstance(frame, int) or not last < frame <= duration:
                    fault(at, f"bone {bname!r}: key frame {frame} out of order or past {duration}")
                last = frame if isinstance(frame, int) else last
                if not -1 <= k.get("display", -1) < index[bname]:
                    fault(at, f"bone {bname!r}: display {k.get('display')} out of range")
                if not 0 <= k.get("opacity", 255) <= 255:
                    fault(at, f"bone {bname!r}: opacity {k.get('opacity')} out of range")
        for e in m.get("events", []):
            if not 0 <= e.get("frame", -1) <= duration or not e.get("name"):
                fault(at, f"bad event {e}")
            if "bone" in e and e["bone"] not in index:
                fault(at, f"event on unknown bone {e['bone']!r}")
    return {m.get("name"): m for m in arm.get("movements", [])}


def check_file(name, path, needed, pops):
    full = os.path.join(RES, path)
    try:
        with open(full) as f:
            doc = json.load(f)
    except (OSError, ValueError) as e:
        fault(path, f"cannot be read: {e}")
        return
    arms = {a.get("name"): a for a in doc.get("armatures", [])}
    if name not in arms:
        fault(path, f"has no armature {name!r}")
        return
    moves = check_armature(path, arms[name])
    for m in needed:
        if m not in moves:
            fault(path, f"armature {name!r} lacks movement {m!r}")
    for m in pops:
        if m in moves:
            events = moves[m].get("events", [])
            if len(events) != 1 or moves[m].get("loop"):
                fault(path, f"{m!r} must play once and carry exactly one frame event (has {len(events)})")


def preview(tool, path, name):
    full = os.path.join(RES, path)
    with open(full) as f:
        moves = [m["name"] for a in json.load(f)["armatures"] if a["name"] == name for m in a["movements"]]
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        for m in moves:
            r = subprocess.run([tool, full, name, m, os.path.join(tmp, "strip.png"), "--frames", "2"], env=env,
                               capture_output=True, text=True)
            if r.returncode != 0 or "warning" in r.stderr.lower():
                fault(path, f"armpreview on {m!r}: {(r.stderr.strip() or 'exit ' + str(r.returncode))}")


def main(argv):
    tool = None
    if len(argv) == 3 and argv[1] == "--armpreview":
        tool = argv[2]
    elif len(argv) != 1:
        print("usage: check_bubbles.py [--armpreview PATH]", file=sys.stderr)
        return 2
    files = 0
    for arm, path, mode in rows("Bubble.csv", 2, 9, 10):
        moves = ROUND_MOVES if mode == "0" else GEM_MOVES
        needed = [f"{arm}_{m}" for m in moves] + (HEIDONG_MOVES if arm == "heidong" else [])
        check_file(arm, path, needed, [f"{arm}_Remove"])
        files += 1
        if tool:
            preview(tool, path, arm)
        if mode == "0" and not os.path.isfile(os.path.join(RES, "Dots", arm + ".png")):
            fault("Dots", f"no dot picture Dots/{arm}.png")
    for table, needed in (("BubbleDown.csv", ["_Static", "_Hit"]), ("BubbleUp.csv", ["_Remove"])):
        for arm, path, _ in rows(table, 2, 6, 7):
            check_file(arm, path, [arm + m for m in needed], [])
            files += 1
            if tool:
                preview(tool, path, arm)
    if not os.path.isfile(os.path.join(RES, "Dots", "hong.png")):
        fault("Dots", "no plain dot picture Dots/hong.png")
    for line in faults:
        print(line)
    if faults:
        return 1
    print(f"check_bubbles: {files} export files and their dots are fine")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
