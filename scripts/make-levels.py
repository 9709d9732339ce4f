#!/usr/bin/env python3
"""Writes the shipped level set to assets/levels/ (deterministic: same output every run).

    python3 scripts/make-levels.py

Fifty Easy levels (the ramp, easy_ramp() below), twelve Medium and twelve Hard levels of
mixed kinds, four crystal-rich bonus levels with traps, each with one player lane between two computer
lanes, and configs/LevelStorage.json listing them. The platform and obstacle kinds come
from the builders of scripts/levelkit/ (see KINDS). The format is described in
assets/levels/README.md.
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


class Plan:
    """What a level holds besides plain platforms, by platform index (every lane alike).

    checkpoints: indices of plain checkpoints; portals: indices of portal checkpoints,
    each followed by a chasm no step crosses and a plain checkpoint (its exit, where the
    walker comes back); features: (kind, index, options) handed to the kinds' builders
    (see KINDS); flat: indices kept level with their neighbours (around features)."""

    def __init__(self, checkpoints=(), portals=(), features=(), flat=()):
        self.checkpoints = set(checkpoints)
        self.portals = set(portals)
        self.features = list(features)
        self.flat = set(flat)


CHASM = 5.0  # extra gap after a portal checkpoint: wider than any step or spring reach


def course(count, rng, bonus, plan=None):
    """Positions, yaws, kinds and slots of one lane's platforms (shared by every lane)."""
    auto = plan is None
    plan = plan or Plan()
    xs, ys, kinds, eats = [], [], [], []
    x, y = 0.0, 0.0
    for i in range(count):
        if i == 0:
            kind = "StartPlatform"
        elif i == count - 1:
            kind = "FinishPlatform"
        elif i in plan.checkpoints or i in plan.portals or (i - 1) in plan.portals:
            kind = "CheckPointPlatform"
        elif auto and i % 15 == 0 and i < count - 4:
            kind = "CheckPointPlatform"
        else:
            kind = "Platform"
        kinds.append(kind)
        xs.append(x)
        ys.append(y)
        # Gaps of 0.6 to 1.3 between 1.2-long platforms: the step arc crosses them.
        gap = 0.6 + 0.7 * rng.random() * min(1.0, 0.4 + i / 40.0)
        if i in plan.flat:
            # Around obstacles: short, even steps, and gaps narrower than a sneaker, so
            # one dropped in mid-step (a walker letting go for a killer) lands on an edge.
            gap = 0.3 + 0.1 * rng.random()
        if i in plan.portals:
            gap = 0.9 + CHASM
        x += PLATFORM_SCALE[0] + gap
        step = rng.random() < 0.2
        if not bonus and 4 < i < count - 4 and step and not (plan.flat & {i, i + 1}):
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
        roll = rng.random()
        if kind in ("StartPlatform", "FinishPlatform") or i in plan.portals or (i - 1) in plan.portals:
            eats.append("None")
        elif bonus:
            eats.append("Crystal" if roll < 0.8 else ("Apple" if roll < 0.9 else "None"))
        elif roll < 0.35:
            eats.append("Apple")
        elif roll < 0.42 and i > 6 and i not in plan.flat:
            eats.append("Shit")
        elif roll < 0.5:
            eats.append("Crystal")
        else:
            eats.append("None")
    return xs, ys, zs, yaws, kinds, eats


