"""The bonus level's finish (template "FinishBonusLevelPage"), the revive screen
("RevivePage") and the defeat screen ("LoosePage"). The game scene's "Screens" template
places each one by name. The bonus finish and the revive screen carry their own crystal
counter (where the gems land) and gem flight."""
import ui
from ui import node, rect, label, panel, button, image


def group(name, r, children=(), active=True, extra=()):
    """A node with a UiGroup (a fading part of a page)."""
    return node(name, [r, {"type": "UiGroup"}] + list(extra), children, active=active)


def backdrop(order=None):
    """Transparent until the page's entrance tints it. With an order, the backdrop draws
    on a canvas of its own there (under the 3D texts, which draw over the canvases below
    the modal pages' order)."""
    parts = [rect(stretch=True)]
    if order is not None:
        parts.append({"type": "Canvas", "overrideSorting": True, "sortingOrder": order})
    return node("Back", parts + [image("White", "#00000000")])


def crystal_counter():
    """The crystal count at the top right, where the HUD shows it: the gems land on it."""
    return ui.crystal_counter()


def fly_controller():
    """The gem flight over the whole page; GemTemplate is copied for every gem."""
    return node("Fly", [rect(stretch=True), {"type": "FlyController",
                                             "_flyCrystalRandomStrenght": 200,
                                             "gemTemplate": "@GemTemplate"}], [
        node("GemTemplate", [rect(size=(90, 90)), image("Gem", ui.PINK, raycast=False)],
             active=False),
    ])


def collected_panel(name, pos, heading):
    """A white panel: a heading and the collected crystals (gem and count)."""
    kids = [
        label("Heading", heading, (0, 80), (760, 90), ui.BODY, ui.INK, shadow=False),
        # The count starts a gap to the right of the gem and shrinks rather than leave
        # the panel.
        node("Gem", [rect((-130, -40), (130, 130)), image("Gem", ui.PINK, raycast=False)]),
        label("Count", "0", (175, -40), (420, 150), ui.TITLE, ui.PINK, shadow=False,
              align="MiddleLeft", fit=True),
    ]
    p = panel(name, pos, (820, 340), kids)
    p["components"].append({"type": "CollectedCrystalIndicator",
                            "_countCrystalPickaped": "@Back/Count/Text:Text"})
    return p


def bonus_finish():
    # Above the race's 3D "VICTORY!", which stands between it and the panel.
    top = group("TopPanel", rect((0, -330), (1080, 300), (0.5, 1)), [
        label("Title", "BONUS DONE!", (0, 40), (1000, 160), ui.TITLE + 10, ui.YELLOW),
        label("Subtitle", "every crystal counts", (0, -80), (1000, 80), ui.BODY),
    ])
    victory = group("VictoryBack", rect((0, 150), (900, 900)), [
        node("Glow", [rect(size=(900, 900)), image(ui.ROUND, "#FFC81A33", raycast=False)]),
        node("Star", [rect(size=(640, 640)), image("Star", "#FFC81A66", raycast=False)]),
    ])
    middle = group("MiddlePanel", rect((0, 70), (1080, 400)), [
        collected_panel("Collected", (0, 0), "CRYSTALS COLLECTED"),
    ])
    x5 = ui.rewarded_button("ClaimX5Button", "CLAIM x5", "PickupBonusCrystals", (0, 560),
                            (680, 190), anchor=(0.5, 0))
    claim = button("ClaimButton", "CLAIM", (0, 350), (460, 150), ui.GREEN, (0.5, 0),
                   icon="Check")
    down = group("DownPanel", rect((0, 0), (1080, 800), (0.5, 0), (0.5, 0)), [x5, claim])
    ui_parent = group("UiParent", rect(stretch=True), [victory, top, middle, down,
                                                      crystal_counter()])
    return ui.page("FinishBonusLevelPage", "FinishBonusLevelPage",
                   [backdrop(), ui_parent, fly_controller()], ui.ORDER_PAGE, "Close", {
                       "_flocePause": 0.5,
                       "_gemStart": "@UiParent/MiddlePanel/Collected/Back/Gem",
                       "_gemFinish": "@UiParent/CountCrystals/Group/Gem",
                       "_flyController": "@Fly:FlyController",
                       "_claimButton": "@UiParent/DownPanel/ClaimButton:ButtonScript",
                       "_claimX5Button": "@UiParent/DownPanel/ClaimX5Button:AdsButton",
                       "_back": "@Back:Image",
                       "_uiParent": "@UiParent:UiGroup",
                       "_victoryBack": "@UiParent/VictoryBack:UiGroup",
                       "_topPanel": "@UiParent/TopPanel:UiGroup",
                       "_middlePanel": "@UiParent/MiddlePanel:UiGroup",
                       "_downPanel": "@UiParent/DownPanel:UiGroup",
                       "_topPanelShowDuration": 0.1, "_middlePanelShowDuration": 0.1,
                       "_downPanelShowDuration": 0.1,
                       "_collectedCrystalIndicator":
                           "@UiParent/MiddlePanel/Collected:CollectedCrystalIndicator",
                       "_startColor": "#1B1F3AC0"})  # yellow titles: 4.5 : 1


def revive_ring():
    """The countdown: a grey ring, an orange ring that empties clockwise from the top,
    and a heart in the middle."""
    return node("Ring", [rect((0, 0), (460, 460)),
                         {"type": "ReviveTimer", "_indicator": "@Fill:Image"}], [
        node("Shade", [rect((0, -12), (470, 470)), image(ui.ROUND, ui.DROP, raycast=False)]),
        node("Plate", [rect(size=(460, 460)), image(ui.ROUND, ui.WHITE, raycast=False)]),
        node("Track", [rect(size=(400, 400)), image("Ring", "#E3E7EE", raycast=False)]),
        node("Fill", [rect(size=(400, 400)),
                      {"type": "Image", "sprite": "Ring", "color": ui.ORANGE,
                       "imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": 2,
                       "fillClockwise": False, "fillAmount": 1, "takesPointer": False}]),
        node("Heart", [rect((0, 6), (190, 190)), image("Heart", ui.RED, raycast=False)]),
    ])


