#!/usr/bin/env python3
"""Writes the shipped level set to assets/levels/ (deterministic: same output every run).

    python3 scripts/make-levels.py

Ten Easy levels of growing length (20 to 80 platforms) and four crystal-rich bonus
levels, each with one player lane between two computer lanes. The format is described
in assets/levels/README.md.
"""
import json
import math
import os
import random
import sys

from kits import kit_modules

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "levels")

PLATFORM_SCALE = [1.2, 0.4, 1.6]   # along the lane, height, across
LANES = [("Player", 0.0), ("AI", 3.5), ("AI", -3.5)]  # lane order: player first


def r(v):
    return round(v, 3)


def local(offset, scale):
    """A world-size offset as a local position under a scaled platform."""
    return [r(o / s) for o, s in zip(offset, scale)]


def anchors(scale, kind):
    """Child nodes every platform carries, at the top face (local unit-cube space)."""
    top = 0.5
    kids = [
        {"name": "L", "position": [0, top, local([0, 0, 0.3], scale)[2]]},
        {"name": "R", "position": [0, top, local([0, 0, -0.3], scale)[2]]},
        {"name": "Target", "position": [0.5, top, 0]},
    ]
    if kind in ("StartPlatform", "CheckPointPlatform"):
        kids.append({"name": "Start", "position": [0, top + local([0, 0.6, 0], scale)[1], 0]})
    if kind == "CheckPointPlatform":
        kids.append({"name": "Trigger", "tag": "CheckPoint", "layer": 0, "position": [0, top + 1.0, 0],
                     "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1, 2, 1]},
                                    {"type": "CheckPointTrigger"}]})
    if kind == "FinishPlatform":
        kids += [
            {"name": "Stand", "position": [0, top, 0]},
            {"name": "Camera", "position": local([-6, 5, 0], scale), "rotation": [30, 90, 0]},
            {"name": "Salut", "active": False, "position": local([1.5, 3, 0], scale)},
            {"name": "FinishZone", "tag": "Finish", "layer": 0, "position": [0, top + local([0, 1, 0], scale)[1], 0],
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1, local([0, 2, 0], scale)[1], 1]}]},
        ]
    return kids


def platform(lane, i, kind, eat, pos, yaw, scale):
    path = "#%s/P%02d" % (lane, i)
    fields = {"type": kind, "_finishTarget": path + "/Target", "LeftBoots": path + "/L",
              "RightBoots": path + "/R", "_eat": eat}
    if kind in ("StartPlatform", "CheckPointPlatform"):
        fields["_startPosition"] = path + "/Start"
    if kind == "CheckPointPlatform":
        fields["_pointStatus"] = "Default"
    if kind == "FinishPlatform":
        fields.update({"_finishPosition": path + "/Stand", "_salut": path + "/Salut",
                       "_finishCaremaTransform": path + "/Camera"})
    return {"name": "P%02d" % i, "layer": 8, "position": [r(p) for p in pos], "rotation": [0, r(yaw), 0],
            "scale": scale,
            "components": [fields, {"type": "BoxCollider", "size": [1, 1, 1]}],
            "children": anchors(scale, kind)}


def course(count, rng, bonus):
    """Positions, yaws, kinds and slots of one lane's platforms (shared by every lane)."""
    xs, ys, kinds, eats = [], [], [], []
    x, y = 0.0, 0.0
    for i in range(count):
        if i == 0:
            kind = "StartPlatform"
        elif i == count - 1:
            kind = "FinishPlatform"
        elif i % 15 == 0 and i < count - 4:
            kind = "CheckPointPlatform"
        else:
            kind = "Platform"
        kinds.append(kind)
        xs.append(x)
        ys.append(y)
        # Gaps of 0.6 to 1.3 between 1.2-long platforms: the step arc crosses them.
        gap = 0.6 + 0.7 * rng.random() * min(1.0, 0.4 + i / 40.0)
        x += PLATFORM_SCALE[0] + gap
        if not bonus and 4 < i < count - 4 and rng.random() < 0.2:
            y += rng.choice([-0.3, 0.3])
            y = max(-0.6, min(0.9, y))
    # Gentle turns: the lanes bend together along a slow S-curve, straight at both ends.
    amp = 0.0 if count < 26 else min(2.5, count / 30.0)
    wave = max(18.0, count / 2.0) * 2.0

    def z_of(px):
        end = xs[-1]
        fade = min(1.0, px / 8.0, max(0.0, (end - px) / 8.0))
        return amp * fade * math.sin(2 * math.pi * px / wave)

    zs = [z_of(px) for px in xs]
    yaws = []
    for i in range(count):
        a, b = max(0, i - 1), min(count - 1, i + 1)
        dx, dz = xs[b] - xs[a], zs[b] - zs[a]
        yaws.append(math.degrees(math.atan2(-dz, dx)))
    for i, kind in enumerate(kinds):
        if kind in ("StartPlatform", "FinishPlatform"):
            eats.append("None")
            continue
        roll = rng.random()
        if bonus:
            eats.append("Crystal" if roll < 0.8 else ("Apple" if roll < 0.9 else "None"))
        elif roll < 0.35:
            eats.append("Apple")
        elif roll < 0.42 and i > 6:
            eats.append("Shit")
        elif roll < 0.5:
            eats.append("Crystal")
        else:
            eats.append("None")
    return xs, ys, zs, yaws, kinds, eats


