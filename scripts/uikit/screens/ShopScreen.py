"""The shop screen (template "ShopPage"): the player's sneakers and skins as tiles on
three snapping pages (REGULAR, EPIC, LEGENDARY), a page title and a bottom panel with
each page's random-unlock button that follow the page, arrows, the crystal balance and
a close button; under the title, the stage where the worn sneakers turn in 3D (the
preview camera draws inside it, over the page). The panel slides up from below when the
shop opens."""
import ui
from ui import node, rect, label, panel, button, image

# The tiles of each page, in the order a draw goes through them. The price of a draw
# rises with the page.
PAGES = [
    ("REGULAR", "Regular", ["Boots1", "Boots2", "Boots3", "Boots4", "Boots5", "Boots6"], 250,
     "REGULAR", ui.BLUE),
    ("EPIC", "Epic", ["Boots7", "Boots8", "Boots9"], 500, "EPIC", ui.PINK),
    ("LEGENDARY", "Legendary", ["SkinNone", "Skin1", "Skin2"], 750, "LEGENDARY", ui.ORANGE),
]

PANEL_PATH = "Screen/Middle/Panel/Back"  # where the panel's content sits, from the page root
TILE = 220          # tile side, canvas units
TILE_STEP = 240     # between tile centres
VIEW = (1000, 500)  # the page view inside the panel
VIEW_Y = 10         # its centre, from the panel's
# The 3D sneakers' stage, centre and size: the preview camera draws inside it, which
# frames the pair a little above its middle (its lower part reaches over the tiles'
# margin and draws nothing there).
STAGE = ((0, 290), (1000, 480))
WORN = ui.GREEN
OWNED = [0.94, 1.0, 0.94, 0.66]   # the open colour: owned, not worn
LOCKED = "#DDE3EC"
# The page arrows stand on the panel's edges beside the tiles, wholly on the screen (the
# canvas is 1080 wide, the tiles reach 435 from the middle).
ARROW = 100
ARROW_X = 486


def lock_icon():
    """A padlock: a ring for the shackle over a rounded body with a keyhole."""
    return node("Lock", [rect((0, -10), (120, 100)), image(ui.PANEL, "#8C96A8", True, 2.0,
                                                            raycast=False)], [
        node("Shackle", [rect((0, 62), (96, 96)), image("Ring", "#8C96A8", raycast=False)]),
        node("Hole", [rect((0, 4), (26, 26)), image(ui.ROUND, LOCKED, raycast=False)]),
        node("Slot", [rect((0, -18), (12, 34)), image("White", LOCKED, raycast=False)]),
    ])


def tile(key, pos):
    """One reward tile: a button (the tap wears an owned reward) whose back, picture and
    lock icon ShopItem switches by the tile's state."""
    visual = node("Visual", [rect(size=(TILE, TILE))], [
        node("Drop", [rect((0, -10), (TILE, TILE)), image(ui.PANEL, ui.DROP, True, 1.2, False)]),
        node("Back", [rect(size=(TILE, TILE)), image(ui.PANEL, LOCKED, True, 1.2)]),
        node("Picture", [rect((0, 8), (TILE - 42, TILE - 42)),
                         {"type": "Image", "color": ui.WHITE, "preserveAspect": True,
                          "takesPointer": False}], active=False),
        lock_icon(),
    ])
    return node(key, [
        rect(pos, (TILE, TILE)), {"type": "UiGroup"}, {"type": "HitArea"},
        {"type": "ButtonScript", "button": "@Visual", "fadeGroup": "@:UiGroup"},
        {"type": "ShopItem", "_backGround": "@Visual/Back:Image",
         "_boots": "@Visual/Picture:Image", "_lockIcon": "@Visual/Lock:Image",
         "_button": "@:ButtonScript", "_rewardKey": key,
         "_enableSprite": ui.PANEL, "_disableSprite": ui.PANEL, "_lockSprite": ui.PANEL,
         "_enableColor": WORN, "_disableColor": LOCKED, "_openColor": OWNED}], [visual])


def page_tiles(name, keys):
    rows = [keys[i:i + 3] for i in range(0, len(keys), 3)]
    top = (len(rows) - 1) * TILE_STEP / 2
    tiles = []
    for r, row in enumerate(rows):
        for c, key in enumerate(row):
            x = (c - (len(row) - 1) / 2) * TILE_STEP
            tiles.append(tile(key, (x, top - r * TILE_STEP + 10)))
    return node(name, [rect(size=VIEW)], tiles)