def revive_page():
    top = group("TopPanel", rect((0, -380), (1080, 300), (0.5, 1)), [
        label("Title", "SECOND CHANCE?", (0, 40), (1040, 160), ui.TITLE, ui.ORANGE),
        label("Subtitle", "keep the crystals coming", (0, -90), (1000, 80), ui.BODY),
    ])
    middle = group("MiddlePanel", rect((0, 200), (1080, 900)), [
        revive_ring(),
        collected_panel("Collected", (0, -420), "COLLECTED SO FAR"),
    ])
    revive = ui.rewarded_button("ReviveButton", "REVIVE", "Revive", (0, 400), (680, 190),
                                anchor=(0.5, 0), offer_sprite="Heart")
    no_thanks = node("NoThanks", [rect((0, 250), (520, 120), (0.5, 0)), {"type": "UiGroup"},
                                  {"type": "HitArea"},
                                  {"type": "ButtonScript", "button": "@Visual"}], [
        node("Visual", [rect(size=(520, 120))], [
            label("Label", "NO THANKS", (0, 0), (520, 110), ui.BODY + 4)])], active=False)
    down = group("DownPanel", rect((0, 0), (1080, 700), (0.5, 0), (0.5, 0)), [revive, no_thanks])
    ui_parent = group("UiParent", rect(stretch=True), [top, middle, down, crystal_counter()])
    return ui.page("RevivePage", "RevivePage", [backdrop(), ui_parent, fly_controller()],
                   ui.ORDER_MODAL, "Close", {
                       "_flocePause": 0.5,
                       "_gemStart": "@UiParent/MiddlePanel/Collected/Back/Gem",
                       "_gemFinish": "@UiParent/CountCrystals/Group/Gem",
                       "_flyController": "@Fly:FlyController",
                       "_uiParent": "@UiParent:UiGroup",
                       "_back": "@Back:Image",
                       "_topPanel": "@UiParent/TopPanel:UiGroup",
                       "_middlePanel": "@UiParent/MiddlePanel:UiGroup",
                       "_downPanel": "@UiParent/DownPanel:UiGroup",
                       "_topPanelShowDuration": 0.1, "_middlePanelShowDuration": 0.1,
                       "_downPanelShowDuration": 0.1,
                       "_collectedCrystalIndicator":
                           "@UiParent/MiddlePanel/Collected:CollectedCrystalIndicator",
                       "_reviveTime": 10,
                       "_reviveButton": "@UiParent/DownPanel/ReviveButton:AdsButton",
                       "_noThanks": "@UiParent/DownPanel/NoThanks:UiGroup",
                       "_noThanksButton": "@UiParent/DownPanel/NoThanks:ButtonScript",
                       "_reviveTimer": "@UiParent/MiddlePanel/Ring:ReviveTimer",
                       "_startColor": "#1B1F3AB3"})


def loose_page():
    # The race flow's 3D "DEFEAT" stands above (UITexts): the page's own title sits
    # under it.
    title = node("DefeatText", [rect((0, 40), (1000, 180))], [
        label("Title", "SO CLOSE!", (0, 0), (1000, 180), ui.TITLE + 10, ui.RED_ON_DARK)])
    sub = group("Label", rect((0, -90), (1000, 90)), [
        label("Text", "a rival got there first", (0, 0), (1000, 90), ui.BODY)])
    card = group("DefeatTextGroup", rect((0, -260), (1080, 260)), [
        panel("Card", (0, 0), (820, 240), [
            node("Icon", [rect((0, 40), (110, 110)), image("Cross", ui.RED, raycast=False)]),
            label("Hint", "hold to walk, let go to wait", (0, -62), (760, 80), ui.BODY - 6,
                  ui.INK, shadow=False),
        ]),
    ], active=False)
    cont = button("ContinueButton", "CONTINUE", (0, 0), (640, 180), ui.GREEN, icon="ArrowRight")
    tap = group("TapToContinue", rect((0, 380), (640, 180), (0.5, 0)), [cont], active=False)
    ui_parent = group("UiParent", rect(stretch=True), [
        node("Middle", [rect((0, 0), (1080, 1000))], [title, sub, card]), tap])
    return ui.page("LoosePage", "LoosePage", [backdrop(ui.ORDER_MODAL - 1), ui_parent], ui.ORDER_MODAL, "Close", {
        "_uiParent": "@UiParent:UiGroup",
        "_defeatText": "@UiParent/Middle/DefeatText:AnchoredRect",
        "_back": "@Back:Image",
        "_defeatTextGroup": "@UiParent/Middle/DefeatTextGroup:UiGroup",
        "_tapToContinue": "@UiParent/TapToContinue:UiGroup",
        "_continueButton": "@UiParent/TapToContinue/ContinueButton:ButtonScript",
        "_label": "@UiParent/Middle/Label:UiGroup",
        # Dark enough for the red titles over the palest skies.
        "_startColor": "#1B1F3AD9",
        "_endColor": "#1B1F3AE6"})


def build():
    return {"FinishBonusLevelPage": bonus_finish(), "RevivePage": revive_page(),
            "LoosePage": loose_page()}


def pages():
    """The three pages join "Screens" as copies of their own templates."""
    return [{"name": n, "template": n} for n in ("FinishBonusLevelPage", "LoosePage", "RevivePage")]
