"""Models of the timed obstacles: pendulum (frame, arm and spiked weight), spike bed,
pusher ram and its rail, rotating killer, and the ghost of a far-pose marker.

Killers read as dangerous at a glance: hot red and orange parts, dark metal, spikes,
yellow-and-black hazard bands. Every model is a visual only; the level kit
(scripts/levelkit/obstacles.py) adds the trigger volumes and the components.
Sizes are world units; origins are given per model in assets/templates/Models.md.
"""
import math

MATERIALS = {
    "KillerRed": ("#E8281E", "#7A1020", [0.35, 0.03, 0.0, 1]),
    "KillerOrange": ("#FF7A12", "#B0381E", [0.3, 0.1, 0.0, 1]),
    "DarkMetal": ("#3B3F4A", "#1C1E28", None),
    "Steel": ("#B8C0CC", "#5E6678", None),
    "HazardYellow": ("#FFC61A", "#C07A1A", None),
    "HazardBlack": ("#1E1E24", "#101016", None),
}


def materials(kit):
    mats = {name: kit.toon(c, shade, emission) for name, (c, shade, emission) in MATERIALS.items()}
    # The far-pose marker's ghost: seen only in the level editor's preview, hidden in play.
    mats["ObstacleGhost"] = {"shader": "Transparent", "_Color": [1.0, 0.3, 0.2, 0.25]}
    return mats


def spike(kit, name, pos, radius, height, mat="Steel", rot=None, tip="KillerRed"):
    """A cone with a hot red tip: steel body, the top third red."""
    x, y, z = pos
    return kit.node(name, pos, rot, kids=[
        kit.cone("Body", mat, (0, 0, 0), radius, height * 0.68),
        kit.cone("Tip", tip, (0, height * 0.66, 0), radius * 0.36, height * 0.34),
    ])


def hazard_band(kit, name, pos, length, width, height, stripes=6, along="x"):
    """A yellow band with black slanted stripes, lying flat (length along x or z)."""
    kids = [kit.box("Band", "HazardYellow", (0, 0, 0),
                    (length, height, width) if along == "x" else (width, height, length), 0.01)]
    step = length / stripes
    for i in range(stripes):
        if i % 2:
            continue
        c = -length / 2 + step * (i + 0.5)
        pos_i = (c, height * 0.55, 0) if along == "x" else (0, height * 0.55, c)
        size = (step * 0.6, height * 0.2, width * 1.01) if along == "x" else (width * 1.01, height * 0.2, step * 0.6)
        kids.append(kit.box("Stripe%d" % (i + 1), "HazardBlack", pos_i, size, 0.0, rot=(0, 30, 0)))
    return kit.node(name, pos, kids=kids)


def pendulum_frame(kit):
    # Origin: the middle of the platform's top face under the pivot. Two posts beside the
    # lane (z = +-1.05) carry a beam across it at the pivot height 3.45; the weight swings
    # along the lane between the posts.
    kids = []
    for side, z in (("Left", 1.05), ("Right", -1.05)):
        kids.append(kit.box(side + "Foot", "DarkMetal", (0, 0.06, z), (0.4, 0.12, 0.3), 0.03))
        kids.append(kit.box(side + "Post", "DarkMetal", (0, 1.8, z), (0.14, 3.5, 0.14), 0.03))
        for i in range(4):
            kids.append(kit.box("%sBand%d" % (side, i + 1), "HazardYellow" if i % 2 == 0 else "HazardBlack",
                                (0, 0.25 + 0.18 * i, z), (0.16, 0.18, 0.16), 0.01))
    kids.append(kit.box("Beam", "DarkMetal", (0, 3.55, 0), (0.18, 0.18, 2.3), 0.04))
    kids.append(kit.cyl("Axle", "Steel", (0, 3.45, 0), 0.09, 0.34, rot=(90, 0, 0)))
    return kit.model("PendulumFrameModel", kids)


