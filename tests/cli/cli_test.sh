#!/bin/bash
# End-to-end test of pelmaro-cli: the listing, the exported Shift-JIS bytes,
# invalid terms and unsound rows.
source "$(dirname "$0")/check.sh"

typical=(equal-payment --amount 1000 --year 2004 --month 4 --rate 3 --count 12)

# The export document of the typical request, built from readable text:
# CRLF line ends, no line end after the total, then Shift-JIS.
expected_document() {
  printf '%s\r\n' \
    "借りたお金：1000,0000円" "年利　　　：3％" "返済回数　：12回" "" "(元利均等)" \
    "   年.月   |   返金   |   元金   |   利息  |    残金   |" \
    "　2004.4 　|　846936　|　821936　|　25000　|　9178064　|" \
    "　2004.5 　|　846936　|　823991　|　22945　|　8354073　|" \
    "　2004.6 　|　846936　|　826051　|　20885　|　7528022　|" \
    "　2004.7 　|　846936　|　828116　|　18820　|　6699906　|" \
    "　2004.8 　|　846936　|　830187　|　16749　|　5869719　|" \
    "　2004.9 　|　846936　|　832262　|　14674　|　5037457　|" \
    "　2004.10　|　846936　|　834343　|　12593　|　4203114　|" \
    "　2004.11　|　846936　|　836429　|　10507　|　3366685　|" \
    "　2004.12　|　846936　|　838520　|　 8416　|　2528165　|" \
    "　2005.1 　|　846936　|　840616　|　 6320　|　1687549　|" \
    "　2005.2 　|　846936　|　842718　|　 4218　|　 844831　|" \
    "　2005.3 　|　846943　|　844831　|　 2112　|　      0　|" \
    "" | iconv -f UTF-8 -t CP932
  printf '%s' "支払合計　：1016,3239円" | iconv -f UTF-8 -t CP932
}
expected_document > "$work/expected.txt"

# The listing on standard output.
"$cli" "${typical[@]}" > "$work/out.txt" 2> "$work/err.txt"
check "typical request exits 0" test $? -eq 0
check "listing starts with the heading" \
  test "$(head -n 1 "$work/out.txt")" = "   年.月   |   返金   |   元金   |   利息  |    残金   |"
check "listing has heading, 12 rows, a blank line and the total" test "$(wc -l < "$work/out.txt")" -eq 15
check "listing ends with the total line" test "$(tail -n 1 "$work/out.txt")" = "支払合計　：1016,3239円"
check "no warning for sound rows" test ! -s "$work/err.txt"

# --export - prints the document instead of the listing.
"$cli" "${typical[@]}" --export - > "$work/stdout-export.txt"
check "--export - exits 0" test $? -eq 0
check "--export - prints the document byte for byte" cmp -s "$work/expected.txt" "$work/stdout-export.txt"

# --export FILE writes the same bytes and still lists.
"$cli" "${typical[@]}" --export "$work/saved.txt" > "$work/out2.txt"
check "--export FILE exits 0" test $? -eq 0
check "--export FILE writes the document byte for byte" cmp -s "$work/expected.txt" "$work/saved.txt"
check "--export FILE still lists" cmp -s "$work/out.txt" "$work/out2.txt"

# Invalid terms: the message on standard error, nothing on standard output.
"$cli" equal-payment --amount 100001 --year 2004 --month 4 --rate 3 --count 12 \
  > "$work/out.txt" 2> "$work/err.txt"
check "invalid terms exit 1" test $? -eq 1
check "invalid terms print nothing" test ! -s "$work/out.txt"
check "invalid terms explain" grep -q "「不正な入力」または「入力されていない項目」があります！" "$work/err.txt"
# After the calculators' message, a line for each invalid term in the order
# of the options: the option, what was typed and what it allows.
# arguments | standard error, its lines separated by ';'
invalid="「不正な入力」または「入力されていない項目」があります！"
term_errors=(
  "equal-payment --amount 1000 --year 2004 --month 13 --rate 3 --count 12|$invalid;pelmaro-cli: --month '13': a month from 1 to 12"
  "equal-payment --amount 1,000 --year 2004 --month 4 --rate 3 --count 12|$invalid;pelmaro-cli: --amount '1,000': whole 10,000-yen units from 1 to 100000"
  "equal-payment --amount= --year 2004 --month 4 --rate 3 --count 12|$invalid;pelmaro-cli: --amount: empty"
  "equal-principal --count 1001 --rate 0 --month 0 --year 10000 --amount 100001|$invalid;pelmaro-cli: --amount '100001': whole 10,000-yen units from 1 to 100000;pelmaro-cli: --year '10000': a year from 1 to 9999;pelmaro-cli: --month '0': a month from 1 to 12;pelmaro-cli: --rate '0': a rate above 0 %;pelmaro-cli: --count '1001': a number of payments from 1 to 1000"
  "compare --amount 1000 --year 2004 --month 4 --rate 3|$invalid;pelmaro-cli: --count: empty"
  "borrowable --budget 100000 --rate 0 --count 1|pelmaro-cli: 年利と返済回数（2～1000回）を正しく入力してください。;pelmaro-cli: --rate '0': a rate above 0 %;pelmaro-cli: --count '1': a number of payments from 2 to 1000"
  "borrowable --budget 100000 --rate 1 --count 1001|pelmaro-cli: 年利と返済回数（2～1000回）を正しく入力してください。;pelmaro-cli: --count '1001': a number of payments from 2 to 1000"
)
for row in "${term_errors[@]}"; do
  IFS='|' read -r arguments expected <<< "$row"
  read -r -a words <<< "$arguments"
  "$cli" "${words[@]}" > /dev/null 2> "$work/err.txt"
  check "$arguments: exits 1" test $? -eq 1
  check "$arguments: says '$expected'" test "$(tr '\n' ';' < "$work/err.txt")" = "$expected;"
