#!/bin/bash
# pelmaro-cli's plans and the questions beside them, checked against
# lenders' published figures and against the schedules' own totals.
source "$(dirname "$0")/check.sh"
cd "$work" || exit 1

mortgage="--amount 3000 --year 2025 --month 1 --rate 2 --count 420"

# A housing-loan site's table: 3,000万円 at 2 % over 35 years with 300万円
# repaid from bonuses pays 89,440 a month and 59,798 more in bonus months.
"$cli" equal-payment $mortgage --bonus 300 --format json > bonus.json
check "a bonus plan exits 0" test $? -eq 0
check "ordinary months pay 89,440" \
  test "$(jq '.rows[0] | [.kind, .payment] | join(" ")' -r bonus.json)" = "monthly 89440"
check "the first bonus month pays 89,440 + 59,798" \
  test "$(jq -r '[.rows[] | select(.kind == "bonus")][0] | [.date, .payment] | join(" ")' bonus.json)" = "2025-06 149238"
check "the payments add up to the total" \
  test "$(jq '[.rows[].payment] | add' bonus.json)" = "$(jq .summary.total_payment bonus.json)"

# Without plan options every format holds the calculators' own rows.
typical="--amount 1000 --year 2004 --month 4 --rate 3 --count 12"
"$cli" equal-payment $typical --format csv > plain.csv
check "csv: header and the calculators' first row" \
  test "$(head -n 2 plain.csv | tr -d '\r')" = "$(printf '%s\n' \
    period,date,kind,payment,principal,interest,unpaid_interest,balance,sound \
    1,2004-04,monthly,846936,821936,25000,0,9178064,1)"
check "csv: CRLF line ends, one line per payment" test "$(grep -c $'\r$' plain.csv)" -eq 13
"$cli" equal-payment $typical --format json > plain.json
check "json: the calculators' total" test "$(jq .summary.total_payment plain.json)" = 10163239
"$cli" equal-payment $typical --export - > calculators-document.txt
"$cli" equal-payment $typical --format json --export document.txt > /dev/null
check "without plan options the export is the calculators' document" \
  cmp -s calculators-document.txt document.txt
"$cli" equal-payment $typical --format text --summary yearly > yearly.txt
check "--summary yearly lists the two calendar years" \
  test "$(grep -c '^　200[45]　' yearly.txt)" -eq 2
"$cli" equal-payment $typical --summary yearly --format csv > yearly.csv
check "yearly csv: 2004 pays nine instalments" \
  test "$(sed -n 2p yearly.csv | tr -d '\r')" = "2004,7622424,7471835,150589,2528165"

# Equal principal's last payment repays the rest of the balance: what the
# rows repay adds up to the amount in every machine-readable output, while
# the listing shows the share, as the calculator does.
principal="--amount 3000 --year 2025 --month 1 --rate 3 --count 360"
"$cli" equal-principal $principal --format csv > principal.csv
check "csv: the last row repays the rest" test "$(tail -n 1 principal.csv | tr -d '\r')" = \
  "360,2054-12,monthly,83665,83453,212,0,0,1"
check "csv: the principal adds up to the amount" \
  test "$(awk -F, 'NR > 1 { sum += $5 } END { print sum }' principal.csv)" = 30000000
"$cli" equal-principal $principal --format json --summary yearly > principal.json
check "json: the principal adds up to the amount" \
  test "$(jq '[.rows[].principal] | add' principal.json)" = 30000000
check "json: so do the years" test "$(jq '[.yearly[].principal] | add' principal.json)" = 30000000
"$cli" compare $principal --summary yearly --format csv > principal-compare.csv
check "compare: each method's years repay the amount" \
  test "$(awk -F, 'NR > 1 { sum[$1] += $4 } END { print sum["equal-payment"], sum["equal-principal"] }' \
    principal-compare.csv)" = "30000000 30000000"
"$cli" equal-principal $principal > principal.txt
check "the listing shows the share in the last row" \
  grep -qx "　2054.12　|　 83665　|　83333　|　  212　|　       0　|" principal.txt

