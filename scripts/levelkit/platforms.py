"""Node builders for the moving, door and crumbling platforms and the cannon.

Platforms of these kinds are unscaled (their look and collider carry the size), with
the pivot 0.5 below the centre of the top face, so the edible slot (pivot y + 0.5 x
scale y) is the top face. Give them the centre `pos` of the plain 1.2 x 0.4 x 1.6 slab
they replace; they keep its top face.

  moving_platform(lane, i, pos, yaw, eat="None", offset=(0, 0.5, 0), pause=1.0,
                  duration=1.0, start_offset=0.1)
      A MovementPlatform that shuttles to pos + offset (world units; the far marker
      "Far"), pausing `pause` s at each end, `duration` s each way, after `start_offset` s.
  door_platform(lane, i, pos, yaw, eat="Shit", open_time=1.0, lift_time=2.0,
                pause=2.0, start_offset=0.1)
      A ShitPlatform: trap doors "DoorL"/"DoorR" open in `open_time` s while the lift
      rises in `lift_time` s with the edible (only "Shit" or "Apple" spawn), `pause` s up
      and `pause` s down.
  crumbling_platform(lane, i, pos, yaw, eat="None", angle=40.0, min_force=4.0,
                     max_force=7.0, dead_color=(0.25, 0.12, 0.05, 0.65))
      A CrusheblPlatform of four pieces ("Pieces/Piece0".."Piece3").
  cannon(lane, name, pos, yaw, target, apex=2.5, start_offset=1.0, time_to_shake=0.5,
         shake=0.5, flight=1.0, path_type="CatmullRom", subdivisions=8)
      A Cannon node for the lane's "Obstacles" (positions local to the lane): it stands
      at pos turned by yaw and lobs its ball over an apex `apex` above the midpoint onto
      `target` (a top-face point); the cross lies at the target.
  convert(level, i, builder, **kw)
      Replaces platform P<i> of every lane of a level made by make-levels.level() with
      builder(lane, i, pos, yaw, **kw), keeping the lane's references.
  add_obstacle(level, lane_index, node)
      Puts a node into a lane's "Obstacles".

Each returns a level node dict (the format of scripts/make-levels.py).
"""
import math

W, D, H = 1.2, 1.6, 0.4
TOP = 0.5  # the top face above the pivot


def r(v):
    return round(v, 3)


def _pivot(pos):
    return [r(pos[0]), r(pos[1] + H / 2 - TOP), r(pos[2])]


def _anchors():
    return [{"name": "L", "position": [0, TOP, 0.3]}, {"name": "R", "position": [0, TOP, -0.3]},
            {"name": "Target", "position": [W / 2, TOP, 0]}]


def _fields(lane, i, kind, eat):
    path = "#%s/P%02d" % (lane, i)
    return path, {"type": kind, "_finishTarget": path + "/Target", "LeftBoots": path + "/L",
                  "RightBoots": path + "/R", "_eat": eat}


def _solid():
    return {"type": "BoxCollider", "size": [W, H, D], "center": [0, TOP - H / 2, 0]}


def _trigger():
    # Just above the top face: a sneaker standing there is inside, one arcing over is not.
    return {"name": "Trigger", "layer": 0, "position": [0, TOP + 0.15, 0],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [W - 0.1, 0.3, D - 0.1]},
                           {"type": "PlatformTrigger"}]}


def moving_platform(lane, i, pos, yaw, eat="None", offset=(0, 0.5, 0), pause=1.0, duration=1.0,
                    start_offset=0.1):
    path, f = _fields(lane, i, "MovementPlatform", eat)
    f.update({"_pause": pause, "_duration": duration, "_startOffset": start_offset,
              "_finishTransform": path + "/Far"})
    # The marker is a child: its local offset turns with the platform's yaw.
    a = math.radians(yaw)
    local = [r(offset[0] * math.cos(a) - offset[2] * math.sin(a)), r(offset[1]),
             r(offset[0] * math.sin(a) + offset[2] * math.cos(a))]
    kids = _anchors() + [_trigger(),
                         {"name": "Look", "template": "MovingPlatformModel", "position": [0, TOP, 0]},
                         {"name": "Far", "position": local,
                          "children": [{"name": "Ghost", "template": "MovingPlatformGhost",
                                        "position": [0, TOP, 0]}]}]
    return {"name": "P%02d" % i, "layer": 8, "position": _pivot(pos), "rotation": [0, r(yaw), 0],
            "components": [f, _solid()], "children": kids}


