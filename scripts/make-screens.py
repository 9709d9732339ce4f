#!/usr/bin/env python3
"""Writes assets/templates/Screens.json: the page manager, the game screen with its
HUD, the stand-in end screens and the 3D victory and defeat texts with their camera.

Canvas units are the reference resolution, 1080 x 1920 portrait. One palette:
navy panels, white bold text with a dark shadow over the 3D scene, green for the
main action, yellow for titles, orange and red for warnings."""
import json
import pathlib

NAVY = [0.11, 0.15, 0.33, 0.82]
NAVY_SOLID = [0.13, 0.17, 0.36, 0.96]
SHADOW = [0.05, 0.07, 0.17, 0.85]
WHITE = [1, 1, 1, 1]
GREEN = [0.33, 0.80, 0.24, 1]
GREEN_DARK = [0.18, 0.55, 0.14, 1]
YELLOW = [1.0, 0.82, 0.16, 1]
ORANGE = [1.0, 0.58, 0.15, 1]
RED = [0.94, 0.28, 0.24, 1]
PURPLE = [0.62, 0.40, 0.95, 1]
CYAN = [0.40, 0.85, 1.0, 1]
BOLD = "DejaVuSans-Bold"


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def node(name, *components, children=(), active=True, **extra):
    n = {"name": name, "components": list(components)}
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    n.update(extra)
    return n


def image(sprite, color, sliced=False, raycast=False, **extra):
    c = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": raycast}
    if sliced:
        c["imageType"] = "Sliced"
    c.update(extra)
    return c


def text(value, size, color=WHITE, align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
            "font": BOLD, "raycastTarget": False, "wrap": False}


def label(name, value, size, color=WHITE, anchor=(0.5, 0.5), pos=(0, 0), box=(900, 140),
          align="MiddleCenter", shadow=6, **comps):
    """A bold label with a dark drop shadow, readable over the 3D scene."""
    kids = []
    if shadow:
        kids.append(node("Shadow", rect(pos=(shadow, -shadow), size=box),
                         text(value, size, SHADOW, align)))
    kids.append(node("Text", rect(size=box), text(value, size, color, align)))
    return node(name, rect(anchor, pos, box), *comps.get("extra", []), children=kids)


def button(path, name, caption, color, anchor, pos, size, pivot=(0.5, 0.5), icon=None,
           caption_size=72):
    """A ButtonScript button: the root takes the hits and fades, its Visual scales."""
    visual_kids = [
        node("Edge", rect(pos=(0, -10), size=size), image("RoundedRect", GREEN_DARK if color == GREEN
                                                          else SHADOW, sliced=True)),
        node("Back", rect(size=size), image("RoundedRect", color, sliced=True)),
    ]
    if icon:
        visual_kids.append(node("Icon", rect(pos=(-size[0] / 2 + 80, 4), size=(90, 90)),
                                image(icon, WHITE)))
        visual_kids.append(label("Label", caption, caption_size, pos=(40, 4),
                                 box=(size[0] - 140, size[1]), shadow=4))
    else:
        visual_kids.append(label("Label", caption, caption_size, pos=(0, 4), box=size, shadow=4))
    return node(name,
                rect(anchor, pos, size, pivot),
                {"type": "CanvasGroup"},
                {"type": "HitArea"},
                {"type": "ButtonScript", "button": f"#{path}/Visual",
                 "fadeGroup": f"#{path}:CanvasGroup"},
                children=[node("Visual", rect(stretch=True), children=visual_kids)])


def marker(name, color, size, y=0):
    return node(name, rect(anchor=(0.5, 0.5), pos=(-380, y), size=(size, size)),
                children=[node("Ring", rect(size=(size + 16, size + 16)), image("Circle", WHITE)),
                          node("Dot", rect(size=(size, size)), image("Circle", color))])


