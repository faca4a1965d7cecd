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
  "the program's help lists the commands|--help|  equal-principal             Equal principal (元金均等): the same share of"
  "a command's help|equal-payment --help|Usage: pelmaro-cli equal-payment [OPTIONS]"
  "a command's help lists its options|equal-payment -h|  --count TEXT                the number of payments, 1 to 1000"
  "equal principal's help has --yearly|equal-principal --help|  --yearly                    repay once a year instead of once a month (no plan"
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
  "a missing value|equal-payment --amount|pelmaro-cli: --amount needs a value"
  "an option given twice|$typical --amount 2000|pelmaro-cli: --amount given twice"
  "an option given twice with =|$typical --export=a.txt --export b.txt|pelmaro-cli: --export given twice"
  "a flag given twice|equal-principal --yearly --yearly|pelmaro-cli: --yearly given twice"
  "a flag given a value|equal-principal --yearly=yes|pelmaro-cli: --yearly takes no value"
  "a flag given an empty value|equal-principal --yearly=|pelmaro-cli: --yearly takes no value"
  "a word that is none of a choice's|$typical --review sometimes|pelmaro-cli: --review 'sometimes': each or five-year"
  "a choice given no word|$typical --format=|pelmaro-cli: --format '': text, csv or json"
  "a summary that is none of the choice's|$typical --summary monthly|pelmaro-cli: --summary 'monthly': yearly or tax-credit"
  "--help given a value|--help=1|pelmaro-cli: --help takes no value"
  "-h given a value|-h=1|pelmaro-cli: -h takes no value"
  "a command's -h given a value|equal-payment -h=1|pelmaro-cli: -h takes no value"
  "--version given a value|--version=1|pelmaro-cli: --version takes no value"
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

# Every usage error is the program's own line: one command line for each
# kind of error the argument library finds, none in the library's words.
library_phrases='At Most|disallowed|Expected|[Rr]equired|is not in|not in \{|missing|flag override|Run with|was given|Could not|ArgumentMismatch|ValidationError|The following|INVALID'
library_kinds=(
  "equal-payment --amount"
  "$typical --count 24"
  "equal-principal --yearly --yearly"
  "equal-principal --yearly=1"
  "--help=yes"
  "--version=yes"
  "equal-payment --help=yes"
  "$typical --review never"
  "equal-principal --amount 1000 --year 2004 --month 4 --rate 3 --count 12 --interest monthly"
  "$typical --format xml"
  "$typical --summary monthly"
  "borrowable --format yaml"
  "$typical --move-in 2024 --standard none"
  "$typical --move-in 2024 --home old"
  "$typical --young-family=1"
  ""
  "nothing-such"
  "$typical --nothing-such"
  "$typical stray"
)
for arguments in "${library_kinds[@]}"; do
  run "$arguments"
  check "'$arguments' is a usage error" test "$status" -eq 2
  check "'$arguments' says it in the program's words" \
    bash -c "head -n 1 err.txt | grep -q '^pelmaro-cli: ' && ! head -n 1 err.txt | grep -qE '$library_phrases'"
done

# Every line of every help fits 80 columns, a wide character taking two,
# and is wrapped at a space: the commands' descriptions stay whole.
for command in "" equal-payment equal-principal compare borrowable; do
  run "$command --help"
  check "the help of '$command' fits 80 columns" test "$(LC_ALL=C.UTF-8 wc -L < out.txt)" -le 80
done
run "--help"
flowed=$(tr -s ' \n' '  ' < out.txt)
for description in "Equal payment (元利均等): every instalment is the same; the last one settles the rest." \
  "How much can be borrowed on a monthly budget, or on an income and a ratio."; do
  check "the help wraps '$description' at spaces" test "${flowed#*"$description"}" != "$flowed"
done

# A file name is shown escaped too, in the message of a failed write.
run "$typical --export \$'missing/\\xff.txt'"
check "a failed write exits 1" test "$status" -eq 1
check "a failed write shows the name escaped" \
  grep -qxF "pelmaro-cli: cannot write 'missing/\\xff.txt': No such file or directory" err.txt

# A line end in an argument is escaped wherever a message quotes it, so that
# no line can be forged after the message: a command, a stray word, a value
# of a choice, an option's text in a plan's message, a file name.
forged=$'\npelmaro-cli: done'
begins_with() { [[ $(head -n 1 err.txt) == "$1"* ]]; }
# name | status | arguments (before the forged text) | how standard error begins
quoted=(
  "a command|2|equal|pelmaro-cli: unknown command 'equal\\x0apelmaro-cli: done'"
  "a stray word|2|$typical stray|pelmaro-cli: unexpected argument 'stray\\x0apelmaro-cli: done'"
  "a choice's word|2|$typical --format text|pelmaro-cli: --format 'text\\x0apelmaro-cli: done': text, csv or json"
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

# Each help fills its lines: a description breaks only where the next word
# would not fit, never at a line end of its own.
wrapped="python3 $(realpath "$(dirname "$0")")/help_wrapped.py"
for command in "" equal-payment equal-principal compare borrowable together; do
  "$cli" $command --help > help.txt
  check "the help of '${command:-pelmaro-cli}' breaks lines only where they are full" bash -c "$wrapped < help.txt"
done

finish
