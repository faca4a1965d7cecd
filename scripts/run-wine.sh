#!/bin/bash
# Starts the program under Wine:  run-wine.sh EXE
# With a display (DISPLAY set) the program opens there. Without one it runs on
# a virtual display: a screenshot of the main window is saved into the build
# folder, and the program keeps running until Ctrl-C.
# The Wine prefix is the build folder's wine-display (PELMARO_WINE_PREFIX
# overrides it).
set -uo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 EXE" >&2
  exit 2
fi
[[ -f $1 ]] || { echo "run-wine: $1 not found" >&2; exit 1; }
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
build_dir=$(cd "$(dirname "$exe")/.." && pwd)

source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
pelmaro_wine_prefix "${PELMARO_WINE_PREFIX:-$build_dir/wine-display}" display || exit 1

title=ペルマロ
screenshot=$build_dir/pelmaro-main.png
work=$(mktemp -d "${TMPDIR:-/tmp}/pelmaro-run.XXXXXX") || exit 1
xvfb_pid='' program_pid=''

cleanup() {
  trap - EXIT INT TERM
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null
  pelmaro_wine_stop
  pelmaro_stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Ends when the program ends, passing on its exit code.
wait_program() {
  wait "$program_pid"
  local status=$?
  program_pid=''
  exit "$status"
}

if [[ -n ${DISPLAY:-} ]]; then
  wine "$exe" </dev/null &
  program_pid=$!
  wait_program
fi

pelmaro_start_xvfb "$work" || exit 1

wine "$exe" </dev/null >"$work/program.log" 2>&1 &
program_pid=$!

window=''
for (( i = 0; i < 600; i++ )); do
  window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n1)
  [[ -n $window ]] && break
  if ! kill -0 "$program_pid" 2>/dev/null; then
    echo "run-wine: the program ended before its window appeared" >&2
    cat "$work/program.log" >&2
    exit 1
  fi
  sleep 0.1
done
if [[ -z $window ]]; then
  echo "run-wine: no window \"$title\" within 60 s" >&2
  exit 1
fi
sleep 1  # the window is mapped before it is painted
import -window "$window" -strip "$screenshot" ||
  echo "run-wine: could not save a screenshot" >&2

echo "No display: the program runs on the virtual display $DISPLAY."
[[ -f $screenshot ]] && echo "Screenshot of the main window: $screenshot"
echo "Press Ctrl-C to stop it."
wait_program