def pendulum(kit):
    # Origin: the pivot. The arm hangs 2.9 down -y to the middle of a spiked weight of
    # diameter 0.8 (the weight's middle passes 0.55 above the platform's top face).
    arm = 2.9
    kids = [
        kit.cyl("Hub", "Steel", (0, 0, 0), 0.13, 0.3, rot=(90, 0, 0)),
        kit.box("Arm", "DarkMetal", (0, -arm / 2, 0), (0.1, arm - 0.2, 0.1), 0.03),
        kit.cyl("Collar", "KillerOrange", (0, -arm + 0.48, 0), 0.1, 0.16),
        kit.ball("Weight", "KillerRed", (0, -arm, 0), (0.8, 0.8, 0.8)),
        kit.cyl("Belt", "DarkMetal", (0, -arm, 0), 0.41, 0.1),
    ]
    # Spikes all round the weight: six along the axes and eight on the diagonals.
    dirs = [(1, 0, 0), (-1, 0, 0), (0, 0, 1), (0, 0, -1), (0, -1, 0)]
    dirs += [(sx, sy, sz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    for i, (dx, dy, dz) in enumerate(dirs):
        n = math.sqrt(dx * dx + dy * dy + dz * dz)
        dx, dy, dz = dx / n, dy / n, dz / n
        # Rotation taking +y (a cone's tip) onto the direction: pitch about x, then yaw about y.
        pitch = math.degrees(math.acos(max(-1.0, min(1.0, dy))))
        yaw = math.degrees(math.atan2(dx, dz))
        kids.append(spike(kit, "Spike%d" % (i + 1), (dx * 0.36, -arm + dy * 0.36, dz * 0.36), 0.09, 0.3,
                          mat="DarkMetal", rot=(pitch, yaw, 0), tip="Steel"))
    return kit.model("PendulumModel", kids)


def spike_bed(kit):
    # Origin: the middle of the platform's top face. A dark plate with a hazard rim on the
    # top face, and under the platform a housing the retracted spikes hide in.
    kids = [
        kit.box("Plate", "DarkMetal", (0, 0.012, 0), (1.04, 0.024, 1.44), 0.01),
        hazard_band(kit, "RimFront", (0.56, 0.014, 0), 1.5, 0.1, 0.028, 8, along="z"),
        hazard_band(kit, "RimBack", (-0.56, 0.014, 0), 1.5, 0.1, 0.028, 8, along="z"),
        kit.box("Housing", "DarkMetal", (0, -0.95, 0), (1.0, 1.1, 1.36), 0.05),
    ]
    for i in range(3):
        for j in range(4):
            kids.append(kit.cyl("Hole%d%d" % (i, j), "HazardBlack", (-0.33 + 0.33 * i, 0.026, -0.51 + 0.34 * j),
                                0.075, 0.006))
    return kit.model("SpikeBedModel", kids)


def spikes(kit):
    # Origin: the plane of the spikes' bases; 3 by 4 spikes 1.0 high on a red bar frame.
    kids = [kit.box("Base", "KillerRed", (0, 0.04, 0), (0.96, 0.08, 1.3), 0.02)]
    for i in range(3):
        for j in range(4):
            kids.append(spike(kit, "Spike%d%d" % (i, j), (-0.33 + 0.33 * i, 0.06, -0.51 + 0.34 * j), 0.12, 0.96))
    return kit.model("SpikesModel", kids)


def pusher(kit):
    # Origin: the middle of the ram (0.9 long, 1.1 high, 1.0 deep). Its striking face is +z:
    # red with a row of short spikes; the body dark metal with hazard bands.
    kids = [
        kit.box("Body", "DarkMetal", (0, 0, -0.06), (0.9, 1.1, 0.88), 0.06),
        kit.box("Face", "KillerRed", (0, 0, 0.43), (0.92, 1.12, 0.14), 0.04),
        hazard_band(kit, "BandTop", (0, 0.4, -0.06), 0.92, 0.9, 0.08, 6, along="x"),
        hazard_band(kit, "BandBottom", (0, -0.4, -0.06), 0.92, 0.9, 0.08, 6, along="x"),
    ]
    for i in range(3):
        for j in range(3):
            kids.append(spike(kit, "Spike%d%d" % (i, j), (-0.28 + 0.28 * i, -0.32 + 0.32 * j, 0.5), 0.07, 0.2,
                              rot=(90, 0, 0)))
    return kit.model("PusherModel", kids)


def pusher_rail(kit):
    # Origin: the middle of the platform's top face. A rail beside the lane on -z that the
    # ram rests in: a low dark trough 1.1 below to 0.1 above the top face.
    return kit.model("PusherRailModel", [
        kit.box("Trough", "DarkMetal", (0, -0.55, -1.55), (1.1, 0.9, 1.2), 0.05),
        hazard_band(kit, "Lip", (0, -0.09, -0.93), 1.1, 0.08, 0.04, 6, along="x"),
    ])


def rotatable_ciller(kit):
    # Origin: the middle of the platform's top face, the axis of the turn (y). A hub, an
    # arm 1.8 long (along local x) just above the top face, and at each end a tall red
    # paddle from 0.9 to 1.4 out, 1.1 high, edged with spikes.
    kids = [
        kit.cyl("Hub", "DarkMetal", (0, 0.25, 0), 0.2, 0.5),
        kit.cyl("Cap", "KillerOrange", (0, 0.53, 0), 0.14, 0.08),
        kit.box("Arm", "KillerOrange", (0, 0.25, 0), (1.8, 0.36, 0.14), 0.04),
    ]
    for side, sx in (("A", 1), ("B", -1)):
        kids.append(kit.box("Paddle" + side, "KillerRed", (sx * 1.15, 0.6, 0), (0.5, 1.1, 0.14), 0.04))
        kids.append(kit.box("Rim" + side, "DarkMetal", (sx * 1.15, 1.17, 0), (0.54, 0.06, 0.16), 0.02))
        for k in range(3):
            kids.append(spike(kit, "Spike%s%d" % (side, k + 1), (sx * 1.42, 0.3 + 0.3 * k, 0), 0.06, 0.2,
                              rot=(0, 0, -90 * sx)))
    return kit.model("RotatableCillerModel", kids)


def build(kit):
    return materials(kit), [pendulum_frame(kit), pendulum(kit), spike_bed(kit), spikes(kit), pusher(kit),
                            pusher_rail(kit), rotatable_ciller(kit)]
