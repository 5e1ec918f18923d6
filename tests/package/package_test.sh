#!/usr/bin/env bash
# Builds the Debian package of a configured and built tree into a temporary
# directory, then checks what a user of a fresh Debian 12 would get from it:
# the control fields, runtime dependencies that are Debian's packages only,
# the exact file list, a valid desktop entry that a file manager offers for
# font files, the icon sizes, and a binary that finds all its libraries and
# starts without errors.
#
#     package_test.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
work=$(mktemp -d)
program=""
cleanup() {
    if [ -n "$program" ] && kill -0 "$program" 2>/dev/null; then
        kill "$program" 2>/dev/null || true
        wait "$program" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "package test: $*" >&2
    exit 1
}

[ -f "$build/CPackConfig.cmake" ] || fail "$build has no CPackConfig.cmake: is it a configured build tree?"

# --- Build the package into the scratch directory -------------------------
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack -G DEB failed"
fi
shopt -s nullglob
debs=("$work/out"/*.deb)
shopt -u nullglob
[ "${#debs[@]}" -eq 1 ] || fail "expected one .deb from cpack, got ${#debs[@]}"
deb=${debs[0]}
echo "built $(basename "$deb")"

# --- lintian: no errors ------------------------------------------------------
# Its warnings and notes are printed for the record; an error fails.
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
sed 's/^/lintian: /' "$work/lintian.log" | grep -v 'root privileges' || true
if grep -q '^E: ' "$work/lintian.log"; then
    fail "lintian reports errors: $(grep '^E: ' "$work/lintian.log" | tr '\n' ' ')"
fi

# --- Control fields -------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no CMAKE_PROJECT_VERSION in $build/CMakeCache.txt"
expect_field() {
    local got
    got=$(field "$1")
    [ "$got" = "$2" ] || fail "control field $1: expected '$2', got '$got'"
}
expect_field Package tessery
expect_field Version "$version"
expect_field Section graphics
expect_field Architecture "$(dpkg --print-architecture)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is not 'Name <address>': '$(field Maintainer)'"
description=$(field Description)
[ "$(printf '%s\n' "$description" | wc -l)" -ge 2 ] || fail "Description has no long description: '$description'"

# --- Dependencies: Debian's runtime packages only, all satisfiable here ---
depends=$(field Depends)
[ -n "$depends" ] || fail "the package declares no dependencies"
runtime_names='^(libqt6[a-z0-9.+-]*|qt6-qpa-plugins|qt6-wayland|libc6|libstdc\+\+6|libgcc-s1|libx11-6|libxcb1|libxcb-xinput0|zlib1g|libspng0)$'
seen=" "
IFS=',' read -ra clauses <<<"$depends"
for clause in "${clauses[@]}"; do
    IFS='|' read -ra alternatives <<<"$clause"
    for alternative in "${alternatives[@]}"; do
        read -r name constraint <<<"$alternative"
        name=${name%%:*}
        case "$name" in
            *-dev | *-dbg | *-dbgsym) fail "dependency on a development package: $name" ;;
        esac
        [[ "$name" =~ $runtime_names ]] || fail "dependency outside the system runtime libraries: $name"
        installed=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null | head -n 1) ||
            fail "dependency $name is not a package installed on this system"
        [ -n "$installed" ] || fail "dependency $name is not a package installed on this system"
        if [ -n "${constraint:-}" ]; then
            constraint=${constraint#(}
            constraint=${constraint%)}
            read -r relation wanted <<<"$constraint"
            dpkg --compare-versions "$installed" "$relation" "$wanted" ||
                fail "dependency $name ($relation $wanted) is not met by the installed $installed"
        fi
        seen="$seen$name "
    done
done
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libc6 qt6-wayland; do
    [[ "$seen" == *" $needed "* ]] || fail "no dependency on $needed: Depends is '$depends'"
done

# apt can install it on this system with what it depends on (simulated:
# nothing is installed).
apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.log" 2>&1 || {
    cat "$work/apt.log" >&2
    fail "apt-get install of the package would fail"
}

# --- File list ------------------------------------------------------------
dpkg-deb -c "$deb" >"$work/contents"
awk '$1 !~ /^d/ { print $6 }' "$work/contents" | sort >"$work/files"
sort >"$work/expected" <<'EOF'
./usr/bin/tessery
./usr/bin/tessery-cli
./usr/share/applications/tessery.desktop
./usr/share/bash-completion/completions/tessery-cli
./usr/share/fish/vendor_completions.d/tessery-cli.fish
./usr/share/zsh/vendor-completions/_tessery-cli
./usr/share/icons/hicolor/16x16/apps/tessery.png
./usr/share/icons/hicolor/32x32/apps/tessery.png
./usr/share/icons/hicolor/48x48/apps/tessery.png
./usr/share/icons/hicolor/64x64/apps/tessery.png
./usr/share/icons/hicolor/256x256/apps/tessery.png
./usr/share/icons/hicolor/scalable/apps/tessery.svg
./usr/share/man/man1/tessery-cli.1.gz
./usr/share/man/man1/tessery.1.gz
./usr/share/doc/tessery/changelog.gz
./usr/share/doc/tessery/copyright
./usr/share/metainfo/invalid.tessery.tessery.metainfo.xml
./usr/share/mime/packages/tessery.xml
./usr/share/thumbnailers/tessery.thumbnailer
EOF
if ! diff -u "$work/expected" "$work/files" >"$work/files.diff"; then
    cat "$work/files.diff" >&2
    fail "the package's files differ from the expected list (- missing, + unexpected)"
fi
grep -Eq '^-rwxr-xr-x root/root .* \./usr/bin/tessery$' "$work/contents" ||
    fail "usr/bin/tessery is not an executable owned by root: $(grep 'usr/bin/tessery' "$work/contents")"

# --- Unpack into a scratch root --------------------------------------------
root=$work/root
dpkg -x "$deb" "$root"
share=$root/usr/share

# --- Desktop entry --------------------------------------------------------
desktop=$share/applications/tessery.desktop
desktop-file-validate "$desktop" >"$work/validate.log" 2>&1 || {
    cat "$work/validate.log" >&2
    fail "desktop-file-validate rejects tessery.desktop"
}
[ ! -s "$work/validate.log" ] || { cat "$work/validate.log" >&2; fail "desktop-file-validate warns about tessery.desktop"; }
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Exec)" = "tessery %f" ] || fail "Exec is '$(key Exec)', expected 'tessery %f'"
[ "$(key Icon)" = tessery ] || fail "Icon is '$(key Icon)'"
[[ ";$(key Categories)" == *";Graphics;"* ]] || fail "Categories '$(key Categories)' lacks Graphics"
[[ ";$(key MimeType)" == *";application/x-tessery-font;"* ]] || fail "MimeType '$(key MimeType)' lacks the font type"
IFS=';' read -ra offered <<<"$(key MimeType)"
for type in "${offered[@]}"; do
    [ -n "$type" ] || continue
    grep -qF "type=\"$type\"" "$share/mime/packages/tessery.xml" /usr/share/mime/packages/*.xml ||
        fail "MimeType lists $type, which neither tessery.xml nor the system's MIME database declares"
done

# --- MIME types and the file manager's choice of application ---------------
update-mime-database "$share/mime" >"$work/mime.log" 2>&1 || { cat "$work/mime.log" >&2; fail "update-mime-database rejects tessery.xml"; }
if grep -qiE 'warning|error|unknown' "$work/mime.log"; then
    cat "$work/mime.log" >&2
    fail "update-mime-database complains about tessery.xml"
fi
update-desktop-database "$share/applications" >"$work/desktop-db.log" 2>&1 || { cat "$work/desktop-db.log" >&2; fail "update-desktop-database failed"; }
grep -qx 'application/x-tessery-font=tessery.desktop;' "$share/applications/mimeinfo.cache" ||
    fail "mimeinfo.cache does not offer tessery.desktop for application/x-tessery-font"

# A font of 256 glyphs with a pattern in every row, and a screen map.
python3 - "$work/sample set.fnt" "$work/screen.map" <<'PY'
import sys
open(sys.argv[1], "wb").write(bytes((code * 7 + row * 29) & 0xFF for code in range(256) for row in range(8)))
open(sys.argv[2], "wb").write(bytes(code & 0xFF for code in range(40 * 24)))
PY
mkdir -p "$work/data-home"
# GIO skips a desktop entry whose Exec program is not on PATH.
desktop_env=(env PATH="$root/usr/bin:$PATH" XDG_DATA_HOME="$work/data-home" XDG_DATA_DIRS="$share:/usr/share")
content_type() { "${desktop_env[@]}" gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
got=$(content_type "$work/sample set.fnt")
[ "$got" = application/x-tessery-font ] || fail "a .fnt file has content type '$got'"
got=$(content_type "$work/screen.map")
[ "$got" = application/x-tessery-charmap ] || fail "a .map file has content type '$got'"
"${desktop_env[@]}" gio mime application/x-tessery-font >"$work/gio-mime.log" 2>&1 || true
grep -q 'tessery\.desktop' "$work/gio-mime.log" || {
    cat "$work/gio-mime.log" >&2
    fail "GIO offers no tessery.desktop for application/x-tessery-font"
}

# --- AppStream ---------------------------------------------------------------
metainfo=$share/metainfo/invalid.tessery.tessery.metainfo.xml
# --no-net: the screenshot's address is not fetched on a machine without a network.
appstreamcli validate --pedantic --no-net "$metainfo" >"$work/appstream.log" 2>&1 || {
    cat "$work/appstream.log" >&2
    fail "appstreamcli validate --pedantic rejects the metainfo"
}
python3 - "$metainfo" "$desktop" "$share/mime/packages/tessery.xml" "$version" <<'PY' ||
import sys
import xml.etree.ElementTree as ET
component = ET.parse(sys.argv[1]).getroot()
problems = []
launchable = component.findtext("launchable")
if launchable != "tessery.desktop":
    problems.append(f"launchable {launchable}")
binaries = sorted(b.text for b in component.iter("binary"))
if binaries != ["tessery", "tessery-cli"]:
    problems.append(f"binaries {binaries}")
offered = [t for t in open(sys.argv[2]).read().split("MimeType=")[1].split("\n")[0].split(";") if t]
provided = [m.text for m in component.iter("mediatype")]
if sorted(provided) != sorted(offered):
    problems.append(f"media types {provided}, the desktop entry opens {offered}")
versions = [r.get("version") for r in component.iter("release")]
if not versions or versions[0] != sys.argv[4]:
    problems.append(f"the newest release is {versions[:1]}, the package's version {sys.argv[4]}")
if not component.find("screenshots/screenshot/image").text.startswith("https://"):
    problems.append("the screenshot has no https address")
for problem in problems:
    print(problem, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
    fail "the metainfo does not agree with the package"

# --- Icons ----------------------------------------------------------------
python3 - "$share/icons/hicolor" <<'PY' || fail "the icons are not what the theme directories promise"
import struct, sys, zlib
import xml.etree.ElementTree as ET

theme = sys.argv[1]
ok = True
for size in (16, 32, 48, 64, 256):
    path = f"{theme}/{size}x{size}/apps/tessery.png"
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        print(f"{path}: not a PNG", file=sys.stderr); ok = False; continue
    width, height, depth, colour_type = struct.unpack(">IIBB", data[16:26])
    if (width, height) != (size, size) or (depth, colour_type) != (8, 6):
        print(f"{path}: {width}x{height}, depth {depth}, colour type {colour_type}", file=sys.stderr); ok = False; continue
    idat, at = b"", 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IDAT":
            idat += data[at + 8:at + 8 + length]
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = size * 4 + 1
    if len(raw) != size * stride or any(raw[row * stride] != 0 for row in range(size)):
        print(f"{path}: unexpected pixel data layout", file=sys.stderr); ok = False; continue
    opaque = {bytes(raw[row * stride + 1 + 4 * x:row * stride + 4 + 4 * x])
              for row in range(size) for x in range(size) if raw[row * stride + 4 + 4 * x] == 255}
    if len(opaque) < 2:
        print(f"{path}: fewer than two opaque colours, so no glyph shows", file=sys.stderr); ok = False
svg = f"{theme}/scalable/apps/tessery.svg"
root = ET.parse(svg).getroot()
if root.tag != "{http://www.w3.org/2000/svg}svg" or not root.get("viewBox"):
    print(f"{svg}: not an SVG with a viewBox", file=sys.stderr); ok = False
elif len(root.findall("{http://www.w3.org/2000/svg}rect")) != 1 + 64:
    print(f"{svg}: expected a tile and 64 glyph pixels", file=sys.stderr); ok = False
sys.exit(0 if ok else 1)
PY

# --- The installed binary ---------------------------------------------------
binary=$root/usr/bin/tessery
[ -x "$binary" ] || fail "no executable usr/bin/tessery after dpkg -x"
ldd "$binary" >"$work/ldd.log" 2>&1 || { cat "$work/ldd.log" >&2; fail "ldd cannot read the installed binary"; }
if grep -q 'not found' "$work/ldd.log"; then
    grep 'not found' "$work/ldd.log" >&2
    fail "the installed binary misses libraries"
fi

# It opens its windows on the offscreen platform and waits for input there,
# so it is started with a font, must still run a while later with nothing
# but Qt's offscreen notice on stderr, and is then ended with SIGTERM.
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
    timeout 30 "$binary" "$work/sample set.fnt" >"$work/run.out" 2>"$work/run.err" &
program=$!
sleep 1.5
if ! kill -0 "$program" 2>/dev/null; then
    status=0
    wait "$program" || status=$?
    program=""
    cat "$work/run.out" "$work/run.err" >&2
    fail "the installed binary ended within 1.5 s with exit code $status"
fi
kill -TERM "$program"
status=0
wait "$program" || status=$?
program=""
# timeout passes SIGTERM on and ends by the same signal: 128 + 15. A crash
# on the way out would show as another status.
[ "$status" -eq 143 ] || { cat "$work/run.err" >&2; fail "the installed binary ended with status $status on SIGTERM, expected 143"; }
if grep -vx 'This plugin does not support propagateSizeHints()' "$work/run.err" >"$work/run.unexpected"; then
    cat "$work/run.unexpected" >&2
    fail "the installed binary wrote to stderr"
fi
[ ! -s "$work/run.out" ] || { cat "$work/run.out" >&2; fail "the installed binary wrote to stdout"; }

# --- The command-line tool ---------------------------------------------------
cli=$root/usr/bin/tessery-cli
ldd "$cli" >"$work/ldd-cli.log" 2>&1 || { cat "$work/ldd-cli.log" >&2; fail "ldd cannot read tessery-cli"; }
! grep -q 'not found' "$work/ldd-cli.log" || fail "the installed tessery-cli misses libraries"
env -u DISPLAY "$cli" builtin cga -o "$work/cga.psf" || fail "the installed tessery-cli cannot write a built-in set"
[ "$(env -u DISPLAY "$cli" info "$work/cga.psf" | sed -n 's/^format: //p')" = psf2 ] ||
    fail "the installed tessery-cli does not read back its own PSF"
gzip -dc "$root/usr/share/man/man1/tessery-cli.1.gz" | grep -q '^\.TH TESSERY-CLI' || fail "tessery-cli.1.gz is no man page"
grep -q 'complete .*tessery-cli' "$root/usr/share/bash-completion/completions/tessery-cli" ||
    fail "the bash completion registers nothing for tessery-cli"

echo "package test passed"
