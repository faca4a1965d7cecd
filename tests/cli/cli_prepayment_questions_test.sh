#!/bin/bash
# pelmaro-cli's recurring prepayments, against the same prepayments written
# one by one, and the question of the prepayment that finishes a loan by a
# chosen month.
source "$(dirname "$0")/check.sh"
cd "$work" || exit 1

mortgage="--amount 3000 --year 2025 --month 1 --rate 2 --count 420"

# Every output of a plan, each into its own file named after the output.
outputs() {  # outputs PREFIX ARGUMENTS...
  local prefix=$1
  shift
  "$cli" "$@" > "$prefix.txt" &&
    "$cli" "$@" --format csv > "$prefix.csv" &&
    "$cli" "$@" --format json > "$prefix.json" &&
    "$cli" "$@" --summary yearly > "$prefix-yearly.txt" &&
    "$cli" "$@" --summary yearly --format json > "$prefix-yearly.json" &&
    "$cli" "$@" --export "$prefix-export.txt" --chart "$prefix-chart.svg" > /dev/null
}

same_outputs() {  # same_outputs A B
  local suffix
  for suffix in .txt .csv .json -yearly.txt -yearly.json -export.txt -chart.svg; do
    cmp -s "$1$suffix" "$2$suffix" || { echo "differs: $1$suffix" >&2; return 1; }
  done
}

