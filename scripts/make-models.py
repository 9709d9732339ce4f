#!/usr/bin/env python3
"""Writes the visual models (assets/templates/*Model*.json and the marker templates) and
their materials (assets/materials/*.json). Deterministic: the same output every run.

    python3 scripts/make-models.py

Every model is made of the renderer's primitives (MeshRenderer children), in world
units, with the axes of the game: x along the lane (forward), y up, z across (+z is the
walker's left). Named empty nodes mark where the rig attaches (see
assets/templates/Models.md). Unit primitives: Sphere diameter 1, Cylinder and Capsule
diameter 1 and height 2, Cone diameter 1 and height 1 (tip at +y).
"""
import json
import math
import os
import re
import sys

from kits import kit_modules

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATES = os.path.join(HERE, "..", "assets", "templates")
MATERIALS = os.path.join(HERE, "..", "assets", "materials")


def r(v):
    return round(v, 4)


def hexc(h, a=1.0):
    h = h.lstrip("#")
    return [r(int(h[i:i + 2], 16) / 255.0) for i in (0, 2, 4)] + [a]


# ---------------------------------------------------------------- materials

def toon(color, shade=None, emission=None):
    m = {"shader": "Toon", "_Color": hexc(color)}
    if shade:
        m["_ToonColor"] = hexc(shade)
    if emission is not None:
        m["_Intensity"] = emission
    return m


def unlit(color, a=1.0):
    return {"shader": "Unlit", "_Color": hexc(color, a)}


# Theme materials hold the first colour theme of configs/ColorSettings.json; the colour
# themes recolour them at every game start.
MATERIAL_SET = {
    "Platform": toon("#F2F2F2", "#A7B4D6"),
    "CheckPointPlatform": toon("#F2F2F2", "#A7B4D6"),
    "MovingPlatform": toon("#F2F2F2", "#A7B4D6"),
    "BackWalls": toon("#5B6F8C"),
    # The sky gradient: "_ColorBot" at the bottom of the screen, "_ColorTop" at the top.
    "Background": {"shader": "Sky", "_ColorBot": hexc("#7EC8EE"), "_ColorTop": hexc("#E6F6FF")},
    # Lines (legs, rope, arms): the line's own colours, untinted.
    "Line": unlit("#FFFFFF"),
    # Walker bodies: "GooseBody" and "BoyBody" take the road's body colour.
    "GooseBody": toon("#FFFFFF", "#B8C4E0", [0, 0, 0, 1]),
    "GooseBeak": toon("#FF9F1C", "#D9825A"),
    "Eye": unlit("#1E1E2A"),
    "EyeWhite": unlit("#FFFFFF"),
    "Highlight": unlit("#FFFFFF"),
    "BoyBody": toon("#FFA94D", "#C98A8A", [0, 0, 0, 1]),
    "BoySkin": toon("#FFD7B5", "#E0A99A"),
    "BoyHair": toon("#6B3E26", "#7A6A8A"),
    "BoyShorts": toon("#3B5BDB", "#8C8CC0"),
    # Sneakers: "_Intensity" is the glow the boost's rainbow writes.
    "SneakerSole": toon("#FFFFFF", "#B8C4E0"),
    "SneakerSoleDark": toon("#3A3A46"),
    "SneakerGum": toon("#C98B4B"),
    "SneakerGold": toon("#FFC933", "#D99A4A", [0.08, 0.05, 0, 1]),
    "SneakerBlack": toon("#2B2B33", "#7A7A9A"),
    "Sneaker1": toon("#FF5A5F", "#B85A8A", [0, 0, 0, 1]),
    "Sneaker2": toon("#3D8BFF", "#5A6AB0", [0, 0, 0, 1]),
    "Sneaker3": toon("#51CF66", "#4A9A8A", [0, 0, 0, 1]),
    "Sneaker4": toon("#FFD43B", "#D09A6A", [0, 0, 0, 1]),
    "Sneaker5": toon("#9775FA", "#6A5AB0", [0, 0, 0, 1]),
    "Sneaker6": toon("#FF922B", "#C0705A", [0, 0, 0, 1]),
    "Sneaker7": toon("#20C997", "#3A8A9A", [0, 0, 0, 1]),
    "Sneaker8": toon("#F783AC", "#B070A0", [0, 0, 0, 1]),
    "Sneaker9": toon("#343A40", "#70708A", [0, 0, 0, 1]),
    # Edibles.
    "Apple": toon("#F03E3E", "#B03A6A"),
    "AppleLeaf": toon("#51CF66", "#3A8A6A"),
    "AppleStem": toon("#7A4A26"),
    "Crystal": toon("#4DABF7", "#4A5AD0", [0.05, 0.12, 0.25, 1]),
    "Key": toon("#FFC933", "#D9884A", [0.12, 0.08, 0, 1]),
    "KeyDark": toon("#C98B1A"),
    # The harmful edible: a dark olive-brown swirl (nothing like the apple's red ball),
    # a violet warning ring on the platform under it and two black flies over it.
    "Shit": toon("#6B4A1E", "#3E3A2A"),
    "ShitWarn": toon("#B15CFF", "#6A2FB0", [0.18, 0.04, 0.3, 1]),
    "ShitFly": toon("#1A1A22"),
    "Shadow": {"shader": "Transparent", "_Color": [0.1, 0.12, 0.25, 0.22]},
    # Markers of the start, checkpoints and finish.
    "Paint": toon("#FFFFFF", "#B8C4E0"),
    "StartPad": toon("#FFD43B", "#D09A6A"),
    "Flag": toon("#FF6B6B", "#B85A8A"),
    "FlagPole": toon("#FFFFFF", "#B8C4E0"),
    "FinishWhite": toon("#FFFFFF", "#B8C4E0"),
    "FinishBlack": toon("#26262E", "#60607A"),
    "FinishPost": toon("#FF5A5F", "#B85A8A"),
    "PortalRing": toon("#B197FC", "#7A5AD0", [0.15, 0.08, 0.3, 1]),
    "PortalGlow": {"shader": "Transparent", "_Color": [0.62, 0.45, 1.0, 0.38]},
}


