#!/usr/bin/env bash
# Builds the editor (and only what it needs) and starts it, optionally with
# a font file to load. It stays in the folder it was started from, so that
# a relative font name means what it says there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" editor >&2
editor=$root/build/editor/tessery
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo "
    echo "No display found: tessery is a desktop program and needs one." >&2
    echo "Start it from a desktop session, or under a virtual display (xvfb-run, once its packages are installed):" >&2
    echo "    ${sudo}apt-get install xvfb xauth" >&2
    printf "    xvfb-run -a -s '-screen 0 1280x1024x24' %q [font.fnt]\n" "$editor" >&2
    exit 1
fi
exec "$editor" "$@"
