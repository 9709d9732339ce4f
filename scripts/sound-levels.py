#!/usr/bin/env python3
"""Prints each sound of assets/sounds/: length, peak (dBFS, from sox) and loudness.

The loudness is EBU R128 integrated LUFS (ffmpeg's ebur128 filter) of the sound played
back to back for at least 3 s, so an effect shorter than the meter's 400 ms window is
measured by its own level rather than by the silence around it.

    python3 scripts/sound-levels.py [NAME ...]
"""
import glob
import math
import os
import re
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")


def stats(path):
    out = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True).stderr
    peak = float(re.search(r"Pk lev dB\s+(-?[\d.]+|-inf)", out).group(1))
    length = float(re.search(r"Length s\s+([\d.]+)", out).group(1))
    return length, peak


def lufs(path, length):
    times = max(1, math.ceil(3.0 / max(length, 1e-3)))
    graph = f"aloop=loop={times - 1}:size={int(length * 48000) + 48000},ebur128"
    out = subprocess.run(["ffmpeg", "-nostats", "-hide_banner", "-i", path, "-af",
                          f"aresample=48000,{graph}", "-f", "null", "-"],
                         capture_output=True, text=True).stderr
    return float(re.findall(r"I:\s+(-?[\d.]+) LUFS", out)[-1])


def main():
    names = sys.argv[1:] or sorted(os.path.basename(p)[:-4] for p in glob.glob(ROOT + "/*.ogg"))
    print(f"{'sound':18} {'seconds':>7} {'peak dBFS':>9} {'LUFS':>6}")
    for name in names:
        path = os.path.join(ROOT, name + ".ogg")
        length, peak = stats(path)
        print(f"{name:18} {length:7.3f} {peak:9.1f} {lufs(path, length):6.1f}")


if __name__ == "__main__":
    main()
