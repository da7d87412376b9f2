#!/usr/bin/env bash
# The built user manual as a reader gets it: its text (pdftotext) holds every
# chapter and section heading of the sources twice, in the contents and at
# its place, and it is written in Russian.
#   test_manual.sh MANUAL.pdf SOURCE_FOLDER
set -u
export LC_ALL=C.UTF-8
pdf=$1 src=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

command -v pdftotext >/dev/null || { echo "FAIL: pdftotext (poppler-utils) is not installed"; exit 1; }
[ -s "$pdf" ] || { echo "FAIL: no manual at $pdf"; exit 1; }
text=$(pdftotext -enc UTF-8 "$pdf" - | tr -s '[:space:]' ' ') || { echo "FAIL: pdftotext cannot read $pdf"; exit 1; }

headings=0
while IFS= read -r heading; do
    headings=$((headings + 1))
    found=$(grep -o -F -- "$heading" <<<"$text" | wc -l)
    [ "$found" -ge 2 ] || fail "heading \"$heading\" found $found times"
done < <(grep -h -E '^#{1,2} ' "$src"/*.md | sed -E 's/^#+ +//; s/[[:space:]]+$//' | tr -s ' ')
[ "$headings" -gt 0 ] || fail "no headings in $src"

cyrillic=$(grep -o -P '\p{Cyrillic}' <<<"$text" | wc -l)
latin=$(grep -o '[A-Za-z]' <<<"$text" | wc -l)
[ "$cyrillic" -ge $((4 * latin)) ] || fail "not Russian: $cyrillic Cyrillic and $latin Latin letters"
grep -q -F 'Руководство пользователя' <<<"$text" || fail "no title"

echo "$headings headings, $cyrillic Cyrillic and $latin Latin letters"
[ "$failures" -eq 0 ]
