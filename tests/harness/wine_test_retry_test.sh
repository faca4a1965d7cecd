#!/bin/bash
# The Windows tests' harness (scripts/wine-test.sh) against a stand-in for
# wine that prints a test's closing line and then dies of a signal as Wine
# does: a crash after a passed run is run once more and that run decides; a
# crash after a failed run, or twice, is a failure.
#   wine_test_retry_test.sh --prefix DIR
set -u
[[ $# -eq 2 && $1 == --prefix ]] || { echo "usage: $0 --prefix DIR" >&2; exit 2; }
prefix=$2
root=$(realpath "$(dirname "$0")/../..")
source "$root/tests/checks.sh"

mkdir -p "$work/bin"
cat >"$work/bin/wine" <<'STAND_IN'
#!/bin/bash
# wine MODE: counts its runs in $RUNS, then prints and ends as MODE says.
runs=$(( $(cat "$RUNS" 2>/dev/null || echo 0) + 1 ))
echo "$runs" >"$RUNS"
case $1 in
  passes-then-crashes-once) echo '[  PASSED  ] 1 test.'; (( runs == 1 )) && kill -SEGV $$ ;;
  passes-then-crashes) echo '[  PASSED  ] 1 test.'; kill -SEGV $$ ;;
  fails-then-crashes) echo '[  FAILED  ] 1 test, listed below:'; kill -SEGV $$ ;;
  fails) echo '[  FAILED  ] 1 test, listed below:'; exit 1 ;;
esac
exit 0
STAND_IN
chmod +x "$work/bin/wine"

# mode, exit status, runs, whether the harness says it ran again
cases=(
  "passes-then-crashes-once 0 2 yes"
  "passes-then-crashes 139 2 yes"
  "fails-then-crashes 139 1 no"
  "fails 1 1 no"
)
for case in "${cases[@]}"; do
  read -r mode status runs retried <<<"$case"
  export RUNS=$work/$mode.runs
  PATH=$work/bin:$PATH "$root/scripts/wine-test.sh" --prefix "$prefix" "$mode" \
    >"$work/$mode.out" 2>"$work/$mode.err"
  check "$mode: exit status $status" test $? -eq "$status"
  check "$mode: $runs run(s)" test "$(<"$RUNS")" -eq "$runs"
  said=no
  grep -q '^wine-test: .*running it again' "$work/$mode.err" && said=yes
  check "$mode: says it ran again: $retried" test "$said" == "$retried"
done

finish
