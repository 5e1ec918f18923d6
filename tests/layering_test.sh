#!/usr/bin/env bash
# The folders' rules: model/ uses the C++ standard library only; formats/
# uses model/ and the standard library (and the system's file calls), and of
# its libraries tessery_interchange (formats/interchange.cmake) uses
# neither model/ nor tessery_formats, only zlib, libspng and nlohmann-json
# besides, and tessery_screen_files, where the two meet, may use both;
# toolkit/ knows nothing of model/, formats/ or editor/; Qt only in
# toolkit/qt/, tests/qt/ and bench/qt/; no include cycle between folders.
set -euo pipefail
cd "$1"
failed=0

fail() {
    echo "$1" >&2
    failed=1
}

# The project's own includes of the files under a folder, as "file:included".
project_includes() {
    grep -rHoE '#include\s*"[^"]+"' --include='*.h' --include='*.cpp' "$1" | sed -E 's/:#include\s*"/:/; s/"$//'
}

# model/: every angle include is a standard C++ header (a bare lower-case name,
# no ".h", no folder), every quoted one lies in model/.
found=$(grep -rhoE '#include\s*<[^>]+>' --include='*.h' --include='*.cpp' model | sed -E 's/#include\s*<//; s/>$//' |
        grep -vxE '[a-z_]+' || true)
[ -z "$found" ] || fail "model/ includes headers outside the standard library: $found"
found=$(project_includes model | grep -v ':model/' || true)
[ -z "$found" ] || fail "model/ includes files outside model/: $found"

found=$(project_includes formats | grep -vE ':(model|formats)/' || true)
[ -z "$found" ] || fail "formats/ includes files outside model/ and formats/: $found"

# The two libraries in formats/: tessery_formats (its sources listed in the
# top CMakeLists.txt, with their headers) on model/, and tessery_interchange,
# every other file there, which links no model and so includes none. The
# outcome of a read or write (outcome.h, a header on the standard library
# alone) belongs to both.
formats_library=$(sed -n '/add_library(tessery_formats/,/)/p' CMakeLists.txt | grep -oE 'formats/[a-z0-9_]+\.cpp' |
                  sed -E 's#^formats/##; s#\.cpp$##' | sort -u)
in_formats_library() { grep -qx "$(basename "${1%%.*}")" <<<"$formats_library"; }
# tessery_screen_files: the project file and the screen's exports, on the
# model and both libraries.
screen_files_library=$(sed -n '/add_library(tessery_screen_files/,/)/p' CMakeLists.txt |
                       grep -oE 'formats/[a-z0-9_]+\.cpp' | sed -E 's#^formats/##; s#\.cpp$##' | sort -u)
in_screen_files_library() { grep -qx "$(basename "${1%%.*}")" <<<"$screen_files_library"; }
# The quoted includes of a file that its library may not include.
forbidden_includes() {
    local included
    for included in $(project_includes "$1" | cut -d: -f2); do
        if in_screen_files_library "$included" && ! in_screen_files_library "$1"; then
            echo "$included"
        elif in_formats_library "$1"; then
            [[ $included == model/* || $included == formats/outcome.h ]] || in_formats_library "$included" ||
                echo "$included"
        elif [[ $included == model/* ]] || in_formats_library "$included"; then
            echo "$included"
        fi
    done
}
for file in formats/*.h formats/*.cpp formats/*.cpp.in; do
    if in_screen_files_library "$file"; then continue; fi
    found=$(forbidden_includes "$file")
    if in_formats_library "$file"; then
        [ -z "$found" ] || fail "$file (tessery_formats) includes files of tessery_interchange: $found"
        continue
    fi
    [ -z "$found" ] || fail "$file (tessery_interchange) includes the model or tessery_formats: $found"
    found=$(grep -hoE '#include\s*<[^>]+>' "$file" | sed -E 's/#include\s*<//; s/>$//' |
            grep -vxE '[a-z_]+|zlib\.h|spng\.h|nlohmann/json\.hpp' || true)
    [ -z "$found" ] || fail "$file (tessery_interchange) includes more than the standard library, zlib, libspng and nlohmann-json: $found"
done

# cli/: the model and the formats only, so that it runs without a display.
found=$(project_includes cli | grep -vE ':(model|formats|cli)/' || true)
[ -z "$found" ] || fail "cli/ includes files outside model/, formats/ and cli/: $found"

found=$(project_includes toolkit | grep -E ':(model|formats|editor)/' || true)
[ -z "$found" ] || fail "toolkit/ includes the model, the formats or the editor: $found"

found=$(grep -rlE '#include\s*<Q' --include='*.h' --include='*.cpp' model formats toolkit editor app cli bench tests/headless tests/cli \
        2>/dev/null | grep -v -e '^toolkit/qt/' -e '^bench/qt/' || true)
[ -z "$found" ] || fail "Qt headers outside toolkit/qt, tests/qt and bench/qt: $found"

# Folder-level include edges, then a search for a cycle among them.
edges=$(for folder in model formats toolkit editor cli; do
            project_includes "$folder" | sed -E "s#^([^/]+)/[^:]*:([^/]+)/.*#\1 \2#" | awk '$1 != $2'
        done | sort -u)
cycle=$(echo "$edges" | tsort 2>&1 >/dev/null || true)
[ -z "$cycle" ] || fail "include cycle between folders: $cycle"

[ "$failed" -eq 0 ] || exit 1
echo "layering: model < formats < editor and cli, tessery_interchange without model, toolkit apart, Qt in toolkit/qt only, no cycle"
