#!/bin/bash
# pelmaro-cli's rates that rise: shifts by so many points, and rise
# scenarios side by side, each against the same plan with its rates
# written out as rate changes, in every output.
source "$(dirname "$0")/check.sh"
cd "$work" || exit 1

loan="--amount 3000 --year 2025 --month 1 --count 420"

# A shift is the exact sum of the rate in force and its points.
"$cli" equal-payment $loan --rate 1.2 --rate-change 2028.1:2 --rate-shift 2030.4:-0.25 \
  --format csv > shifted.csv
"$cli" equal-payment $loan --rate 1.2 --rate-change 2028.1:2 --rate-change 2030.4:1.75 \
  --format csv > written.csv
check "a shift after a rate change is that rate less the points" cmp -s shifted.csv written.csv
check "the plan has its rows" test "$(wc -l < shifted.csv)" -eq 421
"$cli" equal-payment $loan --rate 1.2 --rate-shift 2030.4:+0.5 > shifted.txt
check "the listing's note shows the new rate as a rate change's" \
  grep -qF "金利変更 1.7％" shifted.txt
"$cli" equal-payment $loan --rate 1.2 --rate-shift 2030.4:+0.5 --export - | iconv -f CP932 -t UTF-8 > shifted-export.txt
check "the export lists the shift among the options" grep -qF "金利の増減　　：2030年4月 +0.5％" shifted-export.txt
"$cli" equal-payment $loan --rate 1.2 --rate-change 2030.4:+1 --format csv > signed.csv
"$cli" equal-payment $loan --rate 1.2 --rate-change 2030.4:1 --format csv > one.csv
check "--rate-change DATE:+1 still means 1 %" cmp -s signed.csv one.csv
check "a rate of 1 % has its rows" test "$(wc -l < one.csv)" -eq 421

# A rise of +1 is the plan with its rates written out, in every output:
# the same bytes once the column's heading is that of the written-out plan.
own="--rate 1.2 --rate-change 2035.1:2 --rate-shift 2037.1:+0.5 --bonus 300 --prepay 2040.1:300"
plusone="--rate 1.2 --rate-change 2030.4:2.2 --rate-change 2035.1:3 --rate-change 2037.1:3.5 --bonus 300 --prepay 2040.1:300"
for format in text csv json; do
  "$cli" equal-payment $loan $own --rise 1 --rise-from 2030.4 --format $format --summary yearly > risen.$format
  "$cli" equal-payment $loan $plusone --rise 0 --rise-from 2030.4 --format $format --summary yearly > plusone.$format
  check "$format: the scenario is there" grep -qE '[+]1%|"rise": 1,' risen.$format
  check "$format: +1 is the plan with its rates written out" \
    cmp -s <(sed 's/+1%/+0%/; s/"rise": 1,/"rise": 0,/' risen.$format) plusone.$format
done
"$cli" equal-payment $loan $own --rise 1 --rise-from 2030.4 --chart - > risen.svg
"$cli" equal-payment $loan $plusone --rise 0 --rise-from 2030.4 --chart - > plusone.svg
check "chart: one labelled line" test "$(grep -c '<polyline class="payment"' risen.svg)" -eq 1
check "chart: +1 is the plan with its rates written out" \
  cmp -s <(sed 's/+1%/+0%/' risen.svg) plusone.svg
"$cli" equal-payment $loan $own --rise 1 --rise-from 2030.4 --export - | iconv -f CP932 -t UTF-8 > risen-export.txt
"$cli" equal-payment $loan $plusone --rise 0 --rise-from 2030.4 --export - | iconv -f CP932 -t UTF-8 > plusone-export.txt
check "export: +1's table is the plan with its rates written out" \
  cmp -s <(sed -n '/^ *+1%$/,$p' risen-export.txt | sed 's/+1%/+0%/') <(sed -n '/^ *+0%$/,$p' plusone-export.txt)
check "export: the terms, then the options and the rise, then the table" \
  test "$(sed -n '1p;/^金利上昇/p' risen-export.txt | tr -d '\r')" = "$(printf '%s\n' \
    '借りたお金：3000,0000円' '金利上昇　　　：2030年4月から+1％')"

# With the tax credit, each scenario's credit is that of its own year-end
# balances, and the table and CSV show it with the cost after it.
credit="--move-in 2025 --standard certified"
"$cli" equal-payment $loan $own $credit --rise 0,1 --rise-from 2030.4 --format json > credit.json
"$cli" equal-payment $loan $plusone $credit --format json > plusone-credit.json
check "a risen plan's credit is its written-out plan's" \
  test "$(jq '.scenarios[1].summary | [.tax_credit_total, .net_cost]' -c credit.json)" = \
    "$(jq '.summary | [.tax_credit_total, .net_cost]' -c plusone-credit.json)"
