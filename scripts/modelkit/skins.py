"""The skin looks worn on the player's sneakers: a skin reward shows as a decoration on
both sneakers (SkinVisualChanger on the sneaker shows the one worn). Drawn for the
sneaker's frame: origin the middle of the sole's underside, toe along +x, outer side on
-z; they keep to the sole's edge and the heel, so they sit on any of the nine models.

  SkinNoneLook   the plain sneaker: nothing added
  Skin1Look      flames licking back along both sides of the sole
  Skin2Look      a pair of golden wings at the heel
"""


def materials(kit):
    return {
        "SkinFlame": kit.toon("#FF6A1A", "#D9452A", [0.35, 0.12, 0.0, 1]),
        "SkinFlameCore": kit.toon("#FFD23F", "#FF9F1C", [0.3, 0.22, 0.0, 1]),
        "SkinWing": kit.toon("#FFF4D6", "#E0B54A", [0.12, 0.09, 0.0, 1]),
        "SkinWingGold": kit.toon("#FFC933", "#D99A4A", [0.1, 0.06, 0.0, 1]),
    }


def flames(kit):
    kids = []
    # Cones turned so their tips trail behind (-x), flattened against the side.
    for side, z in (("Out", -0.15), ("In", 0.15)):
        for i, (x, h, r) in enumerate(((0.12, 0.3, 0.075), (-0.06, 0.34, 0.08), (-0.24, 0.3, 0.075))):
            kids.append(kit.cone("Flame%s%d" % (side, i + 1), "SkinFlame", (x, 0.09, z), r, h,
                                 rot=(0, 0, -90), squash=0.45))
            kids.append(kit.cone("Core%s%d" % (side, i + 1), "SkinFlameCore",
                                 (x - 0.01, 0.09, z + (0.016 if z > 0 else -0.016)), r * 0.55,
                                 h * 0.6, rot=(0, 0, -90), squash=0.45))
    return kit.model("Skin1Look", kids)


def wing(kit, side, z):
    # Three feathers fanning up and back from the heel.
    sign = 1 if z > 0 else -1
    feathers = []
    for i, (length, tilt) in enumerate(((0.5, 28), (0.42, 50), (0.32, 72))):
        feathers.append(kit.ball("Feather%d" % (i + 1), "SkinWing" if i else "SkinWingGold",
                                 (-0.5 * length * 0.8, 0.02 * i, 0), (length, 0.11, 0.03),
                                 rot=(0, 0, -tilt + 20)))
    return kit.node("Wing" + side, (-0.2, 0.24, z + sign * 0.015), rot=(0, 0, 0), kids=feathers)


def wings(kit):
    return kit.model("Skin2Look", [wing(kit, "Out", -0.15), wing(kit, "In", 0.15)])


def build(kit):
    return materials(kit), [kit.model("SkinNoneLook", []), flames(kit), wings(kit)]
