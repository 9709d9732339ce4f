"""The screens' shared look and the helpers that build UI template nodes.

Every screen template is written from a module in scripts/uikit/screens/ by
scripts/make-screens.py; the rules are in assets/templates/Screens.md. Units are
canvas units of the 1080 x 1920 reference canvas (y up, (0, 0) at the parent's centre
unless anchors say otherwise).
"""

# ---------------------------------------------------------------- palette
# One palette for every screen: bright, friendly, readable over the 3D sky.
GREEN = "#58CC3D"       # the main action (play, continue, claim)
GREEN_DARK = "#3A9A28"
ORANGE = "#FF9A1F"      # rewarded offers (x5, revive, get)
YELLOW = "#FFC81A"      # shop, secondary offers
GREY = "#A7B0BE"        # disabled, not ready
BLUE = "#3FA9F5"        # information, progress
PINK = "#C86BFA"        # crystals
RED = "#FF5A5F"         # defeat, warnings
RED_ON_DARK = "#FF8C8C"  # red text on the dimmed race (the defeat titles): 4.5 : 1 there
WHITE = "#FFFFFF"
INK = "#2B2F4A"         # text on white panels
SHADOW = "#1E2340D9"    # outline and drop shadow of white text over the scene
DROP = "#00000040"      # the drop under buttons and panels
DIM = "#1B1F3A99"       # full-screen dim behind a modal panel

# ---------------------------------------------------------------- fonts and sizes
FONT = "DejaVuSans-Bold"   # every label
TITLE = 110                # screen titles ("LEVEL 12", "VICTORY")
HEADING = 80               # panel headings
BUTTON = 68                # button labels
BODY = 52                  # panel text, counters
SMALL = 40                 # hints

# ---------------------------------------------------------------- sprites
# Procedural white sprites tinted by the image colour; sliced ones keep their corners
# at any size. A sprite pixel is pixelsPerUnitMultiplier canvas units at the border.
PILL = "Pill"              # buttons; border 63 px: multiplier = height / 126
PANEL = "RoundedRect"      # panels; border 42 px, corner radius 36 px
ROUND = "Circle"           # round icon buttons, badges

# ---------------------------------------------------------------- sorting orders
ORDER_HUD = 0       # the game screen and HUD
ORDER_PAGE = 10     # full-screen pages (finish, shop, chest room)
ORDER_MODAL = 20    # revive, defeat
ORDER_FLASH = 30    # screen flashes over the race and its pages
ORDER_MENU = 40     # the pause menu and the settings over everything, a paused flash too