def game_page():
    P = "GamePage"
    info = f"{P}/GameInfo"
    top_default = node("TopPanelDefault", rect((0.5, 1), (0, -230), (960, 120)), children=[
        node("Back", rect(size=(960, 120)), image("Pill", NAVY, sliced=True)),
        node("Line", rect(size=(780, 26)), image("Pill", [1, 1, 1, 0.85], sliced=True)),
        node("Start", rect(pos=(-380, 0), size=(40, 40)), image("Circle", WHITE)),
        node("EndMark", rect(pos=(380, 0), size=(84, 84)), image("Star", YELLOW)),
        marker("Ai2Smile", PURPLE, 50),
        marker("Ai1Smile", ORANGE, 50),
        marker("PlayerSmile", GREEN, 66),
    ])
    top_bonus = node("TopPanelBonusLevel", rect((0.5, 1), (0, -230), (760, 120)), children=[
        node("Back", rect(size=(760, 120)), image("Pill", [0.45, 0.20, 0.70, 0.85], sliced=True)),
        node("GemL", rect(pos=(-300, 0), size=(80, 80)), image("Gem", CYAN)),
        node("GemR", rect(pos=(300, 0), size=(80, 80)), image("Gem", CYAN)),
        label("Title", "BONUS LEVEL", 70, YELLOW, box=(560, 110), shadow=4),
    ])
    level_default = label("LevelIndicatorDefault", "LEVEL 1", 76, anchor=(0.5, 1), pos=(0, -100),
                          box=(700, 110), extra=[{"type": "LevelIndicator",
                                                   "_text": f"#{info}/LevelIndicatorDefault/Text:Text"}])
    level_bonus = label("LevelIndicatorBonus", "LEVEL 1", 76, YELLOW, anchor=(0.5, 1),
                        pos=(0, -100), box=(700, 110),
                        extra=[{"type": "LevelIndicator",
                                "_text": f"#{info}/LevelIndicatorBonus/Text:Text"}])
    # The bar's shadow labels are not kept in step; only the bar has no text to track.
    boost = node("BoosterProgressBar", rect((0.5, 0), (0, 170), (760, 110)),
                 {"type": "ProgressBar", "_image": f"#{info}/BoosterProgressBar/Fill:Image",
                  "_greenSprite": "Pill", "_redSprite": "Pill", "_greenColor": GREEN,
                  "_redColor": RED},
                 children=[
                     node("Back", rect(size=(760, 110)), image("Pill", NAVY, sliced=True)),
                     node("Fill", rect(pos=(30, 0), size=(640, 62)),
                          image("Pill", GREEN, imageType="Filled", fillMethod="Horizontal",
                                fillAmount=0.1)),
                     node("Apple", rect(pos=(-330, 0), size=(96, 96)), children=[
                         node("Body", rect(size=(96, 96)), image("Circle", RED)),
                         node("Leaf", rect(pos=(14, 44), size=(34, 22)), image("Pill", GREEN)),
                     ]),
                     label("Label", "BOOST", 44, pos=(30, 0), box=(300, 60), shadow=3),
                 ])
    game_info = node("GameInfo", rect(stretch=True), {"type": "CanvasGroup"},
                     {"type": "LevelProgressUI",
                      "_endPosition": f"#{info}/TopPanelDefault/EndMark:RectTransform",
                      "_playerSmile": f"#{info}/TopPanelDefault/PlayerSmile:RectTransform",
                      "_ai1Smile": f"#{info}/TopPanelDefault/Ai1Smile:RectTransform",
                      "_ai2Smile": f"#{info}/TopPanelDefault/Ai2Smile:RectTransform"},
                     children=[top_default, top_bonus, level_default, level_bonus, boost])

    logo = node("Logo", rect((0.5, 1), (0, -420), (960, 360)), {"type": "CanvasGroup"}, children=[
        label("Title", "HOPLANE", 200, YELLOW, pos=(0, 40), box=(960, 230), shadow=12),
        label("Subtitle", "step by step to the finish", 54, pos=(0, -110), box=(960, 80),
              shadow=4),
    ])
    crystals = node("CountCrystals", rect((1, 1), (-190, -100), (300, 110)),
                    {"type": "CountCrystalsIndicator",
                     "_text": f"#{P}/CountCrystals/Group/Count/Text:Text",
                     "_canvas": f"#{P}/CountCrystals/Group:CanvasGroup"},
                    children=[node("Group", rect(stretch=True), {"type": "CanvasGroup"}, children=[
                        node("Back", rect(size=(300, 110)), image("Pill", NAVY, sliced=True)),
                        node("Gem", rect(pos=(-100, 0), size=(84, 84)), image("Gem", CYAN)),
                        label("Count", "0", 64, pos=(40, 0), box=(200, 100), shadow=4),
                    ])])
    hint = node("TapHint", rect((0.5, 0), (0, 560), (700, 620)),
                {"type": "TapAndReleaseAnimator",
                 "_boots": f"#{P}/TapHint/BootsRoot/Boots:RectTransform",
                 "_hand": f"#{P}/TapHint/Hand:RectTransform",
                 "_circle": f"#{P}/TapHint/Circle:RectTransform",
                 "_text": f"#{P}/TapHint/Label:RectTransform"},
                children=[
                    # The boots hop to five times their start height: it sits just above
                    # their root.
                    node("BootsRoot", rect(pos=(0, 150), size=(260, 120)), children=[
                        node("Boots", rect(pos=(0, 20), size=(260, 120)), children=[
                            node("LeftSole", rect(pos=(-62, -22), size=(118, 22)),
                                 image("Pill", GREEN)),
                            node("Left", rect(pos=(-62, 0), size=(110, 60)),
                                 image("Pill", WHITE)),
                            node("RightSole", rect(pos=(62, -22), size=(118, 22)),
                                 image("Pill", GREEN)),
                            node("Right", rect(pos=(62, 0), size=(110, 60)),
                                 image("Pill", WHITE)),
                        ]),
                    ]),
                    node("Circle", rect(pos=(30, -20), size=(150, 150)),
                         image("Ring", [1, 1, 1, 0.95])),
                    # Turned about the fingertip.
                    node("Hand", rect(pos=(30, -20), size=(140, 280), pivot=(0.5, 1.0)),
                         children=[
                             node("FingerShade", rect(pos=(4, 62), size=(60, 140)),
                                  image("Pill", SHADOW)),
                             node("Finger", rect(pos=(0, 66), size=(56, 136)),
                                  image("Pill", WHITE)),
                             node("Palm", rect(pos=(8, -50), size=(136, 150)),
                                  image("RoundedRect", WHITE, sliced=True)),
                         ]),
                    label("Label", "TAP AND HOLD TO WALK", 62, pos=(0, -280), box=(900, 90),
                          shadow=5),
                ])
    shop = button(f"{P}/ShopButton", "ShopButton", "SHOP", GREEN, (0, 0.36), (0, 0), (380, 170),
                  pivot=(0, 0.5), icon="Star")
    skip = button(f"{P}/SkipLevelButton", "SkipLevelButton", "SKIP", ORANGE, (1, 0.36), (50, 0),
                  (280, 150), pivot=(0, 0.5), icon="ArrowRight", caption_size=60)
    tap = node("TapArea", rect(stretch=True), {"type": "HitArea"}, {"type": "TapToStartArea"})
    return node(P, {"type": "Canvas", "sortingOrder": 10, "matchWidthOrHeight": 0.5},
                {"type": "GamePage", "_pageState": "Close",
                 "_topPanelBonusLevel": f"#{info}/TopPanelBonusLevel",
                 "_topPanelDefault": f"#{info}/TopPanelDefault",
                 "_levelIndicatorDefault": f"#{info}/LevelIndicatorDefault",
                 "_levelIndicatorBonus": f"#{info}/LevelIndicatorBonus",
                 "_boosterProgressBar": f"#{info}/BoosterProgressBar:RectTransform",
                 "_tapAndReleaseAnimator": f"#{P}/TapHint:TapAndReleaseAnimator",
                 "_logo": f"#{P}/Logo:CanvasGroup",
                 "_shopBtn": f"#{P}/ShopButton:RectTransform",
                 "_skipLevelButton": f"#{P}/SkipLevelButton:RectTransform",
                 "_gameInfoRoot": f"#{P}/GameInfo:CanvasGroup",
                 "_countCrystalsIndicator": f"#{P}/CountCrystals:CountCrystalsIndicator",
                 "_startTapArea": f"#{P}/TapArea:TapToStartArea"},
                children=[tap, game_info, logo, hint, crystals, shop, skip])