def draw_panel(name, page, cost):
    """A page's bottom panel: its random-unlock button and the line where a refused
    press says why."""
    tiles = ["#%s/View/Content/%s/%s:ShopItem" % (PANEL_PATH, name, k) for k in page]
    b = button("UnlockButton", "RANDOM", (0, 40), (640, 190), ui.YELLOW, font_size=ui.BUTTON)
    # The price sits under the caption: a gem and the number.
    visual = b["children"][0]
    visual["children"][-1]["components"][0]["anchoredPosition"] = [0, 34]
    # Ink on the yellow: white reads at 1.6 : 1 there.
    visual["children"].append(node("Cost", [rect((0, -42), (300, 70))], [
        node("Gem", [rect((-70, 0), (56, 56)), image("Gem", ui.INK, raycast=False)]),
        label("Amount", str(cost), (30, 0), (200, 70), ui.BODY, ui.INK, shadow=False),
    ]))
    back = visual["children"][1]
    back["components"].append({"type": "ShinyEffect", "duration": 0.8, "interval": 1.6,
                               "width": 0.22, "brightness": 0.5})
    return node(name, [
        rect(size=(1000, 340)),
        {"type": "UnlockRandom", "_shopItems": tiles,
         "_backgroundImage": "@UnlockButton/Visual/Back:Image",
         "_unlockRandomCostText": "@UnlockButton/Visual/Cost/Amount/Text:Text",
         "_shinyEffect": "@UnlockButton/Visual/Back:ShinyEffect",
         "_button": "@UnlockButton:ButtonScript", "_messageText": "@Message/Text:Text",
         "_enableSprite": ui.PILL, "_disableSprite": ui.PILL,
         "_enableColor": ui.YELLOW, "_disableColor": ui.GREY,
         "_unlockRandomCost": cost, "_animationTime": 1.0, "_minSelected": 0.1,
         "_maxSelected": 0.2}], [
        b,
        label("Message", "", (0, -110), (940, 70), ui.SMALL, ui.INK, shadow=False),
    ])


def arrow(name, x, icon):
    return button(name, None, (x, VIEW_Y), (ARROW, ARROW), ui.BLUE, icon=icon)


def shop_page():
    view = node("View", [rect((0, VIEW_Y), VIEW), {"type": "HitArea"}, {"type": "RectMask"},
                         {"type": "PageView", "content": "@Content:AnchoredRect",
                          "swipeThreshold": 0.15, "snapSpeed": 12}], [
        node("Content", [rect(size=VIEW)],
             [page_tiles(name, keys) for _, name, keys, _, _, _ in PAGES]),
    ])
    title = node("Title", [rect((0, 640), (640, 140)),
                           {"type": "ShopTitle", "_shopPage": "#:ShopPage",
                            "_backgroundImage": "@Back:Image", "_title": "@Label/Text:Text",
                            "_data": [{"ShopPageState": state, "Message": msg, "Color": col}
                                      for state, _, _, _, msg, col in PAGES]}], [
        node("Back", [rect(size=(640, 140)), image(ui.PILL, ui.BLUE, True, 140 / 126)]),
        # Plain white on the coloured back: the title changes only this one label.
        label("Label", "REGULAR", (0, 4), (600, 130), ui.HEADING, shadow=False),
    ])
    down = node("Down", [rect((0, -500), (1000, 340)),
                         {"type": "ShopDownStateChanger", "_shopPage": "#:ShopPage",
                          "_data": [{"ShopPageState": state, "State": "#%s/Down/%s" % (PANEL_PATH, name)}
                                    for state, name, _, _, _, _ in PAGES]}],
                [draw_panel(name, keys, cost) for _, name, keys, cost, _, _ in PAGES])
    hint = label("Hint", "Tap a reward you own to wear it", (0, -280), (940, 70), ui.SMALL,
                 ui.INK, shadow=False)
    close = button("CloseButton", None, (430, 690), (150, 150), ui.RED, icon="Cross")
    # The worn pair stands over a soft floor shadow; the sneakers themselves are 3D.
    stage = node("Stage", [rect(*STAGE)], [
        node("Floor", [rect((0, 50), (460, 60)), image(ui.ROUND, "#2B2F4A1F", raycast=False)]),
    ])
    body = panel("Panel", (0, -40), (1000, 1520), [
        title, stage, view, arrow("LeftButton", -ARROW_X, "ArrowLeft"),
        arrow("RightButton", ARROW_X, "ArrowRight"), hint, down, close])
    crystals = ui.crystal_counter(raycast_back=True)
    screen = node("Screen", [rect(stretch=True), {"type": "UiGroup"}], [
        node("Dim", [rect(stretch=True), image("White", ui.DIM)]),
        ui.band("Middle", "Middle", 1920, [body]),
        crystals,
    ])
    return ui.page("ShopPage", "ShopPage", [screen], ui.ORDER_PAGE, "Close", {
        "_leftButton": "@Screen/Middle/Panel/Back/LeftButton",
        "_rightButton": "@Screen/Middle/Panel/Back/RightButton",
        "_pageView": "@Screen/Middle/Panel/Back/View:PageView",
        "_screenGroup": "@Screen:UiGroup",
        "_panel": "@Screen/Middle/Panel:AnchoredRect",
        "_sneakerStage": "@Screen/Middle/Panel/Back/Stage:AnchoredRect",
        "_closeButton": "@Screen/Middle/Panel/Back/CloseButton:ButtonScript"})


def build():
    return {"ShopPage": shop_page()}
