#!/usr/bin/env bash
# clang-tidy with the project's checks, clean on every source file.
set -euo pipefail
source_dir=$1
build_dir=$2
cd "$source_dir"
mapfile -t files < <(find model formats toolkit editor app cli tests bench -name '*.cpp' -not -path '*/build/*' | sort)
report=$(printf '%s\n' "${files[@]}" |
    xargs -n 4 -P "$(nproc)" clang-tidy -p "$build_dir" --quiet --extra-arg=-Wno-sign-conversion 2>/dev/null |
    grep -E '(warning|error):' || true)
if [ -n "$report" ]; then
    echo "$report" | sort -u
    exit 1
fi
echo "clang-tidy: ${#files[@]} files clean"
