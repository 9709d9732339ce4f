#!/usr/bin/env python3
"""Writes the screen templates (assets/templates/<Screen>.json) from the modules in
scripts/uikit/screens/: each module's build() returns {template name: root node}.
Deterministic: the same output every run.

    python3 scripts/make-screens.py

The look and the layout rules live in scripts/uikit/ui.py and
assets/templates/Screens.md; edit a module and run this again rather than editing
the files by hand.
"""
import importlib.util
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATES = os.path.join(HERE, "..", "assets", "templates")
sys.path.insert(0, os.path.join(HERE, "uikit"))
import ui  # noqa: E402


def main():
    folder = os.path.join(HERE, "uikit", "screens")
    for file in sorted(os.listdir(folder)):
        if not file.endswith(".py"):
            continue
        found = importlib.util.spec_from_file_location(file[:-3], os.path.join(folder, file))
        module = importlib.util.module_from_spec(found)
        found.loader.exec_module(module)
        for name, root in module.build().items():
            ui.resolve(root)
            with open(os.path.join(TEMPLATES, name + ".json"), "w") as f:
                json.dump(root, f, indent=2, ensure_ascii=False)
                f.write("\n")
            print("wrote", name)


if __name__ == "__main__":
    main()
