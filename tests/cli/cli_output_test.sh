#!/bin/bash
# Where pelmaro-cli writes: --export FILE for every kind of destination
# (ordinary files and links replaced whole, devices and FIFOs written in
# place, refusals, two writers at once), an export and a chart together (one
# file named twice, all or nothing), and standard output that fails.
source "$(dirname "$0")/check.sh"

typical=(equal-payment --amount 1000 --year 2004 --month 4 --rate 3 --count 12)
# Longer than any output buffer: 56 kB exported, 65 kB listed.
long=(equal-payment --amount 1000 --year 2004 --month 4 --rate 3 --count 1000)
"$cli" "${typical[@]}" --export - > "$work/typical.txt"
"$cli" "${typical[@]}" > "$work/out-typical.txt"
"$cli" "${long[@]}" --export - > "$work/long.txt"
"$cli" "${long[@]}" > "$work/long-listing.txt"
# A plan whose export (66 kB) is longer than a pipe's buffer, with a chart.
plan=("${long[@]}")
for year in $(seq 2005 2080); do
  plan+=(--rate-change "$year.1:3.5" --rate-change "$year.7:3")
done
"$cli" "${plan[@]}" --export - > "$work/plan.txt"
"$cli" "${plan[@]}" --chart - > "$work/plan.svg"
"$cli" "${plan[@]}" > "$work/plan-listing.txt"

# Helpers for the table's conditions, run inside the case's folder.
is_document() { cmp -s "$work/long.txt" "$1"; }
is_export() { cmp -s "$work/plan.txt" "$1"; }
is_chart() { cmp -s "$work/plan.svg" "$1"; }
is_old() { [[ $(cat "$1") == old ]]; }
has_mode() { [[ $(stat -c %a "$1") == "$2" ]]; }
owned_by() { [[ $(stat -c %u:%g "$1") == "$2" ]]; }
links_to() { [[ -L $1 && $(readlink "$1") == "$2" ]]; }
holds() { [[ $(ls -A "$1" | xargs) == "$2" ]]; }
said() { grep -qF -- "$1" "$work/err.txt"; }
in_folder() { (cd "$1" && eval "$2"); }
# A character device like /dev/null (1,3) or /dev/full (1,7), made here.
device() { mknod "$1" c 1 "$2"; }

# Runs a case of a table in a folder of its own: the setup, then the program
# with the arguments. Checks the status, the condition and the names left in
# the folder, and that standard output holds the listing on success and
# nothing otherwise.
number=0
run_case() {  # run_case NAME SETUP STATUS CONDITION NAMES LISTING ARGUMENT...
  local name=$1 setup=$2 status=$3 condition=$4 names=$5 listing=$6
  shift 6
  number=$((number + 1))
  local dir="$work/case$number"
  mkdir "$dir"
  (
    cd "$dir" && eval "$setup" && "$cli" "$@" > "$work/out.txt" 2> "$work/err.txt"
    result=$?
    wait
    exit $result
  )
  check "$name: exits $status" test $? -eq "$status"
  check "$name: $condition" in_folder "$dir" "$condition"
  check "$name: leaves only '$names'" holds "$dir" "$names"
  if (( status == 0 )); then
    check "$name: still lists" cmp -s "$listing" "$work/out.txt"
  else
    check "$name: lists nothing" test ! -s "$work/out.txt"
  fi
}

# name | setup | export to | status | condition | names left in the folder
# Each case runs in a folder of its own; the document is 56 kB long.
cases=(
  "an ordinary file is replaced and keeps mode 0600|echo old > target; chmod 600 target|target|0|is_document target && has_mode target 600|target"
  "a new file takes 0666 less the umask|umask 027|target|0|is_document target && has_mode target 640|target"
  "a link keeps pointing at the file it replaces|mkdir real; echo old > real/file; ln -s real/file target|target|0|links_to target real/file && is_document real/file && holds real file|real target"
  "a chain of relative links is followed across folders|mkdir a b; echo old > b/file; ln -s ../b/file a/link; ln -s a/link target|target|0|links_to a/link ../b/file && is_document b/file && holds b file|a b target"
  "links planted at guessable names are not followed|mkdir elsewhere; for n in 0 1 2; do ln -s elsewhere/planted target.partial\$n; done|target|0|is_document target && holds elsewhere ''|elsewhere target target.partial0 target.partial1 target.partial2"
  "a FIFO is written in place|mkfifo target; timeout 10 cat target > read.txt &|target|0|[[ -p target ]] && is_document read.txt|read.txt target"
  "a device is written in place|device target 3|target|0|[[ -c target ]]|target"
  "a full device fails with the system's reason|device target 7|target|1|[[ -c target ]] && said \"pelmaro-cli: cannot write 'target': No space left on device\"|target"
  "a read-only file is refused and kept|echo old > target; chmod 444 target|target|1|[[ \$(cat target) == old ]] && said \"cannot write 'target': Permission denied\"|target"
  "a write past a file-size limit keeps the old file|echo old > target; ulimit -f 8|target|1|is_old target && said \"pelmaro-cli: cannot write 'target': File too large\"|target"
  "a missing folder is named with the reason|:|missing/x.txt|1|said \"cannot write 'missing/x.txt': No such file or directory\"|"
  "a link to nothing is refused, not followed|ln -s nowhere target|target|1|links_to target nowhere && said \"cannot write 'target': No such file or directory\"|target"
  "a folder is refused|mkdir target|target|1|said \"cannot write 'target': Is a directory\"|target"
)
if (( EUID == 0 )); then
  cases+=("root keeps the file's owner and group|echo old > target; chown 1234:5678 target; chmod 640 target|target|0|is_document target && owned_by target 1234:5678 && has_mode target 640|target")
