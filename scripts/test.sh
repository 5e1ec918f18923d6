#!/usr/bin/env bash
# Builds everything and runs every test: unit and headless program tests,
# the Qt backend tests offscreen and the end-to-end tests under Xvfb, in
# the default build and in the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."

# run_tests PRESET: the suite of one build. When tests fail, they run once
# more on their own, so that what they said ends the log, where a reader
# of a long log looks first (and a test that fails only beside the others
# shows as such); the run fails all the same.
run_tests() {
    ctest --preset "$1" --parallel "$(nproc)" && return 0
    echo "The tests that failed in the $1 build, once more on their own:"
    ctest --preset "$1" --rerun-failed --output-on-failure || true
    return 1
}

./scripts/setup.sh
run_tests default
# The whole suite again under AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer.
TESSERY_PRESET=asan ./scripts/setup.sh
run_tests asan