def level(name, count, seed, bonus=False, key_at=None, plan=None):
    """A dressed level of count platforms a lane; plan (a Plan) adds checkpoints, portals
    and the features of the kinds' builders. Without a plan a checkpoint comes every 15
    platforms."""
    rng = random.Random(seed)
    xs, ys, zs, yaws, kinds, eats = course(count, rng, bonus, plan)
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
            node = platform(lane, i, kinds[i], eats[i], [xs[i], ys[i], zs[i]], yaws[i], scale)
            if plan and i in plan.portals:
                portal(node, lane, i)
            if plan and (i - 1) in plan.portals:
                node["children"].append({"name": "Arrive", "scale": [round(1 / v, 5) for v in scale],
                                         "position": [0, 0.5, 0], "children": [],
                                         "components": [dict(PORTAL_BURST, startColor=[0.75, 0.45, 1, 1])]})
            nodes.append(node)
            refs.append("#%s/P%02d" % (lane, i))
        roads.append("#" + lane)
        children.append({"name": lane, "position": [0, 0, offset],
                         "components": [{"type": "Road", "Type": lane_type, "Platforms": refs}],
                         "children": nodes + [{"name": "Obstacles", "children": []}]})
    data = dress({"name": name, "components": [{"type": "Level", "Roads": roads}], "children": children})
    if plan:
        for kind, i, options in plan.features:
            for li in range(len(LANES)):
                if options.get("player_only") and LANES[li][0] != "Player":
                    continue
                KINDS[kind](data, li, i, dict(options))
    return data


def portal(node, lane, i):
    """Makes checkpoint node i a portal: a walker stepping on it vanishes and comes back
    on the checkpoint after the chasm (i + 1), whose start point is the portal's."""
    path = "#%s/P%02d" % (lane, i)
    fields = node["components"][0]
    fields["_pointStatus"] = "Portal"
    fields["_portal"] = path + "/Portal"
    fields["_startPosition"] = "#%s/P%02d/Start" % (lane, i + 1)
    s = node["scale"]
    node["children"].append({
        "name": "Portal", "tag": "Portal", "layer": 0, "scale": [round(1 / v, 5) for v in s],
        "position": [0, 0.5, 0],
        "components": [{"type": "Portal", "SpawnTime": 0.25, "CheckPointPlatform": path,
                        "_deadParticle": path + "/Portal/Vanish:ParticleSystem",
                        "_spawnParticle": "#%s/P%02d/Arrive:ParticleSystem" % (lane, i + 1)},
                       {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.75, 0],
                        "size": [r(s[0]), 1.5, r(s[2])]}],
        "children": [{"name": "Model", "template": "PortalModel"},
                     {"name": "Vanish", "position": [0, 0.8, 0], "components": [dict(PORTAL_BURST)]}]})
    return node


# The vanish and arrival bursts of a portal (the walker's own bursts, not pooled ones).
PORTAL_BURST = {"type": "ParticleSystem", "playOnAwake": False, "looping": False, "rateOverTime": 0,
                "duration": 0.2, "bursts": [{"time": 0, "count": 40}], "startLifetime": [0.5, 0.7],
                "startSpeed": [2.6, 3.2], "startSize": [0.2, 0.26], "startColor": [0.62, 0.2, 0.95, 1],
                "endColor": [0.85, 0.35, 1, 0], "endSizeFactor": 0.4, "shape": "Sphere",
                "shapeRadius": 0.5, "additive": False, "maxParticles": 48}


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


# --- the kinds of the level world ----------------------------------------------------
# A feature is (kind, platform index, options). KINDS maps a kind to the function that
# puts it into one lane of a dressed level: fn(level, lane index, platform index,
# options). The platform and obstacle kinds come from the builders of scripts/levelkit/.

def lane_node(data, li):
    return data["children"][li]


def lane_name(li):
    return "Lane%d" % li


def platform_node(data, li, i):
    name = "P%02d" % i
    for n in lane_node(data, li)["children"]:
        if n["name"] == name:
            return n
    raise KeyError("%s has no platform %s" % (lane_name(li), name))


def replace_platform(data, li, i, node):
    kids = lane_node(data, li)["children"]
    for k, n in enumerate(kids):
        if n["name"] == node["name"]:
            kids[k] = node
            return node
    raise KeyError(node["name"])


def obstacles(data, li):
    for n in lane_node(data, li)["children"]:
        if n["name"] == "Obstacles":
            return n["children"]
    raise KeyError("Obstacles")


MISSING = set()


def missing(kind):
    def skip(data, li, i, options):
        if kind not in MISSING:
            MISSING.add(kind)
            print("make-levels: no builder for %s yet; left out" % kind, file=sys.stderr)
    return skip


