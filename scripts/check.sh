#!/usr/bin/env bash
# Developer checks (CI does not run this): clang-format in check mode over every C++ file git
# knows (tracked or new), then the repeated-code report when the `duplicates` tool is installed.
# Exits non-zero when a file is not formatted.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

status=0
if command -v clang-format >/dev/null; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.hpp' '*.cc')
    existing=()
    for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done
    if [ ${#existing[@]} -gt 0 ] && ! clang-format --dry-run -Werror "${existing[@]}"; then
        echo "check: files above are not formatted; run clang-format -i on them" >&2
        status=1
    fi
else
    echo "check: clang-format not found, format check skipped" >&2
fi

if command -v duplicates >/dev/null; then
    duplicates --repo "$root" --seconds 60 || true
else
    echo "check: duplicates not found, repeated-code report skipped"
fi
exit $status
