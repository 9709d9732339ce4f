"""The game scene's screens (template "Screens"): the page manager, the game screen
with its HUD, the stand-in end and revive pages until their own screens exist, the shop,
and the 3D victory and defeat texts with their camera."""
import ui
from ui import node, rect, label, panel, button, image


def marker(name, color, size, you=False):
    """A walker's mark on the progress line: a dot (the game paints it in the walker's
    body colour) in a white ring; the player's in a dark ring over a "YOU" tag."""
    kids = [
        node("Ring", [rect(size=(size + 18, size + 18)),
                      image(ui.ROUND, "#1E2340" if you else ui.WHITE, raycast=False)]),
        node("Dot", [rect(size=(size, size)), image(ui.ROUND, color, raycast=False)]),
    ]
    if you:
        kids.append(node("You", [rect((0, -66), (110, 46))], [
            node("Back", [rect(size=(110, 46)), image(ui.PILL, "#1E2340", True, 46 / 126, False)]),
            label("Label", "YOU", (0, 1), (110, 46), 32, shadow=False),
        ]))
    return node(name, [rect((-380, 0), (size, size))], kids)


def pill(name, pos, size, color, extra=()):
    return node(name, [rect(pos, size), image(ui.PILL, color, True, size[1] / 126, False)] +
                list(extra))


def progress_panel():
    return node("TopPanelDefault", [rect((0, -230), (960, 120), (0.5, 1))], [
        pill("Back", (0, 0), (960, 120), "#1E234099"),
        pill("Line", (0, 0), (790, 26), "#FFFFFFD9"),
        node("Start", [rect((-380, 0), (40, 40)), image(ui.ROUND, ui.WHITE, raycast=False)]),
        node("EndMark", [rect((380, 0), (86, 86)), image("Star", ui.YELLOW, raycast=False)]),
        marker("Ai2Smile", ui.PINK, 48),
        marker("Ai1Smile", ui.ORANGE, 48),
        marker("PlayerSmile", ui.WHITE, 64, you=True),
    ])


def bonus_panel():
    return node("TopPanelBonusLevel", [rect((0, -230), (780, 120), (0.5, 1))], [
        pill("Back", (0, 0), (780, 120), "#8A3FD0E6"),
        node("GemL", [rect((-310, 0), (80, 80)), image("Gem", ui.WHITE, raycast=False)]),
        node("GemR", [rect((310, 0), (80, 80)), image("Gem", ui.WHITE, raycast=False)]),
        label("Title", "BONUS LEVEL", (0, 2), (560, 110), ui.BUTTON, ui.YELLOW),
    ])


def level_label(name, color):
    n = label(name, "LEVEL 1", (0, -100), (700, 120), ui.HEADING, color, anchor=(0.5, 1))
    n["components"].append({"type": "LevelIndicator", "_text": "@Text:Text"})
    return n


def boost_bar():
    return node("BoosterProgressBar", [
        rect((0, 170), (760, 110), (0.5, 0)),
        {"type": "ProgressBar", "_image": "@Fill:Image", "_greenSprite": "White",
         "_redSprite": "White", "_greenColor": ui.GREEN, "_redColor": ui.RED}], [
        pill("Back", (0, 0), (760, 110), "#1E234099"),
        # A plain bar inside the round back: a filled pill would squash its ends.
        node("Fill", [rect((40, 0), (620, 56)),
                      {"type": "Image", "sprite": "White", "color": ui.GREEN,
                       "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.1,
                       "takesPointer": False}]),
        node("Apple", [rect((-330, 4), (100, 100))], [
            node("Body", [rect(size=(100, 100)), image(ui.ROUND, ui.RED, raycast=False)]),
            node("Leaf", [rect((16, 46), (36, 22)), image(ui.PILL, ui.GREEN_DARK, raycast=False)]),
        ]),
        label("Label", "BOOST", (40, 0), (300, 70), ui.SMALL),
    ])


def tap_hint():
    # Anchored to the middle, where the camera holds the player's walker: the boots stay
    # on its sneakers on a screen taller than 9:16 too (at 9:16, 650 above the bottom).
    return node("TapHint", [
        rect((0, -310), (700, 620)),
        {"type": "TapAndReleaseAnimator", "_boots": "@BootsRoot/Boots:AnchoredRect",
         "_hand": "@Hand:AnchoredRect", "_circle": "@Circle:AnchoredRect",
         "_text": "@Label:AnchoredRect"}], [
        # The boots hop to five times their start height, so they sit just above a root.
        node("BootsRoot", [rect((0, 150), (260, 120))], [
            node("Boots", [rect((0, 20), (260, 120))], [
                pill("LeftSole", (-62, -22), (118, 24), ui.GREEN),
                pill("Left", (-62, 0), (110, 60), ui.WHITE),
                pill("RightSole", (62, -22), (118, 24), ui.GREEN),
                pill("Right", (62, 0), (110, 60), ui.WHITE),
            ]),
        ]),
        node("Circle", [rect((30, -20), (150, 150)), image("Ring", "#FFFFFFF2", raycast=False)]),
        # Turned about the fingertip.
        node("Hand", [rect((30, -20), (140, 280), pivot=(0.5, 1.0))], [
            pill("FingerShade", (5, 60), (62, 142), ui.SHADOW),
            pill("Finger", (0, 66), (56, 136), ui.WHITE),
            node("PalmShade", [rect((13, -56), (140, 154)),
                               image(ui.PANEL, ui.SHADOW, True, 1.2, raycast=False)]),
            node("Palm", [rect((8, -50), (136, 150)),
                          image(ui.PANEL, ui.WHITE, True, 1.2, raycast=False)]),
        ]),
        label("Label", "TAP AND HOLD TO WALK", (0, -320), (940, 90), ui.BODY + 8),
    ])


