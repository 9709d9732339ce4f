#!/usr/bin/env python3
"""Warm start-up of the game to its first frame, median of N runs.

Two measures, each from the moment the process is spawned:
  headless  until the frame-statistics line of `--headless --frames 1` is printed: start-up,
            the first frame and the scene's teardown (a headless run presents nothing);
  window    until the first frame is presented (the first buffer swap, caught by the
            preloaded FirstFrame.c, which ends the process there). Needs a display: run the
            script under `xvfb-run -a -s "-screen 0 1280x1024x24"`; skipped without one.
And the frame that hands the intro over to the game scene (it builds the game and its
services), as the longest frame of `--headless --frames 200`:
  handover  that frame's time (the intro's frames themselves cost well under 1 ms).
Every run gets a fresh data directory (a first start: empty store, new log); one discarded
run per binary warms the file cache first; with two binaries the runs alternate, so both
see the same machine load.

  bench/startup/startup.py [--runs 10] BINARY [OTHER_BINARY]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def build_shim(tmp):
    out = os.path.join(tmp, "libfirstframe.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", out,
                    os.path.join(HERE, "FirstFrame.c"), "-ldl"], check=True)
    return out


def headless_ms(binary, tmp):
    data = tempfile.mkdtemp(dir=tmp)
    t0 = time.monotonic_ns()
    p = subprocess.Popen([binary, "--headless", "--frames", "1", "--data-dir", data],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    t1 = None
    for line in p.stdout:
        if line.startswith('{"frames"'):
            t1 = time.monotonic_ns()
            break
    p.stdout.read()
    p.wait()
    shutil.rmtree(data, ignore_errors=True)
    if t1 is None:
        raise RuntimeError(binary + " printed no frame statistics")
    return (t1 - t0) / 1e6


def handover_ms(binary, tmp):
    data = tempfile.mkdtemp(dir=tmp)
    out = subprocess.run([binary, "--headless", "--frames", "200", "--data-dir", data],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    shutil.rmtree(data, ignore_errors=True)
    for line in out.splitlines():
        if line.startswith('{"frames"'):
            return json.loads(line)["frame_us_max"] / 1e3
    raise RuntimeError(binary + " printed no frame statistics")


def window_ms(binary, tmp, shim):
    data = tempfile.mkdtemp(dir=tmp)
    stamp = os.path.join(data, "first-frame")
    env = dict(os.environ, LD_PRELOAD=shim, HOPLANE_FIRST_FRAME_FILE=stamp)
    t0 = time.monotonic_ns()
    subprocess.run([binary, "--frames", "2", "--data-dir", data], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        with open(stamp) as f:
            t1 = int(f.read())
    except (OSError, ValueError):
        raise RuntimeError(binary + " presented no frame (is there a display?)")
    finally:
        shutil.rmtree(data, ignore_errors=True)
    return (t1 - t0) / 1e6


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--runs", type=int, default=10)
    ap.add_argument("binaries", nargs="+")
    args = ap.parse_args()
    if len(args.binaries) > 2:
        ap.error("one binary, or two to compare")
    tmp = tempfile.mkdtemp(prefix="hoplane-startup-")
    try:
        shim = build_shim(tmp)
        modes = [("headless", lambda b: headless_ms(b, tmp)),
                 ("handover", lambda b: handover_ms(b, tmp))]
        if os.environ.get("DISPLAY"):
            modes.append(("window", lambda b: window_ms(b, tmp, shim)))
        else:
            print("no DISPLAY: window measure skipped (run under xvfb-run)", file=sys.stderr)
        results = {}
        for mode, measure in modes:
            for b in args.binaries:
                measure(b)  # warm-up, discarded
            times = {b: [] for b in args.binaries}
            for _ in range(args.runs):
                for b in args.binaries:
                    times[b].append(measure(b))
            for b in args.binaries:
                t = times[b]
                results[(mode, b)] = statistics.median(t)
                print(f"{mode:8} {b}: median {statistics.median(t):7.2f} ms  "
                      f"min {min(t):7.2f}  max {max(t):7.2f}  ({len(t)} runs)")
            if len(args.binaries) == 2:
                a, b = args.binaries
                print(f"{mode:8} ratio {results[(mode, b)] / results[(mode, a)]:.3f} "
                      f"(second / first)")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