# A plan in text, and its export in Shift-JIS with CRLF line ends.
plan=(equal-payment --amount 1000 --year 2025 --month 1 --rate 1.35 --count 240
      --prepay 2029.12:100 --rate-change 2030.1:2)
"$cli" "${plan[@]}" --export plan.txt > listing.txt
check "a plan with an export exits 0" test $? -eq 0
check "the listing notes the prepayment" grep -q '繰上げ返済' listing.txt
check "the listing notes the rate change" grep -q '金利変更' listing.txt
check "the listing ends with its summary" grep -q '^完済年月' listing.txt
check "the export is Shift-JIS" bash -c "iconv -f CP932 -t UTF-8 plan.txt > plan-utf8.txt"
check "the export has CRLF line ends" test "$(grep -c $'\r$' plan.txt)" -ge 200
check "the export states the plan's options" grep -q '繰上げ返済' plan-utf8.txt

# A lender's example: repaying the whole balance after the 60th payment
# saves 815,105 yen of interest.
"$cli" equal-payment --amount 1000 --year 2025 --month 1 --rate 1.35 --count 240 \
  --prepay 2029.12:1000 --format json > full.json
check "full repayment saves 815,105 yen" test "$(jq .summary.interest_saved full.json)" = 815105

# The same loan both ways: each side's totals are its own schedule's.
"$cli" compare --amount 3000 --year 2025 --month 1 --rate 1.5 --count 420 --format json > compare.json
for method in equal-payment equal-principal; do
  "$cli" $method --amount 3000 --year 2025 --month 1 --rate 1.5 --count 420 --format json > $method.json
  side=${method/-/_}
  check "compare: $method's total is its schedule's" \
    test "$(jq .$side.total_payment compare.json)" = "$(jq .summary.total_payment $method.json)"
done
check "compare: the difference in interest" \
  test "$(jq '.equal_payment.total_interest - .equal_principal.total_interest' compare.json)" = \
       "$(jq .interest_difference compare.json)"
"$cli" compare --amount 3000 --year 2025 --month 1 --rate 1.5 --count 420 > compare.txt
check "compare: a table with 利息差額" grep -q '利息差額' compare.txt
"$cli" compare --amount 100000 --year 2000 --month 1 --rate 5000 --count 1000 > /dev/null 2> compare-err.txt
check "compare: each method's warning names the method" \
  test "$(grep -c '^元利均等　注意: \|^元金均等　注意: ' compare-err.txt)" -eq 2

# How much can be borrowed: income 500万円, 35 %, 1 %, 420 payments.
"$cli" borrowable --income 500 --ratio 35 --rate 1 --count 420 --format json > borrowable.json
check "borrowable: 5,166万円" test "$(jq .amount borrowable.json)" = 51660000
check "borrowable: an instalment of 145,828" test "$(jq .instalment borrowable.json)" = 145828
"$cli" borrowable --income 500 --ratio 35 --rate 1 --count 420 > borrowable.txt
check "borrowable: the text names the amount" grep -q '5166万円' borrowable.txt

# A chart is a well-formed SVG file, written as safely as the export.
"$cli" equal-payment $mortgage --bonus 300 --prepay 2030.1:100 --chart chart.svg > /dev/null
check "--chart exits 0" test $? -eq 0
check "--chart writes well-formed XML" xmllint --noout chart.svg
"$cli" compare $mortgage --chart compare.svg > /dev/null
check "compare --chart writes well-formed XML" xmllint --noout compare.svg

# Only an option that changes a row makes a plan: alone, the others keep the
# calculators' listing and export, byte for byte.
"$cli" equal-payment $typical > calculators-listing.txt
for options in "--chart alone.svg" "--bonus-months 6,12" "--bonus 0" "--review five-year"; do
  # shellcheck disable=SC2086
  "$cli" equal-payment $typical $options > neutral.txt
  check "$options alone keeps the calculators' listing" cmp -s calculators-listing.txt neutral.txt
  # shellcheck disable=SC2086
  "$cli" equal-payment $typical $options --export neutral-document.txt > /dev/null
  check "$options alone keeps the calculators' export" \
    cmp -s calculators-document.txt neutral-document.txt