fi

for row in "${cases[@]}"; do
  IFS='|' read -r name setup target status condition names <<< "$row"
  run_case "$name" "$setup" "$status" "$condition" "$names" "$work/long-listing.txt" "${long[@]}" --export "$target"
done

# An export and a chart at once. Two outputs that are one file are a usage
# error found before anything is written. Otherwise both are written whole
# or, when one fails, ordinary files stay as they were: the new files are
# written first, then what is written in place, and the new files are
# renamed into place last. A failure after something was written names it.
# name | setup | export to | chart to | status | condition | names left in the folder
separate="is_export e.txt && is_chart c.svg"
kept="is_old e.txt && is_old c.svg"
olds="echo old > e.txt; echo old > c.svg"
pairs=(
  "two new files are both written|:|e.txt|c.svg|0|$separate|c.svg e.txt"
  "two old files are both replaced|$olds|e.txt|c.svg|0|$separate|c.svg e.txt"
  "one name in two folders is two files|mkdir a b|a/f|b/f|0|is_export a/f && is_chart b/f|a b"
  "one new name, spelled twice|:|f|./f|2|said \"pelmaro-cli: --export 'f' and --chart './f' are one file\"|"
  "one old file, spelled twice|echo old > f|./f|f|2|is_old f && said 'are one file'|f"
  "a file and its hard link|echo old > f; ln f g|f|g|2|is_old f && said 'are one file'|f g"
  "a file and a link to it|echo old > f; ln -s f g|g|f|2|is_old f && said 'are one file'|f g"
  "one new name in a folder and in a link to it|mkdir real; ln -s real link|real/f|link/f|2|said 'are one file'|link real"
  "standard output and a descriptor link to it|ln -s /proc/self/fd/1 stdout|-|stdout|2|said 'are one file'|stdout"
  "standard output and the file it goes to|:|-|$work/out.txt|2|said 'are one file'|"
  "a missing folder keeps the other file|echo old > e.txt|e.txt|missing/c.svg|1|is_old e.txt && said \"pelmaro-cli: cannot write 'missing/c.svg': No such file or directory\"|e.txt"
  "a read-only file keeps the other file|$olds; chmod 444 c.svg|e.txt|c.svg|1|$kept && said \"cannot write 'c.svg': Permission denied\"|c.svg e.txt"
  "a file-size limit keeps both files|$olds; ulimit -f 8|e.txt|c.svg|1|$kept && said \"cannot write 'e.txt': File too large\"|c.svg e.txt"
  "a full device fails before any file is replaced|echo old > c.svg; device e.txt 7|e.txt|c.svg|1|is_old c.svg && said \"pelmaro-cli: cannot write 'e.txt': No space left on device\" && ! said written|c.svg e.txt"
  "a reader gone fails before any file is replaced|echo old > c.svg; mkfifo e.txt; (: < e.txt) &|e.txt|c.svg|1|is_old c.svg && said \"cannot write 'e.txt': Broken pipe\"|c.svg e.txt"
  "a failure after a device was written names it|device e.txt 3; device c.svg 7|e.txt|c.svg|1|said \"pelmaro-cli: cannot write 'c.svg': No space left on device (already written: 'e.txt')\"|c.svg e.txt"
)
for row in "${pairs[@]}"; do
  IFS='|' read -r name setup export chart status condition names <<< "$row"
  run_case "$name" "$setup" "$status" "$condition" "$names" "$work/plan-listing.txt" \
    "${plan[@]}" --export "$export" --chart "$chart"
done

