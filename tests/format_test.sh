#!/usr/bin/env bash
# Every C++ file follows .clang-format.
set -euo pipefail
cd "$1"
mapfile -t files < <(find model formats toolkit editor app cli tests bench -name '*.cpp' -o -name '*.h' | sort)
clang-format --dry-run --Werror "${files[@]}"
echo "clang-format: ${#files[@]} files follow .clang-format"