done
"$cli" equal-principal --amount 1000 --year 2004 --month 4 --count 12 > /dev/null 2>&1
check "a missing option is an empty field" test $? -eq 1

# Unsound rows: the warning once on standard error.
"$cli" equal-payment --amount 1 --year 2004 --month 1 --rate 1 --count 12 \
  > "$work/out.txt" 2> "$work/err.txt"
check "unsound rows still exit 0" test $? -eq 0
check "the warning appears once" test "$(grep -c "おかしい数字になるようです" "$work/err.txt")" -eq 1

# Equal principal, yearly; the rate is cut to six characters ("3.1415")
# where equal payment reads nine.
"$cli" equal-principal --amount 1000 --year 2005 --month 4 --rate 3 --count 5 --yearly \
  > "$work/out.txt"
check "yearly equal principal" test "$(sed -n 2p "$work/out.txt")" = \
  "　2005.4 　|　2300000　|　2000000　|　300000　|　8000000　|"
for method in equal-principal:3.1415 equal-payment:3.141593; do
  "$cli" "${method%%:*}" --amount 1000 --year 2005 --month 4 --rate 3.1415926 --count 5 \
    --export - | iconv -f CP932 -t UTF-8 > "$work/doc.txt"
  check "${method%%:*} reads the rate as ${method#*:}" grep -qx "年利　　　：${method#*:}％"$'\r' "$work/doc.txt"
done

# A rate read only in part is used as read, and standard error says which
# rate that is; a rate read whole, or with only blanks left over, says
# nothing. command | options | the rate it computes as | the note, or none
terms="--amount 1000 --year 2004 --month 4 --count 12"
notes=(
  "equal-payment|$terms --rate 1,5|1|pelmaro-cli: --rate '1,5': read as 1 % (',5' ignored)"
  "equal-principal|$terms --rate 3.1415926|3.1415|pelmaro-cli: --rate '3.1415926': read as 3.1415 % ('926' cut off after 6 characters)"
  "equal-principal|$terms --rate 1,5555555|1|pelmaro-cli: --rate '1,5555555': read as 1 % (',5555' ignored, '555' cut off after 6 characters)"
  "equal-payment|$terms --rate 3.14159265358|3.1415926|pelmaro-cli: --rate '3.14159265358': read as 3.1415926 % ('5358' cut off after 9 characters)"
  "equal-payment|$terms --rate 2 --rate-change 2005.1:2.5%|2 --rate-change 2005.1:2.5|pelmaro-cli: --rate-change '2005.1:2.5%': read as 2.5 % ('%' ignored)"
  "equal-payment|$terms --rate 3.1415926|3.1415926|"
  "equal-payment|$terms --rate 1d1|10|"
  "equal-payment|$terms --rate 1d1x|1d1|pelmaro-cli: --rate '1d1x': read as 1d1 % ('x' ignored)"
  "equal-payment|$terms --rate 1.23456789e5|1.2345678|pelmaro-cli: --rate '1.23456789e5': read as 1.2345678 % ('9e5' cut off after 9 characters)"
  "compare|$terms --rate 3.1415926|3.1415926|pelmaro-cli: --rate '3.1415926': read by equal principal as 3.1415 % ('926' cut off after 6 characters)"
  "compare|$terms --rate 1,5|1|pelmaro-cli: --rate '1,5': read as 1 % (',5' ignored)"
  "borrowable|--budget 100000 --count 420 --rate 1,5|1|pelmaro-cli: --rate '1,5': read as 1 % (',5' ignored)"
)
for row in "${notes[@]}"; do
  IFS='|' read -r command options read_as note <<< "$row"
  read -r -a words <<< "$options"
  "$cli" "$command" "${words[@]}" > "$work/out.txt" 2> "$work/err.txt"
  check "$command $options: exits 0" test $? -eq 0
  check "$command $options: notes '$note'" test "$(cat "$work/err.txt")" = "$note"
  read -r -a read_words <<< "${options% --rate *} --rate $read_as"
  "$cli" "$command" "${read_words[@]}" > "$work/read-as.txt" 2> /dev/null
  check "$command $options: computes at $read_as" cmp -s "$work/read-as.txt" "$work/out.txt"
done
"$cli" equal-payment $terms --rate ' 3 ' > /dev/null 2> "$work/err.txt"
check "blanks around a rate are no note" test ! -s "$work/err.txt"
"$cli" equal-payment $terms --rate '３' > /dev/null 2> "$work/err.txt"
check "a rate in full-width digits is read as 0 and refused" test "$(cat "$work/err.txt")" = \
  "$(printf '%s\n' "pelmaro-cli: --rate '３': read as 0 % ('３' ignored)" "「不正な入力」または「入力されていない項目」があります！" \
    "pelmaro-cli: --rate '３': a rate above 0 %")"
"$cli" equal-payment $terms --rate $'3\e[31m' > /dev/null 2> "$work/err.txt"
check "a note shows control characters escaped" grep -qF -- "--rate '3\x1b[31m': read as 3 % ('\x1b[31m' ignored)" "$work/err.txt"

# compare states the rate when the two methods read it differently.
"$cli" compare $terms --rate 3.1415926 > "$work/out.txt" 2> /dev/null
check "compare shows each method's rate before the first payment" \
  test "$(sed -n 2,3p "$work/out.txt")" = "$(printf '%s\n' "年利　　　：   3.141593％     3.1415％" \
    "初回返済額：    84,7582円    85,9083円")"
"$cli" compare $terms --rate 3.1415 > "$work/out.txt"
check "compare shows no rate that both read alike" test "$(grep -c 年利 "$work/out.txt")" -eq 0

finish