# A rename that fails after another has replaced its file says so: an
# append-only file may be written but not replaced. Where the file system or
# the user cannot set the attribute, the case is skipped.
mkdir "$work/rename"
echo old > "$work/rename/e.txt"
echo old > "$work/rename/c.svg"
if chattr +a "$work/rename/c.svg" 2> /dev/null; then
  (cd "$work/rename" && "$cli" "${plan[@]}" --export e.txt --chart c.svg > /dev/null 2> "$work/err.txt")
  status=$?
  chattr -a "$work/rename/c.svg"
  check "a failed rename exits 1" test "$status" -eq 1
  check "a failed rename names the file already replaced" \
    said "pelmaro-cli: cannot write 'c.svg': Operation not permitted (already written: 'e.txt')"
  check "a failed rename keeps its own file" is_old "$work/rename/c.svg"
  check "a failed rename leaves the replaced file whole" is_export "$work/rename/e.txt"
  check "a failed rename leaves no other file" holds "$work/rename" "c.svg e.txt"
else
  echo "skipped: append-only files are not available here"
fi

# Standard output is one of the outputs. An output that is standard output
# by another name (the same device and inode, a file, a pipe or a terminal)
# is a usage error found before anything is written, and so are an output
# with no name and a format printed beside a file printed there. A file
# reached through a descriptor opened for appending is appended to.
# name | setup | command line after the program's words | status | condition | names left
long_words="${long[*]}"
streams=(
  "a chart to /dev/stdout, which is a file|:|--format csv --chart /dev/stdout > out.csv|2|test ! -s out.csv|out.csv"
  "a chart to the file standard output goes to|:|--format csv --chart out.csv > out.csv|2|test ! -s out.csv|out.csv"
  "an export to /dev/stdout appended to a log|echo old > log|--export /dev/stdout >> log|2|is_old log|log"
  "an export to /dev/stdout, which is a pipe|:|--export /dev/stdout > >(cat > piped.txt)|2|test ! -s piped.txt|piped.txt"
  "a link of one's own to standard output|ln -s /proc/self/fd/1 stdout|--chart stdout > out.txt|2|test ! -s out.txt|out.txt stdout"
  "a descriptor opened for appending is appended to|echo old > log|--export /dev/fd/3 3>> log > listing.txt|0|cmp -s log <(echo old; cat \"\$work/long.txt\") && cmp -s listing.txt \"\$work/long-listing.txt\"|listing.txt log"
  "a descriptor opened for writing is written from its start|echo old > log|--export /dev/fd/3 3<> log > /dev/null|0|is_document log|log"
  "an empty chart name|:|--export e.txt --chart= > out.txt|2|said 'pelmaro-cli: --chart names no file' && test ! -s out.txt|out.txt"
  "an empty export name|echo old > c.svg|--export= --chart c.svg > out.txt|2|is_old c.svg && said 'pelmaro-cli: --export names no file'|c.svg out.txt"
  "CSV beside the document printed|:|--format csv --export - > out.txt|2|test ! -s out.txt && said 'pelmaro-cli: --export - and --format csv both print to standard output'|out.txt"
  "JSON beside the chart printed|:|--format json --chart - > out.txt|2|test ! -s out.txt && said 'pelmaro-cli: --chart - and --format json both print to standard output'|out.txt"
  "the yearly summary beside the chart printed|:|--summary yearly --chart - > out.txt|2|test ! -s out.txt && said 'pelmaro-cli: --chart - and --summary yearly both print to standard output'|out.txt"
)
for row in "${streams[@]}"; do
  IFS='|' read -r name setup command status condition names <<< "$row"
  number=$((number + 1))
  dir="$work/case$number"
  mkdir "$dir"
  (cd "$dir" && eval "$setup" && eval "\"\$cli\" $long_words $command" 2> "$work/err.txt")
  check "$name: exits $status" test $? -eq "$status"
  check "$name: $condition" in_folder "$dir" "$condition"
  check "$name: leaves only '$names'" holds "$dir" "$names"
done
check "compare takes no chart that is standard output" \
  test "$("$cli" compare --amount 1000 --year 2004 --month 4 --rate 3 --count 12 --chart /dev/stdout \
    2>&1 > /dev/null; echo $?)" == "pelmaro-cli: --chart '/dev/stdout' is standard output
2"

# A standard output that is an ordinary file is written before any file is
# renamed into place, so its failure leaves the other files as they were;
# one that is a device or a pipe comes last, and its failure names the
# files already written.
mkdir "$work/last"
(cd "$work/last" && echo old > e.txt && echo old > c.svg &&
  ulimit -f 100 && "$cli" "${long[@]}" --format json --export e.txt --chart c.svg > out.json 2> "$work/err.txt")
