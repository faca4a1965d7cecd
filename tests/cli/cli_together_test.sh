#!/bin/bash
# pelmaro-cli together: loans taken together, each written as its own
# method command after a --, summed month by month; its outputs against each
# loan's own command, and its usage errors.
source "$(dirname "$0")/check.sh"
sums="python3 $(realpath "$(dirname "$0")")/together_sums.py"
cd "$work" || exit 1

# A mix loan of 3,000万円 borrowed together: a fixed part with a bonus part,
# and a variable part whose rate rises, with a prepayment.
fixed=(equal-payment --label 固定 --amount 1500 --year 2025 --month 4 --rate 1.4 --count 420)
variable=(equal-payment --label 変動 --amount 1500 --year 2025 --month 4 --rate 0.6 --count 420
          --rate-change 2031.4:2.6)

# The first combined payment is 45,196 + 39,604.
"$cli" together --format csv -- "${fixed[@]}" -- "${variable[@]}" > mix.csv
check "a mix loan exits 0" test $? -eq 0
check "the fixed part pays 45,196 first, the variable part 39,604, together 84,800" \
  test "$(awk -F, '$3 == "2025-04" { printf "%s %s ", $1, $5 }' mix.csv)" = \
       "固定 45196 変動 39604 combined 84800 "
"$cli" together -- "${fixed[@]}" -- "${variable[@]}" > mix.txt
check "the listing names each loan and its borrower" \
  test "$(grep -c -e '^ローン1：固定（本人）$' -e '^ローン2：変動（本人）$' mix.txt)" -eq 2
check "the listing's first month shows both payments and their sum" \
  grep -qE '45,?196.*39,?604.*8,?4800' <(tr -d ',' < mix.txt)

# Each output of together holds each loan's own rows, and combined rows that
# are their sums month by month, against the loans' own commands.
without_label() {  # WORDS...: a loan's words as its own command takes them
  local words=() skip=''
  for word in "$@"; do
    if [[ -n $skip ]]; then skip=''
    elif [[ $word == --label || $word == --borrower ]]; then skip=yes
    else words+=("$word")
    fi
  done
  printf '%s\n' "${words[@]}"
}
# check_sums NAME LOAN_WORDS... (loans separated by --): every format.
check_sums() {
  local name=$1 loan=() i=0
  rm -f own.*
  shift
  for word in "$@" --; do
    if [[ $word == -- ]]; then
      mapfile -t loan < <(without_label "${loan[@]}")
      for format in csv json; do
        "$cli" "${loan[@]}" --format $format > "own.$i.$format"
      done
      loan=() i=$((i + 1))
    else
      loan+=("$word")
    fi
  done
  for format in csv json; do
    "$cli" together --format $format -- "$@" > together.$format
    check "$name: together --format $format exits 0" test $? -eq 0
    $sums $format together.$format own.*.$format >&2
    check "$name: $format holds each loan's own rows and their sums month by month" test $? -eq 0
  done
  "$cli" together -- "$@" > together.txt
  $sums text together.txt together.json >&2
  check "$name: the listing's lines are the combined rows" test $? -eq 0
}
mix_plan=(--bonus 300 -- "${variable[@]}" --prepay 2030.12:300:reduce --bonus 200 --bonus-months 12)
check_sums "mix loan" "${fixed[@]}" "${mix_plan[@]}"

# A pair loan: two borrowers, two methods, borrowed months apart. Months in
# which only one loan pays, and the month of one loan's prepayment and the
# other's payment.
first=(equal-payment --label 夫 --borrower 夫 --amount 2000 --year 2025 --month 1 --rate 0.8
       --count 360 --prepay 2025.6:100)
second=(equal-principal --label 妻 --borrower 妻 --amount 1000 --year 2025 --month 6 --rate 1.1
        --count 300 --interest twelfths)
check_sums "pair loan" "${first[@]}" -- "${second[@]}"
"$cli" together --format csv -- "${first[@]}" -- "${second[@]}" > pair.csv
check "before the second loan is borrowed, a combined month is the first loan's" \
  test "$(awk -F, '$1 == "combined" && $3 == "2025-01" { print $2, $5 }' pair.csv)" = \
       "1 $(awk -F, '$1 == "夫" && $3 == "2025-01" { print $5 }' pair.csv)"
