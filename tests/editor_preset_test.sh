#!/usr/bin/env bash
# The run command builds the editor alone with the preset "editor", after
# installing only the editor's packages: its configure must not look for
# any test or benchmark package, must build no test, and must report no
# missing package (Qt's "Could NOT find XKB" without libxkbcommon-dev).
#
#     editor_preset_test.sh SOURCE_DIR
set -euo pipefail

source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "editor preset test: $*" >&2
    exit 1
}

cd "$source_dir"
cmake --preset editor -B "$work/build" >"$work/configure.log" 2>&1 || {
    cat "$work/configure.log" >&2
    fail "the editor preset does not configure"
}
if grep -i 'could not find' "$work/configure.log" >"$work/missing.log"; then
    cat "$work/missing.log" >&2
    fail "the configure reports a missing package (scripts/setup.sh should install it)"
fi
if grep -E '^(GTest|GMock|benchmark|Qt6Test)_DIR:' "$work/build/CMakeCache.txt" >"$work/test-packages.log"; then
    cat "$work/test-packages.log" >&2
    fail "the editor's configure looks for test packages, which the run command does not install"
fi

ninja -C "$work/build" -t targets all | sed -n 's/: CXX_EXECUTABLE_LINKER_.*//p' | sort -u >"$work/programs"
[ "$(cat "$work/programs")" = tessery ] ||
    fail "the editor preset builds other programs than tessery: $(tr '\n' ' ' <"$work/programs")"

targets=$(python3 -c 'import json, sys
presets = json.load(open("CMakePresets.json"))["buildPresets"]
print(" ".join(next(p for p in presets if p["name"] == "editor").get("targets", [])))')
[ "$targets" = tessery ] || fail "the editor build preset builds '$targets', not the tessery target alone"

echo "editor preset test passed"