done
check "--chart alone still draws the chart" xmllint --noout alone.svg
"$cli" equal-principal --amount 1000 --year 2005 --month 4 --rate 3 --count 5 --yearly \
  --bonus-months 6 --interest days > yearly-neutral.txt
check "a yearly schedule takes options that make no plan" test $? -eq 0

# Banks' published equal-principal schedules charge a twelfth of the yearly
# interest a month: 2,000万円 at 1 % and 1,000万円 at 3 %, 240 payments.
"$cli" equal-principal --amount 2000 --year 2025 --month 1 --rate 1 --count 240 \
  --interest twelfths --format json > twelfths.json
check "twelfths: 2,000万円 at 1 % pays 99,999 first, 1,195,407 the first year, 22,008,226 in all" \
  test "$(jq -r '[.rows[0].payment, ([.rows[0:12][].payment] | add), .summary.total_payment] | join(" ")' twelfths.json)" = \
       "99999 1195407 22008226"
"$cli" equal-principal --amount 1000 --year 2025 --month 1 --rate 3 --count 240 \
  --interest twelfths --format csv > twelfths.csv
check "twelfths: 1,000万円 at 3 % pays 66,666 first and 54,270 at the 120th" \
  test "$(sed -n '2p;121p' twelfths.csv | cut -d, -f4 | xargs)" = "66666 54270"
"$cli" equal-principal --amount 1000 --year 2025 --month 1 --rate 3 --count 240 \
  --interest twelfths --export twelfths.txt > twelfths-listing.txt
check "twelfths: the plan listing names the convention last" \
  test "$(tail -n 2 twelfths-listing.txt | xargs)" = "完済年月　：2044年12月 利息の計算：月割り"
check "twelfths: the export names it among the options" \
  bash -c "iconv -f CP932 -t UTF-8 twelfths.txt | sed -n 6p | grep -qx \$'利息の計算：月割り\r'"
"$cli" compare --amount 2000 --year 2025 --month 1 --rate 1 --count 240 --interest twelfths \
  --format json > compare-twelfths.json
"$cli" compare --amount 2000 --year 2025 --month 1 --rate 1 --count 240 \
  --format json > compare-days.json
check "compare --interest twelfths: the equal-principal side by twelfths" \
  test "$(jq .equal_principal.total_payment compare-twelfths.json)" = 22008226
check "compare --interest twelfths: the equal-payment side as ever" \
  test "$(jq -c .equal_payment compare-twelfths.json)" = "$(jq -c .equal_payment compare-days.json)"

# Figures beyond 32 bits are never reported as sound. The unpaid interest of
# a bonus part and a monthly part sums beyond them:
steep="--amount 88981 --year 2100 --month 10 --rate 0.05 --count 420 --bonus 29151
       --bonus-months 1 --rate-change 2103.8:16.8 --rate-change 2115.9:15.6 --review five-year"
# shellcheck disable=SC2086
"$cli" equal-payment $steep --format json > steep.json 2> steep-err.txt
check "a sum beyond 32 bits: exits 0" test $? -eq 0
check "a sum beyond 32 bits: its rows are unsound" \
  test "$(jq '[.rows[] | select(.unpaid_interest < 0 and .sound)] | length' steep.json)" -eq 0
check "a sum beyond 32 bits: there are such rows" \
  test "$(jq '[.rows[] | select(.unpaid_interest < 0)] | length' steep.json)" -gt 0
check "a sum beyond 32 bits: the calculators' warning" grep -q '^注意: ' steep-err.txt
# and without its prepayment this plan's unpaid interest grows beyond them,
# so there is no interest saved.
unsaved="--amount 90000 --year 2025 --month 1 --rate 0.1 --count 420 --rate-change 2026.1:17
         --prepay 2030.1:1000:reduce --review five-year"
# shellcheck disable=SC2086
"$cli" equal-payment $unsaved > unsaved.txt 2> unsaved-err.txt
check "no interest saved: the summary leaves out its line" \
  test "$(tail -n 1 unsaved.txt)" = "完済年月　：2059年12月"
