#!/usr/bin/env bash
# What ships with tessery-cli: a binary that needs neither Qt nor X11 (its
# dynamic section names the libraries it loads), a man page with every
# command, and a bash completion that completes commands, formats and sets.
#
#     shipping_test.sh PROGRAM MAN_PAGE.gz COMPLETION
set -euo pipefail
program=$1
man_page=$2
completion=$3

fail() {
    echo "shipping test: $*" >&2
    exit 1
}

needed=$(readelf --dynamic "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "readelf shows no NEEDED libraries in $program"
if grep -iE '^lib(qt|x11|xcb|gl|egl|xkb|icu)' <<<"$needed"; then
    fail "tessery-cli loads display libraries: $(tr '\n' ' ' <<<"$needed")"
fi
# And it runs without a display.
env -u DISPLAY -u WAYLAND_DISPLAY "$program" builtin --list >/dev/null || fail "tessery-cli does not run without a display"

page=$(gzip -dc "$man_page")
grep -q '^\.TH TESSERY-CLI "1"' <<<"$page" || fail "the man page has no .TH line for tessery-cli(1)"
for command in convert builtin apply info render diff export-screen; do
    grep -q "^\.SS $command\$" <<<"$page" || fail "the man page has no section for $command"
done
grep -q 'Exit status: 0 done' <<<"$page" || fail "the man page does not give the exit statuses"


complete_words() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _tessery_cli; echo "${COMPREPLY[*]}"' \
        completion "$completion" "$@"
}
[ "$(complete_words tessery-cli con)" = convert ] || fail "'tessery-cli con' completes to '$(complete_words tessery-cli con)'"
[ "$(complete_words tessery-cli convert a.fnt --to ps)" = "psf1 psf2" ] ||
    fail "--to ps completes to '$(complete_words tessery-cli convert a.fnt --to ps)'"
[ "$(complete_words tessery-cli builtin zx)" = "zxspectrum zx80" ] || fail "builtin zx completes wrongly"
[ "$(complete_words tessery-cli apply invert,shift-u)" = "invert,shift-up" ] ||
    fail "apply invert,shift-u completes to '$(complete_words tessery-cli apply invert,shift-u)'"
[ "$(complete_words tessery-cli info --js)" = --json ] || fail "info --js completes wrongly"
[ "$(complete_words tessery-cli render a.fnt --mode c64-m)" = c64-multicolour ] || fail "--mode c64-m completes wrongly"
[ "$(complete_words tessery-cli export-screen a.tessery --to ch)" = charcolours ] ||
    fail "export-screen --to ch completes to '$(complete_words tessery-cli export-screen a.tessery --to ch)'"
[ "$(complete_words tessery-cli render a.fnt --colour-)" = --colour-map ] || fail "render --colour- completes wrongly"
bash -c 'source "$1"; complete -p tessery-cli' completion "$completion" >/dev/null || fail "no completion registered"

echo "shipping test passed: $(tr '\n' ' ' <<<"$needed")"
