#!/usr/bin/env bash
# cmake --install of a built tree, as a user without a package does it: into
# a prefix, the desktop must know .fnt and .map files and offer tessery for
# them at once (the install rebuilds the MIME and desktop databases); into a
# staging folder (DESTDIR), only the program's own files may appear, as a
# package's are.
#
#     install_test.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "install test: $*" >&2
    exit 1
}

own_files=(
    bin/tessery
    bin/tessery-cli
    share/bash-completion/completions/tessery-cli
    share/fish/vendor_completions.d/tessery-cli.fish
    share/zsh/vendor-completions/_tessery-cli
    share/man/man1/tessery-cli.1.gz
    share/man/man1/tessery.1.gz
    share/applications/tessery.desktop
    share/icons/hicolor/16x16/apps/tessery.png
    share/icons/hicolor/32x32/apps/tessery.png
    share/icons/hicolor/48x48/apps/tessery.png
    share/icons/hicolor/64x64/apps/tessery.png
    share/icons/hicolor/256x256/apps/tessery.png
    share/icons/hicolor/scalable/apps/tessery.svg
    share/doc/tessery/changelog.gz
    share/doc/tessery/copyright
    share/metainfo/invalid.tessery.tessery.metainfo.xml
    share/mime/packages/tessery.xml
    share/thumbnailers/tessery.thumbnailer
)

# --- Into a prefix ----------------------------------------------------------
prefix="$work/prefix with space"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
    cat "$work/install.log" >&2
    fail "cmake --install into a prefix failed"
}
for file in "${own_files[@]}"; do
    [ -f "$prefix/$file" ] || fail "no $file in the prefix"
done
[ -f "$prefix/share/mime/mime.cache" ] || fail "the install did not build the MIME database"
grep -qx 'application/x-tessery-font:\*\.fnt' "$prefix/share/mime/globs" ||
    fail "the MIME database has no *.fnt pattern: $(cat "$prefix/share/mime/globs")"
grep -qx 'application/x-tessery-font=tessery.desktop;' "$prefix/share/applications/mimeinfo.cache" ||
    fail "the desktop database does not offer tessery.desktop for font files"

# What a file manager sees with the prefix among its data folders.
printf '\x18\x24\x42\x7e\x42\x42\x42\x00' >"$work/glyph.fnt"
mkdir "$work/data-home"
desktop_env=(env PATH="$prefix/bin:$PATH" XDG_DATA_HOME="$work/data-home" XDG_DATA_DIRS="$prefix/share:/usr/share")
got=$("${desktop_env[@]}" gio info -a standard::content-type "$work/glyph.fnt" |
    sed -n 's/^ *standard::content-type: //p')
[ "$got" = application/x-tessery-font ] || fail "an installed desktop sees a .fnt file as '$got'"
"${desktop_env[@]}" gio mime application/x-tessery-font >"$work/gio-mime.log" 2>&1 || true
grep -q 'tessery\.desktop' "$work/gio-mime.log" || {
    cat "$work/gio-mime.log" >&2
    fail "GIO offers no tessery.desktop for application/x-tessery-font"
}

# --- Into a staging folder --------------------------------------------------
# The target system's data folders, which a staged install must not touch.
target="$work/target"
mkdir -p "$target/share/mime/packages" "$target/share/applications"
DESTDIR="$work/stage" cmake --install "$build" --prefix "$target" >"$work/stage.log" 2>&1 || {
    cat "$work/stage.log" >&2
    fail "cmake --install with DESTDIR failed"
}
[ -z "$(find "$target" -type f)" ] || fail "a staged install wrote into the target system: $(find "$target" -type f)"
(cd "$work/stage/$target" && find . -type f | sed 's|^\./||' | sort) >"$work/staged"
printf '%s\n' "${own_files[@]}" | sort >"$work/expected"
if ! diff -u "$work/expected" "$work/staged" >"$work/staged.diff"; then
    cat "$work/staged.diff" >&2
    fail "a staged install holds other files than the program's (- missing, + unexpected)"
fi

echo "install test passed"