KIND_NAMES = ("moving", "door", "crumbling", "cannon", "pendulum", "spikes", "pusher", "rotating")
KINDS = {kind: missing(kind) for kind in KIND_NAMES}
# Kinds that take the platform itself (the others stand on, over or beside it).
PLATFORM_FEATURES = ("moving", "door", "crumbling")


TRAP_PAUSE = 1.6  # a trap's rests, out and in (the warning shake included)
TRAPS = ("spikes", "pusher", "rotating")  # the kinds that can be traps
# A rotor trap's rest across the lane: with its two turns still shorter than a person
# waits before stepping anyway (2.5 s), long enough that holding through meets it.
TRAP_ACROSS = 1.2


def timing(options, **base):
    """Timing values: base, slowed by a third for a kind's gentle first appearance and
    scaled by options["pace"] (below 1: faster)."""
    scale = (1.35 if options.get("gentle") else 1.0) * options.get("pace", 1.0)
    return {k: r(v * scale) for k, v in base.items()}


def offset_for(li, i):
    """Start offsets differ from lane to lane and platform to platform, so the lanes'
    obstacles do not move in step."""
    return r(0.1 + 0.45 * li + 0.17 * (i % 5))


def kit_kinds(mods):
    """Binds the kinds to the builders of the kits that are there."""
    by_name = {m.__name__.split(".")[-1]: m for m in mods}
    plat = by_name.get("platforms")
    obst = by_name.get("obstacles")
    if plat:
        def moving(data, li, i, o):
            n = platform_node(data, li, i)
            # Gentle: it bobs up and down in place; later it also slides along the lane.
            shift = (0, 0.45, 0) if o.get("gentle") or i % 2 else (0.45, 0, 0)
            replace_platform(data, li, i, plat.moving_platform(
                lane_name(li), i, n["position"], n["rotation"][1], eat=n["components"][0]["_eat"],
                offset=shift, start_offset=offset_for(li, i), **timing(o, pause=1.0, duration=1.0)))

        def door(data, li, i, o):
            n = platform_node(data, li, i)
            eat = "Apple" if o.get("gentle") or i % 3 == 0 else "Shit"
            replace_platform(data, li, i, plat.door_platform(
                lane_name(li), i, n["position"], n["rotation"][1], eat=eat, start_offset=offset_for(li, i),
                **timing(o, open_time=1.0, lift_time=2.0, pause=2.0)))

        def crumbling(data, li, i, o):
            for k in range(i, i + o.get("run", 1)):
                n = platform_node(data, li, k)
                replace_platform(data, li, k, plat.crumbling_platform(
                    lane_name(li), k, n["position"], n["rotation"][1], eat=n["components"][0]["_eat"]))

        def cannon(data, li, i, o):
            t = plat.top_of(data, li, i)
            platform_node(data, li, i)["components"][0]["_eat"] = "None"
            obstacles(data, li).append(plat.cannon(
                lane_name(li), "Cannon%02d" % i, [t[0] + 0.6, t[1] - 0.2, t[2] + 1.75], 180, t,
                start_offset=offset_for(li, i) + 0.6, **timing(o, time_to_shake=0.6, shake=0.5, flight=1.0)))

        KINDS.update(moving=moving, door=door, crumbling=crumbling, cannon=cannon)
    if obst:
        def obstacle(builder, name, **base):
            def put(data, li, i, o):
                # The pace shortens the strike, not the rest: a walker needs the rest.
                t = timing(o, **base)
                t["pause"] = max(t["pause"], timing({"gentle": o.get("gentle", False)}, **base)["pause"])
                # A trap rests out as long as in: half its beat it blocks the way, so a
                # walker that keeps stepping meets it and one that waits a rest passes.
                # Its rest stays short of the time a person waits before stepping anyway.
                if o.get("trap"):
                    t["pause"] = TRAP_PAUSE
                obst.place(data, lane_name(li), i, builder, "%s%02d" % (name, i),
                           start_offset=offset_for(li, i), double_pause=bool(o.get("trap")), **t)
            return put

        def rotating(data, li, i, o):
            # The rotor rests long along the lane (the way past) and shorter across it;
            # its rests stay well above the warning shake (0.25 s).
            # A trap rests across the lane longer.
            across = o.get("across", TRAP_ACROSS if o.get("trap") else 0.9)
            t = timing(o, along=o.get("along", 2.4), across=across, turn=o.get("turn", 0.45))
            angle = o.get("angle", 90)
            ease = obst.EASE_IN_OUT
            steps = [{"IsPause": True, "Duration": max(2.4, t["along"]), "IsNeedShake": True},
                     {"Angle": [0, angle, 0], "Duration": max(0.35, t["turn"]), "Curve": ease},
                     {"IsPause": True, "Duration": max(0.6, t["across"]), "IsNeedShake": True},
                     {"Angle": [0, angle, 0], "Duration": max(0.35, t["turn"]), "Curve": ease}]
            # Its hub stands at the platform's left edge: lying along the lane the rotor
            # leaves the walker's way free, across it sweeps the stand points.
            n = platform_node(data, li, i)
            n["components"][0]["_eat"] = "None"
            x, y, z = n["position"]
            yaw = n["rotation"][1]
            a = math.radians(yaw)
            side = o.get("side", 1.0)
            top = [r(x + side * math.sin(a)), r(y + n["scale"][1] / 2), r(z + side * math.cos(a))]
            # The second rotor of a pair keeps its beat to the first's (see paired()).
            start = r(offset_for(li, o.get("base", i)) + o.get("phase", 0.0))
            obstacles(data, li).append(obst.rotatable_ciller(
                lane_name(li), "RotatableCiller%02d" % i, top, yaw, start_offset=start, steps=steps))

        def pendulum(data, li, i, o):
            # A pendulum sweeps its platform twice a cycle, low enough for a goose on
            # most of its arc: a long rest and quick swings leave a way past. The pace
            # shortens the rest only, down to 1.6 s.
            t = timing({"gentle": o.get("gentle", False)}, pause=2.0, duration=0.8)
            t["pause"] = r(max(1.6, t["pause"] * o.get("pace", 1.0)))
            obst.place(data, lane_name(li), i, obst.pendulum, "Pendulum%02d" % i,
                       start_offset=offset_for(li, i), **t)

        KINDS.update(pendulum=pendulum,
                     spikes=obstacle(obst.spikes, "Spikes", pause=2.0, duration=0.6),
                     pusher=obstacle(obst.pusher, "Pusher", pause=2.0, duration=0.6),
                     rotating=rotating)