# ---------------------------------------------------------------- nodes

def node(name, pos=(0, 0, 0), rot=None, scale=None, comps=None, kids=None, **extra):
    n = {"name": name}
    n.update(extra)
    n["position"] = [r(v) for v in pos]
    if rot:
        n["rotation"] = [r(v) for v in rot]
    if scale:
        n["scale"] = [r(v) for v in scale]
    if comps:
        n["components"] = comps
    if kids:
        n["children"] = kids
    return n


def mr(mesh, mat, size=None, radius=None):
    c = {"type": "MeshRenderer", "mesh": mesh, "material": mat}
    if size is not None:
        c["size"] = [r(v) for v in size]
    if radius is not None:
        c["radius"] = r(radius)
    return c


def box(name, mat, pos, size, radius=0.03, rot=None):
    return node(name, pos, rot, comps=[mr("RoundedBox", mat, size, radius)])


def ball(name, mat, pos, dims, rot=None, kids=None):
    """An ellipsoid of the given diameters."""
    return node(name, pos, rot, dims, [mr("Sphere", mat)], kids)


def cyl(name, mat, pos, radius, height, rot=None):
    return node(name, pos, rot, (2 * radius, height / 2, 2 * radius), [mr("Cylinder", mat)])


def cone(name, mat, pos, radius, height, rot=None, squash=1.0):
    return node(name, pos, rot, (2 * radius, height, 2 * radius * squash), [mr("Cone", mat)])


def point(name, pos):
    return node(name, pos)


def model(name, kids, **extra):
    t = {"name": name}
    t.update(extra)
    t["children"] = kids
    return t


# ---------------------------------------------------------------- sneakers
# Origin: the middle of the sole's underside (where the sneaker stands on its stand
# point); toe along +x; drawn as a right sneaker, its outer side on -z (the walker
# mirrors the left one). About 0.62 long and 0.28 wide, so two sneakers fit side by side
# on the stand points 0.3 either side of a lane's centre line. "Upper" is the part the
# boost rainbow tints.