check "no interest saved: standard error says why in one line" \
  test "$(cat unsaved-err.txt)" = \
       "pelmaro-cli: no interest saved is shown: a figure of the plan without its prepayments left the 32-bit range"
# shellcheck disable=SC2086
"$cli" equal-payment $unsaved --format json 2> /dev/null > unsaved.json
check "no interest saved: JSON gives null" test "$(jq .summary.interest_saved unsaved.json)" = null

# Fees paid at borrowing: 2.2 % of 3,000万円 is 660,000 yen, and 55,000 yen
# more with --fee. They add two lines after the total and change nothing else.
"$cli" equal-payment $mortgage > no-fees.txt
"$cli" equal-payment $mortgage --fee 55000 --fee-rate 2.2 > fees.txt
check "fees: the total, the fees and the total cost" \
  test "$(tail -n 3 fees.txt)" = "$(printf '%s\n' 支払合計　：4173,8968円 諸費用　　：71,5000円 総負担額　：4245,3968円)"
check "fees alone keep the calculators' listing" test "$(head -n -2 fees.txt)" = "$(cat no-fees.txt)"
"$cli" equal-payment $mortgage --fee-rate 2.2 --format json > fees.json
check "fees: JSON's fees and total cost" \
  test "$(jq -r '[.summary.fees, .summary.total_cost - .summary.total_payment] | join(" ")' fees.json)" = "660000 660000"
"$cli" equal-payment $mortgage --bonus 300 --fee 100000 > plan-fees.txt
check "fees: a plan's summary has them after its total" \
  test "$(grep -A 3 '^支払合計' plan-fees.txt)" = "$(printf '%s\n' 支払合計　：4175,0932円 諸費用　　：10,0000円 総負担額　：4185,0932円 うち利息　：1175,0932円)"
"$cli" equal-payment $typical --fee 33000 --export fee-document.txt > /dev/null
check "fees: the export ends with them, without a line end" \
  test "$(iconv -f CP932 -t UTF-8 fee-document.txt | tail -c 56)" = "$(printf '支払合計　：1016,3239円\r\n諸費用　　：3,3000円\r\n総負担額　：1019,6239円' | tail -c 56)"
"$cli" compare $mortgage --fee-rate 2.2 --format json > compare-fees.json
check "compare: each side carries the fees" \
  test "$(jq -r '[.equal_payment.fees, .equal_principal.fees] | join(" ")' compare-fees.json)" = "660000 660000"
"$cli" compare $mortgage --fee-rate 2.2 > compare-fees.txt
check "compare: the table has the fees' rows" grep -q '^総負担額　：  4239,8968円  4118,3581円$' compare-fees.txt

# The messages of invalid plans, whole: the option as typed, its date or
# value, and what is wrong.
# arguments | standard error
messages=(
  "equal-payment $mortgage --prepay 2099.1:100|pelmaro-cli: --prepay 2099.1: no payment of the monthly part is dated 2099.1"
  "equal-payment $mortgage --prepay 2030.1:100:|pelmaro-cli: --prepay 2030.1:100:: expected DATE:AMOUNT[:shorten|:reduce] (AMOUNT in 10,000 yen, at least 1)"
  "equal-payment $mortgage --rate-change 2030.1:3 --rate-change 2030.1:4|pelmaro-cli: --rate-change 2030.1: the rate changes twice on this date"
  "equal-payment $mortgage --bonus 2000|pelmaro-cli: --bonus: the bonus part can be at most half the amount borrowed, 15000000 yen"
  "equal-payment $mortgage --fee 30000001|pelmaro-cli: --fee: the fees can be at most the amount borrowed, 30000000 yen"
  "compare $mortgage --fee-rate 101|pelmaro-cli: --fee-rate: the fees can be at most the amount borrowed, 30000000 yen"
  "equal-principal $mortgage --fee 1,000|pelmaro-cli: --fee 1,000: expected an amount in yen, digits only"
  "equal-principal $mortgage --yearly --bonus 300|pelmaro-cli: --yearly repayment takes no plan options"
  "borrowable --budget 100,000 --rate 1 --count 420|pelmaro-cli: --budgetの値「100,000」を読み取れません。月々の予算は21,4748,3647円までの整数で入力してください。"
  "borrowable --income 100001 --ratio 35 --rate 1 --count 420|pelmaro-cli: --incomeの値「100001」を読み取れません。年収は10,0000万円までの整数で入力してください。"
  "borrowable --income 500 --ratio 101 --rate 1 --count 420|pelmaro-cli: 返済負担率は100％までの整数で入力してください。"
)
for row in "${messages[@]}"; do
  IFS='|' read -r arguments expected <<< "$row"
  # shellcheck disable=SC2086
  "$cli" $arguments > /dev/null 2> err.txt
  check "$arguments: says '$expected'" test "$(cat err.txt)" = "$expected"
