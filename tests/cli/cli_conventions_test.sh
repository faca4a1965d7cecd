#!/bin/bash
# pelmaro-cli follows the conventions of Unix tools: --name=value, help and
# the version as options only, repeated options refused, usage errors with
# status 2, and messages that show an argument's odd bytes escaped.
source "$(dirname "$0")/check.sh"
cd "$work" || exit 1

typical="equal-payment --amount 1000 --year 2004 --month 4 --rate 3 --count 12"
"$cli" $typical > typical-listing.txt
"$cli" $typical --export - > typical-document.txt

# Runs the arguments, given as shell words, from the work folder: status in
# $status, standard output in out.txt, standard error in err.txt.
run() {
  local words
  eval "words=($1)"
  "$cli" "${words[@]}" > out.txt 2> err.txt
  status=$?
}

# Command lines that must read as another one does.
# name | arguments | read as
same=(
  "--name=value reads as --name value|equal-payment --amount=1000 --year=2004 --month=4 --rate=3 --count=12|$typical"
  "a value may hold '='|$typical --rate=3=4|$typical --rate 3=4"
  "--name= is an empty field|equal-principal --amount=1000 --year= --month 4 --rate 3 --count 12|equal-principal --amount 1000 --year '' --month 4 --rate 3 --count 12"
  "options come in any order|equal-payment --count 12 --rate 3 --month 4 --year 2004 --amount 1000|$typical"
  "a value may begin with a dash|equal-payment --amount 1000 --year 2004 --month 4 --rate -3 --count 12|equal-payment --amount=1000 --year=2004 --month=4 --rate=-3 --count=12"
)
for row in "${same[@]}"; do
  IFS='|' read -r name arguments expected <<< "$row"
  run "$expected"
  cp out.txt expected-out.txt
  cp err.txt expected-err.txt
  expected_status=$status
  run "$arguments"
  check "$name: the same status" test "$status" -eq "$expected_status"
  check "$name: the same output" cmp -s expected-out.txt out.txt
  check "$name: the same messages" cmp -s expected-err.txt err.txt
done

# An option's value is the next word, whatever it looks like: a file named
# -h or --help is written, and the listing printed, not the help.
for name in -h --help --yearly; do
  run "$typical --export $name"
  check "--export $name exits 0" test "$status" -eq 0
  check "--export $name writes a file named $name" cmp -s typical-document.txt ./$name
  check "--export $name still lists" cmp -s typical-listing.txt out.txt
  rm -- "$name"
done
run "equal-principal --amount 1000 --year 2004 --month 4 --rate 3 --count 12 --export= --yearly"
check "--export= is an empty file name, not the next word" grep -qxF "pelmaro-cli: --export names no file" err.txt
check "--export= takes no file from the next word" test ! -e ./--yearly

# Help and the version: status 0, on standard output, nothing on standard
# error. Each command has its own help.
# name | arguments | a line of the output
informational=(
  "--help|--help|Usage: pelmaro-cli [OPTIONS] COMMAND"
  "-h|-h|Usage: pelmaro-cli [OPTIONS] COMMAND"
  "the program's help lists the commands|--help|  equal-principal             Equal principal (元金均等): the same share of principal every period, plus interest."
  "a command's help|equal-payment --help|Usage: pelmaro-cli equal-payment [OPTIONS]"
  "a command's help lists its options|equal-payment -h|  --rate TEXT                 the annual rate in percent (its first 9 characters count)"
  "equal principal's help has --yearly|equal-principal --help|  --yearly                    repay once a year instead of once a month (no plan options then)"
  "help among other options|$typical --help|Usage: pelmaro-cli equal-payment [OPTIONS]"
  "--version|--version|pelmaro-cli 2.00"
)
for row in "${informational[@]}"; do
  IFS='|' read -r name arguments line <<< "$row"
  run "$arguments"
  check "$name exits 0" test "$status" -eq 0
  check "$name prints '$line'" grep -qxF -- "$line" out.txt
  check "$name prints nothing on standard error" test ! -s err.txt
done
run "--version"
check "--version prints one line" test "$(wc -l < out.txt)" -eq 1