L, W = 0.62, 0.28


def laces(mat, x0, x1, y, n=3, w=0.16):
    out = []
    for i in range(n):
        x = x0 + (x1 - x0) * i / max(1, n - 1)
        out.append(box("Lace%d" % (i + 1), mat, (x, y, 0), (0.035, 0.025, w), 0.01))
    return out


def sneaker1():  # runner: low, red, white stripe
    s = 0.07
    return [
        box("Sole", "SneakerSole", (0, s / 2, 0), (L, s, W), 0.03),
        box("Upper", "Sneaker1", (-0.04, s + 0.08, 0), (0.5, 0.16, 0.26), 0.07),
        ball("Toe", "Sneaker1", (0.17, s + 0.05, 0), (0.28, 0.14, 0.26)),
        box("Stripe", "SneakerSole", (-0.04, s + 0.08, -0.131), (0.28, 0.045, 0.012), 0.01, rot=(0, 0, 18)),
        box("Heel", "SneakerSole", (-0.27, s + 0.12, 0), (0.06, 0.12, 0.22), 0.03),
    ] + laces("SneakerSole", 0.02, 0.16, s + 0.165)


def sneaker2():  # high-top: blue, tall collar, white toe cap and ankle patch
    s = 0.08
    return [
        box("Sole", "SneakerSole", (0, s / 2, 0), (L, s, W), 0.03),
        box("Upper", "Sneaker2", (-0.03, s + 0.08, 0), (0.52, 0.16, 0.26), 0.06),
        box("Collar", "Sneaker2", (-0.15, s + 0.2, 0), (0.28, 0.3, 0.25), 0.08),
        ball("ToeCap", "SneakerSole", (0.2, s + 0.04, 0), (0.24, 0.12, 0.27)),
        cyl("AnklePatch", "SneakerSole", (-0.17, s + 0.24, -0.126), 0.055, 0.012, rot=(90, 0, 0)),
        box("Tongue", "Sneaker2", (-0.02, s + 0.3, 0), (0.08, 0.1, 0.14), 0.03, rot=(0, 0, -20)),
    ] + laces("SneakerSole", -0.02, 0.14, s + 0.17) + [
        box("Lace4", "SneakerSole", (-0.06, s + 0.26, 0), (0.035, 0.025, 0.2), 0.01)]


def sneaker3():  # chunky: green, thick two-layer sole
    return [
        box("Sole", "SneakerSole", (0, 0.05, 0), (L + 0.02, 0.1, W + 0.02), 0.05),
        box("Midsole", "SneakerSoleDark", (0, 0.115, 0), (L - 0.02, 0.04, W), 0.02),
        box("Upper", "Sneaker3", (-0.03, 0.2, 0), (0.52, 0.14, 0.26), 0.07),
        ball("Toe", "Sneaker3", (0.16, 0.17, 0), (0.3, 0.14, 0.26)),
        box("Panel", "SneakerSole", (-0.1, 0.21, -0.13), (0.22, 0.08, 0.012), 0.02),
        box("Heel", "Sneaker3", (-0.25, 0.27, 0), (0.1, 0.12, 0.24), 0.05),
    ] + laces("SneakerSoleDark", 0.0, 0.14, 0.275)


def sneaker4():  # skater: yellow, flat, square toe, black sole band
    s = 0.05
    return [
        box("Sole", "SneakerSole", (0, s / 2, 0), (L, s, W), 0.015),
        box("Band", "SneakerBlack", (0, s + 0.015, 0), (L + 0.005, 0.03, W + 0.005), 0.01),
        box("Upper", "Sneaker4", (-0.02, s + 0.1, 0), (0.56, 0.14, 0.26), 0.03),
        box("Vamp", "SneakerBlack", (0.17, s + 0.15, 0), (0.2, 0.04, 0.2), 0.02),
        box("Check1", "SneakerBlack", (-0.1, s + 0.1, -0.131), (0.05, 0.05, 0.012), 0.005),
        box("Check2", "SneakerBlack", (-0.2, s + 0.1, -0.131), (0.05, 0.05, 0.012), 0.005),
        box("Check3", "SneakerBlack", (-0.15, s + 0.15, -0.131), (0.05, 0.05, 0.012), 0.005),
        box("Check4", "SneakerBlack", (-0.05, s + 0.15, -0.131), (0.05, 0.05, 0.012), 0.005),
    ]


