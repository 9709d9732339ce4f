"""The chest room (page ChestRoomPage, in the "Screens" template): nine closed chests
under the room's main prize, the keys row on top, and at the bottom the offer of three
more keys with its late no-thanks, or the next button once every chest is open."""
import ui
from ui import node, rect, label, panel, button, image, band, rewarded_button

ROOM = "#231A45F2"          # the room's back, a deep violet over the scene
CHEST_BACK = "#3FA9F5"      # a closed chest's tile (the blue of information)
OPEN_BACK = "#FFFFFF"       # an open chest's tile
WOOD = "#B86B2B"
WOOD_DARK = "#8A4A1A"
KEY_OFF = "#5A5F7A"
CHEST = 236                 # a chest's tile
STEP = 270                  # tile to tile


def shape(name, pos, size, sprite, color, sliced=False):
    mult = {ui.PILL: size[1] / 126.0, ui.PANEL: 1.2}.get(sprite, 1.0)
    return node(name, [rect(pos, size), image(sprite, color, sliced, mult, raycast=False)])


def key_shape(scale=1.0):
    """A key drawn from the kit's shapes: a ring for the bow, a bar and two teeth."""
    s = scale
    return node("Key", [rect(size=(140 * s, 80 * s))], [
        shape("Bow", (-34 * s, 0), (62 * s, 62 * s), "Ring", ui.WHITE),
        shape("Bar", (22 * s, 0), (74 * s, 16 * s), ui.PILL, ui.WHITE, True),
        shape("Tooth1", (44 * s, -14 * s), (12 * s, 26 * s), "White", ui.WHITE),
        shape("Tooth2", (28 * s, -12 * s), (12 * s, 20 * s), "White", ui.WHITE),
    ])


def key_slot(i):
    return node("Key%d" % i, [
        rect(((i - 1) * 170, 0), (140, 140)),
        {"type": "BigKeyIndicator", "_image": "@Badge:Image", "_enableColor": ui.YELLOW,
         "_disableColor": KEY_OFF, "_duration": 0.5}], [
        shape("Drop", (0, -8), (140, 140), ui.ROUND, ui.DROP),
        shape("Badge", (0, 0), (140, 140), ui.ROUND, ui.YELLOW),
        key_shape(0.9),
    ])


def keys_row():
    return node("CountKeys", [
        rect((0, -340), (520, 160), (0.5, 1)), {"type": "UiGroup"},
        {"type": "CountKeysIndicator", "_fadeGroup": "@:UiGroup",
         "_indicators": ["@Key%d:BigKeyIndicator" % i for i in range(3)]}],
        [key_slot(i) for i in range(3)])


def crystals():
    """The crystal count, where the chests' gems land."""
    return node("CountCrystals", [
        rect((-190, -100), (300, 110), (1, 1)),
        {"type": "CountCrystalsIndicator", "_text": "@Group/Count/Text:Text",
         "_canvas": "@Group:UiGroup"}], [
        node("Group", [rect(stretch=True), {"type": "UiGroup"}], [
            node("Back", [rect(size=(300, 110)), image(ui.PILL, "#1E234099", True, 110 / 126,
                                                       False)]),
            node("Gem", [rect((-100, 0), (84, 84)), image("Gem", ui.PINK, raycast=False)]),
            label("Count", "0", (40, 0), (200, 100), ui.BODY + 8),
        ]),
    ])


def chest(i):
    col, row = i % 3, i // 3
    pos = ((col - 1) * STEP, 160 - row * STEP)
    closed = node("Chest", [rect(size=(CHEST, CHEST))], [
        shape("Body", (0, -30), (190, 120), ui.PANEL, WOOD, True),
        shape("Lid", (0, 48), (204, 70), ui.PANEL, WOOD_DARK, True),
        shape("Band", (0, 10), (36, 180), "White", "#FFD45A"),
        shape("Lock", (0, 14), (58, 58), ui.ROUND, ui.YELLOW),
        shape("Hole", (0, 12), (16, 24), ui.PILL, WOOD_DARK, True),
    ])
    prize = node("Reward", [rect(size=(CHEST, CHEST))], [
        # Behind the prize of the main chest a golden glow; the others keep a plain tile.
        shape("MainRewardBack", (0, 0), (CHEST - 20, CHEST - 20), ui.ROUND, "#FFC81A80"),
        node("DefaultRewardBack", [rect(size=(CHEST, CHEST))]),
        shape("Gem", (0, 30), (120, 120), "Gem", ui.PINK),
        label("Count", "0", (0, -78), (230, 80), ui.BODY + 8, ui.INK, shadow=False),
        node("Boots", [rect((0, 0), (200, 200)),
                       {"type": "Image", "sprite": "Star", "color": ui.YELLOW,
                        "preserveAspect": True, "takesPointer": False}]),
    ])
    face = node("Pop", [rect(size=(CHEST, CHEST))], [
        shape("Drop", (0, -12), (CHEST, CHEST), ui.PANEL, ui.DROP, True),
        shape("Back", (0, 0), (CHEST, CHEST), ui.PANEL, CHEST_BACK, True),
        dict(shape("Sparkle", (0, 0), (CHEST + 40, CHEST + 40), "Star", "#FFF3B0CC"),
             active=False),
        closed, prize,
    ])
    return node("Chest%d" % i, [
        rect(pos, (CHEST, CHEST)), {"type": "HitArea"},
        {"type": "ButtonScript", "button": "@Visual"},
        {"type": "ChestRoomItem", "_back": "@Visual/Pop/Back:Image",
         "_chestBackColor": CHEST_BACK, "_rewardBackColor": OPEN_BACK, "_duration": 0.1,
         "_chestGroup": "@Visual/Pop/Chest", "_rewardGroup": "@Visual/Pop/Reward",
         "_chestGroupImage": "@Visual/Pop",
         "_countCrystalsText": "@Visual/Pop/Reward/Count/Text:Text",
         "_rewardCrystal": "@Visual/Pop/Reward/Gem:Image",
         "_rewardBoots": "@Visual/Pop/Reward/Boots:Image", "_crystalSprite": "Gem",
         "_switchStateParticle": "@Visual/Pop/Sparkle",
         "_mainRewardBack": "@Visual/Pop/Reward/MainRewardBack",
         "_defaultRewardBack": "@Visual/Pop/Reward/DefaultRewardBack",
         "_gemStart": "@", "_gemFinish": "#ChestRoomPage/Top/CountCrystals",
         "_chestRoomPage": "#ChestRoomPage:ChestRoomPage",
         "_button": "@:ButtonScript"}], [
        node("Visual", [rect(size=(CHEST, CHEST))], [face]),
    ])


