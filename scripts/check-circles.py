#!/usr/bin/env python3
"""Fails on a circle of files in game/: a set of files whose code uses each other's names round a loop.

A file can use another file's names (call its functions, read its members) only where it sees their
declarations, and those come through includes. So a header and its source are taken as one unit
(`X.h` + `X.cpp`), and unit A uses unit B when either file of A includes B's header. Every set of
units that reach each other round a loop of such uses is a circle and an error. A class's members
may be defined in another unit's source: its callers then reach that source too, so the class's unit
uses the unit that defines it.
"""
import collections
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"(game/[^"]+)"', re.M)
CLASS = re.compile(r'^\s*(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_][A-Za-z0-9_]*)\b[^;{]*\{', re.M)
DEFINES = re.compile(r'^[A-Za-z_][^\n;{}()]*?\b([A-Za-z_][A-Za-z0-9_]*)::~?[A-Za-z_][A-Za-z0-9_]*\s*\(', re.M)


def unit(path):
    return re.sub(r"\.(h|cpp)$", "", path)


def circles(graph, nodes):
    index, low, stack, on, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(graph[v]):
            if w not in nodes:
                continue
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return found


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    graph, nodes, owner, sources = collections.defaultdict(set), set(), {}, {}
    for path in sorted((root / "game").rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(root).as_posix()
        text = path.read_text(encoding="utf-8", errors="replace")
        u = unit(rel)
        nodes.add(u)
        for m in INCLUDE.finditer(text):
            if unit(m.group(1)) != u:
                graph[u].add(unit(m.group(1)))
        if path.suffix == ".h":
            for m in CLASS.finditer(text):
                owner.setdefault(m.group(1), set()).add(u)
        else:
            sources[u] = text
    for u, text in sorted(sources.items()):
        for m in DEFINES.finditer(text):
            for home in owner.get(m.group(1), ()):
                if home != u:
                    graph[home].add(u)
    errors = []
    for group in circles(graph, nodes):
        errors.append(f"a circle of {len(group)} files: " + ", ".join(group))
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        return 1
    print(f"no circle among the {len(nodes)} units of game/")
    return 0


if __name__ == "__main__":
    sys.exit(main())
