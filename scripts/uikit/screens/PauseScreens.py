"""The pause menu and the settings panel: scene nodes of "Screens", not pages, each
shown over whatever screen is open and drawn only while shown (the buttons that open
them, the race's pause button and the waiting screen's gear, are on the game screen).
Their buttons animate on real time (the race under the pause menu stands still) and
claim their press, so pressing them never steps the walker."""
import ui
from ui import node, rect, label, panel, button, image

# Buttons over a paused race: they animate on real time and their press is not a step.
MENU_BUTTON = {"unscaledTime": True, "claimsPress": True}


def dim():
    return node("Dim", [rect(stretch=True), image("White", ui.DIM)])


def menu(name, script, fields, panel_node, order):
    return node(name, [{"type": "Canvas", "sortingOrder": order,
                        "designSize": [1080, 1920], "fitHeight": 0},
                       dict({"type": script, "_panel": "@Middle/Panel"}, **fields)], [
        dim(),
        node("Middle", [rect((0, 0), (1080, 1920), (0.5, 0.5))], [panel_node]),
    ])


def toggle_row(name, caption, setting, y):
    switch = button("Switch", "ON", (250, 0), (280, 130), ui.GREEN, font_size=ui.BODY + 8,
                    script_fields=dict(MENU_BUTTON),
                    extra=[{"type": "SettingsToggle", "_setting": setting,
                            "_button": "@:ButtonScript", "_back": "@Visual/Back:Image",
                            "_caption": "@Visual/Label/Text:Text",
                            "_onColor": ui.GREEN, "_offColor": ui.GREY}])
    return node(name, [rect((0, y), (800, 150))], [
        label("Name", caption, (-150, 0), (480, 120), ui.BODY + 8, ui.INK, shadow=False,
              align="MiddleLeft"),
        switch,
    ])


def settings_panel():
    body = panel("Panel", (0, 0), (900, 1040), [
        label("Title", "SETTINGS", (0, 390), (800, 130), ui.HEADING, ui.INK, shadow=False),
        toggle_row("Sound", "SOUND", "Sound", 210),
        toggle_row("Music", "MUSIC", "Music", 30),
        toggle_row("Vibration", "VIBRATION", "Vibration", -150),
        button("CloseButton", "DONE", (0, -370), (560, 170), ui.GREEN, icon="Check",
               script_fields=dict(MENU_BUTTON)),
    ])
    return menu("SettingsPanel", "SettingsPanel",
                {"_closeButton": "@Middle/Panel/Back/CloseButton:ButtonScript"}, body,
                ui.ORDER_MENU + 1)


def pause_panel():
    body = panel("Panel", (0, 0), (860, 760), [
        label("Title", "PAUSED", (0, 230), (800, 150), ui.TITLE, ui.INK, shadow=False),
        button("ResumeButton", "RESUME", (0, 20), (600, 170), ui.GREEN, icon="Triangle",
               script_fields=dict(MENU_BUTTON)),
        button("SettingsButton", "SETTINGS", (0, -200), (600, 150), ui.YELLOW, icon="Gear",
               font_size=ui.BODY + 8, script_fields=dict(MENU_BUTTON)),
    ])
    return menu("PausePanel", "PausePanel", {
        "_resumeButton": "@Middle/Panel/Back/ResumeButton:ButtonScript",
        "_settingsButton": "@Middle/Panel/Back/SettingsButton:ButtonScript"}, body, ui.ORDER_MENU)


def scene_nodes():
    return [pause_panel(), settings_panel()]


def build():
    return {}