def make_plan(count, features, portals=()):
    """A Plan for count platforms with the given features and portals: the platforms
    around a feature stay level, and a checkpoint comes two platforms before each
    feature unless one (or a portal's exit) lies up to seven platforms before it and
    after the feature before it, and at least every fifteen platforms."""
    features = sorted(((k, i, o) for k, i, o in features), key=lambda f: f[1])
    taken = set()
    for kind, i, o in features:
        n = o.get("run", 1)
        taken.update(range(i, i + n))
    for p in portals:
        taken.update((p, p + 1))
    flat = set()
    for kind, i, o in features:
        # Before a trap the narrow gaps reach farther: a walker lets go a few steps off it.
        flat.update(range(i - (4 if o.get("trap") else 2), i + o.get("run", 1) + 2))
    for p in portals:
        flat.update(range(p - 2, p + 3))
    # No checkpoint right beside a feature: a walker comes back there standing still, and
    # a rotor's sweep or a pendulum's swing reaches the platforms next to its own.
    beside = set()
    for kind, i, o in features:
        beside.update((i - 1, i + o.get("run", 1)))
    checkpoints = set()
    safe = {p + 1 for p in portals}  # a portal's exit is a checkpoint too
    previous = 0  # where the feature before ends: a checkpoint behind it does not count
    for kind, i, o in features:
        # A trap has no checkpoint of its own: a death there costs a walk back, so
        # stepping into it on the chance that it is open does not pay.
        if o.get("trap"):
            previous = i + o.get("run", 1)
            continue
        if not any(max(previous, i - 7) <= c < i for c in checkpoints | safe):
            c = i - 2
            while (c in taken or c in portals or c in beside) and c > previous:
                c -= 1
            if c > max(2, previous - 1):
                checkpoints.add(c)
        previous = i + o.get("run", 1)
    last = 0
    for i in range(1, count - 4):
        if i in checkpoints or i in safe or i in portals:
            last = i
        elif i - last >= 15 and i not in taken and i not in beside:
            checkpoints.add(i)
            last = i
    return Plan(checkpoints, portals, [(k, i, o) for k, i, o in features], flat)


