#!/usr/bin/env bash
# The man pages of tessery and tessery-cli: man reads them without a
# warning, no line is wider than 80 columns at MANWIDTH=80, and the editor's
# names its options, keys, menus, files and environment.
#
#     man_pages_test.sh TESSERY.1.gz TESSERY-CLI.1.gz
set -euo pipefail
editor_page=$1
cli_page=$2

fail() {
    echo "man pages test: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for page in "$editor_page" "$cli_page"; do
    name=$(basename "$page")
    MANWIDTH=80 LC_ALL=C.UTF-8 MAN_KEEP_FORMATTING= man --warnings -l "$page" >"$work/$name.txt" 2>"$work/$name.err" ||
        fail "man cannot show $name: $(cat "$work/$name.err")"
    [ ! -s "$work/$name.err" ] || fail "man warns about $name: $(cat "$work/$name.err")"
    widest=$(awk '{ if (length > widest) widest = length } END { print widest + 0 }' "$work/$name.txt")
    [ "$widest" -le 80 ] || fail "$name has lines of $widest columns at MANWIDTH=80: $(awk 'length > 80' "$work/$name.txt" | head -n 3)"
done

editor_text=$work/$(basename "$editor_page").txt
gzip -dc "$editor_page" | grep -q '^\.TH TESSERY 1 ' || fail "the editor's page has no .TH line for tessery(1)"
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS "KEYS AND MOUSE" MENUS FILES ENVIRONMENT "EXIT STATUS" "SEE ALSO"; do
    grep -qx "$heading" "$editor_text" || fail "the editor's page has no section $heading"
done
for word in --help --version Escape Ctrl+Z "Formats" "Charset" '\$XDG_STATE_HOME/tessery/' TESSERY_JOURNAL WAYLAND_DISPLAY \
    'tessery-cli(1)'; do
    grep -q -- "$word" "$editor_text" || fail "the editor's page does not name $word"
done
echo "man pages test passed"
