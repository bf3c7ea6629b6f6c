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

    tools/leveldesign/tune.py --stars --autoplay build/dev/tools/autoplay --levels 1-100 --seeds 30 -j 6

sets the star scores instead, once the shots are set and levelgen.py has written them: it plays every
seed with the levels as shipped, reads the score of each won play and places the three star scores
among those scores (star_targets below) in tools/leveldesign/stars.json, which levelgen.py reads too.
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
STARS_FILE = os.path.join(HERE, "stars.json")
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import levelgen  # noqa: E402


def target(number):
    """The share of seeds a level should be won on: the difficulty curve of the map. A line falls from
    82 % at level 11 to 47 % at level 100; within each ten the levels climb along it, its first and
    sixth levels are breathers well above it and its tenth, the finale, lies below it. The lowest
    point (the last finale) stays near 40 %, so a person, who plays worse than the autoplayer, still
    has a fair chance with the +5 booster or a continue, and no generated level aims above 86 %."""
    if number <= FIRST_LEVELS:
        return 0.9
    line = 0.82 - 0.35 * (number - 11) / (levelgen.LEVEL_COUNT - 11)
    pos = (number - 11) % 10
    if pos in (0, 5):
        return min(0.86, line + 0.10)  # a breather
    return line + STEP_IN_TEN[pos]


# Within a ten: each stretch between breathers climbs, and the finale is the hardest of the ten.
STEP_IN_TEN = {1: 0.04, 2: 0.02, 3: 0.0, 4: -0.02, 6: 0.02, 7: 0.0, 8: -0.03, 9: -0.08}


def star_targets(number):
    """The shares of won plays that should earn at least two stars and three stars: a plain win always
    earns one; two stars on 85 % of wins at level 1 down to 60 % at level 100, three stars on half
    of them at level 1 down to a quarter at level 100. The first levels teach, and a newcomer who wins
    them tidily should not go away with one star because the jars were unkind (a win's score there is
    mostly luck: the autoplayer's wins of level 1 all keep 22 to 27 of their 30 shots and score 22,435
    to 37,280): there two stars come with all but the unluckiest of the wins and three with 70 %."""
    if number <= FIRST_LEVELS:
        return 0.97, 0.70
    t = (number - 1) / (levelgen.LEVEL_COUNT - 1)
    return 0.85 - 0.25 * t, 0.50 - 0.25 * t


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


def play(autoplay, resources, level, seed, script_out=None):
    """One seed of one level: (won, shots left). With `script_out` (a file name) also the score of a won
    play, read from the comment of the script the autoplayer writes: (won, shots left, score or None)."""
    cmd = [autoplay, "--resources", resources, "--level", str(level), "--seeds", "1", "--first-seed",
           str(seed), "-j", "1", "--json"]
    if script_out:
        cmd += ["--script-out", script_out]
    out = subprocess.run(cmd, capture_output=True, text=True, check=False)
    for line in out.stdout.splitlines():
        line = line.strip()
        if line.startswith("{"):
            rec = json.loads(line)
            won, left = bool(rec["wins"]), float(rec["mean_shots_left"])
            if not script_out:
                return won, left
            score = None
            if won:
                with open(script_out, encoding="utf-8") as f:
                    m = SCORE_RE.search(f.readline())
                if not m:
                    raise RuntimeError(f"no score in the script of level {level} seed {seed}")
                score = int(m.group(1))
            return won, left, score
    raise RuntimeError(f"autoplay gave no result for level {level} seed {seed}: {out.stderr.strip()}")


# The first line of a won play's script: "# autoplay: level 12, seed 3: won with 2 stars, score 5400, ..."
SCORE_RE = re.compile(r"^# autoplay: level \d+, seed \d+: won with \d+ stars?, score (\d+),")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--autoplay", help="the autoplay program (build/<dir>/tools/autoplay)")
    ap.add_argument("--levels", default=f"1-{levelgen.LEVEL_COUNT}")
    ap.add_argument("--seeds", type=int, default=30)
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("-j", type=int, default=6)
    ap.add_argument("--from-log", help="take the plays from the output of an earlier run instead of "
                                       "playing (to try another curve)")
    ap.add_argument("--stars", action="store_true",
                    help="set the star scores instead of the shots: play every seed with the shipped "
                         "levels' own shots and place the stars among the scores of the won plays "
                         "(stars.json)")
    ap.add_argument("--refine", metavar="STARS_LOG",
                    help="with --from-log: retune only the levels whose plays as shipped (the log of a "
                         "--stars run) missed their target by more than 5 points, from those plays")
    args = ap.parse_args()

    levels = {lv.number: lv for lv in levelgen.all_levels()}
    wanted = [n for n in parse_range(args.levels) if n in levels]
    if args.stars:
        if args.from_log:
            scores = read_scores_log(args.from_log)
            wanted = [n for n in wanted if n in scores]
        else:
            if not args.autoplay:
                ap.error("--autoplay is needed to play")
            scores = score_all(args, levels, wanted)
        choose_stars(wanted, scores)
        return 0
    if args.from_log:
        needs, generous = read_log(args.from_log)
        wanted = [n for n in wanted if n in needs]
        args.seeds = max(len(v) for v in needs.values())
        if args.refine:
            wanted = refine(args.refine, levels, wanted, needs)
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