def sneaker5():  # racer: purple, long pointed toe, thin sole, heel fin
    s = 0.04
    return [
        box("Sole", "SneakerSole", (-0.02, s / 2, 0), (L - 0.04, s, W - 0.02), 0.015),
        box("Upper", "Sneaker5", (-0.08, s + 0.08, 0), (0.42, 0.15, 0.25), 0.07),
        cone("Toe", "Sneaker5", (0.18, s + 0.07, 0), 0.1, 0.26, rot=(0, 0, -90), squash=1.2),
        cone("Fin", "SneakerSole", (-0.27, s + 0.17, 0), 0.05, 0.18, rot=(0, 0, 55), squash=0.3),
        box("Swoosh", "SneakerSole", (-0.04, s + 0.07, -0.128), (0.3, 0.03, 0.012), 0.01, rot=(0, 0, -12)),
        box("Swoosh2", "SneakerSole", (-0.06, s + 0.07, 0.128), (0.3, 0.03, 0.012), 0.01, rot=(0, 0, -12)),
    ]


def sneaker6():  # hiker: orange boot, dark lugged sole, laces with hooks
    s = 0.06
    lugs = [box("Lug%d" % (i + 1), "SneakerSoleDark", (-0.24 + 0.12 * i, 0.02, 0), (0.07, 0.04, W + 0.02), 0.01)
            for i in range(5)]
    return lugs + [
        box("Sole", "SneakerSoleDark", (0, 0.04 + s / 2, 0), (L + 0.02, s, W + 0.02), 0.02),
        box("Upper", "Sneaker6", (-0.02, 0.1 + 0.09, 0), (0.54, 0.18, 0.26), 0.06),
        box("Shaft", "Sneaker6", (-0.15, 0.1 + 0.24, 0), (0.26, 0.2, 0.25), 0.06),
        box("Cuff", "SneakerSole", (-0.15, 0.1 + 0.34, 0), (0.28, 0.04, 0.27), 0.02),
        ball("ToeCap", "SneakerGum", (0.2, 0.16, 0), (0.24, 0.14, 0.27)),
    ] + laces("SneakerSole", -0.06, 0.12, 0.1 + 0.19, n=4)


def sneaker7():  # knit: teal sock body on a soft white foam sole, heel loop
    return [
        box("Sole", "SneakerSole", (0, 0.045, 0), (L, 0.09, W), 0.045),
        ball("Upper", "Sneaker7", (0.0, 0.16, 0), (0.56, 0.2, 0.26)),
        ball("Sock", "Sneaker7", (-0.14, 0.22, 0), (0.24, 0.22, 0.22)),
        box("Loop", "SneakerSole", (-0.27, 0.26, 0), (0.04, 0.1, 0.08), 0.02),
        box("Stripe", "SneakerSole", (0.02, 0.1, -0.13), (0.4, 0.02, 0.012), 0.008),
    ]


def sneaker8():  # moon: pink upper on a puffy cloud sole
    puffs = [ball("Puff%d" % (i + 1), "SneakerSole", (x, 0.07, 0), (d, 0.14, W + 0.03))
             for i, (x, d) in enumerate([(-0.2, 0.26), (0.0, 0.3), (0.2, 0.26)])]
    return puffs + [
        box("Sole", "SneakerSole", (0, 0.08, 0), (L - 0.06, 0.1, W), 0.05),
        box("Upper", "Sneaker8", (-0.04, 0.21, 0), (0.46, 0.14, 0.24), 0.07),
        ball("Toe", "Sneaker8", (0.15, 0.19, 0), (0.24, 0.12, 0.24)),
        ball("Pompom", "SneakerSole", (-0.02, 0.3, 0), (0.09, 0.09, 0.09)),
    ]


