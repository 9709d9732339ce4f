"""Models of the moving, door and crumbling platforms and of the cannon.

build(kit) -> (materials by name, templates). Sizes fit the platforms that
scripts/levelkit/platforms.py builds: 1.2 along the lane, 1.6 across, 0.4 thick, with
the origin of each platform look at the centre of its top face.

  MovingPlatformModel   a platform slab with yellow chevrons on its sides and a rail under it
  MovingPlatformGhost   the see-through slab at a moving platform's far position (hidden in play)
  DoorPlatformModel     a slab with a hatch in the middle and a shaft under it
  DoorLeft, DoorRight   the two trap doors, hinged at their outer edge (origin on the hinge)
  LiftModel             the lift plate that rises through the hatch with the edible
  CrumblingPiece        one of the four pieces of a crumbling platform, with cracks
  CannonModel           a dark barrel on a red carriage; "Barrel" shakes, "Barrel/Muzzle" fires
  NucleusModel          the cannonball: black iron with a glint and a burning fuse
  TargetCross           the red cross that marks where a ball will land
  Nucleus               the pooled cannonball (ball, trail, and its inactive blast object)
"""

W, D, H = 1.2, 1.6, 0.4  # platform size: along the lane, across, thickness
HATCH_X, HATCH_Z = 0.56, 0.7  # the hatch opening of a door platform
SHAFT = 1.5  # depth of the shaft under a hatch


def materials(kit):
    toon, unlit = kit.toon, kit.unlit
    return {
        "MovingStripe": toon("#FFC933", "#D99A4A"),
        "MovingRail": toon("#4A5468", "#2E3442"),
        "MovingGhost": {"shader": "Transparent", "_Color": [1.0, 0.85, 0.3, 0.25]},
        "DoorFrame": toon("#E9ECEF", "#A7B4D6"),
        "DoorPanel": toon("#8B5A2B", "#5A3A2A"),
        "DoorStud": toon("#3A3A46"),
        "LiftPlate": toon("#FFD43B", "#D09A6A"),
        "Shaft": toon("#495057", "#2B2F38"),
        # The crumbling platform's own material: each platform copies it and darkens the
        # copy once cracked.
        "CrumblingPlatform": toon("#E8B27A", "#B57A5A"),
        "Crack": toon("#6B3E26"),
        "CannonMetal": toon("#2B2B33", "#15151C", [0.02, 0.02, 0.03, 1]),
        "CannonBand": toon("#E8590C", "#A0301A", [0.12, 0.03, 0, 1]),
        "CannonWood": toon("#C0392B", "#7A2020"),
        "CannonWheel": toon("#5C3A21", "#3A2414"),
        "Nucleus": toon("#1E1E24", "#0A0A0E"),
        "NucleusGlint": unlit("#FFFFFF"),
        "Fuse": {"shader": "Unlit", "_Color": kit.hexc("#FFB020")},
        "TargetCross": unlit("#FF2A1A"),
        "TargetRing": {"shader": "Transparent", "_Color": [1.0, 0.2, 0.1, 0.45]},
    }


def moving_platform(kit):
    kids = [kit.box("Slab", "MovingPlatform", (0, -H / 2, 0), (W, H, D), 0.1)]
    # Chevrons pointing along the lane on both long sides: this one moves.
    for side, z in (("Left", D / 2 + 0.005), ("Right", -D / 2 - 0.005)):
        for i, x in enumerate((-0.3, 0.1)):
            for j, yaw in enumerate((35, -35)):
                kids.append(kit.box("%sChevron%d%s" % (side, i + 1, "AB"[j]), "MovingStripe",
                                    (x + 0.08, -H / 2 + (0.07 if j == 0 else -0.07), z),
                                    (0.22, 0.06, 0.02), 0.01, rot=(0, 0, yaw)))
    # A yellow rim round the top face: readable at phone size as "this one moves".
    rim = 0.08
    kids += [
        kit.box("RimBack", "MovingStripe", (-W / 2 + rim / 2, 0.004, 0), (rim, 0.012, D - 0.04), 0.005),
        kit.box("RimFront", "MovingStripe", (W / 2 - rim / 2, 0.004, 0), (rim, 0.012, D - 0.04), 0.005),
        kit.box("RimLeft", "MovingStripe", (0, 0.004, D / 2 - rim / 2), (W - 0.04, 0.012, rim), 0.005),
        kit.box("RimRight", "MovingStripe", (0, 0.004, -D / 2 + rim / 2), (W - 0.04, 0.012, rim), 0.005),
    ]
    kids.append(kit.box("Rail", "MovingRail", (0, -H - 0.06, 0), (0.7, 0.12, 0.5), 0.04))
    return kit.model("MovingPlatformModel", kids)