# The corner buttons: real-time press feedback (the pause menu stops the race's time) and
# a press that is the button's, never a step.
CORNER_BUTTON = {"unscaledTime": True, "claimsPress": True}


def round_button(name, icon, script, pos, anchor):
    """A round icon button on the HUD's dark back (pause, gear)."""
    b = button(name, None, pos, (140, 140), "#1E2340B3", anchor, icon=icon,
               script_fields=dict(CORNER_BUTTON))
    b["components"].append({"type": script, "_button": "@:ButtonScript"})
    return b


def pause_button():
    # The race's top-left corner, clear of the level label and the progress line.
    return round_button("PauseButton", "Pause", "PauseButton", (110, -95), (0, 1))


def crystals():
    return ui.crystal_counter()


def logo():
    # The subtitle sits on a dark pill: a thin outline alone is lost on the pale skies.
    # The level waiting to be raced shows under it, on a pill of its own.
    level = label("Level", "LEVEL 1", (0, -232), (440, 100), ui.HEADING - 10, fit=True)
    level["components"].append({"type": "LevelIndicator", "_text": "@Text:Text"})
    # The gear fades with the logo: it is there exactly while the screen waits, in the
    # top-left corner across from the crystal count.
    gear = round_button("SettingsButton", "Gear", "SettingsButton", (-430, 320), (0.5, 0.5))
    return node("Logo", [rect((0, -420), (980, 360), (0.5, 1)), {"type": "UiGroup"}], [
        label("Title", "HOPLANE", (0, 40), (980, 240), 200, ui.YELLOW),
        pill("SubtitleBack", (0, -110), (860, 84), "#1E2340B3"),
        label("Subtitle", "step by step to the finish", (0, -108), (980, 80), ui.BODY),
        pill("LevelBack", (0, -234), (460, 104), "#1E2340B3"),
        level,
        gear,
    ])


def edge_button(name, caption, color, anchor, x, size, icon):
    """A button half off the screen edge that slides in and out by its anchored X."""
    b = button(name, caption, (x, 0), size, color, anchor, icon=icon, font_size=ui.BUTTON - 4)
    b["components"][0]["pivot"] = [0, 0.5]
    return b


def game_page():
    info = node("GameInfo", [
        rect(stretch=True), {"type": "UiGroup"},
        {"type": "LevelProgressUI",
         "_endPosition": "@TopPanelDefault/EndMark:AnchoredRect",
         "_playerSmile": "@TopPanelDefault/PlayerSmile:AnchoredRect",
         "_ai1Smile": "@TopPanelDefault/Ai1Smile:AnchoredRect",
         "_ai2Smile": "@TopPanelDefault/Ai2Smile:AnchoredRect",
         "_playerDot": "@TopPanelDefault/PlayerSmile/Dot:Image",
         "_ai1Dot": "@TopPanelDefault/Ai1Smile/Dot:Image",
         "_ai2Dot": "@TopPanelDefault/Ai2Smile/Dot:Image"}], [
        progress_panel(), bonus_panel(), level_label("LevelIndicatorDefault", ui.WHITE),
        level_label("LevelIndicatorBonus", ui.YELLOW), boost_bar(), pause_button(),
    ])
    # The tap area first, so every button and widget drawn after it takes its own press.
    tap = node("TapArea", [rect(stretch=True), {"type": "HitArea"}, {"type": "TapToStartArea"}])
    shop = edge_button("ShopButton", "SHOP", ui.YELLOW, (0, 0.36), 0, (400, 170), "Star")
    skip = edge_button("SkipLevelButton", "SKIP", ui.ORANGE, (1, 0.36), 50, (300, 150),
                       "ArrowRight")
    return ui.page("GamePage", "GamePage", [tap, info, logo(), tap_hint(), crystals(), shop, skip],
                   ui.ORDER_HUD, "Close", {
                       "_topPanelBonusLevel": "@GameInfo/TopPanelBonusLevel",
                       "_topPanelDefault": "@GameInfo/TopPanelDefault",
                       "_levelIndicatorDefault": "@GameInfo/LevelIndicatorDefault",
                       "_levelIndicatorBonus": "@GameInfo/LevelIndicatorBonus",
                       "_boosterProgressBar": "@GameInfo/BoosterProgressBar:AnchoredRect",
                       "_tapAndReleaseAnimator": "@TapHint:TapAndReleaseAnimator",
                       "_logo": "@Logo:UiGroup",
                       "_shopBtn": "@ShopButton:AnchoredRect",
                       "_skipLevelButton": "@SkipLevelButton:AnchoredRect",
                       "_gameInfoRoot": "@GameInfo:UiGroup",
                       "_countCrystalsIndicator": "@CountCrystals:CountCrystalsIndicator",
                       "_startTapArea": "@TapArea:TapToStartArea"})