done

# The mortgage tax credit changes no row: its lines follow the total.
credit="--move-in 2025 --standard zeh --young-family"
"$cli" equal-payment $mortgage $credit > credit.txt
check "credit: the calculators' listing stays, its six lines after it" \
  test "$(head -n -6 credit.txt)" = "$(cat no-fees.txt)"
check "credit: the total, the credit and what the loan then costs" \
  test "$(tail -n 7 credit.txt | head -n 5)" = "$(printf '%s\n' 支払合計　：4173,8968円 控除合計　：231,5900円 実質負担　：3942,3068円 （控除額の全額を差し引いた概算） 借入限度額：4,500万円（子育て世帯・若者夫婦世帯）)"
"$cli" equal-payment $mortgage $credit --summary tax-credit --income-tax 150000 --taxable-income 1949999 > credit-years.txt
check "credit: the year table takes the taxes to their limits" \
  grep -qF '　2025　|　2940,1997　|　2940,1997　|　 20,5800　|　 15,0000　|　  5,5800　|　             0　|' credit-years.txt
check "credit: thirteen years and the sums" test "$(grep -c '^　20[23][0-9]　' credit-years.txt)" -eq 13
check "credit: within the taxes" grep -qxF '（税額の範囲で差し引いた概算）' credit-years.txt
"$cli" equal-principal $mortgage $credit --summary tax-credit --format csv > credit.csv
check "credit csv: its header, and the tax columns empty without the taxes" \
  test "$(head -n 2 credit.csv | tr -d '\r')" = "$(printf '%s\n' year,year_end_balance,base,credit,from_income_tax,from_resident_tax,unused 2025,29142864,29142864,204000,,,)"
"$cli" equal-principal --amount 3000 --year 2024 --month 4 --rate 2 --count 35 --yearly \
  --move-in 2024 --home existing --standard other --format json > credit-yearly.json
check "credit json: a yearly schedule's credit and the summary's members" \
  test "$(jq -r '[.tax_credit.cap, (.tax_credit.years | length), .summary.net_cost == .summary.total_payment - .summary.tax_credit_total] | join(" ")' credit-yearly.json)" = "20000000 10 true"
"$cli" equal-payment --amount 1000 --year 2025 --month 1 --rate 1 --count 119 --move-in 2025 --standard zeh > short.txt
check "credit: a loan under ten years gets none and says so" \
  grep -qxF '控除なし：返済期間が10年未満です（初回返済2025年1月、最終返済2034年11月）' short.txt
"$cli" equal-principal --amount 2400 --year 2025 --month 1 --rate 1 --count 240 --move-in 2025 \
  --standard zeh --prepay 2030.12:1210 > shortened.txt
check "credit: a prepayment that shortens the term under ten years ends it" \
  grep -qF '2030年から控除なし：2030年12月の繰上げ返済で返済期間が10年未満になります' shortened.txt
"$cli" compare $mortgage $credit > credit-compare.txt
check "credit: compare shows both figures for each method" \
  grep -qxF '控除合計　：   231,5900円   218,4000円' credit-compare.txt
"$cli" equal-payment $typical --move-in 2004 --standard zeh > /dev/null 2> unknown.txt
check "credit: a move-in year outside the rules says which are known" \
  grep -qxF "pelmaro-cli: --move-in 2004: the tax credit's rules are known for move-in years 2022 to 2025" unknown.txt
