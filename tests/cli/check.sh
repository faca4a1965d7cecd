# Sourced by the command line's tests: `cli` (the program, absolute), the
# shared `work`, check and closing line, and check_failures.
set -u
cli=$(realpath "$1")
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"

# check_failures ROW...: each row "STATUS|ARGUMENTS|TEXT" runs the program
# with ARGUMENTS (split at blanks), which must exit with STATUS, print
# nothing, and say TEXT (or at least its own name) on standard error.
check_failures() {
  local row expected arguments text status
  for row in "$@"; do
    IFS='|' read -r expected arguments text <<< "$row"
    # shellcheck disable=SC2086
    "$cli" $arguments > out.txt 2> err.txt
    status=$?
    check "$arguments: exits $expected" test "$status" -eq "$expected"
    check "$arguments: says why" grep -qF -- "${text:-pelmaro-cli}" err.txt
    check "$arguments: prints nothing" test ! -s out.txt
  done
}