"$cli" equal-payment $loan $own $credit --rise 0,1 --rise-from 2030.4 --format csv > credit.csv
check "csv: the credit's two columns" \
  test "$(head -n 1 credit.csv | tr -d '\r' | cut -d, -f10-)" = "tax_credit_total,net_cost"
"$cli" equal-payment $loan $own $credit --rise 0,1 --rise-from 2030.4 > credit.txt
check "text: 控除合計 and 実質負担" test "$(grep -c '^控除合計\|^実質負担' credit.txt)" -eq 2

# A rise of 0 is the plan as given.
"$cli" equal-payment $loan $own --format json > plan.json
"$cli" equal-payment $loan $own --rise 0,0.5 --rise-from 2030.4 --format json > zero.json
check "+0% is the plan as given" \
  test "$(jq -c '.scenarios[0].summary' zero.json)" = "$(jq -c .summary plan.json)"
check "the scenarios in the order given" \
  test "$(jq -c '[.scenarios[].rise]' zero.json)" = "[0,0.5]"

# The staircase is its rate changes written out; steps after the last
# payment are dropped and the heading counts those that applied.
short="--amount 3000 --year 2025 --month 1 --count 36 --rate 1.2"
"$cli" equal-payment $short --rise-step 0.25 --rise-every 12 --rise-times 8 --rise-from 2025.4 \
  --format csv > staircase.csv
"$cli" equal-payment $short --rate-change 2025.4:1.45 --rate-change 2026.4:1.7 \
  --rate-change 2027.4:1.95 --rise 0 --rise-from 2025.4 --format csv > steps.csv
check "the staircase stands beside +0% and is its rate changes written out" \
  test "$(sed -n '2p;3p' staircase.csv | cut -d, -f1 | tr -d '\r' | paste -sd' ')" = "+0% +0.25%×3回"
check "the staircase's figures are those of its rate changes" \
  test "$(sed -n 3p staircase.csv | cut -d, -f2-)" = "$(sed -n 2p steps.csv | cut -d, -f2-)"
"$cli" equal-payment $short --rise-step 0.25 --rise-every 12 --rise-times 2 --rise-from 2025.4 \
  --review five-year > fiveyear.txt
check "under the five-year review the table shows the largest unpaid interest" \
  grep -q "^未払利息の最大：" fiveyear.txt
"$cli" equal-payment $loan --rate 1.5 --rise 0,0.5,1,2 --rise-from 2030.4 > four.txt
check "text: one column each, headed by the rise" \
  test "$(head -n 1 four.txt | tr -s ' ')" = " +0% +0.5% +1% +2%"
check "text: eight rows of figures" test "$(wc -l < four.txt)" -eq 8

failures=(
  "1|equal-payment $loan --rate 1.2 --rate-shift 2030.4:-1.2|--rate-shift 2030.4: the rate must be more than 0 %"
  "1|equal-principal $loan --rate 9.9999 --rate-shift 2030.4:+0.1|--rate-shift 2030.4: a rate would then take more than the 6 characters"
  "1|equal-payment $loan --rate 1.2 --rate-change 2030.4:2 --rate-shift 2030.4:+1|--rate-shift 2030.4: the rate changes twice"
  "1|equal-payment $loan --rate 1.2 --rate-shift 2030.4:+1 --rate-shift 2030.4:+1|--rate-shift 2030.4: the rate changes twice"
  "1|equal-payment $loan --rate 1.2 --rate-shift 2030.4:+1%|--rate-shift 2030.4:+1%: expected DATE:POINTS"
  "1|equal-payment $loan --rate 1.2 --rise 1|--rise-from: give the date"
  "1|equal-payment $loan --rate 1.2 --rise 1 --rise-from 2099.1|--rise-from 2099.1: no payment is dated 2099.1"
  "1|equal-payment $loan --rate 1.2 --rise-from 2030.4|--rise-from: no rise is given"
  "1|equal-payment $loan --rate 1.2 --rise 0,1,2,3,4 --rise-from 2030.4|--rise: at most 4 scenarios"
  "1|equal-payment $loan --rate 1.2 --rise 1,1 --rise-from 2030.4|--rise 1: the rise is given twice"
  "1|equal-payment $loan --rate 1.2 --rise 11 --rise-from 2030.4|--rise 11: the rise must be from 0 to 10 points"
  "1|equal-principal $loan --rate 9.9999 --rise 0.1 --rise-from 2030.4|--rise 0.1: a rate would then take more than the 6 characters"
  "1|equal-payment $loan --rate 1.2 --rise-step 1 --rise-every 12 --rise-from 2030.4|--rise-times: a staircase needs"
  "2|compare $loan --rate 1.2 --rise 1 --rise-from 2030.4|--rise"
  "2|equal-payment $loan --rate 1.2 --rise 0,1 --rise-from 2030.4 --finish-by 2050.1 --prepay-at 2030.1|--finish-by and --prepay-at ask of one plan"
)
check_failures "${failures[@]}"

finish
