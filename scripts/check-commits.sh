#!/usr/bin/env bash
# Fails on a commit subject longer than 72 characters, or a commit (not a merge) with no body
# to say why. Older history predates the rule: subjects are checked from SUBJECT_BASE on,
# bodies from BODY_BASE on. A shallow clone checks what it has.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
SUBJECT_BASE=7cc1dfd
BODY_BASE=e5fad92
range() { if git cat-file -e "$1^{commit}" 2>/dev/null; then echo "$1..HEAD"; else echo HEAD; fi; }
bad=0
while IFS= read -r line; do
    echo "subject over 72 characters: $line" >&2
    bad=1
done < <(git log --format='%h %s' "$(range "$SUBJECT_BASE")" | awk '{ s = $0; sub(/^[^ ]+ /, "", s); if (length(s) > 72) print }')
while IFS='|' read -r hash subject body; do
    [ -n "$body" ] && continue
    echo "commit without a body (say why): $hash $subject" >&2
    bad=1
done < <(git log --no-merges --format='%h|%s|%b%x00' "$(range "$BODY_BASE")" | tr '\n' ' ' | tr '\0' '\n' | sed 's/^ *//; s/ *$//' | grep -v '^$')
[ "$bad" = 0 ] && echo "commit messages: ok"
exit "$bad"