check "the month of the prepayment and the second loan's first payment is one combined row" \
  test "$(awk -F, '$1 == "combined" && $3 == "2025-06" { print $2 }' pair.csv)" = 6
check "the first loan has its prepayment row that month" \
  test "$(awk -F, '$1 == "夫" && $3 == "2025-06"' pair.csv | wc -l)" -eq 2

# A loan asked how much to prepay to be done by a month is the plan made
# with the answer, as its own command lists it; beside it a loan under the
# five-year review with recurring prepayments and fees.
answered=(equal-payment --amount 2000 --year 2025 --month 1 --rate 1 --count 420
          --finish-by 2050.12 --prepay-at 2030.1)
reviewed=(equal-payment --amount 1000 --year 2025 --month 3 --rate 0.5 --count 360 --review five-year
          --rate-change 2027.3:3 --prepay-every 12:2028.3:2034.3:20:reduce --fee-rate 2.2)
check_sums "finish-by and five-year review" "${answered[@]}" -- "${reviewed[@]}"

# Each borrower's credit comes with the borrower's first loan: a pair loan
# has two, each its own loan's; a mix loan's one counts both balances.
credit=(--move-in 2025 --standard zeh)
his=(--amount 3000 --year 2025 --month 1 --rate 0.8 --count 420)
hers=(--amount 2000 --year 2025 --month 1 --rate 0.8 --count 420)
"$cli" together --format json -- equal-payment --borrower 夫 "${his[@]}" "${credit[@]}" \
  -- equal-payment --borrower 妻 "${hers[@]}" "${credit[@]}" > credits.json
check "a pair loan has each borrower's credit, as each loan's own command gives it" \
  test "$(jq -c '[.combined.summary.tax_credits[] | [.borrower, .tax_credit_total]]' credits.json)" = \
       "$(jq -nc --argjson his "$("$cli" equal-payment "${his[@]}" "${credit[@]}" --format json | jq .summary.tax_credit_total)" \
                 --argjson hers "$("$cli" equal-payment "${hers[@]}" "${credit[@]}" --format json | jq .summary.tax_credit_total)" \
                 '[["夫", $his], ["妻", $hers]]')"
"$cli" together -- equal-payment "${his[@]}" "${credit[@]}" -- equal-payment "${hers[@]}" > credit.txt
check "a mix loan's listing has its borrower's one credit" \
  test "$(grep -c '^控除合計（本人）：' credit.txt)" -eq 1

# A single loan gives its own figures.
single=(equal-principal --amount 3000 --year 2025 --month 1 --rate 3 --count 360)
check_sums "a single loan" "${single[@]}"
"$cli" together --format json -- "${single[@]}" > single.json
check "a loan without --label and --borrower is ローン1 of 本人" \
  test "$(jq -r '.loans[0] | .label + .borrower' single.json)" = "ローン1本人"
check "its combined summary is its own" \
  test "$(jq '.combined.summary.total_payment' single.json)" = \
       "$("$cli" "${single[@]}" --format json | jq .summary.total_payment)"

# --summary yearly sums the combined rows by calendar year.
"$cli" together --format csv --summary yearly -- "${fixed[@]}" -- "${variable[@]}" > yearly.csv
check "yearly: 2025 pays nine combined payments" \
  grep -q "^combined,2025,$(awk -F, '$1 == "combined" && $3 ~ /^2025-/ { sum += $5 } END { print sum }' mix.csv)," \
    <(tr -d '\r' < yearly.csv)

# The export document is Shift-JIS, and - prints it instead of the listing.
"$cli" together --export mix-export.txt -- "${fixed[@]}" -- "${variable[@]}" > listed.txt
check "--export FILE still lists" cmp -s mix.txt listed.txt
check "the export document decodes from Shift-JIS" iconv -f CP932 -t UTF-8 mix-export.txt -o decoded.txt
check "it names the loans" grep -qF "ローン2：変動（本人）" decoded.txt
check "it is not UTF-8" test "$(iconv -f UTF-8 -t UTF-8 mix-export.txt 2>/dev/null | wc -c)" -ne "$(wc -c < mix-export.txt)"
"$cli" together --export - -- "${fixed[@]}" -- "${variable[@]}" > printed-export.txt
check "--export - prints the same document" cmp -s mix-export.txt printed-export.txt
"$cli" together --chart mix.svg -- "${fixed[@]}" -- "${variable[@]}" > /dev/null
check "--chart draws an SVG file labelled with the loans" grep -q "変動" mix.svg

