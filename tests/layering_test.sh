#!/usr/bin/env bash
# Only the Qt backend, its tests and the Qt benchmarks (tests/qt, bench/qt)
# may include Qt headers.
set -euo pipefail
cd "$1"
found=$(grep -rlE '#include\s*<Q' --include='*.h' --include='*.cpp' model formats toolkit editor app bench tests/headless 2>/dev/null \
        | grep -v -e '^toolkit/qt/' -e '^bench/qt/' || true)
if [ -n "$found" ]; then
    echo "Qt headers outside the Qt backend:" >&2
    echo "$found" >&2
    exit 1
fi
echo "no Qt header outside toolkit/qt, tests/qt and bench/qt"
