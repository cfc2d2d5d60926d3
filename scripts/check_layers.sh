#!/usr/bin/env bash
# Checks that every include in src/ points down the layers (README, "Layers"):
#   app -> ui -> gameplay -> content -> player -> services -> common -> engine
# A layer may include its own folder and any layer below it; engine includes only engine; the back
# ends (platform/) include the engine; only start-up (app/ and main.cpp) may include platform/ to
# pick a back end. Game folders include no SDL or curl header. Prints one line per wrong include
# (file:line, the include, the rule) and exits 1 when there is any.
set -uo pipefail
root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
cd "$root/src" || exit 2

order=(app ui gameplay content player services common engine)
arrows=$(printf '%s -> ' "${order[@]}")
arrows=${arrows% -> }

# The folders a file in `folder` may include, besides its own.
allowed() {
    local folder=$1 i
    case $folder in
    main.cpp) echo "app" ;;
    platform) echo "engine" ;;
    engine) echo "" ;;
    *)
        for i in "${!order[@]}"; do
            if [ "${order[$i]}" = "$folder" ]; then
                echo "${order[@]:$((i + 1))}"
                return
            fi
        done
        ;;
    esac
}

status=0
fail() {
    echo "src/$1: includes $2: $3" >&2
    status=1
}

while IFS= read -r -d '' file; do
    folder=${file%%/*}
    [ "$folder" = "$file" ] && folder=$file # a file at the top of src/ (main.cpp)
    rules=" $(allowed "$folder") "
    game=false
    case " ${order[*]} " in *" $folder "*) [ "$folder" != engine ] && game=true ;; esac
    while IFS=: read -r line include; do
        target=${include%%/*}
        if [[ $include == \<* ]]; then
            if $game && [[ $include =~ ^\<(SDL|SDL2/|curl/) ]]; then
                fail "$file:$line" "$include" "game code includes no SDL or curl header; the engine wraps them"
            fi
            continue
        fi
        quoted="\"$include\""
        [ "$target" = "$include" ] && continue # a file of the same folder, by its bare name
        [ "$target" = "$folder" ] && continue
        if [ "$target" = platform ]; then
            [ "$folder" = app ] || [ "$folder" = main.cpp ] && continue
            fail "$file:$line" "$quoted" "only start-up (app/, main.cpp) picks a back end from platform/"
            continue
        fi
        case "$rules" in
        *" $target "*) ;;
        *)
            local_rule="$folder may include only its own folder"
            [ -n "${rules// /}" ] && local_rule="$local_rule and: $(echo $rules)"
            fail "$file:$line" "$quoted" "$local_rule (layers: $arrows)"
            ;;
        esac
    done < <(grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' "$file" |
        sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"/\1:\2/; s/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*(<[^>]+>)/\1:\2/')
done < <(find . -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%P\0' | sort -z)

[ $status -eq 0 ] && echo "layers: every include points down the layers"
exit $status
