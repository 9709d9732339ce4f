"""Loads the kit modules of a folder beside this file (scripts/modelkit, scripts/levelkit)."""
import importlib.util
import os


def kit_modules(folder):
    """The modules of scripts/<folder>/, in name order (files starting with _ are skipped)."""
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), folder)
    mods = []
    for file in sorted(f for f in os.listdir(here) if f.endswith(".py") and not f.startswith("_")):
        found = importlib.util.spec_from_file_location(folder + "." + file[:-3], os.path.join(here, file))
        mod = importlib.util.module_from_spec(found)
        found.loader.exec_module(mod)
        mods.append(mod)
    return mods
