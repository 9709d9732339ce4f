#!/usr/bin/env python3
"""Validates the shipped levels and templates against the JSON Schemas hoplane-levels
writes from the game's component types (docs/level.schema.json, docs/template.schema.json),
and checks that the schemas refuse what the game refuses: a misspelt field, an unknown
slot value, a layer out of range.

    python3 scripts/check-level-schema.py [SCHEMA_DIR]

Exits 77 (a skipped test) where python3-jsonschema is not installed."""
import copy
import glob
import json
import os
import sys

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is not installed: the schema check is skipped")
    sys.exit(77)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
schemas = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "docs")


def validator(kind):
    with open(os.path.join(schemas, kind + ".schema.json"), encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft7Validator.check_schema(schema)
    return jsonschema.Draft7Validator(schema)


def first_platform(level):
    """The first platform node of the player's lane, and its platform component."""
    lane = level["children"][0]
    node = lane["children"][1]
    return node, next(c for c in node["components"] if "Platform" in c["type"])


failed = 0
for kind, pattern in (("level", "assets/levels/*.json"), ("template", "assets/templates/*.json")):
    v = validator(kind)
    files = sorted(glob.glob(os.path.join(ROOT, pattern)))
    for path in files:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        errors = list(v.iter_errors(data))
        for e in errors[:3]:
            print("%s: %s: %s" % (os.path.relpath(path, ROOT),
                                  "/".join(str(p) for p in e.absolute_path), e.message[:300]))
        failed += bool(errors)
    print("%s schema: %d files, %d refused" % (kind, len(files), failed))

# What the game refuses, the schema refuses too.
v = validator("level")
with open(os.path.join(ROOT, "assets/levels/Easy01.json"), encoding="utf-8") as f:
    good = json.load(f)


def broken(change):
    level = copy.deepcopy(good)
    change(level)
    return level


cases = {
    "misspelt field": lambda l: first_platform(l)[1].update({"_eatt": "Apple"}),
    "unknown slot value": lambda l: first_platform(l)[1].update({"_eat": "Aple"}),
    "layer out of range": lambda l: first_platform(l)[0].update({"layer": 40}),
    "no Level component": lambda l: l.update({"components": []}),
    "unknown node key": lambda l: first_platform(l)[0].update({"positon": [0, 0, 0]}),
}
for what, change in cases.items():
    if v.is_valid(broken(change)):
        print("the level schema takes a level with a %s" % what)
        failed += 1
sys.exit(1 if failed else 0)