def sneaker9():  # stealth: black high-top, gold stripe and heel, red sole
    s = 0.07
    return [
        box("Sole", "Sneaker1", (0, s / 2, 0), (L, s, W), 0.03),
        box("Upper", "Sneaker9", (-0.03, s + 0.08, 0), (0.52, 0.16, 0.26), 0.06),
        box("Collar", "Sneaker9", (-0.16, s + 0.19, 0), (0.26, 0.26, 0.25), 0.07),
        ball("Toe", "Sneaker9", (0.18, s + 0.05, 0), (0.26, 0.13, 0.26)),
        box("Stripe", "SneakerGold", (-0.05, s + 0.12, -0.131), (0.34, 0.04, 0.012), 0.01, rot=(0, 0, 30)),
        box("HeelCap", "SneakerGold", (-0.28, s + 0.2, 0), (0.04, 0.2, 0.2), 0.02),
        box("Strap", "SneakerGold", (-0.1, s + 0.26, 0), (0.06, 0.05, 0.27), 0.02),
    ]


SNEAKERS = [sneaker1, sneaker2, sneaker3, sneaker4, sneaker5, sneaker6, sneaker7, sneaker8, sneaker9]


# ---------------------------------------------------------------- goose and boy
# Origin: the middle of the body (the body's rigid body sits here); facing +x. Put it
# about 1.0 above the sneakers' soles: "RopePoint" (the legs' top, where the walker's
# line meets the body) is then about 0.75 above them.

def goose():
    eye = []
    for side, z in (("Left", 1), ("Right", -1)):
        eye.append(ball(side + "Eye", "EyeWhite", (0.47, 0.78, 0.085 * z), (0.09, 0.1, 0.06)))
        eye.append(ball(side + "Pupil", "Eye", (0.505, 0.78, 0.095 * z), (0.045, 0.06, 0.04)))
    return model("GooseBody", [
        ball("Body", "GooseBody", (0, 0, 0), (0.86, 0.56, 0.62)),
        ball("Chest", "GooseBody", (0.2, 0.08, 0), (0.5, 0.5, 0.52)),
        cone("Tail", "GooseBody", (-0.44, 0.14, 0), 0.13, 0.26, rot=(0, 0, 62), squash=0.7),
        ball("LeftWing", "GooseBody", (-0.06, 0.07, 0.3), (0.54, 0.26, 0.12), rot=(8, 0, 12)),
        ball("RightWing", "GooseBody", (-0.06, 0.07, -0.3), (0.54, 0.26, 0.12), rot=(-8, 0, 12)),
        node("Neck", (0.3, 0.42, 0), (0, 0, -14), (0.17, 0.26, 0.17), [mr("Capsule", "GooseBody")]),
        ball("HeadBall", "GooseBody", (0.38, 0.72, 0), (0.27, 0.25, 0.25)),
        cone("Beak", "GooseBeak", (0.575, 0.69, 0), 0.065, 0.2, rot=(0, 0, -90), squash=0.8),
        ball("BeakBase", "GooseBeak", (0.49, 0.69, 0), (0.09, 0.08, 0.1)),
    ] + eye + [
        point("Head", (0.38, 0.72, 0)),
        point("RopePoint", (0.0, -0.24, 0)),
        point("LeftFoot", (0.02, -0.24, 0.14)),
        point("RightFoot", (0.02, -0.24, -0.14)),
    ])


