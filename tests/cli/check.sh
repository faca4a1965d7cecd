# Sourced by the command line's tests: `cli` (the program, absolute), the
# shared `work`, check and closing line, and check_failures.
set -u
cli=$(realpath "$1")
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"

# Each row "STATUS|ARGUMENTS|WORD": the command exits with STATUS, says WORD
# (by default the program's name) on standard error and prints nothing.
check_failures() {
  local row expected arguments word status
  for row in "$@"; do
    IFS='|' read -r expected arguments word <<< "$row"
    # shellcheck disable=SC2086
    "$cli" $arguments > out.txt 2> err.txt
    status=$?
    check "$arguments: exits $expected" test "$status" -eq "$expected"
    check "$arguments: says why" grep -qF -- "${word:-pelmaro-cli}" err.txt
    check "$arguments: prints nothing" test ! -s out.txt
  done
}
