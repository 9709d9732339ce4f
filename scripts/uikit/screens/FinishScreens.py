"""The finish screen with its box bar, the reward screen, and the 3D preview they share
(the gift box and the won sneakers, seen by their own camera far below the race).
The pages join the "Screens" template (GameScreens.py takes pages() and scene_nodes())."""
import ui
from ui import node, rect, label, button, rewarded_button, band, page, image

GIFT = "#FF5A8A"        # the box's wrapping
GIFT_RIBBON = ui.YELLOW
PREVIEW_AT = [0, -800, 0]  # where the preview rig stands, out of every other camera's sight


def group(name, pos, size, children=(), anchor=(0.5, 0.5), active=True, extra=()):
    """A UI group (UiGroup) at pos."""
    return node(name, [rect(pos, size, anchor), {"type": "UiGroup"}] + list(extra),
                children, active=active)


def gift_picture(size):
    """The 2D gift: the wrapped box, its ribbon cross and a bow on top."""
    s = size
    return [
        node("Drop", [rect((0, -16), (s, s * 0.8)), image(ui.PANEL, ui.DROP, True, 1.2, False)]),
        node("Lid", [rect((0, s * 0.28), (s * 1.08, s * 0.26)),
                     image(ui.PANEL, GIFT, True, 1.2, False)]),
        node("Body", [rect((0, -s * 0.12), (s * 0.94, s * 0.6)),
                      image(ui.PANEL, GIFT, True, 1.2, False)]),
        node("RibbonV", [rect((0, 0), (s * 0.18, s * 0.86)),
                         image("White", GIFT_RIBBON, raycast=False)]),
        node("RibbonH", [rect((0, s * 0.28), (s * 1.08, s * 0.08)),
                         image("White", GIFT_RIBBON, raycast=False)]),
        node("BowL", [rect((-s * 0.16, s * 0.5), (s * 0.3, s * 0.22)),
                      image(ui.ROUND, GIFT_RIBBON, raycast=False)]),
        node("BowR", [rect((s * 0.16, s * 0.5), (s * 0.3, s * 0.22)),
                      image(ui.ROUND, GIFT_RIBBON, raycast=False)]),
        node("Knot", [rect((0, s * 0.46), (s * 0.14, s * 0.14)),
                      image(ui.ROUND, "#FFB000", raycast=False)]),
    ]


def ribbon(name, caption, color, pos, width=720):
    """A banner that shows and hides (ShowHide), starting hidden."""
    return group(name, pos, (width, 130), [
        node("Drop", [rect((0, -12), (width, 130)), image(ui.PILL, ui.DROP, True, 130 / 126, False)]),
        node("Back", [rect(size=(width, 130)), image(ui.PILL, color, True, 130 / 126, False)]),
        label("Label", caption, (0, 4), (width - 60, 120), ui.BUTTON),
    ], anchor=(0.5, 1), extra=[{"type": "ShowHide", "_fadeGroup": "@:UiGroup"}])


def progress_widget():
    """The bar towards the box: the fill, the counter and a small gift at its end."""
    return node("BoxProgress", [
        rect((0, -330), (800, 200)),
        {"type": "BoxProgressWidget", "fillImage": "@Group/Bar/Fill:Image",
         "percentText": "@Group/Bar/Count/Text:Text", "imageRoot": "@Group/Gift",
         "fadeGroup": "@Group:UiGroup"}], [
        group("Group", (0, 0), (800, 200), [
            node("Bar", [rect((-40, 0), (680, 96))], [
                node("Back", [rect(size=(680, 96)), image(ui.PILL, "#1E2340B3", True, 96 / 126, False)]),
                # A plain bar inside the round back: a filled pill would squash its ends.
                node("Fill", [rect(size=(620, 52)),
                              {"type": "Image", "sprite": "White", "color": ui.BLUE,
                               "imageType": "Filled", "fillMethod": "Horizontal",
                               "fillAmount": 0.3, "takesPointer": False}]),
                label("Count", "0/30", (0, 0), (600, 96), ui.BODY + 4),
            ]),
            node("Gift", [rect((350, 6), (150, 150))], gift_picture(130)),
        ]),
    ])


def crystals():
    return ui.crystal_counter()