def boy():
    face = []
    for side, z in (("Left", 1), ("Right", -1)):
        face.append(ball(side + "Eye", "EyeWhite", (0.2, 0.5, 0.08 * z), (0.05, 0.09, 0.07)))
        face.append(ball(side + "Pupil", "Eye", (0.222, 0.5, 0.08 * z), (0.025, 0.06, 0.045)))
        face.append(ball(side + "Ear", "BoySkin", (0.0, 0.45, 0.215 * z), (0.08, 0.11, 0.06)))
    arms = []
    for side, z in (("Left", 1), ("Right", -1)):
        shoulder, hand = (0.0, 0.14, 0.2 * z), (0.1, -0.16, 0.32 * z)
        arms.append(node(side + "Arm", comps=[{
            "type": "LineRenderer", "material": "BoyBody", "useWorldSpace": False,
            "startWidth": 0.08, "endWidth": 0.07, "positions": [list(shoulder), list(hand)]}]))
        arms.append(point(side + "Shoulder", shoulder))
        arms.append(ball(side + "Hand", "BoyBody", hand, (0.12, 0.12, 0.12)))
    return model("BoyBody", [
        box("Torso", "BoyBody", (0, 0.02, 0), (0.32, 0.4, 0.42), 0.12),
        box("Shorts", "BoyShorts", (0, -0.2, 0), (0.34, 0.16, 0.44), 0.06),
        ball("HeadBall", "BoySkin", (0, 0.45, 0), (0.42, 0.42, 0.42)),
        ball("Hair", "BoyHair", (-0.03, 0.57, 0), (0.44, 0.24, 0.44)),
        ball("Fringe", "BoyHair", (0.13, 0.6, 0.04), (0.16, 0.1, 0.26), rot=(0, 0, -25)),
        ball("Nose", "BoySkin", (0.215, 0.43, 0), (0.06, 0.06, 0.06)),
        box("Mouth", "Eye", (0.205, 0.36, 0), (0.02, 0.025, 0.1), 0.01),
    ] + face + arms + [
        point("Head", (0, 0.45, 0)),
        point("RopePoint", (0, -0.28, 0)),
        point("LeftFoot", (0, -0.28, 0.12)),
        point("RightFoot", (0, -0.28, -0.12)),
    ])


# ---------------------------------------------------------------- edibles and markers
# Origin: the slot point, the middle of the platform's top face.

def apple():
    return model("AppleModel", [
        ball("Apple", "Apple", (0, 0.19, 0), (0.36, 0.33, 0.36)),
        cyl("Stem", "AppleStem", (0.0, 0.38, 0), 0.018, 0.1, rot=(0, 0, -12)),
        ball("Leaf", "AppleLeaf", (0.07, 0.39, 0.0), (0.15, 0.03, 0.07), rot=(0, 20, 28)),
        ball("Shine", "Highlight", (-0.13, 0.26, -0.08), (0.05, 0.07, 0.05)),
    ])


def crystal():
    # Two cones meeting at a thin girdle: a bright crown over a shaded pavilion.
    return model("CrystalModel", [
        node("Mesh", (0, 0.32, 0), kids=[
            cone("Crown", "Crystal", (0, 0.065, 0), 0.17, 0.11),
            cyl("Girdle", "Crystal", (0, 0.0, 0), 0.17, 0.02),
            cone("Pavilion", "Crystal", (0, -0.13, 0), 0.17, 0.24, rot=(180, 0, 0)),
        ]),
    ])


def key():
    return model("KeyModel", [
        node("Mesh", (0, 0.3, 0), kids=[
            cyl("Bow", "Key", (0, 0.13, 0), 0.11, 0.05, rot=(0, 0, 90)),
            cyl("Hole", "KeyDark", (0, 0.13, 0), 0.045, 0.06, rot=(0, 0, 90)),
            box("Shaft", "Key", (0, -0.06, 0), (0.05, 0.28, 0.05), 0.015),
            box("Tooth1", "Key", (0, -0.17, 0.045), (0.05, 0.04, 0.06), 0.01),
            box("Tooth2", "Key", (0, -0.09, 0.04), (0.05, 0.035, 0.05), 0.01),
        ]),
    ])


