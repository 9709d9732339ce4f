#!/usr/bin/env python3
"""Screenshots of screens in every colour theme, at 540 x 960, under Xvfb.

    python3 scripts/theme-shots.py OUT_DIR [--binary build/release/hoplane]
                                   [--assets DIR] [--themes 0,3,bonus] [SHOT ...]

A SHOT is NAME=ARGS: the PNG's name and the game's arguments, for example
"defeat=--scene defeat-look" or "waiting=--frames 200". Without shots it takes the
screens of the look scenes and the waiting screen. Each theme is forced by a copy of
assets/ (links to the real files) whose ColorSettings holds that one theme in every
place, given to the game through HOPLANE_ASSETS; files are OUT_DIR/NAME-THEME.png.
--assets takes another assets folder (a copy of an older one, to compare).
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "assets"))
DEFAULT_SHOTS = [
    "waiting=--frames 200",
    "bonus-finish=--scene bonus-finish-look",
    "revive=--scene revive-look",
    "defeat=--scene defeat-look",
    "shop=--scene shop-look-0 --frames 90",
    "finish=--scene finish-look",
    "reward=--scene reward-look",
]


def themed_assets(source, root, theme, settings):
    """A copy of source (an assets folder) under root whose every theme is the given one."""
    shutil.copytree(source, root, copy_function=os.symlink,
                    ignore=lambda d, names: ["ColorSettings.json"] if d.endswith("configs") else [])
    one = settings["_bonusLevelColorData"] if theme == "bonus" else settings["ColorDatas"][int(theme)]
    s = dict(settings)
    s["ColorDatas"] = [one]
    s["PredefineColorDatas"] = []
    s["_bonusLevelColorData"] = one
    with open(os.path.join(root, "configs", "ColorSettings.json"), "w") as f:
        json.dump(s, f, indent=2)


def main(argv):
    args = argv[1:]
    if not args:
        print(__doc__)
        return 2
    out = args.pop(0)
    binary = os.path.join(HERE, "..", "build", "release", "hoplane")
    source = ASSETS
    if "--assets" in args:
        at = args.index("--assets")
        source = os.path.abspath(args[at + 1])
        del args[at:at + 2]
    with open(os.path.join(source, "configs", "ColorSettings.json")) as f:
        settings = json.load(f)
    themes = [str(i) for i in range(len(settings["ColorDatas"]))] + ["bonus"]
    shots = []
    while args:
        a = args.pop(0)
        if a == "--binary":
            binary = args.pop(0)
        elif a == "--themes":
            themes = args.pop(0).split(",")
        else:
            shots.append(a)
    shots = shots or DEFAULT_SHOTS
    os.makedirs(out, exist_ok=True)
    failed = 0
    for theme in themes:
        with tempfile.TemporaryDirectory() as tmp:
            assets = os.path.join(tmp, "assets")
            themed_assets(source, assets, theme, settings)
            for shot in shots:
                name, _, rest = shot.partition("=")
                png = os.path.join(out, "%s-%s.png" % (name, theme))
                data = os.path.join(tmp, "data-" + name)
                cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", binary, "--fixed-step",
                       "--seed", "1", "--data-dir", data, "--screenshot", png] + rest.split()
                env = dict(os.environ, HOPLANE_ASSETS=assets, SDL_VIDEO_WINDOW_SIZE="540x960")
                r = subprocess.run(cmd, env=env, capture_output=True, text=True)
                ok = r.returncode == 0 and os.path.exists(png)
                failed += not ok
                print(("wrote %s" % png) if ok else
                      ("FAILED %s (exit %d): %s" % (png, r.returncode, r.stderr.strip()[-300:])))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
