#!/usr/bin/env python3
"""A long session: many races headless in one process, and what it costs in memory and disk.

Plays `hoplane --headless --play N --bot` from a fresh data directory and reads the game's
peak resident memory (VmHWM) as the race lines come: after the early races (40 by default)
and after the last one. Then the sizes of hoplane.log and analytics.jsonl (and of their
one kept older file each). With --check it exits 1 when the peak at the end is more than
10 % above the early one, or a file is past its cap.

  bench/soak/soak.py [--races 3000] [--early 40] [--seed 1] [--check] BINARY
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

# The caps of the two growing files (README, "Saves and logs"): each is started afresh past
# its cap, the older part kept as one file beside it.
CAPS = {"hoplane.log": 1 << 20, "analytics.jsonl": 1 << 20}
OLDER = {"hoplane.log": "hoplane.1.log", "analytics.jsonl": "analytics.1.jsonl"}
GROWTH_ALLOWED = 1.10


def status_kib(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("binary")
    ap.add_argument("--races", type=int, default=3000)
    ap.add_argument("--early", type=int, default=40)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--data-dir", help="keep the run's data here (default: a temporary one)")
    ap.add_argument("--check", action="store_true", help="exit 1 past the growth or a cap")
    args = ap.parse_args()
    if args.early >= args.races:
        ap.error("--early must be below --races")

    tmp = None
    data = args.data_dir
    if not data:
        tmp = tempfile.mkdtemp(prefix="hoplane-soak-")
        data = os.path.join(tmp, "data")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOPLANE_LOG_QUIET="1")
    # One race more than measured: the process is still alive when the last line is read;
    # it then ends as a session does (its files flushed and closed).
    cmd = [args.binary, "--headless", "--play", str(args.races + 1), "--bot",
           "--seed", str(args.seed), "--data-dir", data]
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env,
                            text=True)
    races, early, end = 0, None, None
    try:
        for line in proc.stdout:
            if not line.startswith("{"):
                continue
            races += 1
            if races == args.early:
                early = (status_kib(proc.pid, "VmHWM"), status_kib(proc.pid, "VmRSS"))
            if races == args.races:
                end = (status_kib(proc.pid, "VmHWM"), status_kib(proc.pid, "VmRSS"))
        proc.wait()
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    if end is None:
        print(f"the game ended after {races} of {args.races} races", file=sys.stderr)
        return 2

    def size(name):
        path = os.path.join(data, name)
        return os.path.getsize(path) if os.path.exists(path) else 0

    files = {name: {"bytes": size(name), "older_bytes": size(OLDER[name]), "cap": cap}
             for name, cap in CAPS.items()}
    growth = end[0] / early[0] if early[0] else 0.0
    report = {
        "races": args.races,
        "early_races": args.early,
        "peak_rss_kib_early": early[0],
        "peak_rss_kib_end": end[0],
        "rss_kib_early": early[1],
        "rss_kib_end": end[1],
        "peak_growth": round(growth, 4),
        "files": files,
    }
    print(json.dumps(report))
    if tmp:
        shutil.rmtree(tmp, ignore_errors=True)
    if args.check:
        bad = []
        if growth > GROWTH_ALLOWED:
            bad.append(f"peak RSS grew {growth:.3f}x from race {args.early} to {args.races}")
        for name, f in files.items():
            if f["bytes"] > f["cap"] or f["older_bytes"] > f["cap"]:
                bad.append(f"{name} past its cap of {f['cap']} bytes")
        for b in bad:
            print(b, file=sys.stderr)
        return 1 if bad else 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
