#!/usr/bin/env bash
# Checks that every include in src/ points down the layers (README, "Layers"):
#   app -> ui -> gameplay -> content -> player -> services -> common -> engine
# A layer may include its own folder and any layer below it; engine includes only engine; the back
# ends (platform/) include the engine; only start-up (app/ and main.cpp) may include platform/ to
# pick a back end. Game folders include no SDL or curl header. Prints one line per wrong include
# (file:line, the include, the rule) and exits 1 when there is any. Usage: check_layers.sh [ROOT]
set -uo pipefail
root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
cd "$root/src" || exit 2

grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' . |
    awk '
BEGIN {
    n = split("app ui gameplay content player services common engine", order, " ")
    arrows = order[1]
    for (i = 2; i <= n; ++i) arrows = arrows " -> " order[i]
    for (i = 1; i <= n; ++i) {
        rank[order[i]] = i
        below = ""
        for (j = i + 1; j <= n; ++j) below = below (below == "" ? "" : " ") order[j]
        allowed[order[i]] = below
    }
    bad = 0
}
{
    # ./<folder>/<path>:<line>:   #include "<target>/..."  or  <header>
    file = $0; sub(/^\.\//, "", file)
    split(file, parts, ":"); path = parts[1]; line = parts[2]
    text = substr(file, length(path) + length(line) + 3)
    folder = path; sub(/\/.*/, "", folder)
    if (match(text, /<[^>]+>/)) {
        header = substr(text, RSTART, RLENGTH)
        if ((folder in rank) && folder != "engine" && header ~ /^<(SDL|SDL2\/|curl\/)/)
            report(path, line, header, "game code includes no SDL or curl header; the engine wraps them")
        next
    }
    if (!match(text, /"[^"]+"/)) next
    include = substr(text, RSTART, RLENGTH)
    target = substr(include, 2, length(include) - 2)
    if (target !~ /\//) next # a file of the same folder, by its bare name
    sub(/\/.*/, "", target)
    if (target == folder) next
    if (target == "platform") {
        if (folder != "app" && path != "main.cpp")
            report(path, line, include, "only start-up (app/, main.cpp) picks a back end from platform/")
        next
    }
    if (path == "main.cpp") { if (target != "app") report(path, line, include, "main.cpp includes only app/"); next }
    if (folder == "platform") { if (target != "engine") report(path, line, include, "platform may include only its own folder and engine"); next }
    if (!(folder in rank)) next
    if ((" " allowed[folder] " ") ~ (" " target " ")) next
    rule = folder " may include only its own folder"
    if (allowed[folder] != "") rule = rule " and: " allowed[folder]
    report(path, line, include, rule " (layers: " arrows ")")
}
function report(path, line, include, rule) {
    print "src/" path ":" line ": includes " include ": " rule > "/dev/stderr"
    bad = 1
}
END {
    if (!bad) print "layers: every include points down the layers"
    exit bad
}'