def end_page(kind, title, title_color, main, second=None, backdrop=0.0, subtitle=None):
    P = kind
    kids = []
    if backdrop:
        kids.append(node("Dim", rect(stretch=True), image("White", [0.05, 0.07, 0.17, backdrop],
                                                            raycast=True)))
    panel_kids = [node("Back", rect(size=(940, 560)), image("RoundedRect", NAVY_SOLID,
                                                            sliced=True)),
                  label("Title", title, 96, title_color, pos=(0, 170), box=(900, 140), shadow=8)]
    if subtitle:
        panel_kids.append(label("Subtitle", subtitle, 52, pos=(0, 60), box=(900, 80), shadow=4))
    kids.append(node("Panel", rect((0.5, 0), (0, 520), (940, 560)), children=panel_kids))
    kids.append(button(f"{P}/MainButton", "MainButton", main, GREEN, (0.5, 0), (0, 420),
                       (620, 190), caption_size=84))
    comp = {"type": kind, "_pageState": "Close", "_mainButton": f"#{P}/MainButton:ButtonScript"}
    if second:
        kids.append(node("SecondButton", rect((0.5, 0), (0, 250), (520, 110)),
                         {"type": "HitArea"},
                         {"type": "ButtonScript", "button": f"#{P}/SecondButton/Visual"},
                         children=[node("Visual", rect(stretch=True), children=[
                             label("Label", second, 56, [1, 1, 1, 0.9], box=(520, 110),
                                   shadow=4)])]))
        comp["_secondButton"] = f"#{P}/SecondButton:ButtonScript"
    return node(P, {"type": "Canvas", "sortingOrder": 20, "matchWidthOrHeight": 0.5}, comp,
                children=kids)


