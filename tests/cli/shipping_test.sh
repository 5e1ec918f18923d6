#!/usr/bin/env bash
# What ships with tessery-cli: a binary that needs neither Qt nor X11 nor
# the C++ runtime's library (its dynamic section names the libraries it
# loads), a man page with every
# command, and bash, zsh and fish completions that complete commands,
# formats, the formats' options, sets and operations.
#
#     shipping_test.sh PROGRAM MAN_PAGE.gz BASH_COMPLETION ZSH_COMPLETION FISH_COMPLETION
set -euo pipefail
program=$1
man_page=$2
completion=$3
zsh_completion=$4
fish_completion=$5

fail() {
    echo "shipping test: $*" >&2
    exit 1
}

needed=$(readelf --dynamic "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "readelf shows no NEEDED libraries in $program"
if grep -iE '^lib(qt|x11|xcb|gl|egl|xkb|icu)' <<<"$needed"; then
    fail "tessery-cli loads display libraries: $(tr '\n' ' ' <<<"$needed")"
fi
# The C++ runtime is linked in, which spares the dynamic linker most of a
# short run's start (the sanitizers' builds load their own runtimes).
if ! grep -qE '^lib(a|ub)san' <<<"$needed" && grep -E '^lib(stdc\+\+|gcc_s)' <<<"$needed"; then
    fail "tessery-cli loads the C++ runtime: $(tr '\n' ' ' <<<"$needed")"
fi
# And it runs without a display.
env -u DISPLAY -u WAYLAND_DISPLAY "$program" builtin --list >/dev/null || fail "tessery-cli does not run without a display"

page=$(gzip -dc "$man_page")
grep -q '^\.TH TESSERY-CLI "1"' <<<"$page" || fail "the man page has no .TH line for tessery-cli(1)"
for command in convert builtin apply info render diff export-screen history from-picture find rip; do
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
[ "$(complete_words tessery-cli info a.png --ce)" = --cell ] ||
    fail "info --ce completes to '$(complete_words tessery-cli info a.png --ce)'"
[ -z "$(complete_words tessery-cli diff a.png b.png --cell "")" ] || fail "--cell's value completes to words"
grep -q -- '--cell' <<<"$page" || fail "the man page does not name the read option --cell"
[ "$(complete_words tessery-cli render a.fnt --mode c64-m)" = c64-multicolour ] || fail "--mode c64-m completes wrongly"
[ "$(complete_words tessery-cli export-screen a.tessery --to ch)" = charcolours ] ||
    fail "export-screen --to ch completes to '$(complete_words tessery-cli export-screen a.tessery --to ch)'"
[ "$(complete_words tessery-cli render a.fnt --colour-)" = --colour-map ] || fail "render --colour- completes wrongly"
[ "$(complete_words tessery-cli hist)" = history ] || fail "'tessery-cli hist' completes to '$(complete_words tessery-cli hist)'"
[ "$(complete_words tessery-cli history a.fnt --re)" = --restore ] || fail "history --re completes wrongly"
bash -c 'source "$1"; complete -p tessery-cli' completion "$completion" >/dev/null || fail "no completion registered"
[ "$(complete_words tessery-cli render a.fnt --gr)" = --grid ] || fail "render --gr completes wrongly in bash"
[ "$(complete_words tessery-cli from-picture a.png --mode au)" = auto ] || fail "from-picture --mode au completes wrongly"

# The lines typed, and what each must complete to in zsh and fish.
cases=(
    "tessery-cli con|convert"
    "tessery-cli builtin zxs|builtin zxspectrum"
    "tessery-cli convert a.fnt --to na|convert a.fnt --to nasm"
    "tessery-cli apply invert,shift-u|apply invert,shift-up"
    "tessery-cli info --js|info --json"
    "tessery-cli convert a.fnt --load|convert a.fnt --load-address"
    "tessery-cli render a.fnt --gr|render a.fnt --grid"
    "tessery-cli from-picture a.png --keep|from-picture a.png --keep-set"
)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$zsh_completion" "$work/_tessery-cli"
lines=()
for case in "${cases[@]}"; do lines+=("${case%%|*}"); done
zsh -f "$(dirname "$0")/zsh_completion.zsh" "$work" "${lines[@]}" >"$work/zsh.out" ||
    fail "the zsh completion could not be tried: $(cat "$work/zsh.out")"
for case in "${cases[@]}"; do
    line=${case%%|*}
    grep -qxF "$line => ${case#*|}" "$work/zsh.out" ||
        fail "zsh completes '$line' to '$(grep -F "$line =>" "$work/zsh.out")', expected '${case#*|}'"
    # fish lists the candidates for the last word; the one expected must be
    # the only one.
    want=${case#*|}
    want=${want##* }
    got=$(env XDG_CONFIG_HOME="$work" XDG_DATA_HOME="$work" fish --no-config -c 'source $argv[1]; complete -C"$argv[2]"' "$fish_completion" "$line" | cut -f1)
    [ "$got" = "$want" ] || fail "fish completes '$line' to '$got', expected '$want'"
done
got=$(env XDG_CONFIG_HOME="$work" XDG_DATA_HOME="$work" fish --no-config -c 'source $argv[1]; complete -C"$argv[2]"' "$fish_completion" "tessery-cli convert a --to ps" | cut -f1 |
    tr '\n' ' ')
[ "$got" = "psf1 psf2 " ] || fail "fish completes --to ps to '$got'"

echo "shipping test passed: $(tr '\n' ' ' <<<"$needed")"
