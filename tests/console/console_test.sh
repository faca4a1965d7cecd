#!/bin/bash
# pelmaro-cli.exe in a console window under Wine, as a person reads it: a
# probe opens a console, runs the program in it and reads the screen back.
# What the console shows must be the native build's text, whatever the
# console's code page; piped, the program still writes code page 932.
#   console_test.sh --probe CONSOLE_PROBE.EXE --cli PELMARO-CLI.EXE
#                   --native PELMARO-CLI --prefix DIR
set -u

usage() {
  echo "usage: $0 --probe EXE --cli EXE --native PROGRAM --prefix DIR" >&2
  exit 2
}

probe='' cli='' native='' prefix=''
while (( $# )); do
  [[ $# -ge 2 ]] || usage
  case $1 in
    --probe) probe=$2 ;;
    --cli) cli=$2 ;;
    --native) native=$2 ;;
    --prefix) prefix=$2 ;;
    *) usage ;;
  esac
  shift 2
done
[[ -n $probe && -n $cli && -n $native && -n $prefix ]] || usage
if [[ ! -x $native ]]; then
  echo "FAILED: no command-line front end at $native (build the native tree first)" >&2
  exit 1
fi
root=$(realpath "$(dirname "$0")/../..")
source "$root/tests/checks.sh"

wine_run() {  # PROGRAM [ARGS...]
  "$root/scripts/wine-test.sh" --prefix "$prefix" "$@"
}

# The screen's lines up to the end of the program's text; trailing blanks
# are not on a screen.
screen_of() {  # [--code-page N] ARGS...
  local code_page=()
  if [[ $1 == --code-page ]]; then
    code_page=("$1" "$2")
    shift 2
  fi
  wine_run "$probe" "${code_page[@]}" "$cli" "$@" >"$work/screen.txt"
  sed -i '$d' "$work/screen.txt"  # ExitCode
}

typical=(equal-payment --amount 1000 --year 2004 --month 4 --rate 3 --count 12)
"$native" "${typical[@]}" | sed 's/ *$//' >"$work/typical.txt"
screen_of "${typical[@]}"
check "the console shows the typical listing as the native build prints it" \
  cmp -s "$work/typical.txt" "$work/screen.txt"
cmp -s "$work/typical.txt" "$work/screen.txt" || diff "$work/typical.txt" "$work/screen.txt" >&2

# An argument is quoted in its own characters, on standard error.
"$native" 返済 2>&1 >/dev/null | head -n 1 >"$work/unknown.txt"
screen_of 返済
check "the console shows a message quoting a Japanese argument" \
  test "$(head -n 1 "$work/screen.txt")" == "$(<"$work/unknown.txt")"
head -n 1 "$work/screen.txt" >&2

# Whatever the console's code page (chcp 65001, or a Western one), the
# console shows the same.
for code_page in 65001 437; do
  screen_of --code-page "$code_page" "${typical[@]}"
  check "the console in code page $code_page shows the typical listing" \
    cmp -s "$work/typical.txt" "$work/screen.txt"
done

# Piped, the program writes the ANSI code page's bytes, as before.
wine_run "$cli" "${typical[@]}" | iconv -f CP932 -t UTF-8 | sed 's/ *$//' >"$work/piped.txt"
check "piped, the listing is code page 932" cmp -s "$work/typical.txt" "$work/piped.txt"

# A loan's label and borrower arrive in the ANSI code page, as every
# argument does, and are the native build's: in the listing, and in the
# export document, which is Shift-JIS on both (its CRs are the line ends
# the Wine wrapper takes off).
together=(together -- equal-payment --label 固定 --borrower 妻 --amount 1000 --year 2004 --month 4
          --rate 3 --count 12 -- equal-principal --label 変動 --amount 500 --year 2004 --month 6
          --rate 1 --count 24)
"$native" "${together[@]}" | sed 's/ *$//' >"$work/together.txt"
wine_run "$cli" "${together[@]}" | iconv -f CP932 -t UTF-8 | sed 's/ *$//' >"$work/together-piped.txt"
check "together's labels and borrower read from the ANSI code page list as natively" \
  cmp -s "$work/together.txt" "$work/together-piped.txt"
check "the listing names the loan, its label and its borrower" grep -qx "ローン1：固定（妻）" "$work/together-piped.txt"
"$native" together --export - "${together[@]:1}" | LC_ALL=C sed 's/\r$//' >"$work/together-export.txt"
wine_run "$cli" together --export - "${together[@]:1}" >"$work/together-export-wine.txt"
check "together's export document is the native build's bytes" \
  cmp -s "$work/together-export.txt" "$work/together-export-wine.txt"

finish
