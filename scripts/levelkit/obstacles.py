"""Timed obstacles for level templates: node builders and the ShowObstacles showcase.

Every builder takes the lane node's name (e.g. "Lane0"), a unique node name, and the
middle of the top face of the platform the obstacle stands on (`top`, lane-local, as
[x, y, z]) with the platform's yaw in degrees, then the timing values (seconds). It
returns ONE node for the lane's "Obstacles" child; `place()` does that for a platform
index. Killer volumes carry the tag "Killer" on layer 8, where the computer walkers'
probes (one unit above the soles, along the lane and slightly outward) see them; each
kind rests out of their sight and strikes inside it, so put it on a platform level with
the two before it (a lower approach sees a resting pusher and waits for good).

    pendulum(lane, name, top, yaw=0, start_offset=0.1, pause=1.0, duration=1.0, angle=70)
        A weight on a 2.9 arm under a frame whose posts stand beside the lane; it rests
        swung back along the lane by `angle` degrees, high over the walkers, and swings
        forward through the lane (its lowest point sweeps the platform) and back.
        Period pause + 2 * duration.
    spikes(lane, name, top, yaw=0, start_offset=0.1, pause=1.0, duration=1.0,
           double_pause=False, double_shake=False, shake=0.25)
        A spike bed over the whole platform: the plate shakes, the spikes rise 1.3 out of
        their housing under the platform and sink back. Period pause + 2 * duration
        (+ pause - shake with double_pause, + shake more with double_shake).
    pusher(lane, name, top, yaw=0, start_offset=0.1, pause=1.0, duration=1.0,
           double_pause=False, double_shake=False, shake=0.25)
        A ram in a rail beside the lane on -z: shakes, slides across the platform toward
        +z (rising 0.25 as it comes) and back. Same period as the spikes.
    rotatable_ciller(lane, name, top, yaw=0, start_offset=0.1, steps=None, shake=0.25)
        A rotor on the platform's middle: an arm between the stand points and a tall
        paddle at each end. Lying along the lane it is safe (the sneakers straddle it);
        across the lane it kills. steps: a list of dicts with the fields of
        EasyDataRotation ("Angle", "Duration", "Curve", "IsPause", "IsNeedShake");
        default: rest 1.2 (shake), quarter turn in 0.45, rest 1.2 (shake), quarter turn.
        A rest no longer than the shake is refused by the game with a message.

    place(level, lane, index, builder, name, **timing)
        Puts builder(...) on platform `index` of `lane` in a level dict of make-levels.py
        and empties that platform's edible slot.
"""

ARM = 2.9      # pendulum arm, pivot to the weight's middle
PIVOT = 3.45   # pivot height above the top face
RISE = 1.3     # how far the spikes rise
EASE_IN_OUT = [[0, 0, 0, 0], [1, 1, 0, 0]]  # smooth start and stop


def r(v):
    return round(v, 4)


def _root(name, top, yaw, children, components=None):
    n = {"name": name, "position": [r(v) for v in top], "rotation": [0, r(yaw), 0], "children": children}
    if components:
        n["components"] = components
    return n


def _path(lane, name, *rest):
    return "#" + "/".join([lane, "Obstacles", name] + list(rest))


def _killer_box(size, center, trigger=True):
    return {"type": "BoxCollider", "isTrigger": trigger, "size": size, "center": center}


def _shake(shake):
    return {"ShakeDuration": shake, "StrenghtShake": [0, 0.25, 0]}


def pendulum(lane, name, top, yaw=0, start_offset=0.1, pause=1.0, duration=1.0, angle=70):
    swing = {"name": "Swing", "tag": "Killer", "layer": 8, "position": [0, PIVOT, 0], "rotation": [0, 0, -angle],
             "components": [
                 {"type": "Pendulum", "_startOffset": start_offset, "_pause": pause, "_duration": duration,
                  "_easeFunction": EASE_IN_OUT,
                  "_finishTransform": _path(lane, name, "SwingEnd"),
                  "_finishMesh": _path(lane, name, "SwingEnd", "Ghost") + ":MeshRenderer"},
                 _killer_box([0.9, 1.1, 1.1], [0, -ARM, 0])],
             "children": [{"name": "Model", "template": "PendulumModel"}]}
    end = {"name": "SwingEnd", "position": [0, PIVOT, 0], "rotation": [0, 0, angle],
           "children": [{"name": "Ghost", "position": [0, -ARM, 0], "scale": [0.8, 0.8, 0.8],
                         "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": "ObstacleGhost"}]}]}
    return _root(name, top, yaw, [{"name": "Frame", "template": "PendulumFrameModel"}, swing, end])


def _sliding_fields(start_offset, pause, duration, double_pause, double_shake, shake):
    return {"_startOffset": start_offset, "_pause": pause, "_duration": duration,
            "_useDoublePause": double_pause, "_useDoubleShake": double_shake,
            "_shakableObsticle": _shake(shake)}


def spikes(lane, name, top, yaw=0, start_offset=0.1, pause=1.0, duration=1.0, double_pause=False,
           double_shake=False, shake=0.25):
    fields = {"type": "Spikes", "_movementablObj": _path(lane, name, "Bed"),
              "_finishTransform": _path(lane, name, "BedUp")}
    fields.update(_sliding_fields(start_offset, pause, duration, double_pause, double_shake, shake))
    base = -RISE - 0.1  # the spikes' bases at rest, under the platform
    bed = {"name": "Bed", "tag": "Killer", "layer": 8, "position": [0, r(base), 0],
           "components": [_killer_box([1.0, 1.2, 1.4], [0, 0.6, 0]),
                          {"type": "SpikesChildren", "_spikes": _path(lane, name) + ":Spikes"}],
           "children": [{"name": "Model", "template": "SpikesModel"}]}
    up = {"name": "BedUp", "position": [0, r(base + RISE), 0]}
    return _root(name, top, yaw, [{"name": "Look", "template": "SpikeBedModel"}, bed, up], [fields])