def score_all(args, levels, wanted):
    """Plays every seed of every wanted level as shipped (its own shots) and answers, by level, the
    plays by seed: (won, shots left, score). The same plays as the proof's (scripts/level-report)."""
    resources = os.path.join(ROOT, "Resources")
    work = tempfile.mkdtemp(prefix="shootpop-stars-")
    plays = {n: {} for n in wanted}
    seeds = range(args.first_seed, args.first_seed + args.seeds)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.j) as pool:
        jobs = {pool.submit(play, args.autoplay, resources, n, s, os.path.join(work, f"{n}-{s}.txt")): (n, s)
                for n in wanted for s in seeds}
        for job in concurrent.futures.as_completed(jobs):
            n, s = jobs[job]
            plays[n][s] = job.result()
            if len(plays[n]) == args.seeds:
                won = sum(1 for p in plays[n].values() if p[0])
                by = " ".join(f"{k}:{p[2]}/{int(round(p[1]))}" if p[0] else f"{k}:-"
                              for k, p in sorted(plays[n].items()))
                print(f"Level_{n}: scored {won}/{args.seeds} with {levels[n].shots} shots; by seed {by}", flush=True)
    shutil.rmtree(work, ignore_errors=True)
    return {n: [p[2] for p in plays[n].values() if p[0]] for n in wanted}


def read_scores_log(path):
    scores = {}
    line_re = re.compile(r"Level_(\d+): scored \d+/\d+ with \d+ shots; by seed (.*)$")
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = line_re.match(line.strip())
            if m:
                scores[int(m.group(1))] = [int(x.split(":")[1].split("/")[0]) for x in m.group(2).split()
                                           if not x.endswith(":-")]
    return scores


def refine(path, levels, wanted, needs):
    """Puts the plays of a --stars run (the levels as shipped, the proof's plays) in place of the generous
    ones where the shipped shots missed the target by more than 5 points, and answers those levels.
    A seed won as shipped needs the shots it used (plays as shipped do win on their last shot); a seed
    lost as shipped keeps the generous play's need, but no fewer than one more than it lost with."""
    line_re = re.compile(r"Level_(\d+): scored (\d+)/(\d+) with (\d+) shots; by seed (.*)$")
    missed = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = line_re.match(line.strip())
            if not m or int(m.group(1)) not in wanted:
                continue
            n, won, count, shots = (int(m.group(i)) for i in range(1, 5))
            if abs(won / count - target(n)) <= 0.05:
                continue
            by = BY_SEED.get(n, {})
            for item in m.group(5).split():
                seed, _, play = item.partition(":")
                seed = int(seed)
                if play == "-":
                    by[seed] = None if by.get(seed) is None else max(by[seed], shots)
                else:
                    # It won with that many shots, the last one included (choose() adds one to a need).
                    by[seed] = shots - int(play.split("/")[1]) - 1
            BY_SEED[n] = by
            needs[n] = [by[k] for k in sorted(by)]
            missed.append(n)
    return missed


def roundest_above(lo, hi):
    """The roundest whole number x with lo < x <= hi (hi when none is rounder)."""
    for step in (10000, 5000, 1000, 500, 100, 50, 10):
        x = (int(lo) // step + 1) * step
        if x <= hi:
            return x
    return int(hi)


def star_scores(scores, share2, share3):
    """Star scores placed among the won plays' scores: the highest share3 of them reach three stars,
    the highest share2 two, and every won play one (the first star lies at about half the lowest
    score, so a person's plain win clears it too: reaching the goal below it loses the level)."""
    w = sorted(scores)
    count = len(w)
    star1 = roundest_above(0.4 * w[0], 0.6 * w[0])

    def split(k):
        # The star score that k of the plays reach: above the (count - k)th score, at most the next.
        return w[count - k - 1], w[count - k]

    def nearest(share, ks):
        ks = [k for k in ks if split(k)[0] < split(k)[1]]
        return min(ks, key=lambda k: (abs(k / count - share), k)) if ks else None

    k3 = nearest(share3, range(1, count))
    if k3 is None:  # one play, or every play the same score: nobody reaches three
        return [star1, roundest_above(star1, w[0]), roundest_above(w[-1], 2 * w[-1] + 10)]
    k2 = nearest(share2, range(k3 + 1, count))
    star2 = roundest_above(*split(k2)) if k2 else roundest_above(star1, w[0])
    return [star1, star2, roundest_above(*split(k3))]


def choose_stars(wanted, scores):
    table = {}
    if os.path.exists(STARS_FILE):
        with open(STARS_FILE, encoding="utf-8") as f:
            table = {int(k): v for k, v in json.load(f).items()}
    for n in wanted:
        if not scores[n]:
            print(f"Level_{n:<3} no won play: the stars stay as they are")
            continue
        share2, share3 = star_targets(n)
        table[n] = star_scores(scores[n], share2, share3)
        won = len(scores[n])
        got = [sum(1 for x in scores[n] if x >= t) / won for t in table[n]]
        print(f"Level_{n:<3} stars {table[n][0]:>6} {table[n][1]:>6} {table[n][2]:>6}   (of {won} wins: "
              f"{100 * got[1]:.0f} % two or three, target {100 * share2:.0f} %; {100 * got[2]:.0f} % three, "
              f"target {100 * share3:.0f} %)")
    with open(STARS_FILE, "w", encoding="utf-8") as f:
        f.write("{\n" + ",\n".join(f'"{k}": {json.dumps(table[k])}' for k in sorted(table)) + "\n}\n")
    print(f"wrote {STARS_FILE}; now run tools/leveldesign/levelgen.py")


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