def level_label():
    n = label("Text", "LEVEL 1", (0, 0), (800, 130), ui.TITLE)
    n["components"].append({"type": "LevelIndicator", "_text": "@Text:Text"})
    return group("LevelIndicator", (0, -250), (800, 130), [n], anchor=(0.5, 1),
                 extra=[{"type": "ShowHide", "_fadeGroup": "@:UiGroup"}])


def no_thanks():
    return node("NoThanks", [
        rect((0, 190), (520, 110), (0.5, 0)), {"type": "UiGroup"}, {"type": "HitArea"},
        {"type": "ButtonScript", "button": "@Visual", "fadeGroup": "@:UiGroup"}], [
        node("Visual", [rect(size=(520, 110))], [label("Label", "NO THANKS", (0, 0), (520, 110), ui.BODY)]),
    ], active=False)


def finish_page():
    top = node("TopGroup", [rect((0, -20), (1080, 900)), {"type": "UiGroup"}], [
        group("Box", (0, 60), (420, 420), gift_picture(380)),
        group("Label", (0, -190), (900, 100), [
            label("Caption", "A GIFT IS WAITING", (0, 0), (900, 100), ui.HEADING - 10)]),
        progress_widget(),
    ])
    kids = [
        node("Back", [rect(stretch=True), image("White", "#00000000")]),
        node("UIParent", [rect(stretch=True), {"type": "UiGroup"}], [
            level_label(),
            ribbon("RibonReward", "BOX READY!", ui.ORANGE, (0, -250)),
            ribbon("RibonNotReward", "THE BOX IS COMING", ui.BLUE, (0, -420), 760),
            top,
            # The 3D box stands where the picture was; this group's scale sizes it.
            group("Box3D", (0, 40), (420, 420), active=False),
            node("Splash", [rect(stretch=True), {"type": "UiGroup"}], [
                node("Flash", [rect(stretch=True), image("White", "#FFFFFFCC", raycast=False)])],
                active=False),
            crystals(),
            button("NextLevelButton", "NEXT", (0, 380), (620, 180), ui.GREEN, (0.5, 0),
                   icon="ArrowRight"),
            rewarded_button("ClaimRewardButton", "CLAIM", "GetNewBoots", (0, 380), (640, 190),
                            ready="Orange", anchor=(0.5, 0), offer_sprite="Star"),
            no_thanks(),
        ]),
    ]
    return page("FinishPage", "FinishPage", kids, ui.ORDER_PAGE, "Close", {
        "_uiParent": "@UIParent:UiGroup",
        "_back": "@Back:Image",
        "_nextLevelButton": "@UIParent/NextLevelButton:ButtonScript",
        "_claimRewardButton": "@UIParent/ClaimRewardButton:AdsButton",
        "_box": "@UIParent/TopGroup/Box:UiGroup",
        "_label": "@UIParent/TopGroup/Label:UiGroup",
        "_topGroup": "@UIParent/TopGroup:UiGroup",
        "_3DBox": "@UIParent/Box3D:UiGroup",
        "_splash": "@UIParent/Splash:UiGroup",
        "_noThanks": "@UIParent/NoThanks:UiGroup",
        "_countCrystalsIndicator": "@UIParent/CountCrystals:CountCrystalsIndicator",
        "progressWidget": "@UIParent/TopGroup/BoxProgress:BoxProgressWidget",
        "_startColor": "#1B1F3A59",
        "_boxMaterial": "GiftBox",
        "_toonStartColor": "#8A2A4AFF",
        "_emissionStartColor": "#1A1A1AFF",
        "_ribonReward": "@UIParent/RibonReward:ShowHide",
        "_ribonNotReward": "@UIParent/RibonNotReward:ShowHide",
        "_levelIndicator": "@UIParent/LevelIndicator:ShowHide",
    })