def moving_ghost(kit):
    return kit.model("MovingPlatformGhost", [kit.box("Slab", "MovingGhost", (0, -H / 2, 0), (W, H, D), 0.1)])


def door_platform(kit):
    # Four slabs round the hatch, then the shaft walls under it.
    side_x = (W - HATCH_X) / 2
    side_z = (D - HATCH_Z) / 2
    kids = [
        kit.box("Back", "DoorFrame", (-(HATCH_X + side_x) / 2, -H / 2, 0), (side_x, H, D), 0.06),
        kit.box("Front", "DoorFrame", ((HATCH_X + side_x) / 2, -H / 2, 0), (side_x, H, D), 0.06),
        kit.box("LeftSide", "DoorFrame", (0, -H / 2, (HATCH_Z + side_z) / 2), (HATCH_X, H, side_z), 0.04),
        kit.box("RightSide", "DoorFrame", (0, -H / 2, -(HATCH_Z + side_z) / 2), (HATCH_X, H, side_z), 0.04),
    ]
    t = 0.05
    y = -H - SHAFT / 2 + 0.02
    kids += [
        kit.box("ShaftBack", "Shaft", (-(HATCH_X + t) / 2, y, 0), (t, SHAFT, HATCH_Z + 2 * t), 0.01),
        kit.box("ShaftFront", "Shaft", ((HATCH_X + t) / 2, y, 0), (t, SHAFT, HATCH_Z + 2 * t), 0.01),
        kit.box("ShaftLeft", "Shaft", (0, y, (HATCH_Z + t) / 2), (HATCH_X, SHAFT, t), 0.01),
        kit.box("ShaftRight", "Shaft", (0, y, -(HATCH_Z + t) / 2), (HATCH_X, SHAFT, t), 0.01),
        kit.box("ShaftFloor", "Shaft", (0, -H - SHAFT, 0), (HATCH_X + 2 * t, t, HATCH_Z + 2 * t), 0.01),
    ]
    return kit.model("DoorPlatformModel", kids)


def door(kit, name, sign):
    # Origin on the hinge; the panel reaches toward the hatch's middle (+x for the left
    # door, -x for the right one), so rotating about z swings it down into the shaft.
    w = HATCH_X / 2 - 0.01
    return kit.model(name, [
        kit.box("Panel", "DoorPanel", (sign * w / 2, -0.025, 0), (w, 0.05, HATCH_Z - 0.02), 0.015),
        kit.box("Hinge", "DoorStud", (0, -0.025, 0), (0.04, 0.06, HATCH_Z - 0.1), 0.015),
        kit.ball("Stud1", "DoorStud", (sign * w * 0.7, 0.003, 0.2), (0.05, 0.02, 0.05)),
        kit.ball("Stud2", "DoorStud", (sign * w * 0.7, 0.003, -0.2), (0.05, 0.02, 0.05)),
    ])


def lift(kit):
    # Origin at the plate's top, where the edible stands.
    return kit.model("LiftModel", [
        kit.box("Plate", "LiftPlate", (0, -0.03, 0), (HATCH_X - 0.08, 0.06, HATCH_Z - 0.08), 0.02),
        kit.cyl("Post", "Shaft", (0, -0.06 - 0.6, 0), 0.05, 1.2),
    ])


def crumbling_piece(kit):
    # A quarter of the slab (origin at its centre) with dark cracks on its top.
    w, d = W / 2 - 0.02, D / 2 - 0.02
    top = H / 2
    return kit.model("CrumblingPiece", [
        kit.box("Crack1", "Crack", (-0.05, top + 0.002, 0.1), (0.34, 0.01, 0.025), 0.004, rot=(0, 28, 0)),
        kit.box("Crack2", "Crack", (0.12, top + 0.002, -0.12), (0.22, 0.01, 0.025), 0.004, rot=(0, -40, 0)),
        kit.box("Crack3", "Crack", (w / 2 - 0.002, 0.02, 0.05), (0.01, 0.22, 0.025), 0.004, rot=(30, 0, 0)),
    ], components=[kit.mr("RoundedBox", "CrumblingPlatform", (w, H, d), 0.05)])


