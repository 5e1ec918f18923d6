# Types each line given into an interactive zsh with the completion's folder
# in fpath, presses Tab once and runs what the line became; tessery-cli is a
# function there that prints its arguments. Prints one line per line typed:
# "LINE => ARGUMENTS" (where Tab found several matches, their common part).
#
#     zsh -f zsh_completion.zsh FOLDER LINE...
zmodload zsh/zpty
folder=$1
shift
zpty shell zsh -f -i
zpty -w shell "PS1='%%'; fpath=(${(q)folder} \$fpath); autoload -Uz compinit; compinit -u -D;\
 zstyle ':completion:*' list-prompt ''; LISTMAX=1000; unsetopt beep;\
 tessery-cli() { print -r -- \"ARGS[\$*]\" }; print -r -- \$((6*7))READY"
zpty -r -m shell out '*42READY*' || { print -u2 "zsh did not start"; exit 1 }
for line in "$@"; do
    # The marker is worked out by the shell, so that the echo of what was
    # typed does not match it.
    zpty -w -n shell "$line"$'\t'
    zpty -w -n shell $'\C-e; print -r -- $((6*7))DONE\n'
    zpty -r -m shell out '*42DONE*' || { print -u2 "no answer to '$line'"; exit 1 }
    plain=${out//$'\e'\[[0-9;?]#[A-Za-z]/}
    plain=${plain//$'\r'/}
    if [[ $plain == *'ARGS['*']'* ]]; then
        arguments=${${plain#*ARGS\[}%%\]*}
        print -r -- "$line => ${arguments% }"
    fi
done
zpty -d shell