def reward_page():
    kids = [
        node("Back", [rect(stretch=True), image("White", "#00000000")]),
        node("UIParent", [rect(stretch=True), {"type": "UiGroup"}], [
            label("Title", "NEW SNEAKERS!", (0, -300), (1000, 150), ui.TITLE, ui.YELLOW,
                  anchor=(0.5, 1)),
            # The ring around the 3D sneakers; its scale sizes them.
            # The 3D sneakers stand in this group's place; its scale sizes them.
            group("Boots", (0, 140), (640, 640), [
                node("StarL", [rect((-400, 200), (110, 110)), image("Star", ui.YELLOW, raycast=False)]),
                node("StarR", [rect((400, -120), (90, 90)), image("Star", ui.YELLOW, raycast=False)]),
                node("StarS", [rect((330, 260), (60, 60)), image("Star", ui.WHITE, raycast=False)]),
            ]),
            label("Hint", "Worn from now on", (0, 620), (1000, 80), ui.BODY, anchor=(0.5, 0)),
            button("NextButton", "NEXT", (0, 380), (620, 180), ui.GREEN, (0.5, 0),
                   icon="ArrowRight"),
        ]),
    ]
    return page("RewardPage", "RewardPage", kids, ui.ORDER_PAGE, "Close", {
        "_uiParent": "@UIParent:UiGroup",
        "_back": "@Back:Image",
        "_boots": "@UIParent/Boots:UiGroup",
        "_nextButton": "@UIParent/NextButton:ButtonScript",
        "_title": "@UIParent/Title",
        "_startColor": "#FFFFFFE6",
        "_endColor": "#1B1F3A8C",
    })


def box_3d():
    """The gift box in 3D: the wrapped body and lid in the box material, the ribbon and a
    bow in their own."""
    def part(name, pos, size, material, mesh="RoundedBox", radius=0.04):
        c = {"type": "MeshRenderer", "mesh": mesh, "material": material}
        if mesh == "RoundedBox":
            c["size"] = size
            c["radius"] = radius
            return node(name, [c], position=pos)
        return node(name, [c], position=pos, scale=size)
    return node("Box", [{"type": "BoxRotator", "_duration": 2.0}], [
        part("Body", [0, 0, 0], [1.0, 0.8, 1.0], "GiftBox"),
        part("Lid", [0, 0.46, 0], [1.12, 0.22, 1.12], "GiftBox"),
        part("RibbonX", [0, 0.05, 0], [1.14, 0.84, 0.2], "GiftRibbon", radius=0.02),
        part("RibbonZ", [0, 0.05, 0], [0.2, 0.84, 1.14], "GiftRibbon", radius=0.02),
        part("LidRibbonX", [0, 0.46, 0], [1.16, 0.24, 0.2], "GiftRibbon", radius=0.02),
        part("LidRibbonZ", [0, 0.46, 0], [0.2, 0.24, 1.16], "GiftRibbon", radius=0.02),
        part("BowL", [-0.16, 0.66, 0], [0.34, 0.22, 0.22], "GiftRibbon", mesh="Sphere"),
        part("BowR", [0.16, 0.66, 0], [0.34, 0.22, 0.22], "GiftRibbon", mesh="Sphere"),
    ], active=False, position=[0, 0.0, 0], rotation=[0, 30, 0], scale=[0.46, 0.46, 0.46])


def preview():
    return node("BootsAndBoxPreview", [
        {"type": "BootsAndBoxVisible", "_box": "@Box", "_boots": "@Boots",
         "_camera": "@PreviewCamera", "_leftHolder": "@Boots/Left", "_rightHolder": "@Boots/Right",
         "_stageFieldOfView": 14,
         "_boxScaleSource": "#FinishPage/UIParent/Box3D:AnchoredRect",
         "_bootsScaleSource": "#RewardPage/UIParent/Boots:AnchoredRect"}], [
        # Over the finish and reward pages' backdrops, so the box and the won sneakers
        # show in their own colours.
        node("PreviewCamera", [{"type": "Camera", "clearFlags": "Depth", "depth": 4,
                                "fieldOfView": 30, "nearClipPlane": 0.3, "farClipPlane": 30,
                                "overCanvasesBelow": ui.ORDER_MODAL}],
             position=[0, -0.07, -6], active=False),
        box_3d(),
        node("Boots", [{"type": "SneakerRotator", "_duration": 2.0}], [
            node("Left", [], position=[0.1, 0, 0.34]),
            node("Right", [], position=[-0.1, 0, -0.34]),
        ], active=False, position=[0, 0.05, 0], scale=[1.0, 1.0, 1.0], rotation=[8, -60, 0]),
    ], position=PREVIEW_AT, rotation=[0, 90, 0])


def pages():
    return [finish_page(), reward_page()]


def scene_nodes():
    return [preview()]


def build():
    return {}