def texts_3d():
    def text3d(name, value, color):
        return node(name, {"type": "TextMesh", "text": value, "characterSize": 1.4,
                           "color": color, "font": BOLD}, active=False)
    # Far below the race, where only their own camera looks.
    return node("UITexts", {"type": "UITextController", "_defeat": "#UITexts/Defeat",
                            "_victory": "#UITexts/Victory", "_camera": "#UITexts/TextCamera"},
                position=[0, -500, 0],
                children=[
                    node("TextCamera", {"type": "Camera", "clearFlags": "Depth", "depth": 5,
                                        "fieldOfView": 40, "nearClipPlane": 0.3,
                                        "farClipPlane": 40},
                         position=[0, -1.2, -12], active=False),
                    text3d("Victory", "YOU WIN!", YELLOW),
                    text3d("Defeat", "YOU LOSE", RED),
                ])


def main():
    pages = [
        game_page(),
        end_page("FinishPage", "LEVEL COMPLETE!", YELLOW, "NEXT", subtitle="Well walked!"),
        end_page("FinishBonusLevelPage", "BONUS DONE!", YELLOW, "COLLECT",
                 subtitle="Your crystals are paid out"),
        end_page("LoosePage", "LEVEL FAILED", RED, "RETRY", subtitle="A rival got there first"),
        end_page("RevivePage", "REVIVE?", ORANGE, "REVIVE", second="NO THANKS", backdrop=0.35),
        end_page("ShopPage", "SHOP", YELLOW, "BACK", subtitle="New sneakers are on their way",
                 backdrop=0.9),
    ]
    root = node("Screens", {"type": "PageManager",
                            "_pagesStorage": ["#" + p["name"] for p in pages]},
                children=[*pages, texts_3d()])
    out = pathlib.Path(__file__).resolve().parent.parent / "assets/templates/Screens.json"
    out.write_text(json.dumps(root, indent=2) + "\n")
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
