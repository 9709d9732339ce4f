"""A page of buttons in their states, for looking at the shared look
(hoplane --scene screens-look)."""
import ui
from ui import node, rect, label, panel, button, rewarded_button, band, page, image


def build():
    top = band("Top", "Top", 420, [
        label("Title", "LEVEL 12", (0, -230), (900, 150), ui.TITLE, anchor=(0.5, 1)),
        node("Crystals", [rect((-40, -50), (300, 100), (1, 1), (1, 1))], [
            node("Back", [rect(size=(300, 100)), image(ui.PILL, "#1E234066", True, 100 / 126)]),
            node("Gem", [rect((-105, 0), (80, 80)), image("Gem", ui.PINK, raycast=False)]),
            label("Count", "1 250", (30, 0), (200, 100), ui.BODY),
        ]),
        node("Sparkle", [rect((-400, -230), (110, 110), (0.5, 1)), image("Star", ui.YELLOW),
                         {"type": "SpriteAnim", "sprites": ["Star", "Gem", "Heart"],
                          "wait_time": 0.25, "delay_time": 0.5}]),
    ])
    middle = band("Middle", "Middle", 960, [
        panel("Panel", (0, 80), (900, 820), [
            label("Heading", "Buttons", (0, 320), (800, 110), ui.HEADING, ui.INK, shadow=False),
            button("Play", "PLAY", (0, 160), (600, 170), ui.GREEN, icon="ArrowRight"),
            button("Pressed", "PRESSED", (0, -40), (600, 170), ui.GREEN),
            button("Locked", "LOCKED", (0, -240), (600, 170), ui.GREEN, disabled=True),
            label("Hint", "Grey: disabled. Tap any button.", (0, -355), (820, 70), ui.SMALL,
                  ui.INK, shadow=False),
        ], extra=[{"type": "UiGroup"}, {"type": "ShowHide", "_fadeGroup": "@:UiGroup"}]),
    ])
    bottom = band("Bottom", "Bottom", 640, [
        rewarded_button("Reward", "x5", "PickupBonusCrystals", (0, 190)),
        button("Shop", "SHOP", (-130, -20), (440, 160), ui.YELLOW, font_size=ui.BODY + 8),
        button("Next", None, (240, -20), (170, 170), ui.BLUE, icon="ArrowRight"),
        button("Revive", "REVIVE", (0, -210), (520, 150), ui.ORANGE, icon="Heart",
               font_size=ui.BODY + 8),
    ])
    look = page("Page", "ScreensLookPage", [top, middle, bottom], ui.ORDER_PAGE, "Close")
    root = node("ScreensLook", [{"type": "PageManager", "_pagesStorage": ["@Page"]}], [look])
    return {"ScreensLook": root}
