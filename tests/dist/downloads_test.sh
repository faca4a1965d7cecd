#!/bin/bash
# The downloads in dist/ as a user gets them:
#   downloads_test.sh --dist DIR --native BUILD --win32 BUILD
# The Windows ZIP is unpacked into a temporary folder and its programs run
# from there under Wine; the Debian package is unpacked with dpkg-deb (never
# installed), its program run, its completion driven in bash and its manual
# page rendered and held against what the program writes, and lintian
# checks it; the page's folder is unpacked and opened in chromium. Each
# download must carry the licence texts of what it contains. The version
# every one of them shows is the build's own (NATIVE/version.txt); the
# listings must be the native build's, byte for byte.
set -u

usage() {
  echo "usage: $0 --dist DIR --native BUILD --win32 BUILD" >&2
  exit 2
}

dist='' native='' win32=''
while (( $# )); do
  [[ $# -ge 2 ]] || usage
  case $1 in
    --dist) dist=$2 ;;
    --native) native=$2 ;;
    --win32) win32=$2 ;;
    *) usage ;;
  esac
  shift 2
done
[[ -n $dist && -n $native && -n $win32 ]] || usage
dist=$(realpath "$dist") native=$(realpath "$native") win32=$(realpath "$win32")
root=$(realpath "$(dirname "$0")/../..")

source "$root/tests/checks.sh"

# Whether FILE, read as Notepad or a browser reads it (without a byte-order
# mark, its CR LF as LF), holds the whole text of NOTICE.
holds_notice() {  # FILE NOTICE
  python3 - "$@" <<'EOF'
import sys
text = open(sys.argv[1], encoding="utf-8-sig").read().replace("\r\n", "\n")
sys.exit(open(sys.argv[2], encoding="utf-8").read() not in text)
EOF
}
notices=$root/packaging/notices

wine_run() {  # PROGRAM [ARGS...]
  "$root/scripts/wine-test.sh" --prefix "$win32/wine-headless" "$@"
}

version=$(<"$native/version.txt")
zip=$dist/pelmaro-$version-win32.zip
deb=$dist/pelmaro-cli_${version}_$(dpkg --print-architecture).deb
typical=(equal-payment --amount 1000 --year 2004 --month 4 --rate 3 --count 12)
"$native/cli/pelmaro-cli" "${typical[@]}" >"$work/typical-listing.txt" ||
  check "the native build lists the typical request" false

# The checksums cover every download and hold.
check "the ZIP is there" test -f "$zip"
check "the package is there" test -f "$deb"
listed=$(awk '{ print $2 }' "$dist/SHA256SUMS" | sort)
present=$(cd "$dist" && ls | grep -vx SHA256SUMS | sort)
check "SHA256SUMS lists every download" test "$listed" == "$present"
check "SHA256SUMS holds" bash -c "cd '$dist' && sha256sum --quiet -c SHA256SUMS"

# The ZIP: one folder of two programs, a README and the notices, which
# Notepad reads.
folder=pelmaro-$version-win32
check "the ZIP holds $folder/ with the programs, the README and the notices" \
  test "$(unzip -Z1 "$zip" | tr '\n' ' ')" == \
  "$folder/pelmaro.exe $folder/pelmaro-cli.exe $folder/README.txt $folder/NOTICE.txt "
unzip -q "$zip" -d "$work/windows-zip"
check "the ZIP unpacks into one folder, $folder" test "$(ls "$work/windows-zip")" == "$folder"
windows=$work/windows-zip/$folder
readme=$windows/README.txt
for text in README.txt NOTICE.txt; do
  file=$windows/$text
  check "$text begins with a UTF-8 byte-order mark" \
    test "$(head -c 3 "$file" | od -An -tx1 | tr -d ' ')" == efbbbf
  check "$text is UTF-8" iconv -f UTF-8 -t UTF-8 -o /dev/null "$file"
  check "every line of $text ends with CR LF" \
    test "$(grep -c $'\r$' "$file")" -eq "$(wc -l <"$file")"
  check "$text ends with a line end" test "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' ')" == 0d0a
done
check "README.txt says the ZIP unpacks into $folder" test "$(grep -c -F "$folder" "$readme")" -ge 2
check "README.txt holds the licence of LICENSE" holds_notice "$readme" "$root/LICENSE"
for notice in mingw-w64 cli11; do
  check "NOTICE.txt holds the notice of $notice" holds_notice "$windows/NOTICE.txt" "$notices/$notice.txt"