def fly_controller():
    """The chests' gem flight over the whole page; GemTemplate is copied for every gem."""
    return node("Fly", [rect(stretch=True), {"type": "FlyController",
                                             "_flyCrystalRandomStrenght": 200,
                                             "gemTemplate": "@GemTemplate"}], [
        node("GemTemplate", [rect(size=(90, 90)), image("Gem", ui.PINK, raycast=False)],
             active=False),
    ])


def chest_room_page():
    back = node("Room", [rect(stretch=True), image("White", ROOM)])
    top = band("Top", "Top", 520, [
        label("Title", "CHEST ROOM", (0, -190), (1000, 150), ui.TITLE, ui.YELLOW, anchor=(0.5, 1)),
        keys_row(), crystals(),
    ])
    top["components"].append({"type": "UiGroup"})
    prize = panel("Prize", (0, 420), (700, 190), [
        label("Heading", "BEST PRIZE", (-90, 0), (420, 100), ui.HEADING - 10, ui.INK,
              shadow=False),
        node("MainReward", [rect((220, 0), (170, 170)),
                            {"type": "Image", "sprite": "Star", "color": ui.YELLOW,
                             "preserveAspect": True, "takesPointer": False}]),
        node("CrystalReward", [rect((220, 0), (150, 150))], [
            shape("Gem", (0, 0), (140, 140), "Gem", ui.PINK)]),
    ])
    middle = band("Middle", "Middle", 1100, [
        prize, node("Chests", [rect((0, 0), (900, 900))], [chest(i) for i in range(9)]),
    ])
    middle["components"].append({"type": "UiGroup"})
    offer = rewarded_button("ClaimButton", "3 KEYS", "ChestRoom", (0, 250), (640, 170),
                            offer_sprite="Star")
    no_thanks = node("NoThanks", [rect((0, 90), (520, 110), (0.5, 0)), {"type": "UiGroup"}], [
        node("Button", [rect(size=(520, 110)), {"type": "HitArea"},
                        {"type": "ButtonScript", "button": "@Visual"}], [
            node("Visual", [rect(size=(520, 110))], [
                label("Label", "NO THANKS", (0, 0), (520, 110), ui.BODY)])]),
    ], active=False)
    offer["components"][0]["anchorMin"] = offer["components"][0]["anchorMax"] = [0.5, 0]
    nxt = button("NextButton", "NEXT", (0, 250), (620, 170), ui.GREEN, (0.5, 0),
                 icon="ArrowRight")
    bottom = band("Bottom", "Bottom", 600, [offer, no_thanks, nxt])
    bottom["components"].append({"type": "UiGroup"})
    items = ["@Middle/Chests/Chest%d:ChestRoomItem" % i for i in range(9)]
    return ui.page("ChestRoomPage", "ChestRoomPage", [back, top, middle, bottom, fly_controller()],
                   ui.ORDER_PAGE,
                   "Close", {
                       "_topPanel": "@Top:UiGroup", "_middlePanel": "@Middle:UiGroup",
                       "_downPanel": "@Bottom:UiGroup",
                       "_claimRewardButton": "@Bottom/ClaimButton:AdsButton",
                       "_chestRoomItems": items,
                       "_noThanks": "@Bottom/NoThanks:UiGroup",
                       "_noThanksButton": "@Bottom/NoThanks/Button:ButtonScript",
                       "_mainReward": "@Middle/Prize/Back/MainReward:Image",
                       "_crystalReward": "@Middle/Prize/Back/CrystalReward",
                       "_prizeHeading": "@Middle/Prize/Back/Heading",
                       "_countKeysIndicator": "@Top/CountKeys:CountKeysIndicator",
                       "_nextButton": "@Bottom/NextButton:ButtonScript",
                       "_flyController": "@Fly:FlyController",
                       "_chestAnimationOpenTime": 0.05, "_topPanelShowDuration": 0.1,
                       "_middlePanelShowDuration": 0.1, "_downPanelShowDuration": 0.1})


def pages():
    return [chest_room_page()]


def build():
    return {}
