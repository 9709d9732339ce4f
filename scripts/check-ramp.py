#!/usr/bin/env python3
"""Checks the level ramp: how the three bots fare on the shipped levels.

    python3 scripts/check-ramp.py LEVELS_TOOL [--races N] [--jobs J] [--sample]
                                  [--bots ideal,human,hold] [LEVEL...]

Plays each level N times (8 by default) with every bot profile through
`hoplane-levels play` (J plays at once, 2 by default) and checks:

- the ideal bot wins every level in at least 7 of 8 races;
- the hold bot (never lets go) wins at most 1 of 8 from Easy04 on and on every Medium
  and Hard level: from there on every level asks the player to let go;
- the human-like bot wins Easy01-05 at least 90 %, Easy06-15 70 %, the rest of Easy
  55 %, Medium 45 %, Hard 30 %, no level below 25 %, and neighbouring levels of a list
  (when both are played) differ by at most 25 points;
- the ideal bot's median time rises across Easy: the first level at most 9 s, the last
  at least 22 s (when played).

--bots plays and checks only those profiles' figures (the time is the ideal bot's).
With no LEVEL every level of the catalogue is played; --sample plays a fixed spread of
them (what ctest runs). Prints one table row per level and one line per figure out of
bounds; exits 1 when any is.
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PROFILES = ("ideal", "human", "hold")
SAMPLE = ["Easy01", "Easy04", "Easy05", "Easy06", "Easy12", "Easy20", "Easy33", "Easy50",
          "Medium03", "Medium10", "Hard04", "Hard11"]
LINE = re.compile(r"^(\S+) \((\w+)\): won (\d+) of (\d+) races \(\d+%\); finish time median "
                  r"([\d.]+) s")


def catalogue():
    with open(os.path.join(ROOT, "assets", "configs", "LevelStorage.json"), encoding="utf-8") as f:
        storage = json.load(f)
    return [name for group in storage["_levelConfig"] for name in group["Levels"]]


def number(level):
    m = re.match(r"([A-Za-z]+)(\d+)$", level)
    return (m.group(1), int(m.group(2))) if m else (level, 0)


def human_floor(level):
    group, n = number(level)
    if group == "Easy":
        return 0.9 if n <= 5 else 0.7 if n <= 15 else 0.55
    return {"Medium": 0.45, "Hard": 0.30}.get(group, 0.25)


def needs_letting_go(level):
    group, n = number(level)
    return group in ("Medium", "Hard") or (group == "Easy" and n >= 4)


def play(tool, level, profile, races):
    path = os.path.join(ROOT, "assets", "levels", level + ".json")
    out = subprocess.run([tool, "play", path, "--races", str(races), "--bot", profile],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, check=False)
    for line in out.stdout.splitlines():
        m = LINE.match(line)
        if m:
            return int(m.group(3)), int(m.group(4)), float(m.group(5)), out.returncode
    raise RuntimeError("%s with the %s bot: no figures (exit %d)\n%s"
                       % (level, profile, out.returncode, out.stdout[-2000:]))


def check(levels, figures, profiles=PROFILES):
    """The figures out of bounds, as lines."""
    faults = []
    if "ideal" in profiles:
        faults += check_ideal(levels, figures)
    for level in levels:
        for profile in profiles:
            if figures[(level, profile)][3] != 0:
                faults.append("%s: the %s bot's play exited %d (stranded walkers?)"
                              % (level, profile, figures[(level, profile)][3]))
    if "hold" in profiles:
        for level in levels:
            wins, races, _, _ = figures[(level, "hold")]
            if needs_letting_go(level) and wins * 8 > races:
                faults.append("%s: holding through won %d of %d (at most 1 of 8 wanted)"
                              % (level, wins, races))
    if "human" in profiles:
        faults += check_human(levels, figures)
    return faults


def check_ideal(levels, figures):
    faults = []
    for level in levels:
        wins, races, _, rc = figures[(level, "ideal")]
        if wins * 8 < 7 * races:
            faults.append("%s: the ideal bot won %d of %d (at least 7 of 8 wanted)" % (level, wins, races))
    easy = [e for e in catalogue() if number(e)[0] == "Easy"]
    if easy and easy[0] in levels and figures[(easy[0], "ideal")][2] > 9:
        faults.append("%s: the ideal bot's median time is %.1f s (at most 9 s wanted)"
                      % (easy[0], figures[(easy[0], "ideal")][2]))
    if easy and easy[-1] in levels and figures[(easy[-1], "ideal")][2] < 22:
        faults.append("%s: the ideal bot's median time is %.1f s (at least 22 s wanted)"
                      % (easy[-1], figures[(easy[-1], "ideal")][2]))
    return faults


def check_human(levels, figures):
    faults = []

    def rate(level, profile):
        wins, races, _, _ = figures[(level, profile)]
        return wins / races if races else 0.0

    for level in levels:
        h = rate(level, "human")
        floor = max(0.25, human_floor(level))
        if h + 1e-9 < floor:
            faults.append("%s: the human-like bot won %.0f %% (at least %.0f %% wanted)"
                          % (level, 100 * h, 100 * floor))
    by_number = {number(level): level for level in levels}
    for (group, n), level in sorted(by_number.items()):
        before = by_number.get((group, n - 1))
        if before and abs(rate(level, "human") - rate(before, "human")) > 0.25 + 1e-9:
            faults.append("%s: the human-like bot's win rate differs from %s's by %.0f points"
                          % (level, before, 100 * abs(rate(level, "human") - rate(before, "human"))))
    return faults


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("tool")
    ap.add_argument("levels", nargs="*")
    ap.add_argument("--races", type=int, default=8)
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--sample", action="store_true")
    ap.add_argument("--bots", default=",".join(PROFILES))
    args = ap.parse_args()
    profiles = tuple(p for p in PROFILES if p in args.bots.split(","))
    if not profiles or set(args.bots.split(",")) - set(PROFILES):
        ap.error("--bots takes a comma-separated list of ideal, human and hold")
    levels = args.levels or (SAMPLE if args.sample else catalogue())
    jobs = [(level, profile) for level in levels for profile in profiles]
    figures = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        running = {pool.submit(play, args.tool, level, profile, args.races): (level, profile)
                   for level, profile in jobs}
        for done in concurrent.futures.as_completed(running):
            figures[running[done]] = done.result()
    print("| level | " + " | ".join(p + (" | ideal median (s)" if p == "ideal" else "")
                                     for p in profiles) + " |")
    print("|---" * (len(profiles) + 1 + ("ideal" in profiles)) + "|")
    for level in levels:
        cells = []
        for profile in profiles:
            wins, races, median, _ = figures[(level, profile)]
            cells.append("%d/%d" % (wins, races))
            if profile == "ideal":
                cells.append("%.1f" % median)
        print("| %s | %s |" % (level, " | ".join(cells)))
    faults = check(levels, figures, profiles)
    for f in faults:
        print("check-ramp: " + f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
