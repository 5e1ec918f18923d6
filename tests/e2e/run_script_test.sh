#!/usr/bin/env bash
# scripts/run.sh as a newcomer uses it: from another folder, a relative font
# name still names the font there; without a display it says how to start
# the editor under xvfb-run, and the commands it prints work as printed.
# The script runs in a copy of the tree whose setup step only records that
# it was asked for the editor (the real one installs packages and builds the
# editor preset, which the build of the tests has done already) and whose
# built editor is the one under test.
#
#     run_script_test.sh SOURCE_DIR EDITOR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
binary=$2
source "$(dirname "$0")/xvfb_session.sh"
begin_test "run script test"

tree="$work/tree with space"
mkdir -p "$tree/scripts" "$tree/build/editor" "$work/elsewhere"
cp "$source_dir/scripts/run.sh" "$tree/scripts/run.sh"
cat >"$tree/scripts/setup.sh" <<'SH'
#!/usr/bin/env bash
echo "$*" >>"$(dirname "$0")/setup-calls"
SH
chmod +x "$tree/scripts/setup.sh"
ln -s "$binary" "$tree/build/editor/tessery"

# --- No display: the hint, and that it works as printed ---------------------
status=0
(cd "$work/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY "$tree/scripts/run.sh" font.fnt) 2>"$work/hint" || status=$?
[ "$status" -eq 1 ] || fail "without a display run.sh ended with $status, expected 1"
[ "$(cat "$tree/scripts/setup-calls")" = editor ] || fail "run.sh asked the setup for '$(cat "$tree/scripts/setup-calls")'"
install_line=$(sed -n 's/^ *\(sudo \)\{0,1\}apt-get install //p' "$work/hint")
[ -n "$install_line" ] || fail "the hint names no packages to install: $(cat "$work/hint")"
for program in xvfb-run xauth; do
    path=$(command -v "$program") || fail "$program is not installed here (scripts/setup.sh installs it)"
    package=$(dpkg -S "$(readlink -f "$path")" | cut -d: -f1)
    [[ " $install_line " == *" $package "* ]] || fail "the hint installs '$install_line', not $package, which holds $program"
done
start_line=$(grep -E '^ +xvfb-run ' "$work/hint") || fail "the hint shows no xvfb-run line: $(cat "$work/hint")"
start_line=${start_line/\[font.fnt\]/}
# As printed, from another folder: the editor starts and keeps running.
# xvfb-run -a takes the first display number without a lock file, and an X
# server of another test that starts at the same moment can take it first:
# then the editor meets that server, which refuses it, or xvfb-run's own
# server finds the number taken and xvfb-run gives up. Only that race is
# tried again.
for _ in 1 2 3; do
    status=0
    (cd "$work/elsewhere" && eval "timeout 5 $start_line") >"$work/printed.log" 2>&1 || status=$?
    [ "$status" -ne 124 ] && grep -q -i -e "could not connect to display" -e "Xvfb failed to start" \
        "$work/printed.log" || break
done
[ "$status" -eq 124 ] || fail "the printed command '$start_line' ended with $status instead of running: $(cat "$work/printed.log")"

# --- A relative font name from another folder --------------------------------
# Glyph 0 a full block.
printf '\xff\xff\xff\xff\xff\xff\xff\xff' >"$work/elsewhere/font.fnt"
start_xvfb
cd "$work/elsewhere"
start_editor "$tree/scripts/run.sh" font.fnt
found=$(wait_for_settled_grid "$work/screen.rgb")
read -r gx gy <<<"$found"
got=$(pixels pixel "$work/screen.rgb" $((gx + 8)) $((gy + 8)))
[ "$got" = "255 255 255" ] || fail "run.sh font.fnt from another folder: glyph 0 shows $got, not the font's ink"
echo "run script test passed"