check "a standard output past a file-size limit exits 1" test $? -eq 1
check "a standard output past a file-size limit says so, and that nothing was written" \
  test "$(cat "$work/err.txt")" == "pelmaro-cli: cannot write to standard output: File too large"
check "a standard output past a file-size limit keeps the other files" in_folder "$work/last" "$kept"
check "a standard output past a file-size limit leaves no other file" holds "$work/last" "c.svg e.txt out.json"
mkdir "$work/full"
(cd "$work/full" && device full 7 && device null 3 &&
  "$cli" "${long[@]}" --format json --export e.txt --chart null > full 2> "$work/err.txt")
check "a full device as standard output exits 1" test $? -eq 1
check "a full device as standard output names the files already written" \
  test "$(cat "$work/err.txt")" == "pelmaro-cli: cannot write to standard output: No space left on device (already written: 'null', 'e.txt')"
check "a full device as standard output comes after the files" is_document "$work/full/e.txt"

# SIGINT, SIGTERM or SIGHUP while the program waits for a FIFO's reader,
# with a new file staged beside the other target: the signal ends the
# program as usual and leaves no new file behind.
for signal in INT TERM HUP; do
  dir="$work/signal-$signal"
  mkdir "$dir"
  echo old > "$dir/e.txt"
  mkfifo "$dir/f"
  (cd "$dir" && exec env --default-signal="$signal" "$cli" "${plan[@]}" --export e.txt --chart f \
    > /dev/null 2>&1) &
  writer=$!
  for _ in $(seq 100); do
    compgen -G "$dir/.pelmaro-cli-*" > /dev/null && break
    sleep 0.05
  done
  sleep 0.1  # into the open of the FIFO
  kill -s "$signal" "$writer"
  wait "$writer" 2> /dev/null
  check "SIG$signal ends the program by the signal" test $? -eq $((128 + $(kill -l "$signal")))
  check "SIG$signal leaves the other file as it was" is_old "$dir/e.txt"
  check "SIG$signal leaves no new file" holds "$dir" "e.txt f"
done

# Two documents written to one file by 50 pairs of writers at once, in five
# rounds: every writer succeeds, and the file holds one document whole.
mkdir "$work/race"
mixed=0
failures=0
for round in 1 2 3 4 5; do
  writers=()
  for pair in $(seq 50); do
    "$cli" "${typical[@]}" --export "$work/race/target" > /dev/null 2>> "$work/race-err.txt" &
    writers+=($!)
    "$cli" "${long[@]}" --export "$work/race/target" > /dev/null 2>> "$work/race-err.txt" &
    writers+=($!)
  done
  for writer in "${writers[@]}"; do
    wait "$writer" || failures=$((failures + 1))
  done
  cmp -s "$work/race/target" "$work/typical.txt" || cmp -s "$work/race/target" "$work/long.txt" ||
    mixed=$((mixed + 1))
done
check "concurrent writers all succeed" test "$failures" -eq 0
check "concurrent writers leave one whole document" test "$mixed" -eq 0
check "concurrent writers leave no other file" holds "$work/race" target

# Standard output that fails, for output that fits its buffer and output
# that does not: a full device (a node like /dev/full, made here) and a
# descriptor closed from the start. Either is a failure, said on standard
# error, with status 1.
mkdir "$work/stdout"
mknod "$work/stdout/full" c 1 7
# output | arguments
outputs=(
  "a short listing|${typical[*]}"
  "a long listing|${long[*]}"
  "a document to standard output|${long[*]} --export -"
  "the listing beside a saved file|${typical[*]} --export $work/stdout/saved.txt"
)
for row in "${outputs[@]}"; do
  IFS='|' read -r output arguments <<< "$row"
  read -r -a words <<< "$arguments"
  "$cli" "${words[@]}" > "$work/stdout/full" 2> "$work/err.txt"
  check "$output to a full device exits 1" test $? -eq 1
  check "$output to a full device says why" said "pelmaro-cli: cannot write to standard output: No space left on device"
  "$cli" "${words[@]}" >&- 2> "$work/err.txt"
  check "$output to a closed descriptor exits 1" test $? -eq 1
  check "$output to a closed descriptor says why" said "pelmaro-cli: cannot write to standard output: Bad file descriptor"
done
# Past a file-size limit standard output fails as a write, not by a signal.
(ulimit -f 8 && "$cli" "${long[@]}" > "$work/stdout/limited" 2> "$work/err.txt")
check "a listing past a file-size limit exits 1" test $? -eq 1
check "a listing past a file-size limit says why" said "pelmaro-cli: cannot write to standard output: File too large"

finish
