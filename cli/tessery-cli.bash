# bash completion for tessery-cli

_tessery_cli() {
    local cur prev command word
    COMPREPLY=()
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    local commands="convert builtin apply info render diff"
    local formats="raw prg psf1 psf2 bdf png c ca65 acme z80 nasm"
    local sets="cga cp866 zxspectrum zx80 jupiterace c64 atari microsha"
    local operations="invert clear mirror-left-right mirror-up-down shift-left shift-right shift-up shift-down"

    command=""
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        case " $commands " in
            *" $word "*)
                command=$word
                break
                ;;
        esac
    done
    if [ -z "$command" ]; then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    case "$prev" in
        --to | --from)
            COMPREPLY=($(compgen -W "$formats" -- "$cur"))
            return
            ;;
        --out-dir)
            COMPREPLY=($(compgen -d -- "$cur"))
            return
            ;;
        --range | --at | --load-address | --ink | --paper | --scale | --text | --map-size)
            return
            ;;
        -o | --output | --map)
            COMPREPLY=($(compgen -f -- "$cur"))
            return
            ;;
    esac

    local options
    case "$command" in
        convert) options="-o --output --out-dir --to --from --range --at --load-address --ink --paper --scale --help" ;;
        builtin) options="--list -o --output --to --range --load-address --ink --paper --scale --help" ;;
        apply) options="-o --output --to --from --range --load-address --ink --paper --scale --help" ;;
        info) options="--from --json --map --map-size --help" ;;
        render) options="--from --text --map --map-size -o --output --scale --ink --paper --help" ;;
        diff) options="--from --range --help" ;;
    esac
    if [[ "$cur" == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    if [ "$command" = builtin ]; then
        COMPREPLY=($(compgen -W "$sets" -- "$cur"))
        return
    fi
    if [ "$command" = apply ] && [ "$prev" = apply ]; then
        # OP[,OP...]: complete the name after the last comma.
        local done=${cur%,*} last=${cur##*,}
        [ "$done" = "$cur" ] && done="" || done="$done,"
        COMPREPLY=($(compgen -P "$done" -W "$operations" -- "$last"))
        compopt -o nospace 2>/dev/null
        return
    fi
    COMPREPLY=($(compgen -f -- "$cur"))
}
complete -o filenames -F _tessery_cli tessery-cli