# Each loan's warning of unsound rows says whose it is.
small="--amount 1 --year 2004 --month 1 --rate 1 --count 12"
"$cli" together -- equal-payment --label 小 $small -- equal-payment $small > /dev/null 2> warned.txt
check "unsound rows still exit 0" test $? -eq 0
check "each loan's warning names the loan" \
  test "$(grep -o '^.*　注意' warned.txt | paste -sd ' ')" = "小　注意 ローン2　注意"

# A loan that its own command refuses is named by its position and label,
# with that command's own message; the loans before it are read.
loan="--amount 1000 --year 2025 --month 4 --rate 1 --count 12"
# arguments | exit status | standard error, its lines separated by ';'
invalid=(
  "together -- equal-payment $loan -- equal-payment --label 変動 $loan --rate-change 2030.1:2|1|pelmaro-cli: loan 2 (変動): --rate-change 2030.1: no payment is dated 2030.1"
  "together -- equal-payment --amount 1,000 --year 2025 --month 4 --rate 1 --count 12|1|「不正な入力」または「入力されていない項目」があります！;pelmaro-cli: loan 1: --amount '1,000': whole 10,000-yen units from 1 to 100000"
  "together -- equal-payment --amount 1000 --year 2025 --month 4 --rate 1,5 --count 12 -- equal-principal --label B $loan --bonus 600|1|pelmaro-cli: loan 1: --rate '1,5': read as 1 % (',5' ignored);pelmaro-cli: loan 2 (B): --bonus: the bonus part can be at most half the amount borrowed, 5000000 yen"
  "together -- equal-payment $loan --label ☃☃|1|pelmaro-cli: loan 1 (☃☃): --label '☃☃': Shift-JIS lacks a character of it"
  "together -- equal-payment $loan --label 固定"$'\xff'"|1|pelmaro-cli: loan 1 (固定\\xff): --label '固定\\xff': Shift-JIS lacks a character of it"
  "together --export e.txt -- equal-payment $loan --borrower ☃|1|pelmaro-cli: the loans cannot be written in Shift-JIS"
  "together -- equal-payment $loan --finish-by 2025.10|2|pelmaro-cli: loan 1: --finish-by and --prepay-at go together"
  # What makes the loans impossible together.
  "together -- equal-payment $loan --label 一二三四五六七八九十壱|1|pelmaro-cli: loan 1 (一二三四五六七八九十壱): --label 一二三四五六七八九十壱: a label can be at most 10 characters"
  "together -- equal-payment $loan --label 固定 -- equal-payment $loan --label 固定|1|pelmaro-cli: loan 2 (固定): --label 固定: loan 1 has this label already"
  "together -- equal-payment $loan -- equal-principal $loan --yearly|1|pelmaro-cli: loan 2: --yearly: a loan repaid once a year cannot go together with loan 1, repaid every month"
  "together -- equal-principal $loan --yearly -- equal-payment $loan|1|pelmaro-cli: loan 1: --yearly: a loan repaid once a year cannot go together with loan 2, repaid every month"
  "together -- equal-payment $loan --label combined|1|pelmaro-cli: loan 1 (combined): --label combined: names the combined rows in the CSV: give the loan another label"
  # A control character would reach the listing's lines and the terminal raw.
  "together -- equal-payment $loan -- equal-payment $loan --label 固定"$'\e'"[2J|1|pelmaro-cli: loan 2 (固定\\x1b[2J): --label 固定\\x1b[2J: holds a control character (a line break, a tab or the like)"
  "together -- equal-payment $loan --borrower 妻"$'\e'"]0;x|1|pelmaro-cli: loan 1: --borrower 妻\\x1b]0;x: holds a control character (a line break, a tab or the like)"
  "together -- equal-payment $loan -- equal-principal $loan --move-in 2025 --standard zeh|2|pelmaro-cli: loan 2: --move-in is given once for each borrower, on the borrower's first loan (loan 1)"
)
for row in "${invalid[@]}"; do
  IFS='|' read -r arguments expected lines <<<"$row"
  # shellcheck disable=SC2086
  "$cli" $arguments > out.txt 2> err.txt
  status=$?
  check "$arguments: exits $expected" test "$status" -eq "$expected"
  check "$arguments: says '$lines' (got '$(paste -sd ';' err.txt)')" \
    test "$(paste -sd ';' err.txt)" = "$lines"
  check "$arguments: prints nothing" test ! -s out.txt
