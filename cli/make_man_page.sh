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

# A command's --help as roff: its option table becomes tagged paragraphs,
# which man fills to the reader's width, so that no line is wider than the
# page.
command_roff() {
    awk '
        function escape(text) {
            # roff reads a backslash as an escape and a leading dot as a request.
            gsub(/\\/, "\\e", text)
            if (text ~ /^[.\047]/) text = "\\&" text
            return text
        }
        /^$/ { next }
        /^[A-Z][A-Za-z]*:$/ { print ".PP"; print "\\fB" escape($0) "\\fR"; next }
        /^Usage: / { print ".PP"; print escape($0); next }
        /^      / { sub(/^ +/, ""); print escape($0); next }
        /^  [^ ]/ {
            # CLI11 starts the text of an entry at its 31st column, after at
            # least one space; after a longer name the text is on the next line.
            print ".TP"
            name = substr($0, 3, 28); sub(/ +$/, "", name)
            if (length($0) > 30 && substr($0, 30, 1) == " ") {
                print escape(name)
                print escape(substr($0, 31))
            } else {
                sub(/^  /, ""); print escape($0)
            }
            next
        }
        { print ".PP"; print escape($0) }
    '
}

{
    echo "[COMMANDS]"
    for command in convert builtin apply info render diff export-screen history from-picture find rip; do
        echo ".SS $command"
        "$program" "$command" --help | command_roff
    done
} >"$work/commands.h2m"
"$help2man" --no-info --section 1 --name "convert, transform, describe and draw 8x8 character sets" \
    --include "$work/commands.h2m" --output "$work/tessery-cli.1" "$program"
gzip -9n <"$work/tessery-cli.1" >"$out"
