#!/usr/bin/env python3
"""Fails on any include that points up the folder order of engine/ or game/.

A file may include files of its own folder and of the folders below it; the engine
never includes the game. `scripts/layers-allowlist.txt` holds the includes that cannot
move yet ("from-file -> included-file", one a line); an entry that no longer occurs is
an error too, so the list only shrinks.
"""
import pathlib
import re
import sys

# Lowest first. Folders on one line are peers and may include each other.
ORDER = {
    "engine": [
        ["core"],
        ["scene"],
        ["data"],
        ["store", "analytics", "tween", "physics"],
        ["render", "audio"],
        ["platform"],
        ["ui"],
        ["particles"],
        ["app"],
    ],
    "game": [
        ["config"],
        ["core"],
        # What the player owns (catalogue, keys, boxes): the track reads it, never the reverse.
        ["progression"],
        # The track and who crosses it: walkers stand on platforms, platforms hold the
        # walkers' edibles and obstacles stop sneakers, so neither sits above the other.
        ["world", "walkers"],
        # What reads a whole level (its check): above the platform kinds it knows.
        ["level"],
        # Camera, flash and the tweened effects hear the race; screens hear it too.
        ["camera"],
        ["screens"],
        ["sound"],
        ["flow"],
        ["tools"],
    ],
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"((engine|game)/([A-Za-z0-9_]+)/[^"]+)"', re.M)


def rank(tree, folder):
    for i, peers in enumerate(ORDER[tree]):
        if folder in peers:
            return i
    return None


def upward_includes(root):
    found = set()
    unknown = []
    for tree in ORDER:
        for path in sorted((root / tree).rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            rel = path.relative_to(root).as_posix()
            parts = rel.split("/")
            if len(parts) < 3:
                continue
            own = rank(tree, parts[1])
            if own is None:
                unknown.append(f"{rel}: folder {tree}/{parts[1]} has no place in the order")
                continue
            for m in INCLUDE.finditer(path.read_text(encoding="utf-8", errors="replace")):
                target, target_tree, folder = m.groups()
                if tree == "engine" and target_tree == "game":
                    found.add((rel, target))
                    continue
                if target_tree != tree:
                    continue
                theirs = rank(tree, folder)
                if theirs is None or theirs > own:
                    found.add((rel, target))
    return found, unknown


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    allow_file = root / "scripts" / "layers-allowlist.txt"
    allowed = set()
    if allow_file.exists():
        for line in allow_file.read_text().splitlines():
            line = line.split("#", 1)[0].strip()
            if line:
                a, _, b = line.partition("->")
                allowed.add((a.strip(), b.strip()))
    found, unknown = upward_includes(root)
    bad = sorted(found - allowed)
    stale = sorted(allowed - found)
    for line in unknown:
        print(line)
    for a, b in bad:
        print(f"{a}: includes {b}, which is above it in the folder order")
    for a, b in stale:
        print(f"scripts/layers-allowlist.txt: '{a} -> {b}' no longer occurs; remove it")
    if bad or stale or unknown:
        return 1
    print(f"layers: every include follows the folder order ({len(allowed)} allowed for now)")
    return 0


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--list":
        for a, b in sorted(upward_includes(pathlib.Path(__file__).resolve().parent.parent)[0]):
            print(f"{a} -> {b}")
        sys.exit(0)
    sys.exit(main())
