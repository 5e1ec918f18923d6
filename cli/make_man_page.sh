#!/usr/bin/env bash
# Writes the man page of tessery-cli from its --help, with each command's
# --help as a section of its own, packed as Debian wants man pages.
#
#     make_man_page.sh HELP2MAN PROGRAM OUT.1.gz
set -euo pipefail
help2man=$1
program=$2
out=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
    echo "[COMMANDS]"
    for command in convert builtin apply info render diff export-screen; do
        echo ".SS $command"
        echo ".nf"
        # roff reads a backslash as an escape and a leading dot as a request.
        "$program" "$command" --help | sed -e 's/\\/\\e/g' -e 's/^\./\\\&./'
        echo ".fi"
    done
} >"$work/commands.h2m"
"$help2man" --no-info --section 1 --name "convert, transform, describe and draw 8x8 character sets" \
    --include "$work/commands.h2m" --output "$work/tessery-cli.1" "$program"
gzip -9n <"$work/tessery-cli.1" >"$out"