"$cli" equal-payment $mortgage --move-in 2025 --standard other --permit-by-2023 --price 2500 \
  --ownership-share 50 --export credit-document.txt > /dev/null
check "credit: the export lists its inputs" \
  test "$(iconv -f CP932 -t UTF-8 credit-document.txt | tail -n 7 | tr -d '\r')" = "$(printf '%s\n' 入居年　　　　：2025年 住宅　　　　　：新築、その他の住宅 建築確認が2023年12月31日まで、または登記が2024年6月30日までの住宅 負担割合　　　：100％ 持分　　　　　：50％ 取得対価　　　：2,500万円 居住用割合　　：100％)"

# Invalid plans exit 1 and name the option; usage errors exit 2.
# expected status | arguments | a word the message holds
failures=(
  "1|equal-payment $mortgage --prepay 2099.1:100|--prepay"
  "1|equal-payment $mortgage --bonus 2000|--bonus"
  "1|equal-payment $mortgage --prepay 2030.1:abc|--prepay"
  "1|equal-payment $mortgage --rate-change 2025.1:3|--rate-change"
  "1|equal-payment --amount 0 --year 2025 --month 1 --rate 2 --count 420 --bonus 1|不正な入力"
  "1|equal-payment $mortgage --prepay 2030.1:100:|--prepay"
  "1|equal-payment $mortgage --fee-rate 2.22222|--fee-rate"
  "1|borrowable --budget 10 --rate 1 --count 420|"
  "1|borrowable --budget 99999999999 --rate 1 --count 420|--budget"
  "1|borrowable --income abc --ratio 35 --rate 1 --count 420|--income"
  "1|borrowable --income 500 --ratio 35.5 --rate 1 --count 420|--ratio"
  "2|equal-principal $mortgage --yearly --bonus 300|--yearly"
  "2|equal-principal $mortgage --review five-year|five-year"
  "2|equal-principal $mortgage --yearly --interest twelfths|--yearly"
  "2|equal-principal $mortgage --interest monthly|--interest"
  "2|compare $mortgage --interest 12|--interest"
  "2|equal-payment $mortgage --interest twelfths|--interest"
  "2|equal-payment $mortgage --format xml|--format"
  "2|borrowable --budget 100000 --income 500 --ratio 35 --rate 1 --count 420|--budget"
  "2|equal-payment $mortgage --export - --chart -|--chart"
  "2|equal-payment $mortgage --export same.txt --chart same.txt|same.txt"
  "1|equal-payment $mortgage --move-in 2025|--standard"
  "1|equal-payment $mortgage --move-in 2026 --standard zeh|--move-in"
  "1|equal-payment $mortgage --move-in 2024 --standard zeh|--move-in"
  "1|equal-payment $mortgage --move-in 2025 --standard zeh --debt-share 0|--debt-share"
  "1|equal-payment $mortgage --move-in 2025 --standard zeh --ownership-share 100.5|--ownership-share"
  "1|equal-payment $mortgage --move-in 2025 --standard zeh --residential-share 50%|--residential-share"
  "1|equal-payment $mortgage --move-in 2025 --standard zeh --price 0|--price"
  "1|equal-principal $mortgage --move-in 2025 --home existing --standard other --permit-by-2023|--permit-by-2023"
  "1|compare $mortgage --move-in 2025 --standard zeh --income-tax 1e5 --taxable-income 1|--income-tax"
  "2|equal-payment $mortgage --move-in 2025 --standard zeh --income-tax 100000|--taxable-income"
  "2|equal-payment $mortgage --standard zeh|--standard"
  "2|equal-payment $mortgage --move-in 2025 --standard passive|--standard"
  "2|equal-payment $mortgage --move-in 2025 --standard zeh --home old|--home"
  "2|equal-payment $mortgage --summary tax-credit|--move-in"
  "2|equal-payment $mortgage --move-in 2025 --standard zeh --summary tax-credit --summary yearly|--summary"
  "2|equal-payment $mortgage --move-in 2025 --standard zeh --young-family=yes|--young-family"
)
check_failures "${failures[@]}"

finish
