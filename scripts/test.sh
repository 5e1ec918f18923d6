#!/usr/bin/env bash
# Builds everything and runs every test: unit and headless program tests,
# the Qt backend tests offscreen and the end-to-end tests under Xvfb, in
# the default build and in the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
ctest --preset default --parallel "$(nproc)"
# The whole suite again under AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer.
TESSERY_PRESET=asan ./scripts/setup.sh
ctest --preset asan --parallel "$(nproc)"