def door_platform(lane, i, pos, yaw, eat="Shit", open_time=1.0, lift_time=2.0, pause=2.0,
                  start_offset=0.1):
    path, f = _fields(lane, i, "ShitPlatform", eat)
    f.update({"_eatPlatform": path + "/Shaft/Lift", "_leftDoor": path + "/DoorL",
              "_rightDoor": path + "/DoorR", "_durationOpenDoor": open_time,
              "_durationMovePlatform": lift_time, "_startOffset": start_offset,
              "_pauseAfterAnimation": pause})
    # The lift runs from local y 0 (down the shaft) to 1.66 (just above the top face).
    shaft_y = r(TOP + 0.04 - 1.66)
    kids = _anchors() + [
        {"name": "Look", "template": "DoorPlatformModel", "position": [0, TOP, 0]},
        {"name": "DoorL", "template": "DoorLeft", "position": [-0.28, TOP, 0]},
        {"name": "DoorR", "template": "DoorRight", "position": [0.28, TOP, 0]},
        {"name": "Shaft", "position": [0, shaft_y, 0],
         "children": [{"name": "Lift", "template": "LiftModel", "position": [0, 0, 0]}]},
    ]
    return {"name": "P%02d" % i, "layer": 8, "position": _pivot(pos), "rotation": [0, r(yaw), 0],
            "components": [f, _solid()], "children": kids}


def crumbling_platform(lane, i, pos, yaw, eat="None", angle=40.0, min_force=4.0, max_force=7.0,
                       dead_color=(0.25, 0.12, 0.05, 0.65)):
    path, f = _fields(lane, i, "CrusheblPlatform", eat)
    pieces, meshes, transforms, bodies = [], [], [], []
    for k, (x, z) in enumerate([(-W / 4, D / 4), (W / 4, D / 4), (-W / 4, -D / 4), (W / 4, -D / 4)]):
        p = "%s/Pieces/Piece%d" % (path, k)
        meshes.append(p + ":MeshRenderer")
        transforms.append(p)
        bodies.append(p + ":RigidBody")
        pieces.append({"name": "Piece%d" % k, "template": "CrumblingPiece", "layer": 0,
                       "position": [r(x), 0, r(z)], "rotation": [0, 180 * (k % 2), 0],
                       "components": [{"type": "RigidBody", "mass": 1, "isKinematic": True},
                                      {"type": "BoxCollider", "size": [r(W / 2 - 0.02), H, r(D / 2 - 0.02)]}]})
    f.update({"_angle": angle, "_minForce": min_force, "_maxForce": max_force,
              "_deadColor": list(dead_color), "_startColor": [0, 0, 0, 0],
              "_materialMain": "CrumblingPlatform", "_elementMesh": meshes,
              "_elementTransform": transforms, "_elementRigidbody": bodies,
              "_boxCollider": path + ":BoxCollider", "_triggerVolume": path + "/Trigger:BoxCollider"})
    kids = _anchors() + [_trigger(), {"name": "Pieces", "position": [0, TOP - H / 2, 0], "children": pieces}]
    return {"name": "P%02d" % i, "layer": 8, "position": _pivot(pos), "rotation": [0, r(yaw), 0],
            "components": [f, _solid()], "children": kids}


def _turn(v, yaw):
    a = math.radians(yaw)
    return (v[0] * math.cos(a) + v[2] * math.sin(a), v[1], -v[0] * math.sin(a) + v[2] * math.cos(a))


# The muzzle in CannonModel: the barrel pivot (0, 0.55, 0) tilted up 35 degrees, 0.95 along it.
MUZZLE = (0.0, 0.55 + 0.95 * math.sin(math.radians(35)), 0.95 * math.cos(math.radians(35)))


