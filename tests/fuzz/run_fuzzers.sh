#!/usr/bin/env bash
# Builds every reader's fuzz target with clang, libFuzzer and AddressSanitizer
# (and UndefinedBehaviorSanitizer), then runs each from its seed corpus for a
# bounded time (TESSERY_FUZZ_SECONDS, 15 by default):
#     run_fuzzers.sh SOURCE_DIR WORK_DIR LIBRARY_SOURCE...
# libspng is built from Debian's source of the installed version with the same
# instrumentation when that source can be fetched, so that the fuzzer sees
# which paths of the decoder a picture takes; else the system's library serves.
set -euo pipefail
source_dir=$1
work_dir=$2
shift 2
library_sources=("$@")
seconds=${TESSERY_FUZZ_SECONDS:-15}
readers=(c64_program psf bdf png_sheet source gzip project pcf windows_font cpi)
readers+=(yaff hexdraw unifont_hex basic_listing bbc_soft_font plus3dos)
readers+=(picture)
# The picture target takes the model's conversion besides the library.
picture_sources=(formats/picture_file.cpp model/picture_palette.cpp model/picture_cells.cpp model/picture_modes.cpp
                 model/picture_glyphs.cpp model/picture_conversion.cpp model/colour_screen.cpp model/colour_edits.cpp
                 model/screen_map.cpp model/changed.cpp model/colour_picture.cpp model/map_picture.cpp)
readers+=(d64_image)
# Line tables are enough to place a failure in the sanitizers' reports.
instrumentation=(-g1 -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
# std::abs of a long or long long is a builtin, which clang before 18 does not
# check for the lowest number and whose optimizer takes that case for
# impossible, hiding the overflows that follow; written as a plain negation it
# is checked like any other.
checked_abs=("-D__builtin_abs(x)=((x) < 0 ? -(x) : (x))" "-D__builtin_labs(x)=((x) < 0 ? -(x) : (x))"
             "-D__builtin_llabs(x)=((x) < 0 ? -(x) : (x))")
flags=(-std=c++20 "${instrumentation[@]}" "${checked_abs[@]}" -I"$source_dir")

rm -rf "$work_dir/objects"
mkdir -p "$work_dir/objects"
png_library=(-lspng)
compiles=()
if spng_dir=$("$source_dir/tests/fuzz/fetch_spng_source.sh" "$work_dir" 2>"$work_dir/fetch_spng_source.log"); then
    echo "libspng: built from Debian's source in $spng_dir, with the fuzzer's instrumentation"
    flags+=(-I"$spng_dir")
    clang "${instrumentation[@]}" "${checked_abs[@]}" -c "$spng_dir/spng.c" -o "$work_dir/objects/spng.o" &
    compiles+=($!)
    png_library=()
else
    echo "libspng: Debian's source could not be fetched (see $work_dir/fetch_spng_source.log);" \
        "the PNG target runs on the system's library, whose paths the fuzzer cannot see"
fi
# The library once, in parallel, then one link per target.
for source in "${library_sources[@]}"; do
    clang++ "${flags[@]}" -c "$source" -o "$work_dir/objects/$(basename "$source" .cpp).o" &
    compiles+=($!)
done
mkdir -p "$work_dir/objects/picture"
for source in "${picture_sources[@]}"; do
    clang++ "${flags[@]}" -c "$source_dir/$source" -o "$work_dir/objects/picture/$(basename "$source" .cpp).o" &
    compiles+=($!)
done
for compile in "${compiles[@]}"; do wait "$compile"; done
links=()
for reader in "${readers[@]}"; do
    extra=()
    [ "$reader" = picture ] && extra=("$work_dir"/objects/picture/*.o)
    clang++ "${flags[@]}" "$source_dir/tests/fuzz/fuzz_$reader.cpp" "$work_dir"/objects/*.o "${extra[@]}" \
        "${png_library[@]}" -lz -o "$work_dir/fuzz_$reader" &
    links+=($!)
done
for link in "${links[@]}"; do wait "$link"; done

# fuzz_one READER: runs one target; its log says how it went.
fuzz_one() {
    # New inputs go to a scratch folder; the seeds in the tree are only read.
    local found="$work_dir/found_$1"
    rm -rf "$found"
    mkdir -p "$found"
    "$work_dir/fuzz_$1" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$work_dir/crash_${1}_" "$found" "$source_dir/tests/fuzz/corpus/$1" \
        >"$work_dir/fuzz_$1.log" 2>&1
}

# The targets run side by side, one a processor: the same time on a
# processor each, in a fraction of the wall time.
side_by_side=$(nproc)
declare -A runs
for reader in "${readers[@]}"; do
    while (($(jobs -rp | wc -l) >= side_by_side)); do wait -n || true; done
    fuzz_one "$reader" &
    runs[$reader]=$!
done
status=0
for reader in "${readers[@]}"; do
    if ! wait "${runs[$reader]}"; then
        echo "fuzz_$reader failed:"
        tail -n 40 "$work_dir/fuzz_$reader.log"
        status=1
    else
        last=$(grep -E '^#[0-9]+' "$work_dir/fuzz_$reader.log" | tail -n 1)
        echo "fuzz_$reader: $(grep -Eo '^#[0-9]+' <<<"$last") runs, $(grep -Eo 'cov: [0-9]+' <<<"$last" | cut -d' ' -f2) edges," \
            "no failure"
    fi
done
exit $status