def shit():
    return model("ShitModel", [
        ball("Base", "Shit", (0, 0.07, 0), (0.42, 0.15, 0.42)),
        ball("Middle", "Shit", (0.01, 0.18, 0), (0.32, 0.13, 0.32)),
        ball("Top", "Shit", (0.02, 0.28, 0), (0.2, 0.11, 0.2)),
        cone("Tip", "Shit", (0.0, 0.36, 0), 0.05, 0.1, rot=(0, 0, 25)),
        cyl("Warning", "ShitWarn", (0, 0.008, 0), 0.3, 0.012),
        ball("Fly1", "ShitFly", (0.15, 0.5, 0.08), (0.06, 0.05, 0.06)),
        ball("Fly2", "ShitFly", (-0.12, 0.58, -0.1), (0.05, 0.04, 0.05)),
    ])


def apple_holder():
    # A soft round shadow under the apple or crystal the holder shows.
    return model("AppleHolderModel", [cyl("Shadow", "Shadow", (0, 0.006, 0), 0.19, 0.006)])


def kill_zone():
    # Invisible: a trigger that the sneakers' triggers enter; the level sizes it.
    return {"name": "KillZone", "tag": "Dead", "layer": 0,
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]}]}


def start_marker():
    # On the start platform's top face (1.6 by 1.6): a start line ahead of the walker and a
    # ring under each stand point.
    kids = [box("StartLine", "Paint", (0.62, 0.006, 0), (0.1, 0.012, 1.4), 0.005)]
    for side, z in (("Left", 0.3), ("Right", -0.3)):
        kids.append(cyl(side + "Pad", "StartPad", (0, 0.005, z), 0.2, 0.01))
    for i, x in enumerate((-0.5, -0.3)):
        kids.append(box("Arrow%dA" % (i + 1), "StartPad", (x, 0.006, 0.06), (0.05, 0.012, 0.2), 0.005, rot=(0, -45, 0)))
        kids.append(box("Arrow%dB" % (i + 1), "StartPad", (x, 0.006, -0.06), (0.05, 0.012, 0.2), 0.005, rot=(0, 45, 0)))
    return model("StartMarker", kids)


def checkpoint_flag():
    # Stands on the platform's top face at its left edge: a pole with a pennant.
    return model("CheckPointFlag", [
        cyl("Foot", "FlagPole", (0, 0.03, 0), 0.08, 0.06),
        cyl("Pole", "FlagPole", (0, 0.6, 0), 0.025, 1.2),
        ball("Knob", "SneakerGold", (0, 1.22, 0), (0.08, 0.08, 0.08)),
        box("Pennant", "Flag", (0.2, 1.03, 0), (0.36, 0.24, 0.02), 0.02),
    ])


def finish_arch():
    # Spans a finish platform 2.4 wide: two striped posts and a chequered banner.
    kids = []
    for side, z in (("Left", 1.15), ("Right", -1.15)):
        for i in range(6):
            mat = "FinishPost" if i % 2 == 0 else "FinishWhite"
            kids.append(cyl("%sPost%d" % (side, i + 1), mat, (0, 0.2 + 0.4 * i, z), 0.07, 0.4))
        kids.append(ball(side + "Knob", "SneakerGold", (0, 2.47, z), (0.16, 0.16, 0.16)))
    kids.append(box("Banner", "FinishWhite", (0, 2.2, 0), (0.12, 0.36, 2.2), 0.04))
    for row in range(2):
        for col in range(8):
            if (row + col) % 2 == 0:
                z = -0.96 + col * 0.275
                y = 2.11 + row * 0.18
                kids.append(box("Tile%d%d" % (row, col), "FinishBlack", (-0.065, y, z), (0.01, 0.18, 0.275), 0.0))
    kids.append(finish_confetti())
    return model("FinishArch", kids)


def confetti_particles(start, end, rate, lifetime, speed, size, gravity, shape, radius, max_particles,
                       burst=None):
    c = {"type": "ParticleSystem", "playOnAwake": False, "looping": True, "duration": 1.0,
         "rateOverTime": rate, "startLifetime": lifetime, "startSpeed": speed, "startSize": size,
         "startColor": start, "endColor": end, "endSizeFactor": 0.8, "gravityModifier": gravity,
         "shape": shape, "shapeRadius": radius, "shapeAngle": 35}
    if burst:
        c["bursts"] = [{"time": 0, "count": burst}]
    c["maxParticles"] = max_particles
    return c