def cannon(lane, name, pos, yaw, target, apex=2.5, start_offset=1.0, time_to_shake=0.5, shake=0.5,
           flight=1.0, path_type="CatmullRom", subdivisions=8):
    path = "#%s/Obstacles/%s" % (lane, name)
    muzzle = _turn(MUZZLE, yaw)
    start = [pos[0] + muzzle[0], pos[1] + muzzle[1], pos[2] + muzzle[2]]
    mid = [(start[0] + target[0]) / 2, max(start[1], target[1]) + apex, (start[2] + target[2]) / 2]
    local = lambda p: [r(p[0] - pos[0]), r(p[1] - pos[1]), r(p[2] - pos[2])]
    # Waypoints and cross are children of the unturned holder node, so locals are world offsets.
    return {"name": name, "position": [r(v) for v in pos], "components": [{
        "type": "Cannon", "_startOffset": start_offset, "_timetoShake": time_to_shake,
        "_shakeDuration": shake, "_strenghtShake": [0.08, 0.08, 0.08], "_animationDuration": flight,
        "_pathType": path_type, "_subdivisionsXSegment": subdivisions,
        "_path": [path + "/Path0", path + "/Path1", path + "/Path2"],
        "_cannonFireParticle": path + "/Model/Barrel/Muzzle:ParticleSystem",
        "_shakableElement": path + "/Model/Barrel", "_cross": path + "/Cross"}],
        "children": [
            {"name": "Model", "template": "CannonModel", "rotation": [0, r(yaw), 0]},
            {"name": "Path0", "position": local(start)},
            {"name": "Path1", "position": local(mid)},
            {"name": "Path2", "position": local(target)},
            {"name": "Cross", "template": "TargetCross", "position": local([target[0], target[1] + 0.01, target[2]])},
        ]}


def _lanes(level):
    return [n for n in level["children"] if n["name"].startswith("Lane")]


def convert(level, i, builder, **kw):
    for lane in _lanes(level):
        kids = lane["children"]
        for k, n in enumerate(kids):
            if n["name"] == "P%02d" % i:
                kids[k] = builder(lane["name"], i, n["position"], n["rotation"][1], **kw)
    return level


def top_of(level, lane_index, i):
    """World top-face centre of platform P<i> of a lane (before any conversion)."""
    lane = _lanes(level)[lane_index]
    for n in lane["children"]:
        if n["name"] == "P%02d" % i:
            p = n["position"]
            if n.get("scale"):
                return [p[0], p[1] + n["scale"][1] / 2, p[2]]
            return [p[0], p[1] + TOP, p[2]]
    raise KeyError(i)


def add_obstacle(level, lane_index, node):
    lane = _lanes(level)[lane_index]
    for n in lane["children"]:
        if n["name"] == "Obstacles":
            n["children"] = n.get("children", []) + [node]
    return level


def showcase(kit):
    level = kit.level("ShowPlatforms", 26, 3100)
    level["name"] = "ShowPlatforms"
    # Cannon targets first (tops of the plain platforms they aim at, in lane space).
    for li in range(len(_lanes(level))):
        t = top_of(level, li, 12)
        add_obstacle(level, li, cannon(_lanes(level)[li]["name"], "Cannon", [t[0] + 0.6, t[1] - 0.2, t[2] + 1.75],
                                       180, t, start_offset=0.6 + 0.3 * li))
    convert(level, 3, moving_platform, eat="Apple", offset=(0, 0.45, 0))
    convert(level, 5, crumbling_platform, eat="Crystal")
    convert(level, 7, door_platform, eat="Shit")
    convert(level, 9, moving_platform, eat="Crystal", offset=(0.5, 0, 0), pause=0.6, duration=0.8)
    convert(level, 10, crumbling_platform, eat="Apple")
    convert(level, 17, door_platform, eat="Apple", start_offset=1.0)
    convert(level, 19, crumbling_platform, eat="None")
    convert(level, 21, moving_platform, eat="None", offset=(0, -0.4, 0), start_offset=0.5)
    return [("ShowPlatforms", level)]