def stand_in(kind, title, title_color, main, main_color=ui.GREEN, main_icon="ArrowRight",
             subtitle=None, second=None, dim=False, order=ui.ORDER_PAGE):
    """A stand-in page: a panel with a title over the race and one main button (and an
    optional second, plain one)."""
    kids = []
    if dim:
        kids.append(node("Dim", [rect(stretch=True), image("White", ui.DIM)]))
    on_panel = [label("Title", title, (0, 70), (860, 140), ui.TITLE, title_color, shadow=False)]
    if subtitle:
        on_panel.append(label("Subtitle", subtitle, (0, -60), (860, 80), ui.BODY, ui.INK,
                              shadow=False))
    kids.append(panel("Panel", (0, 640), (920, 360), on_panel, anchor=(0.5, 0)))
    kids.append(button("MainButton", main, (0, 380), (620, 180), main_color, (0.5, 0),
                       icon=main_icon))
    fields = {"_mainButton": "@MainButton:ButtonScript"}
    if second:
        kids.append(node("SecondButton", [rect((0, 210), (520, 110), (0.5, 0)), {"type": "HitArea"},
                                          {"type": "ButtonScript", "button": "@Visual"}], [
            node("Visual", [rect(size=(520, 110))], [
                label("Label", second, (0, 0), (520, 110), ui.BODY)])]))
        fields["_secondButton"] = "@SecondButton:ButtonScript"
    return ui.page(kind, kind, kids, order, "Close", fields)


def texts_3d():
    def text3d(name, value, color, swing):
        # The swing turns the text between -200 and -160 degrees about y, so it faces +z,
        # toward its camera. Its own dark outline rings it over the sky and the dim.
        return node(name, [{"type": "TextMesh", "text": value, "characterSize": 0.75,
                            "color": color, "font": ui.FONT, "outlineColor": ui.SHADOW,
                            "outlineDistance": 0.045}, {"type": swing}],
                    active=False, rotation=[-10, -180, 0])
    # Far below the race, where only their own camera looks.
    return node("UITexts", [{"type": "UITextController", "_defeat": "@Defeat",
                             "_victory": "@Victory", "_camera": "@TextCamera"}], [
        # Over the pages' darkened backdrops (the defeat page keeps its own below order
        # 20), under the modal pages and the flights.
        node("TextCamera", [{"type": "Camera", "clearFlags": "Depth", "depth": 5,
                             "fieldOfView": 40, "nearClipPlane": 0.3, "farClipPlane": 40,
                             "overCanvasesBelow": ui.ORDER_MODAL}],
             position=[0, -1.6, 12], rotation=[0, 180, 0], active=False),
        text3d("Victory", "VICTORY!", ui.YELLOW, "VictoryTextAnimator"),
        text3d("Defeat", "DEFEAT", ui.RED_ON_DARK, "DefeatTextAnimator"),
    ], position=[0, -500, 0])


def from_modules(function):
    """The nodes the other screen modules give this template through their function()
    (pages(): pages for the manager; scene_nodes(): other objects of the scene)."""
    import importlib.util
    import os
    folder = os.path.dirname(os.path.abspath(__file__))
    nodes = []
    for file in sorted(os.listdir(folder)):
        if not file.endswith(".py") or file == os.path.basename(__file__):
            continue
        found = importlib.util.spec_from_file_location("_" + file[:-3], os.path.join(folder, file))
        module = importlib.util.module_from_spec(found)
        found.loader.exec_module(module)
        if hasattr(module, function):
            nodes.extend(getattr(module, function)())
    return nodes


def build():
    built = from_modules("pages")
    names = {p["name"] for p in built}
    stand_ins = [
        stand_in("FinishBonusLevelPage", "BONUS DONE!", ui.PINK, "COLLECT", main_icon="Gem",
                 subtitle="The crystals are yours"),
        stand_in("LoosePage", "SO CLOSE!", ui.RED, "RETRY", subtitle="A rival got there first",
                 order=ui.ORDER_MODAL),
        stand_in("RevivePage", "REVIVE?", ui.ORANGE, "REVIVE", ui.ORANGE, "Heart",
                 second="NO THANKS", dim=True, order=ui.ORDER_MODAL),
        # The shop is its own template (scripts/uikit/screens/ShopScreen.py).
        {"name": "ShopPage", "template": "ShopPage"},
    ]
    # A page a module builds takes the place of its stand-in.
    pages = [game_page()] + [p for p in stand_ins if p["name"] not in names] + built
    root = node("Screens", [{"type": "PageManager",
                             "_pagesStorage": ["@" + p["name"] for p in pages]}],
                pages + [texts_3d()] + from_modules("scene_nodes"))
    return {"Screens": root}
