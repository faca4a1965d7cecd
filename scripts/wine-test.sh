#!/bin/bash
# Runs a Windows test program under Wine, headless, for CTest:
#   wine-test.sh --prefix DIR PROGRAM [ARGS...]
#   wine-test.sh --prefix DIR --stop        ends the prefix's wineserver
# The prefix at DIR is created on first use. The program's output is
# collected in files and printed when it has ended, and its exit code is
# passed on. Wine's background processes outlive the program; they must not
# hold CTest's pipes, or CTest waits for them.
set -uo pipefail

usage() {
  echo "usage: $0 --prefix DIR PROGRAM [ARGS...] | --prefix DIR --stop" >&2
  exit 2
}

[[ $# -ge 3 && $1 == --prefix ]] || usage
prefix=$2
shift 2

source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

if [[ $1 == --stop ]]; then
  [[ -d $prefix ]] || exit 0
  export WINEPREFIX
  WINEPREFIX=$(cd "$prefix" && pwd)
  pelmaro_wine_stop
  exit 0
fi

pelmaro_wine_prefix "$prefix" headless || exit 1
# A crash ends the program with the exception's code instead of waiting for
# a debugger.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winedbg.exe=d"
pelmaro_wine_server

output=$(mktemp -d "${TMPDIR:-/tmp}/pelmaro-wine-test.XXXXXX") || exit 1
trap 'rm -rf "$output"' EXIT
# A device that is always full, as /dev/full is, for the test of a save whose
# write fails; made in this run's own folder (as root only), never in /dev,
# and offered only where it opens (not on a file system mounted nodev).
if mknod "$output/full.txt" c 1 7 2>/dev/null && : 2>/dev/null >"$output/full.txt"; then
  export PELMARO_FULL_DEVICE=$output/full.txt
fi

# A test program whose run passed and whose Wine then died of a signal met
# a fault of Wine's, not of the program: it is run once more, saying so, and
# the second run's result stands. A failed run is never retried.
crashed_after_passing() {
  (( status > 128 )) &&
    grep -q '^\[  PASSED  \]' "$output/stdout" &&
    ! grep -q '^\[  FAILED  \]' "$output/stdout"
}

wine "$@" </dev/null >"$output/stdout" 2>"$output/stderr"
status=$?
if crashed_after_passing; then
  echo "wine-test: Wine ended with status $status after the test passed;" \
    "running it again (Wine's fault, not the test's)" >&2
  LC_ALL=C sed 's/\r$//' "$output/stderr" >&2
  wine "$@" </dev/null >"$output/stdout" 2>"$output/stderr"
  status=$?
fi

# The C runtime ends lines with CR LF; CTest and gtest_discover_tests read LF.
LC_ALL=C sed 's/\r$//' "$output/stdout"
LC_ALL=C sed 's/\r$//' "$output/stderr" >&2
exit "$status"