def pusher(lane, name, top, yaw=0, start_offset=0.1, pause=1.0, duration=1.0, double_pause=False,
           double_shake=False, shake=0.25):
    fields = {"type": "PusherPlatform", "_finishTransform": _path(lane, name, "RamEnd"),
              "_finishMesh": _path(lane, name, "RamEnd") + ":MeshRenderer"}
    fields.update(_sliding_fields(start_offset, pause, duration, double_pause, double_shake, shake))
    # 0.9 high: resting from the top face to 0.9 it stays under the probes; struck out it
    # spans 0.25 to 1.15, over the sneakers and into the probes.
    ram = {"name": "Ram", "tag": "Killer", "layer": 8, "position": [0, 0.45, -1.55],
           "components": [fields, _killer_box([0.9, 0.9, 1.0], [0, 0, 0])],
           "children": [{"name": "Model", "template": "PusherModel", "scale": [1, 0.82, 1]},
                        {"name": "Projector", "position": [0, -0.44, 0],
                         "components": [{"type": "PusherProjector"},
                                        {"type": "MeshRenderer", "mesh": "RoundedBox", "size": [0.95, 0.01, 1.05],
                                         "radius": 0.005, "material": "Shadow"}]}]}
    end = {"name": "RamEnd", "position": [0, 0.7, 0.15],
           "components": [{"type": "MeshRenderer", "mesh": "RoundedBox", "size": [0.9, 0.9, 1.0], "radius": 0.05,
                           "material": "ObstacleGhost"}]}
    return _root(name, top, yaw, [{"name": "Rail", "template": "PusherRailModel"}, ram, end])


DEFAULT_STEPS = [
    {"IsPause": True, "Duration": 1.2, "IsNeedShake": True},
    {"Angle": [0, 90, 0], "Duration": 0.45, "Curve": EASE_IN_OUT},
    {"IsPause": True, "Duration": 1.2, "IsNeedShake": True},
    {"Angle": [0, 90, 0], "Duration": 0.45, "Curve": EASE_IN_OUT},
]


def rotatable_ciller(lane, name, top, yaw=0, start_offset=0.1, steps=None, shake=0.25):
    me = _path(lane, name, "Rotor") + ":RotatableCiller"

    def blade(bname, pos, size, center):
        return {"name": bname, "tag": "Killer", "layer": 8, "position": pos,
                "components": [_killer_box(size, center), {"type": "ChildTrigerEnterCiller", "_rotatableCiller": me}]}

    rotor = {"name": "Rotor", "tag": "Killer", "layer": 8,
             "components": [{"type": "RotatableCiller", "_startOffset": start_offset, "_shakableObsticle": _shake(shake),
                             "_easyDataRotations": steps if steps is not None else DEFAULT_STEPS}],
             "children": [{"name": "Model", "template": "RotatableCillerModel"},
                          blade("Arm", [0, 0, 0], [1.8, 0.4, 0.12], [0, 0.25, 0]),
                          blade("PaddleA", [1.15, 0, 0], [0.5, 1.1, 0.14], [0, 0.6, 0]),
                          blade("PaddleB", [-1.15, 0, 0], [0.5, 1.1, 0.14], [0, 0.6, 0])]}
    return _root(name, top, yaw, [rotor])


BUILDERS = {"pendulum": pendulum, "spikes": spikes, "pusher": pusher, "rotatable_ciller": rotatable_ciller}


def _platform(level, lane, index):
    for n in level["children"]:
        if n["name"] == lane:
            return n, next(p for p in n["children"] if p["name"] == "P%02d" % index)
    raise KeyError(lane)


def place(level, lane, index, builder, name, **timing):
    lane_node, p = _platform(level, lane, index)
    top = [p["position"][0], p["position"][1] + p["scale"][1] / 2, p["position"][2]]
    p["components"][0]["_eat"] = "None"
    obstacles = next(n for n in lane_node["children"] if n["name"] == "Obstacles")
    obstacles["children"].append(builder(lane, name, top, p["rotation"][1], **timing))


def showcase(kit):
    level = kit.level("ShowObstacles", 24, 4242)
    # Flat lanes: every kind meets its approach at its own height.
    for lane in level["children"]:
        for n in lane["children"]:
            if n["name"].startswith("P"):
                n["position"][1] = 0.0
    plan = {
        "Lane0": [(4, pendulum, {}), (8, spikes, {"double_pause": True, "pause": 1.2}),
                  (12, pusher, {"double_pause": True, "double_shake": True, "pause": 1.0, "start_offset": 0.6}),
                  (17, rotatable_ciller, {})],
        "Lane1": [(5, spikes, {"start_offset": 0.5}), (9, pusher, {}), (13, rotatable_ciller, {"start_offset": 0.8}),
                  (18, pendulum, {"start_offset": 1.2})],
        "Lane2": [(6, pusher, {"start_offset": 0.3}), (10, rotatable_ciller, {"start_offset": 0.4}),
                  (14, pendulum, {"start_offset": 0.7}), (19, spikes, {"double_pause": True, "double_shake": True})],
    }
    for lane, items in plan.items():
        for index, builder, timing in items:
            place(level, lane, index, builder, "%s%02d" % (builder.__name__.title().replace("_", ""), index),
                  **timing)
    return [("ShowObstacles", level)]
