#!/usr/bin/env bash
# Fetches Debian's source of the installed libspng into DIR, once, and prints
# the folder that holds its spng.c and spng.h; fails, printing nothing on
# standard output, when the source cannot be had:
#     fetch_spng_source.sh DIR
set -euo pipefail
dir=$1
version=$(dpkg-query -W -f='${source:Version}' libspng-dev)
unpacked="$dir/libspng-$version"
if [[ -f $unpacked/spng/spng.c ]]; then
    echo "$unpacked/spng"
    exit 0
fi

# The machine's own archives, asked for sources in place of packages, with
# apt's lists and downloads kept apart from the system's.
apt_dir="$dir/apt"
rm -rf "$apt_dir" "$unpacked"
mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/download"
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    if [[ -f $list ]]; then sed -n 's/^deb\s/deb-src /p' "$list" >>"$apt_dir/sources/machine.list"; fi
done
for sources in /etc/apt/sources.list.d/*.sources; do
    if [[ -f $sources ]]; then sed 's/^Types:.*/Types: deb-src/' "$sources" >"$apt_dir/sources/${sources##*/}"; fi
done
apt_options=(-o Dir::Etc::sourcelist=/dev/null -o Dir::Etc::sourceparts="$apt_dir/sources"
             -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" -o APT::Sandbox::User="$(id -un)"
             -o Acquire::Retries=1 -o Acquire::http::Timeout=20)
# A list that cannot be had is no failure yet: the source may be in another.
timeout 60 apt-get "${apt_options[@]}" -qq update >&2 || true
(cd "$apt_dir/download" && timeout 60 apt-get "${apt_options[@]}" -qq source --download-only "libspng=$version" >&2)
# apt checked the files against the archive's signed index already.
dpkg-source --no-check -x "$apt_dir/download"/libspng_*.dsc "$unpacked" >&2
rm -rf "$apt_dir" "$dir"/libspng_*.orig.tar.*
[[ -f $unpacked/spng/spng.c ]]
echo "$unpacked/spng"