# Usage errors: status 2, the problem and the help on standard error,
# nothing on standard output.
# name | arguments | the first line of standard error
usage_errors=(
  "no command||pelmaro-cli: no command given"
  "an unknown command|equal-interest|pelmaro-cli: unknown command 'equal-interest'"
  "an option for another command|equal-payment --yearly|pelmaro-cli: unknown option '--yearly'"
  "an unknown option|equal-payment --colour red|pelmaro-cli: unknown option '--colour'"
  "an option before the command|--amount 1000 equal-payment|pelmaro-cli: unknown option '--amount'"
  "a stray word|$typical extra|pelmaro-cli: unexpected argument 'extra'"
  "a second command|equal-payment equal-principal|pelmaro-cli: unexpected argument 'equal-principal'"
  "a missing value|equal-payment --amount|pelmaro-cli: --amount: 1 required TEXT missing"
  "an option given twice|$typical --amount 2000|pelmaro-cli: --amount: At Most 1 required but received 2"
  "an option given twice with =|$typical --export=a.txt --export b.txt|pelmaro-cli: --export: At Most 1 required but received 2"
  "a flag given twice|equal-principal --yearly --yearly|pelmaro-cli: --yearly: At Most 1 required but received 2"
  "a flag given a value|equal-principal --yearly=yes|pelmaro-cli: yearly was given a disallowed flag override"
  "--help given a value|--help=1|pelmaro-cli: help was given a disallowed flag override"
  "-h given a value|-h=1|pelmaro-cli: help was given a disallowed flag override"
  "a command's -h given a value|equal-payment -h=1|pelmaro-cli: help was given a disallowed flag override"
  "--version given a value|--version=1|pelmaro-cli: version was given a disallowed flag override"
  "bytes that are not UTF-8|equal-payment --colo\$'\\xff'r|pelmaro-cli: unknown option '--colo\\xffr'"
  "a truncated character|\$'equal-\\xe5\\x85'|pelmaro-cli: unknown command 'equal-\\xe5\\x85'"
  "control characters|\$'equal\\x1b[31m\\t'|pelmaro-cli: unknown command 'equal\\x1b[31m\\x09'"
  "valid UTF-8 stays|元利均等|pelmaro-cli: unknown command '元利均等'"
)
for row in "${usage_errors[@]}"; do
  IFS='|' read -r name arguments line <<< "$row"
  run "$arguments"
  check "$name exits 2" test "$status" -eq 2
  check "$name says '$line'" test "$(head -n 1 err.txt)" = "$line"
  check "$name shows the help" grep -q "^Usage: pelmaro-cli" err.txt
  check "$name prints nothing on standard output" test ! -s out.txt
done

run "equal-payment -h=1"
check "a command's -h given a value shows that command's help" grep -qxF "Usage: pelmaro-cli equal-payment [OPTIONS]" err.txt

# A file name is shown escaped too, in the message of a failed write.
run "$typical --export \$'missing/\\xff.txt'"
check "a failed write exits 1" test "$status" -eq 1
check "a failed write shows the name escaped" \
  grep -qxF "pelmaro-cli: cannot write 'missing/\\xff.txt': No such file or directory" err.txt

# A line end in an argument is escaped wherever a message quotes it, so that
# no line can be forged after the message: a command, a stray word, a value
# in CLI11's own message, an option's text in a plan's message, a file name.
forged=$'\npelmaro-cli: done'
begins_with() { [[ $(head -n 1 err.txt) == "$1"* ]]; }
# name | status | arguments (before the forged text) | how standard error begins
quoted=(
  "a command|2|equal|pelmaro-cli: unknown command 'equal\\x0apelmaro-cli: done'"
  "a stray word|2|$typical stray|pelmaro-cli: unexpected argument 'stray\\x0apelmaro-cli: done'"
  "an option's value in CLI11's message|2|$typical --format text|pelmaro-cli: --format: text\\x0apelmaro-cli: done not in {text,csv,json}"
  "a plan option's text|1|$typical --prepay 2004.6|pelmaro-cli: --prepay 2004.6\\x0apelmaro-cli: done:"
  "a file name|1|$typical --export missing/f|pelmaro-cli: cannot write 'missing/f\\x0apelmaro-cli: done': No such file or directory"
)
for row in "${quoted[@]}"; do
  IFS='|' read -r name expected arguments line <<< "$row"
  read -r -a words <<< "$arguments"
  last=$((${#words[@]} - 1))
  words[$last]+=$forged
  "$cli" "${words[@]}" > out.txt 2> err.txt
  check "$name with a line end: exits $expected" test $? -eq "$expected"
  check "$name with a line end: says '$line'" begins_with "$line"
  check "$name with a line end: forges no line" bash -c "! grep -q '^pelmaro-cli: done' err.txt"
done

finish
