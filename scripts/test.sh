#!/usr/bin/env bash
# Builds everything and runs every test: unit and headless program tests,
# the Qt backend tests offscreen and the end-to-end tests under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
preset="${TESSERY_PRESET:-default}"
ctest --preset "$preset" --parallel "$(nproc)"
