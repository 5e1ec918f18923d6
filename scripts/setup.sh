#!/usr/bin/env bash
# Installs what the build and the tests need (Debian 12), then configures and
# builds the default preset. Safe to run again: it installs only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev
          libx11-dev libxcb1-dev xvfb xauth xdotool imagemagick x11-utils python3 fonts-dejavu-core
          clang-format clang-tidy dpkg-dev file desktop-file-utils shared-mime-info libglib2.0-bin)
# The format library (zlib, libspng), its fuzz targets (clang, libFuzzer) and the programs its exports are checked with.
packages+=(zlib1g-dev libspng-dev clang libclang-rt-14-dev cc65 64tass dasm acme pasmo z80asm nasm kbd console-setup-linux
           bdf2psf xfonts-utils)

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

preset="${TESSERY_PRESET:-default}"
cmake --preset "$preset"
cmake --build --preset "$preset" --parallel