done
check "README.txt is Japanese first" bash -c "head -n 1 '$readme' | grep -q 'ペルマロ'"
check "README.txt says the version in both languages" \
  test "$(grep -c -F "$version" "$readme")" -ge 2
check "README.txt says in both languages that no chcp is needed" \
  bash -c "grep -qF 'chcp でコード ページを変える必要はありません' '$readme' && grep -qF 'no chcp is needed' '$readme'"
check "README.txt says in both languages where to set Japanese" \
  bash -c "grep -qF 'システム ロケールの変更' '$readme' && grep -qF 'Change system locale' '$readme'"

# Started from the unpacked folder under Wine, the program's version
# resource and About box say the build's version.
probe_out=$work/probe.txt
wine_run "$win32/tests/dist/version_probe.exe" "Z:${windows//\//\\}\\pelmaro.exe" >"$probe_out"
check "the version probe runs the program and ends it with 終了" test $? -eq 0
major=${version%%.*} minor=${version#*.}
expected_probe="FileVersion $version
ProductVersion $version
FixedFileVersion $((10#$major)).$((10#$minor)).0.0
About ペルマロ Ver$version  (C) ペルマロ開発チーム
ExitCode 0"
check "the version resource and the About box say $version" test "$(<"$probe_out")" == "$expected_probe"
[[ $(<"$probe_out") == "$expected_probe" ]] || diff <(echo "$expected_probe") "$probe_out" >&2

check "pelmaro-cli.exe --version prints $version" \
  test "$(wine_run "$windows/pelmaro-cli.exe" --version)" == "pelmaro-cli $version"
# Without a console the Windows program writes the ANSI code page, 932.
wine_run "$windows/pelmaro-cli.exe" "${typical[@]}" | iconv -f CP932 -t UTF-8 >"$work/windows-listing.txt"
check "pelmaro-cli.exe lists the typical request as the native build does" \
  cmp -s "$work/typical-listing.txt" "$work/windows-listing.txt"

package=$work/package
dpkg-deb -x "$deb" "$package"

# The programs do not name the folder they were built in.
for program in "$windows/pelmaro.exe" "$windows/pelmaro-cli.exe" "$package/usr/bin/pelmaro-cli"; do
  check "$(basename "$program") holds no path of $root" bash -c "! strings -a '$program' | grep -qF '$root'"
done

# The package: its fields, its files, its program.
field() { dpkg-deb -f "$deb" "$1"; }
check "the package is pelmaro-cli" test "$(field Package)" == pelmaro-cli
check "the package's version is $version" test "$(field Version)" == "$version"
check "the package depends on the C library, as dpkg-shlibdeps found" \
  bash -c "dpkg-deb -f '$deb' Depends | grep -q '^libc6 (>= '"
expected_files="./usr/bin/pelmaro-cli
./usr/share/bash-completion/completions/pelmaro-cli
./usr/share/doc/pelmaro-cli/NEWS.gz
./usr/share/doc/pelmaro-cli/README.gz
./usr/share/doc/pelmaro-cli/changelog.gz
./usr/share/doc/pelmaro-cli/copyright
./usr/share/man/man1/pelmaro-cli.1.gz"
check "the package holds the program, its completion, its manual page and its documents" \
  test "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }')" == "$expected_files"
check "root owns every file of the package" \
  test -z "$(dpkg-deb -c "$deb" | awk '$2 != "root/root"')"

cli=$package/usr/bin/pelmaro-cli
check "the package's pelmaro-cli --version prints $version" test "$("$cli" --version)" == "pelmaro-cli $version"
"$cli" "${typical[@]}" >"$work/package-listing.txt"
check "the package's pelmaro-cli lists the typical request" test $? -eq 0
check "the package's pelmaro-cli lists it as the native build does" \
  cmp -s "$work/typical-listing.txt" "$work/package-listing.txt"

lintian --fail-on error "$deb" >"$work/lintian.txt" 2>"$work/lintian-err.txt"
check "lintian finds no error" test $? -eq 0
cat "$work/lintian.txt"

# The manual page renders without a warning and names every command and
# option the program's help names.
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$package/usr/share/man/man1/pelmaro-cli.1.gz" \
  >"$work/man.txt" 2>"$work/man-err.txt"
check "man renders the manual page" test -s "$work/man.txt"
check "man says nothing on standard error" test ! -s "$work/man-err.txt"
cat "$work/man-err.txt" >&2
commands=$("$cli" --help | awk '/^Commands:/ { listed = 1; next } listed && /^  [a-z]/ { print $1 }')
check "the program's help lists its commands" test -n "$commands"
for command in $commands; do
  check "the manual page has the command $command" grep -qw -- "$command" "$work/man.txt"
  for option in $("$cli" "$command" --help | grep -oE -- '(^| |,)--?[a-z][a-z0-9-]*' | tr -d ' ,' | sort -u); do
    check "the manual page has $command's option $option" \
      grep -qE -- "(^|[^a-z0-9-])$option([^a-z0-9-]|\$)" "$work/man.txt"
  done
done
for status in 0 1 2; do
  check "the manual page gives exit status $status" \
    bash -c "sed -n '/^EXIT STATUS/,/^[A-Z]/p' '$work/man.txt' | grep -qE '^ +$status +[A-Z]'"
done
for section in NAME SYNOPSIS DESCRIPTION COMMANDS OPTIONS OUTPUT 'EXIT STATUS' ENVIRONMENT FILES \
  EXAMPLES AUTHOR 'SEE ALSO'; do
  check "the manual page has the section $section" grep -qx -- "$section" "$work/man.txt"
done
check "the manual page says the locale is not read" \
  bash -c "sed -n '/^ENVIRONMENT/,/^[A-Z]/p' '$work/man.txt' | grep -qE 'locale +is +not +read'"

# Every JSON member, CSV column and summary line the program writes for a
# plan (with every kind of option), a comparison and a borrowable amount
# is in the manual page.
plan=(--amount 3000 --year 2025 --month 1 --rate 3.1415926 --count 420 --bonus 300
      --prepay 2030.12:300 --rate-change 2035.1:2.5 --fee 55000 --fee-rate 2.2
      --move-in 2025 --standard zeh --young-family --price 4000 --income-tax 300000
      --taxable-income 4000000)
requests=(
  "equal-payment ${plan[*]} --review five-year"
  "equal-principal ${plan[*]} --interest twelfths"
  "compare ${plan[*]}"
  "borrowable --income 500 --ratio 35 --rate 1 --count 420"
  "together -- equal-payment --label 固定 ${plan[*]} -- equal-principal --borrower 妻 ${plan[*]}"
)
# Each request in each format, the schedules also with each summary, into
# outputs/FORMAT.N; the output options follow the command, before together's
# loans.
mkdir "$work/outputs"
n=0
for request in "${requests[@]}"; do
  for summary in '' yearly tax-credit; do
    read -ra words <<<"$request"
    if [[ -n $summary ]]; then
      [[ $request == borrowable* || ( $request == together* && $summary == tax-credit ) ]] && continue
      words=("${words[0]}" --summary "$summary" "${words[@]:1}")
    fi
    n=$((n + 1))
    for format in text csv json; do
      "$cli" "${words[0]}" --format "$format" "${words[@]:1}" >"$work/outputs/$format.$n" 2>/dev/null
      check "pelmaro-cli ${words[*]} --format $format runs" test $? -eq 0
    done
  done
done
cat "$work/outputs"/json.* | jq -r '[paths | .[] | strings] | unique | .[]' | sort -u >"$work/members.txt"
check "the program writes the JSON member unused_prepayment" grep -qx unused_prepayment "$work/members.txt"
while read -r member; do
  check "the manual page has the JSON member $member" grep -qw -- "$member" "$work/man.txt"
done <"$work/members.txt"
# A CSV header's columns, and the names of the comparison's lines.
for file in "$work/outputs"/csv.*; do
  head -n 1 "$file"
  tail -n +2 "$file" | cut -d, -f1 | grep '^[a-z]'
done | tr -d '\r' | tr ',' '\n' | sort -u >"$work/columns.txt"
while read -r column; do
  check "the manual page has the CSV column $column" grep -qw -- "$column" "$work/man.txt"
done <"$work/columns.txt"
# A summary line is its label, up to the full-width colon; a yearly
# heading's are between its bars.
for file in "$work/outputs"/text.*; do
  grep '：' "$file" | sed 's/：.*//'
  grep -m 1 '|' "$file" | grep -v '年.月' | tr '|' '\n'
done | sed 's/[　 ]//g' | grep -v '^$' | sort -u >"$work/labels.txt"
check "the listings have the summary line 未使用の繰上げ返済額" grep -qx 未使用の繰上げ返済額 "$work/labels.txt"
while read -r label; do
  check "the manual page has the summary line $label" grep -qF -- "$label" "$work/man.txt"
done <"$work/labels.txt"

# The completion, from the package's own copy, completes in bash as the
# package's program's help says.
check "the package's completion follows the package's program" \
  bash "$root/tests/cli/completion_test.sh" "$cli" "$package/usr/share/bash-completion/completions/pelmaro-cli"

# The documents Debian's policy asks for.
doc=$package/usr/share/doc/pelmaro-cli
zcat "$doc/changelog.gz" >"$work/changelog"
check "the changelog's entry is the package's version" \
  test "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" == "$version"
# gzip -n: the header's flags (no name) and time are zero.
for file in "$doc/changelog.gz" "$doc/README.gz" "$doc/NEWS.gz" "$package/usr/share/man/man1/pelmaro-cli.1.gz"; do
  check "$(basename "$file") holds no file name or time" \
    test "$(od -An -tx1 -N8 "$file" | tr -d ' ')" == 1f8b080000000000
done
check "the copyright file is in the machine-readable format" \
  test "$(head -n 1 "$doc/copyright")" == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
# The licence's paragraph, unfolded, is the text of LICENSE.
awk 'BEGIN { RS = "" } /^License: Expat\n/' "$doc/copyright" | tail -n +2 | sed 's/^ //; s/^\.$//' \
  >"$work/licence.txt"
check "the copyright file holds the licence of LICENSE" \
  cmp -s "$work/licence.txt" <(sed -n '/^Permission/,$p' "$root/LICENSE")
check "the copyright file names the holder of LICENSE" \
  grep -qxF "Copyright: $(sed -n 's/^Copyright (c) //p' "$root/LICENSE")" "$doc/copyright"
# CLI11's paragraph and licence, unfolded, are its notice.
awk 'BEGIN { RS = "" } /^License: BSD-3-clause\n/' "$doc/copyright" | tail -n +2 | sed 's/^ //; s/^\.$//' \
  >"$work/cli11-licence.txt"
check "the copyright file holds CLI11's licence" \
  cmp -s "$work/cli11-licence.txt" <(sed '1,/^Copyright/d' "$notices/cli11.txt" | tail -n +2)
check "the copyright file names CLI11's holder" \
  grep -qxF "Copyright: $(sed -n 's/^Copyright //p' "$notices/cli11.txt")" "$doc/copyright"
zcat "$doc/README.gz" >"$work/README"
for command in $commands; do
  check "the package's README has the command $command" grep -qw -- "$command" "$work/README"
done
check "the package's README says the version" grep -qF "pelmaro-cli $version" "$work/README"
check "the package's NEWS begins with $version" \
  test "$(zcat "$doc/NEWS.gz" | grep -m 1 -E '^[0-9]+\.[0-9]+')" == "$version"

# The page: one folder, which opens from its index.html in chromium and
# saves the command line's export, fetching nothing from elsewhere.
page_zip=$dist/pelmaro-web-$version.zip
check "the page's ZIP is there" test -f "$page_zip"
web=$work/web
mkdir -p "$web"
unzip -q "$page_zip" -d "$web"
check "the page's ZIP holds one folder, pelmaro-web-$version" test "$(ls "$web")" == "pelmaro-web-$version"
check "the page's folder holds its index.html and the core's script" \
  test -f "$web/pelmaro-web-$version/index.html" -a -f "$web/pelmaro-web-$version/pelmaro-core.js"
check "the page says its version" grep -qF "ペルマロ $version" "$web/pelmaro-web-$version/index.html"
page_licence=$web/pelmaro-web-$version/LICENSE.txt
check "the page's folder holds LICENSE.txt" test -f "$page_licence"
check "the page's LICENSE.txt holds the licence of LICENSE" holds_notice "$page_licence" "$root/LICENSE"
for notice in emscripten musl; do
  check "the page's LICENSE.txt holds the notice of $notice" holds_notice "$page_licence" "$notices/$notice.txt"
done
check "the unpacked page saves the command line's export" \
  env PELMARO_CLI="$native/cli/pelmaro-cli" node "$root/tests/web/open_page.js" "$web/pelmaro-web-$version"

finish
