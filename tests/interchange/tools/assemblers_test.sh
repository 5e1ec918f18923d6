#!/usr/bin/env bash
# The C and assembler exports of every built-in set, compiled and assembled by
# gcc, ca65/ld65, 64tass, dasm, acme, pasmo, z80asm and nasm, give back
# exactly the set's bytes: assemblers_test.sh INTERCHANGE_TOOL CHARSET_DATA_DIR
set -euo pipefail
tool=$1
data_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cat >ld65.cfg <<'CFG'
MEMORY { ALL: start = $3000, size = $1000, file = %O; }
SEGMENTS { CODE: load = ALL, type = ro; }
CFG
failures=0
check() {  # set, tool name, output file
    if cmp -s "$3" "$data_dir/$1.bin"; then
        echo "ok   $1 $2"
    else
        echo "FAIL $1 $2"
        failures=$((failures + 1))
    fi
}

sets=0
for bin in "$data_dir"/*.bin; do
    set_name=$(basename "$bin" .bin)
    sets=$((sets + 1))
    "$tool" export c "$bin" glyphs.c
    printf '#include <stdio.h>\n#include "glyphs.c"\nint main(void) {\n%s\n}\n' \
        '    return fwrite(charset_glyphs, 1, sizeof charset_glyphs, stdout) == sizeof charset_glyphs ? 0 : 1;' >main.c
    gcc -std=c99 -Wall -Werror -o c_program main.c && ./c_program >c.bin
    check "$set_name" gcc c.bin

    "$tool" export 6502 "$bin" glyphs.s
    ca65 -o glyphs.o glyphs.s && ld65 -C ld65.cfg -o ca65.bin glyphs.o
    check "$set_name" ca65/ld65 ca65.bin
    64tass --quiet --nostart -o 64tass.bin glyphs.s >/dev/null
    check "$set_name" 64tass 64tass.bin
    # dasm needs an origin; a program sets it and includes the glyphs.
    printf '\tprocessor 6502\n\torg $3000\n\tinclude "glyphs.s"\n' >dasm_main.s
    dasm dasm_main.s -f3 -odasm.bin >dasm.log || { cat dasm.log; false; }
    check "$set_name" dasm dasm.bin

    "$tool" export acme "$bin" glyphs.a
    acme -f plain --setpc '$3000' -o acme.bin glyphs.a
    check "$set_name" acme acme.bin

    "$tool" export z80 "$bin" glyphs.asm
    pasmo glyphs.asm pasmo.bin
    check "$set_name" pasmo pasmo.bin
    z80asm -o z80asm.bin glyphs.asm
    check "$set_name" z80asm z80asm.bin

    "$tool" export nasm "$bin" nasm.asm
    nasm -f bin -o nasm.bin nasm.asm
    check "$set_name" nasm nasm.bin
done

[ "$sets" -eq 8 ] || { echo "expected the eight built-in sets in $data_dir, found $sets"; exit 1; }
[ "$failures" -eq 0 ] || { echo "$failures checks failed"; exit 1; }
echo "all $sets sets give back their bytes through every compiler and assembler"
