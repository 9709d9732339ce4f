#!/usr/bin/env python3
"""Keeps the READMEs' command tables in step with the tools' own --help.

    scripts/readme-help.py BUILD            check (ctest runs it: readme-help)
    scripts/readme-help.py BUILD --update   rewrite the help blocks from the tools

A help block is the output of a command between `<!-- help: COMMAND -->` and
`<!-- /help -->` (COMMAND is `hoplane --help`, `hoplane-levels check --help`, ...): the
check fails when a block differs from what the built tool prints. Every option written in
a code span of a command line (`hoplane --headless --play N`, `hoplane-levels report
[--out DIR]`) must be one the tool's help names for that command, so a renamed or removed
option cannot linger in the tables.
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FILES = [ROOT / "README.md", ROOT / "assets" / "levels" / "README.md"]
BLOCK = re.compile(r"(<!-- help: (?P<cmd>[^>]+?) -->\n```\n)(?P<body>.*?)(```\n<!-- /help -->)", re.S)
SPAN = re.compile(r"`((?:build/release/)?(hoplane(?:-levels)?)(?![\w-])[^`]*)`")
OPTION = re.compile(r"(?<![\w-])(--[a-z][a-z-]*)")


def run(build, cmd):
    words = cmd.split()
    out = subprocess.run([str(build / words[0])] + words[1:], capture_output=True, text=True,
                         check=True)
    return out.stdout


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    build = pathlib.Path(sys.argv[1]).resolve()
    update = "--update" in sys.argv[2:]
    helps = {}

    def help_of(tool, command=None):
        key = (tool, command)
        if key not in helps:
            helps[key] = run(build, f"{tool} {command} --help" if command else f"{tool} --help")
        return helps[key]

    commands = set(re.findall(r"^  ([a-z]+) ", help_of("hoplane-levels").split("Subcommands:")[-1],
                              re.M))
    faults = []
    for path in FILES:
        text = path.read_text()
        rel = path.relative_to(ROOT)

        def fill(m):
            body = run(build, m.group("cmd"))
            if body != m.group("body") and not update:
                faults.append(f"{rel}: the block of `{m.group('cmd')}` differs from its output")
            return m.group(1) + body + m.group(4)

        new = BLOCK.sub(fill, text)
        if update and new != text:
            path.write_text(new)
            print(f"updated {rel}")
        for line_no, line in enumerate(text.splitlines(), 1):
            for span, tool in SPAN.findall(line):
                words = span.split()
                command = words[1] if tool == "hoplane-levels" and len(words) > 1 and \
                    words[1] in commands else None
                known = help_of(tool, command) + (help_of(tool) if command else "")
                for option in OPTION.findall(span):
                    if not re.search(rf"(?<![\w-]){re.escape(option)}(?![\w-])", known):
                        faults.append(f"{rel}:{line_no}: `{span}`: {tool}"
                                      f"{' ' + command if command else ''} has no {option}")
    for f in faults:
        print(f, file=sys.stderr)
    if faults:
        print("readme-help: mend the tables, or run scripts/readme-help.py BUILD --update for "
              "the help blocks", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