def finish_confetti():
    # Over the banner: a few sparks drifting up while the race runs, and a burst of
    # white and coloured confetti when a walker finishes.
    def celebration(rgb):
        return confetti_particles(rgb + [1], rgb + [0], 14, [1.2, 1.8], [2.5, 4.5], [0.08, 0.14],
                                  0.6, "Cone", 0.3, 100, burst=16)
    colours = (("Red", [0.95, 0.25, 0.3]), ("Yellow", [1, 0.85, 0.2]), ("Blue", [0.25, 0.6, 1]),
               ("Green", [0.35, 0.85, 0.4]))
    idle = confetti_particles([1, 0.95, 0.7, 0.9], [1, 0.9, 0.5, 0], 5, [1.0, 1.6], [0.3, 0.8],
                              [0.05, 0.09], -0.05, "Sphere", 1.1, 20)
    return {"name": "Confetti", "position": [0, 2.55, 0],
            "components": [{"type": "FinishConfetiElement",
                            "_defaultParticle": "#Confetti/Idle:ParticleSystem",
                            "_finishedParticle": "#Confetti/Celebration:ParticleSystem"}],
            "children": [
                {"name": "Idle", "components": [idle]},
                {"name": "Celebration", "active": False, "components": [celebration([1, 1, 1])],
                 "children": [{"name": n, "components": [celebration(c)]} for n, c in colours]},
            ]}


def finish_band():
    # A chequered band across the finish platform's entry edge (2.4 wide).
    kids = [box("Band", "FinishWhite", (0, 0.005, 0), (0.5, 0.01, 2.3), 0.004)]
    n = 8
    size = 2.3 / n
    for row in range(2):
        for col in range(n):
            if (row + col) % 2 == 0:
                kids.append(box("Tile%d%d" % (row, col), "FinishBlack",
                                (-0.125 + row * 0.25, 0.011, -1.15 + size * (col + 0.5)), (0.25, 0.01, size), 0.0))
    return model("FinishBand", kids)


def portal():
    # An upright ring the walker steps through (facing along the lane), on a top face.
    kids = [cyl("Glow", "PortalGlow", (0, 0.8, 0), 0.6, 0.02, rot=(0, 0, 90))]
    n = 16
    for i in range(n):
        a = 2 * math.pi * i / n
        kids.append(ball("Bead%d" % (i + 1), "PortalRing", (0, 0.8 + 0.66 * math.cos(a), 0.66 * math.sin(a)),
                         (0.17, 0.17, 0.17)))
    return model("PortalModel", kids)


def main():
    os.makedirs(MATERIALS, exist_ok=True)
    for name, mat in MATERIAL_SET.items():
        write(os.path.join(MATERIALS, name + ".json"), mat)
    for i, build in enumerate(SNEAKERS, start=1):
        write(os.path.join(TEMPLATES, "SneakerModel%d.json" % i), model("SneakerModel%d" % i, build()))
    for t in (goose(), boy(), apple(), crystal(), key(), shit(), apple_holder(), kill_zone(),
              start_marker(), checkpoint_flag(), finish_arch(), finish_band(), portal()):
        write(os.path.join(TEMPLATES, t["name"] + ".json"), t)
    # Further model sets, one module each in scripts/modelkit/: build(kit) gets this
    # script's helpers and returns (materials by name, list of templates).
    kit = sys.modules[__name__]
    for mod in kit_modules("modelkit"):
        materials, templates = mod.build(kit)
        for name, mat in materials.items():
            write(os.path.join(MATERIALS, name + ".json"), mat)
        for t in templates:
            write(os.path.join(TEMPLATES, t["name"] + ".json"), t)



def write(path, data):
    text = json.dumps(data, indent=1)
    # Number lists (positions, sizes, colours) on one line each.
    text = re.sub(r"\[\s*(-?[\d.e-]+(?:,\s*-?[\d.e-]+)*)\s*\]",
                  lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]", text)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")


if __name__ == "__main__":
    main()