def spread(count, kinds, first=8, margin=6):
    """Features for kinds spread evenly over platforms first .. count - margin.
    A kind is a name or (name, options)."""
    kinds = [(k, {}) if isinstance(k, str) else k for k in kinds]
    span = count - margin - first
    out = []
    for n, (kind, o) in enumerate(kinds):
        i = first + (span * n) // max(1, len(kinds) - 1) if len(kinds) > 1 else first + span // 2
        out.append((kind, i, o))
    return out


# --- the shipped ramp ---------------------------------------------------------------
# Easy, the list the game plays. 01-03 teach holding to walk (apples, a key, a
# checkpoint) and are won by holding. From 04 on every level holds at least one trap
# (spikes, a pusher or a rotor that blocks the way half its beat), so a walker that
# never lets go meets it, and one that waits a rest passes. 04-12 bring each kind in
# alone and gentle (a third slower, a checkpoint just before it), with a trap after it
# where the kind is none itself; 13-50 mix the kinds, features closer and traps more
# frequent as the list goes on. Entries: (platforms, features, portals); features are
# (kind, index, options).
INTRO = ["rotating", "moving", "spikes", "crumbling", "door", "pendulum", "portal", "pusher", "cannon"]
EASY_COUNT = 50
# The Easy list's traps are rotors: the way past (lying along the lane) stays open longer
# than a walk across, so one who watches passes; later lists use every trap kind.
EASY_TRAPS = ("rotating",)


def easy_count(n):
    """Platforms a lane of Easy level n before its features' room: 20 for the first, 83
    for the last (from 04 on a level has 8 more)."""
    return 20 + (n - 1) * 13 // 10