def resolve(root):
    """Turns the helpers' references relative to a component's own node ("@Child/Node",
    "@:Type", "@" for the node itself) into the template's paths from its root ("#...")."""
    def fix(value, path):
        if isinstance(value, str) and value.startswith("@"):
            rest = value[1:]
            sub, _, typ = rest.partition(":")
            full = "/".join(p for p in (path, sub) if p)
            return "#" + full + (":" + typ if typ else "")
        if isinstance(value, list):
            return [fix(v, path) for v in value]
        return value

    def walk(n, path):
        for c in n.get("components", []):
            for k, v in list(c.items()):
                if k != "type":
                    c[k] = fix(v, path)
        for child in n.get("children", []):
            walk(child, "/".join(p for p in (path, child["name"]) if p))
    walk(root, "")
    return root


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    """A AnchoredRect component: at pos from the anchor point, or filling the parent."""
    if stretch:
        return {"type": "AnchoredRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
                "sizeDelta": [0, 0]}
    return {"type": "AnchoredRect", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def node(name, components=(), children=(), active=True, **extra):
    n = {"name": name, "components": list(components)}
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    n.update(extra)
    return n


def image(sprite=None, color=WHITE, sliced=False, multiplier=1.0, raycast=True):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
        c["pixelsPerUnitMultiplier"] = round(multiplier, 4)
    if not raycast:
        c["takesPointer"] = False
    return c


def text(value, size=BODY, color=WHITE, align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "font": FONT,
            "alignment": align, "takesPointer": False}


def label(name, value, pos=(0, 0), size=(800, 120), font_size=BODY, color=WHITE,
          shadow=True, anchor=(0.5, 0.5), align="MiddleCenter", fit=False):
    """A label (its Text on the child "Text"); white text over the scene gets a dark
    outline and drop shadow, drawn by the text itself (four copies a sixteenth of the size
    off and a drop below), so it reads over any sky and its copies always say what it
    says. fit: a text that may grow long (a count) draws smaller rather than overflow."""
    t = text(value, font_size, color, align)
    if fit:
        t["bestFit"] = True
    if shadow:
        t["outlineColor"] = SHADOW
        t["outlineDistance"] = max(3, round(font_size * 0.06))
    return node(name, [rect(pos, size, anchor)], [node("Text", [rect(size=size), t])])


def crystal_counter(raycast_back=False):
    """The crystal count at the top right of a screen: a gem and the count on a dark pill
    (Group, the part that fades). The count shrinks to stay on the pill, up to ten digits."""
    return node("CountCrystals", [
        rect((-220, -100), (360, 110), (1, 1)),
        {"type": "CountCrystalsIndicator", "_text": "@Group/Count/Text:Text",
         "_canvas": "@Group:UiGroup"}], [
        node("Group", [rect(stretch=True), {"type": "UiGroup"}], [
            node("Back", [rect(size=(360, 110)), image(PILL, "#1E234099", True, 110 / 126, raycast_back)]),
            node("Gem", [rect((-122, 0), (84, 84)), image("Gem", PINK, raycast=False)]),
            label("Count", "0", (44, 0), (216, 100), BODY + 8, fit=True),
        ]),
    ])


def panel(name, pos, size, children=(), color=WHITE, anchor=(0.5, 0.5), extra=()):
    """A rounded panel with a soft drop under it; children sit on the panel."""
    w, h = size
    return node(name, [rect(pos, size, anchor)] + list(extra), [
        node("Drop", [rect((0, -14), size), image(PANEL, DROP, True, 1.2, raycast=False)]),
        node("Back", [rect(size=size), image(PANEL, color, True, 1.2)], children),
    ])


def button(name, caption, pos=(0, 0), size=(560, 180), color=GREEN, anchor=(0.5, 0.5),
           script="ButtonScript", script_fields=None, disabled=False, icon=None,
           font_size=BUTTON, active=True, extra=(), icons=None):
    """A pill button: the root takes the pointer (HitArea, never scaled) and holds the
    ButtonScript; Visual is the part that shrinks when pressed; Disabled (optional) is
    the grey copy shown while the button is disabled."""
    w, h = size
    mult = h / 126.0

    def face(node_name, back_color, caption_color, with_icon, node_active=True):
        kids = [node("Drop", [rect((0, -12), size), image(PILL, DROP, True, mult, False)]),
                node("Back", [rect(size=size), image(PILL, back_color, True, mult)])]
        text_pos = (0, 4)
        icon_pos = (-w / 2 + h * 0.6, 4)
        icon_size = (h * 0.56, h * 0.56)
        if with_icon and not caption:
            icon_pos = (0, 4)
        if with_icon:
            kids.append(node("Icon", [rect(icon_pos, icon_size),
                                      image(with_icon, WHITE, raycast=False)]))
            if caption:
                text_pos = (h * 0.3, 4)
        elif icons and node_name == "Visual":
            kids.append(node("Icons", [rect(icon_pos, icon_size)], icons))
            text_pos = (h * 0.3, 4)
        if caption:
            kids.append(label("Label", caption, text_pos, (w - 40, h), font_size, caption_color))
        return node(node_name, [rect(size=size)], kids, active=node_active)

    fields = {"type": script, "button": "@Visual", "fadeGroup": "@:UiGroup"}
    children = [face("Visual", color, WHITE, icon)]
    if disabled:
        children.append(face("Disabled", GREY, "#EEF1F5", icon, node_active=False))
        fields["disabledState"] = "@Disabled"
    if script_fields:
        fields.update(script_fields)
    return node(name, [rect(pos, size, anchor), {"type": "UiGroup"}, {"type": "HitArea"}] +
                list(extra) + [fields], children, active=active)


def offer_icons(offer_sprite="Gem"):
    """The icon pair of a rewarded button: Offer (shown once ready) and Loading (a ring
    with a dot that spins while not ready)."""
    return [
        node("Offer", [rect(size=(100, 100)), image(offer_sprite, WHITE, raycast=False)]),
        node("Loading", [rect(size=(90, 90)), image("Ring", WHITE, raycast=False)], [
            node("Dot", [rect((0, 40), (26, 26)), image(ROUND, WHITE, raycast=False)])]),
    ]


def rewarded_button(name, caption, offer, pos=(0, 0), size=(640, 190), ready="Orange",
                    not_ready="Grey", anchor=(0.5, 0.5), offer_sprite="Gem", colors=None):
    """A rewarded-offer button (AdsButton): back colours from the ButtonsData cache, the
    icon pair swapping from loading to the offer once the button is ready."""
    colors = colors or {"Orange": ORANGE, "Green": GREEN, "Yellow": YELLOW, "Grey": GREY}
    return button(name, caption, pos, size, colors[not_ready], anchor, script="AdsButton",
                  script_fields={
                      "_defaultButtonState": ready, "_disalbeButtonState": not_ready,
                      "_adsReadyCheker": offer, "_image": "@Visual/Back:Image",
                      "_buttonsIconChanger": "@:ButtonsIconChanger",
                      "_defaultBackSprite": {"Sprite": PILL, "Tint": colors[ready]},
                      "_disableBackSprite": {"Sprite": PILL, "Tint": colors[not_ready]}},
                  extra=[{"type": "ButtonsIconChanger", "_defaultIcon": "@Visual/Icons/Offer",
                          "_loadingIcon": "@Visual/Icons/Loading"}],
                  icons=offer_icons(offer_sprite))


def page(name, script, children, order=ORDER_PAGE, state="Close", script_fields=None):
    """A page: its own canvas (drawn only while open), the page script, and its content
    laid out in Top, Middle and Bottom bands anchored to the screen's edges, so taller
    or wider screens than 9:16 only move the bands apart."""
    fields = {"type": script, "_pageState": state}
    if script_fields:
        fields.update(script_fields)
    return node(name, [{"type": "Canvas", "sortingOrder": order,
                        "designSize": [1080, 1920], "fitHeight": 0},
                       fields], children)


def band(name, where, height, children):
    """A full-width band: where is "Top", "Middle" or "Bottom"."""
    y = {"Top": 1.0, "Middle": 0.5, "Bottom": 0.0}[where]
    return node(name, [rect((0, 0), (1080, height), (0.5, y), (0.5, y))], children)
