#!/usr/bin/env python3
"""Sets the shots of the shipped levels from what the autoplayer needs to win them.

    tools/leveldesign/tune.py --autoplay build/dev/tools/autoplay --levels 31-100 --seeds 30 -j 6

For every level it plays each seed once with plenty of shots (the level's own shots plus a third, at
least 15 more), so that every seed the autoplayer can win at all is won, and notes how many shots
each win took. The level's shots are then the fewest with which the level's target share of those
seeds would have been won (TARGET below: breathers easy, chapter finales hard, never outside the
30 to 95 percent band). It writes them to tools/leveldesign/shots.json, which levelgen.py reads;
run levelgen.py after it, then prove the result with `autoplay --levels 1-100 --seeds 30`.

The shots a play needs do not depend on how many it has: the ready bubbles are drawn from the seed
and the autoplayer picks its aims from the board, so one generous play per seed gives the whole
picture. The proof run afterwards checks exactly that.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SHOTS_FILE = os.path.join(HERE, "shots.json")
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import levelgen  # noqa: E402


def target(number):
    """The share of seeds a level should be won on: the difficulty curve of the map. The autoplayer
    plays better than most people, so the curve keeps to the easy side of the 30 to 95 percent band,
    with room on both sides for the seeds it was not tuned on."""
    if number <= FIRST_LEVELS:
        return 0.9
    first = number < levelgen.FIRST_LATER
    pos = (number - (11 if first else levelgen.FIRST_LATER)) % 10
    if pos in (0, 5):
        return 0.8  # a breather
    if pos == 9:
        return 0.5  # the ten's finale
    return 0.8 - 0.025 * pos  # 0.775 .. 0.6 through the ten


# The first levels teach: they keep the shots they were drawn with (the autoplayer wins them with a
# handful) and only get more when it cannot win them often enough.
FIRST_LEVELS = 10
# The seeds of `datacheck --play`, the checker's fast mode (tools/datacheck.cpp).
FAST_SEEDS = (1, 2, 3)
# Shots each seed's won play took, by level (None: not won).
BY_SEED = {}


def parse_range(text):
    """Levels as "A-B", "N" or a comma list of either."""
    out = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        out += range(int(a), int(b or a) + 1)
    return out


def play(autoplay, resources, level, seed):
    cmd = [autoplay, "--resources", resources, "--level", str(level), "--seeds", "1", "--first-seed",
           str(seed), "-j", "1", "--json"]
    out = subprocess.run(cmd, capture_output=True, text=True, check=False)
    for line in out.stdout.splitlines():
        line = line.strip()
        if line.startswith("{"):
            rec = json.loads(line)
            return bool(rec["wins"]), float(rec["mean_shots_left"])
    raise RuntimeError(f"autoplay gave no result for level {level} seed {seed}: {out.stderr.strip()}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--autoplay", help="the autoplay program (build/<dir>/tools/autoplay)")
    ap.add_argument("--levels", default=f"1-{levelgen.LEVEL_COUNT}")
    ap.add_argument("--seeds", type=int, default=30)
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("-j", type=int, default=6)
    ap.add_argument("--from-log", help="take the plays from the output of an earlier run instead of "
                                       "playing (to try another curve)")
    args = ap.parse_args()

    levels = {lv.number: lv for lv in levelgen.all_levels()}
    wanted = [n for n in parse_range(args.levels) if n in levels]
    if args.from_log:
        needs, generous = read_log(args.from_log)
        wanted = [n for n in wanted if n in needs]
        args.seeds = max(len(v) for v in needs.values())
    else:
        if not args.autoplay:
            ap.error("--autoplay is needed to play")
        needs, generous = play_all(args, levels, wanted)
    choose(args, levels, wanted, needs, generous)
    return 0


def read_log(path):
    needs, generous = {}, {}
    line_re = re.compile(r"Level_(\d+): won (\d+)/(\d+) with (\d+) shots, needing \[([\d, ]*)\]")
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = line_re.match(line)
            if m:
                n, won, seeds, shots = (int(m.group(i)) for i in range(1, 5))
                wins = [int(x) for x in m.group(5).split(",") if x.strip()]
                needs[n] = wins + [None] * (seeds - won)
                generous[n] = shots
                by = line.partition("; by seed ")[2].split()
                if by:
                    BY_SEED[n] = {int(a): (None if b == "-" else int(b)) for a, b in (x.split(":") for x in by)}
    return needs, generous


def play_all(args, levels, wanted):
    work = tempfile.mkdtemp(prefix="shootpop-tune-")
    resources = os.path.join(work, "Resources")
    shutil.copytree(os.path.join(ROOT, "Resources"), resources)
    generous = {}
    for n in wanted:
        generous[n] = levels[n].shots + max(15, levels[n].shots // 3)
        path = os.path.join(resources, "Level", f"Level_{n}.json")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        text = re.sub(r'"BallNumber": \d+', f'"BallNumber": {generous[n]}', text)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    needs = {n: [] for n in wanted}
    by_seed = {n: {} for n in wanted}
    seeds = range(args.first_seed, args.first_seed + args.seeds)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.j) as pool:
        jobs = {pool.submit(play, args.autoplay, resources, n, s): (n, s) for n in wanted for s in seeds}
        for job in concurrent.futures.as_completed(jobs):
            n, s = jobs[job]
            won, left = job.result()
            needs[n].append(generous[n] - int(round(left)) if won else None)
            by_seed[n][s] = needs[n][-1]
            BY_SEED[n] = by_seed[n]
            if len(needs[n]) == args.seeds:
                done = sorted(x for x in needs[n] if x is not None)
                seeds_text = " ".join(f"{k}:{'-' if v is None else v}" for k, v in sorted(by_seed[n].items()))
                print(f"Level_{n}: won {len(done)}/{args.seeds} with {generous[n]} shots, needing {done}"
                      f"; by seed {seeds_text}", flush=True)
    shutil.rmtree(work, ignore_errors=True)
    return needs, generous


def choose(args, levels, wanted, needs, generous):
    shots = {}
    if os.path.exists(SHOTS_FILE):
        with open(SHOTS_FILE, encoding="utf-8") as f:
            shots = {int(k): v for k, v in json.load(f).items()}
    for n in wanted:
        wins = sorted(x for x in needs[n] if x is not None)
        share = target(n)
        k = max(1, round(share * args.seeds))
        if len(wins) < k:
            # The autoplayer cannot reach the target even with plenty of shots: give it all it took.
            chosen = generous[n]
            note = f"won {len(wins)}/{args.seeds} with {generous[n]} shots: below the target"
        else:
            # The shots whose share of won seeds comes nearest the target (fewer shots on a tie): plays
            # that need the same number of shots make the share jump, and the jump must not land on
            # the edge of the band.
            # A play wins with one shot more than it took with plenty: on its last shot the launcher
            # holds no next bubble to swap to, so a play that needs every shot it has plays its end
            # otherwise (and the proof showed such plays lost).
            def won_with(x):
                return sum(1 for w in wins if w + 1 <= x) / args.seeds
            options = sorted({max(10, w + 1) for w in wins})
            chosen = min(options, key=lambda x: (abs(won_with(x) - share), x))
            note = (f"target {share:.2f}: {round(won_with(chosen) * args.seeds)}/{args.seeds} seeds need "
                    f"at most {chosen}")
            if n <= FIRST_LEVELS and chosen < levels[n].shots:
                chosen = levels[n].shots
                note += f"; keeps its {chosen}"
        # The checker's fast mode plays the first few seeds only: one of them at least must be won.
        fast = [BY_SEED.get(n, {}).get(s) for s in FAST_SEEDS]
        fast = [x for x in fast if x is not None]
        if fast and min(fast) + 1 > chosen:
            chosen = min(fast) + 1
            note += f"; {chosen} to win one of the fast check's seeds {FAST_SEEDS[0]}-{FAST_SEEDS[-1]}"
        shots[n] = chosen
        print(f"Level_{n:<3} shots {levels[n].shots:>3} -> {chosen:>3}   ({note})")
    with open(SHOTS_FILE, "w", encoding="utf-8") as f:
        json.dump({str(k): shots[k] for k in sorted(shots)}, f, indent=0)
        f.write("\n")
    print(f"wrote {SHOTS_FILE}; now run tools/leveldesign/levelgen.py")


if __name__ == "__main__":
    sys.exit(main())