def intro_level(n, kind):
    """Easy level n (04 to 12): kind alone and gentle, then two traps."""
    count = easy_count(n) + 8
    at = count * 2 // 5
    feats, portals = [], ()
    if kind == "portal":
        portals = (at,)
    else:
        feats.append((kind, at, {"gentle": True}))
    feats.append(("rotating", count * 3 // 5, {"trap": True}))
    return count, paired(feats, count), portals


# Levels whose rotor traps stay single: played, their pairs stopped even the ideal bot.
UNPAIRED = {19}


def mixed_easy(n):
    """Easy level n (13 to 50): shuffled rounds of all kinds, a feature every 11 platforms
    at first and every 7 at the end, at least 2 + n // 15 of them traps; a portal on every
    third level."""
    rng = random.Random(5000 + n)
    count = easy_count(n) + 8
    every = max(7, 12 - n // 8)
    portals = ()
    if n % 3 == 0:
        portals = (count // 2,)
    spots = [i for i in range(8, count - 8, every) if all(not (p - 3 <= i <= p + 3) for p in portals)]
    kinds = []
    while len(kinds) < len(spots):
        round_ = list(KIND_NAMES)
        rng.shuffle(round_)
        kinds += round_
    feats = [(k, i, {}) for k, i in zip(kinds, spots)]
    feats = traps_in(rng, feats, 2 + n // 15, EASY_TRAPS)
    return count, feats if n in UNPAIRED else paired(feats, count), portals


def traps_in(rng, feats, least, kinds=TRAPS):
    """feats with every other feature of the trap kinds made a trap, and plain features
    turned into traps of those kinds until least are (spread over the level)."""
    out, made = [], 0
    for k, i, o in feats:
        o = dict(o)
        if k in kinds and (made % 2 == 0 or made < least):
            o["trap"] = True
        if o.get("trap"):
            made += 1
        out.append((k, i, o))
    plain = [j for j, (k, i, o) in enumerate(out) if not o.get("trap")]
    while made < least and plain:
        j = plain.pop(len(plain) // 2 if made % 2 else 0)
        k, i, o = out[j]
        out[j] = (rng.choice(kinds), i, dict(o, trap=True))
        made += 1
    return out


PAIR_GAP = 6  # platforms between the rotors of a pair
# The second rotor of a pair lies across the lane as a walker that keeps stepping (0.3 s a
# platform) comes to it from the first one passed while it lay along: half a beat
# (along 2.4, turns 0.45, across TRAP_ACROSS) after the first, plus the walk between them
# (pair_phase()).


def paired(feats, count):
    """Every rotor trap becomes a pair where it can: a second rotor PAIR_GAP platforms on
    (or the next feature, when it comes 5 to 9 platforms on, turned into it) whose beat
    is set so that holding through meets one of the two."""
    feats = sorted(feats, key=lambda f: f[1])
    out = []
    k = 0
    while k < len(feats):
        kind, i, o = feats[k]
        out.append((kind, i, o))
        k += 1
        if kind != "rotating" or not o.get("trap") or o.get("base") is not None:
            continue
        nxt = feats[k][1] if k < len(feats) else None
        if nxt is None or nxt > i + PAIR_GAP + 2:
            j = i + PAIR_GAP
            if j >= count - 6:
                continue
        elif i + 5 <= nxt <= i + 9:
            j = nxt
            k += 1  # the next feature gives way to the pair's second rotor
        else:
            continue
        out.append(("rotating", j, dict(o, base=i, phase=pair_phase(j - i))))
    return out


def pair_phase(gap):
    return round(gap * 0.3 + (2.4 + 0.45 + TRAP_ACROSS + 0.45) / 2, 3)


def easy_ramp():
    levels = [(20, [], ()), (22, [], ()), (24, [], ())]
    for n, kind in enumerate(INTRO, start=4):
        levels.append(intro_level(n, kind))
    for n in range(len(levels) + 1, EASY_COUNT + 1):
        levels.append(mixed_easy(n))
    return levels


def mixed(rng, count, every, portals):
    """A mixed level of the Medium and Hard lists: a feature every `every` platforms,
    its kinds drawn in turn from shuffled rounds of all kinds (every other trap kind a
    trap, at least five traps: fewer, and a walker that never lets go dies a few times
    and still wins), and `portals` portals."""
    spots = list(range(18, count - 12, 9))
    at = sorted(rng.sample(spots, min(portals, len(spots))))
    kinds = []
    while len(kinds) < count // every:
        round_ = list(KIND_NAMES)
        rng.shuffle(round_)
        kinds += round_
    feats = spread(count, kinds[:count // every])
    feats = [f for f in feats if all(not (p - 3 <= f[1] <= p + 3) for p in at)]
    feats = traps_in(rng, feats, 5)
    # At least one trap is a rotor, in a pair where it can be.
    if not any(k == "rotating" and o.get("trap") for k, _, o in feats):
        j = next(n for n, (_, _, o) in enumerate(feats) if o.get("trap"))
        feats[j] = ("rotating", feats[j][1], feats[j][2])
    return paired(feats, count), tuple(at)


def main():
    os.makedirs(ROOT, exist_ok=True)
    kit = sys.modules[__name__]
    mods = kit_modules("levelkit")
    kit_kinds(mods)
    lists = {"Easy": [], "Medium": [], "Hard": []}
    for n, (count, feats, portals) in enumerate(easy_ramp(), start=1):
        plan = make_plan(count, feats, portals) if n > 2 else None
        key_at = count // 2 if n % 3 == 0 else None
        if key_at is not None and plan:
            while key_at in {i for _, i, _ in plan.features} | plan.portals | {p + 1 for p in plan.portals}:
                key_at += 1
        name = "Easy%02d" % n
        write(name, level(name, count, 1000 + n, key_at=key_at, plan=plan))
        lists["Easy"].append(name)
    # Medium and Hard: longer levels, features closer together, faster timings.
    rng = random.Random(77)
    for group, seed, lengths, every, pace in (("Medium", 3000, range(50, 86, 3), 8, 0.85),
                                              ("Hard", 4000, range(60, 96, 3), 6, 0.7)):
        for n, count in enumerate(lengths, start=1):
            feats, portals = mixed(rng, count, every, 1 + n % 2)
            feats = [(k, i, dict(o, pace=pace)) for k, i, o in feats]
            plan = make_plan(count, feats, portals)
            key_at = count // 2 if n % 3 == 0 else None
            while key_at is not None and key_at in {i for _, i, _ in feats} | set(portals) | {p + 1 for p in portals}:
                key_at += 1
            name = "%s%02d" % (group, n)
            write(name, level(name, count, seed + n, key_at=key_at, plan=plan))
            lists[group].append(name)
    # Bonus levels: crystals on every platform, and a trap on the way to them, so greed
    # that never lets go can cost the run (and a revive is worth its price).
    for n, count in enumerate([30, 33, 36, 42], start=1):
        # On the player's lane only: the computer walkers race the bonus level unhindered.
        traps = [(("spikes", "pusher", "pusher", "spikes")[n - 1], count // 3, {"trap": True, "player_only": True})]
        write("Bonus%02d" % n, level("Bonus%02d" % n, count, 2000 + n, bonus=True,
                                     plan=make_plan(count, traps)))
    write_storage(lists, ["Bonus%02d" % n for n in range(1, 5)])
    # Level-world kits, one module each in scripts/levelkit/: node builders for their
    # platform and obstacle kinds, and showcase(kit) -> [(name, level)] for looking at them.
    for mod in mods:
        for name, data in getattr(mod, "showcase", lambda _: [])(kit):
            write(name, data)


def write_storage(lists, bonus):
    """configs/LevelStorage.json: the three lists and the bonus levels."""
    path = os.path.join(ROOT, "..", "configs", "LevelStorage.json")
    lines = ["{", '  "_levelConfig": [']
    groups = []
    for group, names in lists.items():
        rows = ",\n".join("                 " + ", ".join('"%s"' % n for n in names[k:k + 6])
                          for k in range(0, len(names), 6)).lstrip()
        groups.append('    {\n      "LevelComplexity": "%s",\n      "Levels": [%s]\n    }' % (group, rows))
    lines.append(",\n".join(groups))
    lines += ["  ],", '  "_bonusLevels": [%s],' % ", ".join('"%s"' % b for b in bonus),
              '  "_xBonusLevel": 5,', '  "_complexity": "Easy",', '  "_levelIndexRegenerated": 1', "}"]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")



def node_lines(node, depth, out, last):
    """One node a line, its children below it one step further in, so that the line of
    an error in the file names the node it is in."""
    pad = " " * depth
    end = "" if last else ","
    kids = node.get("children") if isinstance(node, dict) else None
    if not kids:
        out.append(pad + json.dumps(node, separators=(",", ":")) + end)
        return
    own = {k: v for k, v in node.items() if k != "children"}
    head = json.dumps(own, separators=(",", ":"))[:-1]
    out.append(pad + head + (',' if own else '') + '"children":[')
    for i, kid in enumerate(kids):
        node_lines(kid, depth + 1, out, i == len(kids) - 1)
    out.append(pad + "]}" + end)


def write(name, data):
    lines = []
    node_lines(data, 0, lines, True)
    with open(os.path.join(ROOT, name + ".json"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