def cannon(kit):
    # Stands beside a lane, its barrel aimed at +z (turn the node to aim it); the barrel
    # is tilted up 35 degrees. "Barrel" is what shakes, "Barrel/Muzzle" the flash point.
    flash = {"type": "ParticleSystem", "playOnAwake": False, "looping": False, "rateOverTime": 0,
             "duration": 0.2, "bursts": [{"time": 0, "count": 18}], "startLifetime": [0.2, 0.4],
             "startSpeed": [2, 4], "startSize": [0.25, 0.45], "startColor": [1, 0.7, 0.2, 1],
             "endColor": [1, 0.3, 0.05, 0], "endSizeFactor": 0.3, "shape": "Hemisphere",
             "shapeRadius": 0.15}
    barrel = [
        kit.cyl("Tube", "CannonMetal", (0, 0, 0.35), 0.2, 1.1, rot=(90, 0, 0)),
        kit.cyl("Band1", "CannonBand", (0, 0, 0.0), 0.23, 0.1, rot=(90, 0, 0)),
        kit.cyl("Band2", "CannonBand", (0, 0, 0.55), 0.22, 0.08, rot=(90, 0, 0)),
        kit.cyl("Lip", "CannonMetal", (0, 0, 0.88), 0.25, 0.08, rot=(90, 0, 0)),
        kit.ball("Breech", "CannonMetal", (0, 0, -0.2), (0.4, 0.4, 0.4)),
        kit.ball("Knob", "CannonBand", (0, 0, -0.42), (0.14, 0.14, 0.14)),
        kit.node("Muzzle", (0, 0, 0.95), comps=[flash]),
    ]
    kids = [
        kit.box("Carriage", "CannonWood", (0, 0.25, -0.05), (0.55, 0.3, 0.9), 0.06),
        kit.cyl("WheelL", "CannonWheel", (0.33, 0.25, 0.15), 0.25, 0.1, rot=(0, 0, 90)),
        kit.cyl("WheelR", "CannonWheel", (-0.33, 0.25, 0.15), 0.25, 0.1, rot=(0, 0, 90)),
        kit.cyl("HubL", "CannonBand", (0.39, 0.25, 0.15), 0.07, 0.04, rot=(0, 0, 90)),
        kit.cyl("HubR", "CannonBand", (-0.39, 0.25, 0.15), 0.07, 0.04, rot=(0, 0, 90)),
        kit.node("Barrel", (0, 0.55, 0), rot=(-35, 0, 0), kids=barrel),
    ]
    return kit.model("CannonModel", kids)


def nucleus_model(kit):
    return kit.model("NucleusModel", [
        kit.ball("Ball", "Nucleus", (0, 0, 0), (0.42, 0.42, 0.42)),
        kit.ball("Glint", "NucleusGlint", (-0.08, 0.12, 0.1), (0.08, 0.06, 0.08)),
        kit.cyl("Fuse", "CannonMetal", (0, 0.23, 0), 0.025, 0.08),
        kit.ball("Spark", "Fuse", (0, 0.29, 0), (0.1, 0.1, 0.1)),
    ])


def target_cross(kit):
    # Lies flat on a top face; origin on the face.
    kids = [
        kit.box("BarA", "TargetCross", (0, 0.012, 0), (0.75, 0.02, 0.14), 0.02, rot=(0, 45, 0)),
        kit.box("BarB", "TargetCross", (0, 0.012, 0), (0.75, 0.02, 0.14), 0.02, rot=(0, -45, 0)),
        kit.cyl("Ring", "TargetRing", (0, 0.006, 0), 0.5, 0.01),
    ]
    return kit.model("TargetCross", kids)


def nucleus(kit):
    # The pooled ball: trail and blast are the game's; the blast is on for the landing frame.
    return {
        "name": "Nucleus",
        "components": [
            {"type": "Nucleus", "_deadChecker": "#Blast", "_trail": "#:TrailRenderer"},
            {"type": "TrailRenderer", "time": 0.35, "minVertexDistance": 0.08, "startWidth": 0.3,
             "endWidth": 0.0, "startColor": [1, 0.55, 0.15, 0.9], "endColor": [1, 0.9, 0.6, 0], "emitting": False},
        ],
        "children": [
            {"name": "Model", "template": "NucleusModel"},
            {"name": "Blast", "active": False, "components": [{"type": "NucleusBlast", "_radius": 0.9}]},
        ],
    }


def build(kit):
    templates = [moving_platform(kit), moving_ghost(kit), door_platform(kit),
                 door(kit, "DoorLeft", 1), door(kit, "DoorRight", -1), lift(kit),
                 crumbling_piece(kit), cannon(kit), nucleus_model(kit), target_cross(kit), nucleus(kit)]
    return materials(kit), templates
