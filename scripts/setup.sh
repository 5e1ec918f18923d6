#!/usr/bin/env bash
# Installs what is needed (Debian 12), then configures and builds. Safe to
# run again: it installs only what is missing.
#
#     setup.sh          everything the build and the tests need; builds the
#                       preset TESSERY_PRESET (default: default)
#     setup.sh editor   only what the editor needs; builds the editor alone
#                       (preset editor, without tests and benchmarks)
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-all}
# libxkbcommon-dev is no build dependency, but Qt's CMake files look for it
# and report "Could NOT find XKB" at every configure without it. The fonts
# are there so that the editor's texts show on a system without a desktop.
# qt6-wayland is Qt's Wayland platform, with which the editor runs natively
# under a Wayland compositor.
editor_packages=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libx11-dev libxcb1-dev libxkbcommon-dev
                 libxcb-xinput-dev zlib1g-dev libspng-dev nlohmann-json3-dev python3 fonts-dejavu-core qt6-wayland)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick x11-utils openbox xclip
               clang-format clang-tidy dpkg-dev file desktop-file-utils shared-mime-info libglib2.0-bin)
# The format library's fuzz targets (clang, libFuzzer) and the programs its exports are checked with.
test_packages+=(clang libclang-rt-14-dev cc65 64tass dasm acme pasmo z80asm nasm kbd console-setup-linux bdf2psf
                xfonts-utils pcf2bdf xfonts-base)
# The .d64 disk images the reader of their files is checked on.
test_packages+=(cc1541)
# The command-line tool tessery-cli: its option parser and its man page.
test_packages+=(libcli11-dev help2man)
# The man pages' test reads them with man.
test_packages+=(man-db)
# The zsh and fish completions are tried in the shells themselves.
test_packages+=(zsh fish)
# The package's checks: lintian, and appstreamcli for the metainfo.
test_packages+=(lintian appstream)
# The Wayland test: weston's headless compositor and screenshooter, and the
# accessibility bus that drives the menus where no input can be sent.
test_packages+=(weston dbus-daemon at-spi2-core gir1.2-atspi-2.0 python3-gi)
case "$mode" in
    editor) packages=("${editor_packages[@]}") ;;
    all) packages=("${editor_packages[@]}" "${test_packages[@]}") ;;
    *)
        echo "usage: $0 [editor]" >&2
        exit 2
        ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo="sudo"
        else
            echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
            exit 1
        fi
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "$mode" = editor ]; then
    cmake --preset editor
    cmake --build --preset editor --parallel
else
    preset="${TESSERY_PRESET:-default}"
    cmake --preset "$preset"
    cmake --build --preset "$preset" --parallel
fi
