#!/usr/bin/env bash
# clang-tidy with the project's checks, clean on every source file of the
# program and the tool. The tests and benchmarks are left to the compilers'
# warnings (errors in both builds): their translation units, heavy with the
# test frameworks' headers, took two thirds of the check's time, which on a
# machine of two cores was a quarter of the whole suite's.
set -euo pipefail
source_dir=$1
build_dir=$2
cd "$source_dir"
mapfile -t files < <(find model formats toolkit editor app cli -name '*.cpp' -not -path '*/build/*' | sort)
report=$(printf '%s\n' "${files[@]}" |
    xargs -n 4 -P "$(nproc)" clang-tidy -p "$build_dir" --quiet --extra-arg=-Wno-sign-conversion 2>/dev/null |
    grep -E '(warning|error):' || true)
if [ -n "$report" ]; then
    echo "$report" | sort -u
    exit 1
fi
echo "clang-tidy: ${#files[@]} files clean"