# The same prepayments written out, as --prepay options: MONTHS FROM TO
# AMOUNT[:mode], the dates as YYYY.M.
written_out() {
  local every=$1 from=$2 to=$3 tail=$4
  local year=${from%.*} month=${from#*.}
  local last=$(( ${to%.*} * 12 + ${to#*.} ))
  while (( year * 12 + month <= last )); do
    printf -- '--prepay %d.%d:%s ' "$year" "$month" "$tail"
    month=$((month + every))
    while (( month > 12 )); do month=$((month - 12)); year=$((year + 1)); done
  done
}

cases=(
  "equal-payment|12|2030.12|2034.12|100|--bonus 300"
  "equal-payment|6|2027.6|2031.3|50:reduce|--rate-change 2029.1:2.5"
  "equal-principal|12|2026.6|2036.6|120|--bonus 600 --interest twelfths"
  "equal-principal|1|2030.1|2031.12|5:reduce|--prepay 2028.1:100"
  "equal-payment|12|2030.12|2033.12|100|--rate-shift 2031.4:+0.5"
)
for row in "${cases[@]}"; do
  IFS='|' read -r method every from to tail others <<< "$row"
  # shellcheck disable=SC2086
  outputs recurring $method $mortgage $others --prepay-every "$every:$from:$to:$tail"
  check "$method every $every from $from: computed" test $? -eq 0
  # shellcheck disable=SC2046,SC2086
  outputs one-by-one $method $mortgage $others $(written_out "$every" "$from" "$to" "$tail")
  check "$method every $every from $from: one by one computed" test $? -eq 0
  check "$method every $every from $from: every output is the same" same_outputs recurring one-by-one
done

# 300万円 a year from December 2030 repays the rest in December 2036; the
# 24 occurrences after it are not made.
"$cli" equal-payment $mortgage --prepay-every 12:2030.12:2060.12:300 > ended.txt
check "the loan ends in 2036" grep -qx '完済年月　：2036年12月' ended.txt
check "the occurrences after it are counted" test "$(tail -n 1 ended.txt)" = '実行されなかった繰上げ返済：24回'
"$cli" equal-payment $mortgage --prepay-every 12:2030.12:2060.12:300 --format json > ended.json
check "json: skipped_prepayments" test "$(jq .summary.skipped_prepayments ended.json)" = 24
check "json: the prepayments made" test "$(jq '[.rows[] | select(.kind == "prepayment")] | length' ended.json)" = 7
# shellcheck disable=SC2046
"$cli" equal-payment $mortgage $(written_out 12 2030.12 2036.12 300) --export made.txt > /dev/null
"$cli" equal-payment $mortgage --prepay-every 12:2030.12:2060.12:300 --export ended-export.txt > /dev/null
check "the export lists the prepayments made, then the count" \
  cmp -s <(iconv -f CP932 -t UTF-8 made.txt | tr -d '\r') \
    <(iconv -f CP932 -t UTF-8 ended-export.txt | tr -d '\r' | grep -v '^実行されなかった繰上げ返済')

# How much to prepay in January 2030 to be done by March 2045.
"$cli" equal-payment $mortgage --finish-by 2045.3 --prepay-at 2030.1 > finish.txt
check "finish-by: the answer comes first" test "$(head -n 1 finish.txt)" = '必要な繰上げ返済額：1125万円'
check "finish-by: then the plan, done by then" grep -qx '完済年月　：2045年3月' finish.txt
"$cli" equal-payment $mortgage --prepay 2030.1:1125 > with-answer.txt
check "finish-by: the plan is the plan with that prepayment" \
  cmp -s <(tail -n +3 finish.txt) with-answer.txt
"$cli" equal-payment $mortgage --prepay 2030.1:1124 > one-less.txt
check "finish-by: one less ends later" grep -qx '完済年月　：2045年4月' one-less.txt
"$cli" equal-payment $mortgage --finish-by 2045.3 --prepay-at 2030.1:every:12:2044.1 --format json > every.json
check "finish-by json: amount in yen, month, prepay_at, every, to" \
  test "$(jq -c .finish_by every.json)" = \
    '{"amount":900000,"month":"2045-03","prepay_at":"2030-01","every":12,"to":"2044-01"}'
check "finish-by json: the plan is done by then" test "$(jq -r .summary.last_date every.json)" '<' 2045-04
"$cli" equal-payment $mortgage --finish-by 2060.1 --prepay-at 2030.1 > done.txt
check "finish-by: a plan done by then needs 0" test "$(head -n 1 done.txt)" = '必要な繰上げ返済額：0万円'

failures=(
  "1|equal-payment $mortgage --prepay-every 0:2030.12:2040.12:100|pelmaro-cli: --prepay-every 2030.12: the months between prepayments must be from 1 to 600"
  "1|equal-payment $mortgage --prepay-every 601:2030.12:2040.12:100|pelmaro-cli: --prepay-every 2030.12: the months between"
  "1|equal-payment $mortgage --prepay-every 12:2030.12:2029.12:100|pelmaro-cli: --prepay-every 2030.12: the last prepayment, dated 2029.12, comes before the first"
  "1|equal-payment $mortgage --prepay-every 12:2024.12:2040.12:100|pelmaro-cli: --prepay-every 2024.12: no payment of the monthly part is dated 2024.12"
  "1|equal-payment $mortgage --prepay-every 12:2060.1:2070.1:100|pelmaro-cli: --prepay-every 2060.1: no payment"
  "1|equal-payment $mortgage --prepay-every 12:2025.1:2059.1:6|pelmaro-cli: --prepay-every 2034.1: the prepayment does not cover the principal part of the next payment, 60100 yen"
  "1|equal-payment $mortgage --prepay-every 12:2030.12:100|pelmaro-cli: --prepay-every 12:2030.12:100: expected MONTHS:FROM:TO:AMOUNT"
  "1|equal-payment $mortgage --prepay-every 12:2030.12:2040.12:100:|pelmaro-cli: --prepay-every"
  "1|equal-payment $mortgage --prepay-every 12:2030.12:2060.12:300 --prepay 2050.1:10|pelmaro-cli: --prepay 2050.1: no payment of the monthly part is dated 2050.1"
  "1|equal-payment $mortgage --finish-by 2029.12 --prepay-at 2030.1|pelmaro-cli: --finish-by 2029.12: no prepayment can end the loan before it is made, after the payment of 2030.1"
  "1|equal-payment $mortgage --bonus 300 --finish-by 2045.3 --prepay-at 2030.1|pelmaro-cli: --finish-by 2045.3: the bonus part, which prepayments do not shorten, is repaid until 2059.12"
  "1|equal-payment $mortgage --finish-by 2045.3 --prepay-at 2024.12|pelmaro-cli: --prepay-at 2024.12: no payment of the monthly part is dated 2024.12"
  "1|equal-payment $mortgage --finish-by 2045 --prepay-at 2030.1|pelmaro-cli: --finish-by 2045: expected a month"
  "1|equal-payment $mortgage --finish-by 2045.3 --prepay-at 2030.1:each:12:2040.1|pelmaro-cli: --prepay-at 2030.1:each:12:2040.1: expected DATE[:every:MONTHS:TO]"
  "2|equal-payment $mortgage --finish-by 2045.3|pelmaro-cli: --finish-by and --prepay-at go together"
  "2|equal-principal $mortgage --prepay-at 2030.1|pelmaro-cli: --finish-by and --prepay-at go together"
  "2|compare $mortgage --finish-by 2045.3 --prepay-at 2030.1|pelmaro-cli: unknown option '--finish-by'"
)
check_failures "${failures[@]}"

finish