done

# A line break or a tab, which the table above cannot hold, is refused too.
"$cli" together -- equal-payment $loan --label $'固定\n変動' > out.txt 2> err.txt
check "a line break in a label exits 1" test $? -eq 1
check "its message shows the line break escaped, on one line" \
  test "$(cat err.txt)" = 'pelmaro-cli: loan 1 (固定\x0a変動): --label 固定\x0a変動: holds a control character (a line break, a tab or the like)'
"$cli" together -- equal-payment $loan --borrower $'夫\t妻' > out.txt 2> err.txt
check "a tab in a borrower exits 1" test $? -eq 1
check "its message shows the tab escaped" \
  test "$(cat err.txt)" = 'pelmaro-cli: loan 1: --borrower 夫\x09妻: holds a control character (a line break, a tab or the like)'

# Usage errors: what goes where, how many loans, and words a loan takes.
failures=(
  "2|together|pelmaro-cli: no loan given: each loan follows --"
  "2|together --format csv|pelmaro-cli: no loan given: each loan follows --"
  "2|together -- equal-payment $loan -- equal-payment $loan -- equal-payment $loan -- equal-payment $loan -- equal-payment $loan|pelmaro-cli: 5 loans given: at most 4 go together"
  "2|together --label 固定 -- equal-payment $loan|pelmaro-cli: --label is a loan's own: give it after that loan's --"
  "2|together --borrower 妻 -- equal-payment $loan|pelmaro-cli: --borrower is a loan's own: give it after that loan's --"
  "2|together -- equal-payment $loan --format csv|pelmaro-cli: loan 1: --format is for all the loans: give it before the first --"
  "2|together -- equal-payment $loan -- equal-payment $loan --summary yearly|pelmaro-cli: loan 2: --summary is for all the loans: give it before the first --"
  "2|together -- equal-payment $loan --chart c.svg|pelmaro-cli: loan 1: --chart is for all the loans: give it before the first --"
  "2|together -- equal-principal $loan --export e.txt|pelmaro-cli: loan 1: --export is for all the loans: give it before the first --"
  "2|together -- equal-payment $loan --rise 0,1 --rise-from 2025.6|pelmaro-cli: loan 1: --rise makes several plans of one loan: together takes none"
  "2|together -- equal-payment $loan --rise-step 0.1 --rise-every 12 --rise-times 2 --rise-from 2025.6|pelmaro-cli: loan 1: --rise-from makes several plans of one loan: together takes none"
  "2|together --summary tax-credit -- equal-payment $loan|pelmaro-cli: --summary 'tax-credit': yearly"
  "2|together --|pelmaro-cli: loan 1: no command given"
  "2|together -- compare $loan|pelmaro-cli: loan 1: unknown command 'compare'"
  "2|together -- equal-payment $loan -- equal-payment $loan --amount 2|pelmaro-cli: loan 2: --amount given twice"
  "2|together -- equal-payment $loan --label A --label B|pelmaro-cli: loan 1: --label given twice"
  "2|together -- equal-payment $loan --interest days|pelmaro-cli: loan 1: unknown option '--interest'"
  "2|together --export - --format csv -- equal-payment $loan|pelmaro-cli: --export - and --format csv both print to standard output"
  "2|equal-payment $loan --label 固定|pelmaro-cli: unknown option '--label'"
)
check_failures "${failures[@]}"

# The help says what -- does here, and each loan's own options.
"$cli" together --help > help.txt
check "together --help exits 0" test $? -eq 0
check "the help says that -- separates loans" grep -qF -- "Here -- separates loans" <(tr '\n' ' ' < help.txt | tr -s ' ')
check "the help lists --label and --borrower" test "$(grep -cE '^  --(label|borrower) ' help.txt)" -eq 2
"$cli" together -- equal-principal --help > loan-help.txt
check "a loan's help is its method's, with its own options" \
  grep -q -e '^Usage: pelmaro-cli together -- equal-principal' loan-help.txt
check "a loan's help shows no output option" test "$(grep -cE '^  --(format|export|rise) ' loan-help.txt)" -eq 0

finish
