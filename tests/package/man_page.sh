#!/usr/bin/env bash
# The man page names every command and every option the program's own help
# lists, so that neither can drift from the other.
# Usage: man_page.sh PATH_TO_QN3300 MAN_PAGE_SOURCE
set -euo pipefail
qn=$1 page=$2
missing=0
# The source escapes every hyphen: --no-verify is \-\-no\-verify there.
in_page() { grep -qF -- "$(printf '%s' "$1" | sed 's/-/\\-/g')" "$page"; }
options_of() { "$qn" "$@" --help | grep -oE '(^|[ ,])--[a-z][a-z0-9-]*' | grep -oE -- '--[a-z0-9-]+' | sort -u; }

mapfile -t commands < <("$qn" help | sed -nE '/^Commands:/,/^$/s/^  ([a-z]+) .*/\1/p')
[ ${#commands[@]} -gt 0 ] || { echo "FAIL: 'qn3300 help' lists no command"; exit 1; }
for command in "${commands[@]}"; do
  grep -qE "^\.BI? \"?$command[ \"]" "$page" || { echo "missing command: $command"; missing=1; }
  for option in $(options_of "$command"); do
    in_page "$option" || { echo "missing option of $command: $option"; missing=1; }
  done
done
for option in $(options_of); do
  in_page "$option" || { echo "missing workbench option: $option"; missing=1; }
done
[ $missing -eq 0 ] || { echo "FAIL: the man page lacks the items above"; exit 1; }
echo "man page: ${#commands[@]} commands and their options all described"