def level(name, count, seed, bonus=False, key_at=None):
    rng = random.Random(seed)
    xs, ys, zs, yaws, kinds, eats = course(count, rng, bonus)
    if key_at is not None:
        eats[key_at] = "Key"
    roads, children = [], []
    for li, (lane_type, offset) in enumerate(LANES):
        lane = "Lane%d" % li
        nodes, refs = [], []
        for i in range(count):
            scale = list(PLATFORM_SCALE)
            if kinds[i] == "FinishPlatform":
                scale = [3.0, 0.4, 2.4]
            elif kinds[i] == "StartPlatform":
                scale = [1.6, 0.4, 1.6]
            nodes.append(platform(lane, i, kinds[i], eats[i], [xs[i], ys[i], zs[i]], yaws[i], scale))
            refs.append("#%s/P%02d" % (lane, i))
        roads.append("#" + lane)
        children.append({"name": lane, "position": [0, 0, offset],
                         "components": [{"type": "Road", "Type": lane_type, "Platforms": refs}],
                         "children": nodes + [{"name": "Obstacles", "children": []}]})
    return dress({"name": name, "components": [{"type": "Level", "Roads": roads}], "children": children})


PLATFORM_KINDS = ("Platform", "StartPlatform", "CheckPointPlatform", "FinishPlatform")
LOOK_MATERIAL = {"CheckPointPlatform": "CheckPointPlatform"}


def dress(level_data):
    """Gives every platform its look and every lane a kill zone below it.

    A platform's look is a child that undoes the platform's scale, so its rounded box
    (sized to the collider) and markers are in world units; the markers are templates of
    assets/templates (made by scripts/make-models.py)."""
    for lane in level_data["children"]:
        platforms = [n for n in lane["children"]
                     if n.get("components") and n["components"][0]["type"] in PLATFORM_KINDS]
        for p in platforms:
            kind, s = p["components"][0]["type"], p["scale"]
            top = s[1] / 2
            marks = []
            if kind == "StartPlatform":
                marks.append({"name": "StartMarker", "template": "StartMarker", "position": [0, top, 0]})
            elif kind == "CheckPointPlatform":
                marks.append({"name": "Flag", "template": "CheckPointFlag",
                              "position": [0, top, r(s[2] / 2 - 0.12)]})
            elif kind == "FinishPlatform":
                marks.append({"name": "Band", "template": "FinishBand", "position": [r(-s[0] / 2 + 0.3), top, 0]})
                marks.append({"name": "Arch", "template": "FinishArch", "position": [r(s[0] / 4), top, 0]})
            look = {"name": "Look", "scale": [round(1 / v, 5) for v in s],
                    "components": [{"type": "MeshRenderer", "mesh": "RoundedBox", "size": s, "radius": 0.1,
                                    "material": LOOK_MATERIAL.get(kind, "Platform")}]}
            if marks:
                look["children"] = marks
            p["children"] = p.get("children", []) + [look]
        # One kill zone under the whole lane: anything that falls off dies.
        xs = [p["position"][0] for p in platforms]
        zs = [p["position"][2] for p in platforms]
        low = min(p["position"][1] for p in platforms)
        zone = {"name": "KillZone", "template": "KillZone",
                "position": [r((min(xs) + max(xs)) / 2), r(low - 4.0), r((min(zs) + max(zs)) / 2)],
                "scale": [r(max(xs) - min(xs) + 8), 2, r(max(zs) - min(zs) + 4)]}
        for n in lane["children"]:
            if n["name"] == "Obstacles":
                n["children"] = n.get("children", []) + [zone]
    return level_data


def main():
    os.makedirs(ROOT, exist_ok=True)
    lengths = [20, 26, 33, 40, 46, 53, 60, 66, 73, 80]
    for n, count in enumerate(lengths, start=1):
        key_at = count // 2 if n % 3 == 0 else None
        write("Easy%02d" % n, level("Easy%02d" % n, count, 1000 + n, key_at=key_at))
    for n, count in enumerate([24, 30, 36, 42], start=1):
        write("Bonus%02d" % n, level("Bonus%02d" % n, count, 2000 + n, bonus=True))
    # Level-world kits, one module each in scripts/levelkit/: node builders for their
    # platform and obstacle kinds, and showcase(kit) -> [(name, level)] for looking at them.
    kit = sys.modules[__name__]
    for mod in kit_modules("levelkit"):
        for name, data in getattr(mod, "showcase", lambda _: [])(kit):
            write(name, data)



def write(name, data):
    with open(os.path.join(ROOT, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(data, f, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    main()
