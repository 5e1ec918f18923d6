#!/usr/bin/env bash
# Builds every reader's fuzz target with clang, libFuzzer and AddressSanitizer
# (and UndefinedBehaviorSanitizer), then runs each from its seed corpus for a
# bounded time (TESSERY_FUZZ_SECONDS, 15 by default):
#     run_fuzzers.sh SOURCE_DIR WORK_DIR LIBRARY_SOURCE...
set -euo pipefail
source_dir=$1
work_dir=$2
shift 2
library_sources=("$@")
seconds=${TESSERY_FUZZ_SECONDS:-15}
readers=(c64_program psf bdf png_sheet source)
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I"$source_dir")

rm -rf "$work_dir/objects"
mkdir -p "$work_dir/objects"
# The library once, in parallel, then one link per target.
for source in "${library_sources[@]}"; do
    echo "clang++ ${flags[*]} -c $source -o $work_dir/objects/$(basename "$source" .cpp).o"
done | xargs -P "$(nproc)" -I{} sh -c '{}' >/dev/null
links=()
for reader in "${readers[@]}"; do
    clang++ "${flags[@]}" "$source_dir/tests/fuzz/fuzz_$reader.cpp" "$work_dir"/objects/*.o -lspng -lz \
        -o "$work_dir/fuzz_$reader" &
    links+=($!)
done
for link in "${links[@]}"; do wait "$link"; done

status=0
for reader in "${readers[@]}"; do
    # New inputs go to a scratch folder; the seeds in the tree are only read.
    found="$work_dir/found_$reader"
    rm -rf "$found"
    mkdir -p "$found"
    if ! "$work_dir/fuzz_$reader" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$work_dir/crash_${reader}_" "$found" "$source_dir/tests/fuzz/corpus/$reader" \
        >"$work_dir/fuzz_$reader.log" 2>&1; then
        echo "fuzz_$reader failed:"
        tail -n 40 "$work_dir/fuzz_$reader.log"
        status=1
    else
        echo "fuzz_$reader: $(grep -Eo '#[0-9]+' "$work_dir/fuzz_$reader.log" | tail -n 1) runs, no failure"
    fi
done
exit $status
