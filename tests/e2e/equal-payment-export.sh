#!/bin/bash
# End to end, as a person would: starts the program under Wine on a virtual
# display, opens the equal-payment calculator from the keyboard (its button
# has the focus when the main window appears), types the terms,
# exports the schedule through the Save As dialog, and compares the file byte
# for byte with the document the command-line front end produces for the same
# terms. Leaves a screenshot of the filled calculator behind.
#
#   equal-payment-export.sh --exe PELMARO.EXE --cli PELMARO-CLI --prefix DIR
#                           --work DIR --screenshot PNG
#
# Every wait is bounded; Xvfb, the program and the prefix's wineserver are
# ended on every way out.
set -uo pipefail

usage() {
  echo "usage: $0 --exe EXE --cli CLI --prefix DIR --work DIR --screenshot PNG" >&2
  exit 2
}

exe='' cli='' prefix='' work='' screenshot=''
while (( $# )); do
  [[ $# -ge 2 ]] || usage
  case $1 in
    --exe) exe=$2 ;;
    --cli) cli=$2 ;;
    --prefix) prefix=$2 ;;
    --work) work=$2 ;;
    --screenshot) screenshot=$2 ;;
    *) usage ;;
  esac
  shift 2
done
[[ -n $exe && -n $cli && -n $prefix && -n $work && -n $screenshot ]] || usage

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

[[ -f $exe ]] || fail "no program at $exe"
[[ -x $cli ]] || fail "no command-line front end at $cli (build the native tree first)"
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-env.sh"

mkdir -p "$work" || exit 1
work=$(cd "$work" && pwd)
logs=$work/logs
rm -rf "$logs"
mkdir -p "$logs"

# The terms of the typical request, in the order of the fields.
amount=1000 year=2004 month=4 rate=3 count=12
export_name=equal-payment-export
export_file=$work/$export_name.txt
expected=$work/$export_name.expected
rm -f "$export_file" "$expected"

"$cli" equal-payment --amount "$amount" --year "$year" --month "$month" \
  --rate "$rate" --count "$count" --export - >"$expected" ||
  fail "the command-line front end could not produce the document"

pelmaro_wine_prefix "$prefix" display || fail "no Wine prefix at $prefix"
# A crash ends the program instead of waiting for a debugger.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winedbg.exe=d"

xvfb_pid='' program_pid=''
cleanup() {
  local status=$?
  trap - EXIT
  if (( status != 0 )) && [[ -n ${DISPLAY:-} ]]; then
    import -window root "$work/failure.png" 2>/dev/null &&
      echo "screen at the failure: $work/failure.png" >&2
  fi
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null
  pelmaro_wine_stop
  pelmaro_stop_xvfb
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

pelmaro_start_xvfb "$logs" || fail "no virtual display"

# Prints the id of the visible top-level window titled $1, waiting at most
# $2 seconds.
wait_window() {
  local title=$1 seconds=$2 window i
  for (( i = 0; i < seconds * 10; i++ )); do
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n1)
    if [[ -n $window ]]; then
      echo "$window"
      return 0
    fi
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "no window \"$title\" within $seconds s; windows shown:" >&2
  local other
  for other in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    echo "  \"$(xdotool getwindowname "$other")\"" >&2
  done
  return 1
}

# Waits at most $2 seconds until window $1 is gone.
wait_gone() {
  local i
  for (( i = 0; i < $2 * 10; i++ )); do
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# Prints the width and height of window $1.
window_size() {
  xdotool getwindowgeometry --shell "$1" |
    sed -n 's/^\(WIDTH\|HEIGHT\)=//p' | tr '\n' ' '
}

# Clicks the middle of a control given in dialog units. Wine draws the frame
# (3 pixels) and the caption (19 pixels) of these windows itself; the dialog
# units follow from the client size and the template's size in units.
click_control() {  # window template-width template-height x y width height
  local window=$1 cw=$2 ch=$3 x=$4 y=$5 w=$6 h=$7 width height
  read -r width height < <(window_size "$window")
  xdotool mousemove --window "$window" \
    $(( 3 + (width - 6) * (2 * x + w) / (2 * cw) )) \
    $(( 22 + (height - 25) * (2 * y + h) / (2 * ch) )) click 1
}

# Keystrokes go to the window under the pointer.
point_at() {
  local width height
  read -r width height < <(window_size "$1")
  xdotool mousemove --window "$1" $(( width / 2 )) 10
}

wine "$exe" </dev/null >"$logs/program.log" 2>&1 &
program_pid=$!

main=$(wait_window ペルマロ 60) || fail "the main window did not appear"
sleep 0.5
# 元利金等返済, the first button, has the focus: Space presses it.
point_at "$main"
xdotool key space
calculator=$(wait_window 元利均等 20) || fail "the calculator did not open"
sleep 0.5

# Template 270 x 245: the amount field at 85, 11, 31 x 12; then Tab moves
# through the year, month, rate and count fields.
click_control "$calculator" 270 245 85 11 31 12
xdotool type --delay 40 "$amount"
for value in "$year" "$month" "$rate" "$count"; do
  xdotool key Tab
  xdotool type --delay 40 "$value"
done

# ファイルへ書き出し at 147, 112, 76 x 14.
click_control "$calculator" 270 245 147 112 76 14
question=$(wait_window '書き出し（保存）' 10) || fail "no export question"
point_at "$question"
xdotool key Return  # はい is the default button
save_as=$(wait_window 名前を付けて保存 20) || fail "no Save As dialog"
sleep 0.5
point_at "$save_as"
# Replace the proposed name with a path; the extension is added.
xdotool key End shift+Home
xdotool type --delay 20 "Z:${work//\//\\}\\$export_name"
xdotool key Return
wait_gone "$save_as" 10 || fail "the Save As dialog did not close"
done_box=$(wait_window 完了 10) || fail "no completion message"
point_at "$done_box"
xdotool key Return
wait_gone "$done_box" 10 || fail "the completion message did not close"

sleep 0.5
mkdir -p "$(dirname "$screenshot")"
import -window "$calculator" -strip "$screenshot" || fail "no screenshot"
echo "screenshot of the calculator: $screenshot"

[[ -f $export_file ]] || fail "no file $export_file"
if ! cmp "$expected" "$export_file"; then
  echo "expected (from $cli):" >&2
  iconv -f CP932 -t UTF-8 "$expected" >&2
  echo "written by the program:" >&2
  iconv -f CP932 -t UTF-8 "$export_file" >&2
  fail "the saved file differs from the document of the core"
fi
echo "the saved file matches the core's document ($(wc -c <"$export_file") bytes)"

# Esc closes the calculator, 終了 (103, 52, 55 x 14) ends the program.
point_at "$calculator"
xdotool key Escape
wait_gone "$calculator" 10 || fail "Esc did not close the calculator"
click_control "$main" 171 77 103 52 55 14
for (( i = 0; i < 100; i++ )); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end on 終了"
wait "$program_pid"
status=$?
program_pid=''
(( status == 0 )) || fail "the program ended with $status"
echo "PASSED"
