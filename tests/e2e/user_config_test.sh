#!/usr/bin/env bash
# The tests leave the user's configuration alone: an end-to-end run whose
# file dialogs write their history, started by hand without XDG_CONFIG_HOME,
# writes nothing into the home folder; and ctest gives every test of the Qt
# backend and every test preset a configuration folder in the build tree.
#
#     user_config_test.sh SOURCE_DIR BUILD_DIR EDITOR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
binary=$3

fail() {
    echo "user config test: $*" >&2
    exit 1
}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

env -u XDG_CONFIG_HOME HOME="$home" "$source_dir/tests/e2e/formats_test.sh" "$binary" >"$home.log" 2>&1 || {
    cat "$home.log" >&2
    rm -f "$home.log"
    fail "the end-to-end run of the Formats menu failed"
}
rm -f "$home.log"
written=$(cd "$home" && find . -mindepth 1 | sort)
[ -z "$written" ] || fail "an end-to-end run wrote into the home folder: $written"

ctest --test-dir "$build" --show-only=json-v1 -L qt >"$home/tests.json"
python3 - "$home/tests.json" "$build" "$source_dir/CMakePresets.json" <<'PY' || fail "a test may write into the user's configuration"
import json, sys
tests = json.load(open(sys.argv[1]))["tests"]
build = sys.argv[2]
problems = []
if not tests:
    problems.append("ctest lists no test of the Qt backend")
for test in tests:
    environment = next((p["value"] for p in test.get("properties", []) if p["name"] == "ENVIRONMENT"), [])
    folders = [v.split("=", 1)[1] for v in environment if v.startswith("XDG_CONFIG_HOME=")]
    if not folders or not folders[0].startswith(build + "/"):
        problems.append(f"{test['name']}: XDG_CONFIG_HOME {folders}")
for preset in json.load(open(sys.argv[3]))["testPresets"]:
    folder = preset.get("environment", {}).get("XDG_CONFIG_HOME", "")
    if not folder.startswith("${sourceDir}/build/"):
        problems.append(f"test preset {preset['name']}: XDG_CONFIG_HOME '{folder}'")
for problem in problems:
    print(problem, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
echo "user config test passed"
