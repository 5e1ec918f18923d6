#!/usr/bin/env bash
# Builds the editor (and only what it needs) and starts it, optionally with
# a font file to load.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh editor >&2
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: tessery is a desktop program and needs one." >&2
    echo "Start it from a desktop session, or under a virtual display (xvfb-run is in the package xvfb):" >&2
    echo "    xvfb-run -a -s '-screen 0 1280x1024x24' ./build/editor/tessery [font.fnt]" >&2
    exit 1
fi
exec ./build/editor/tessery "$@"
