#!/bin/bash
# The downloads are the same bytes wherever they are built, from a clone or
# from an export without git:
#   reproducible_test.sh [--jobs N]
# Clones the last commit twice, into two temporary folders whose paths differ
# in length, and exports it with `git archive` into a third, runs `make dist`
# in each and compares the checksums and files. Uncommitted changes are not
# part of it.
set -u

usage() {
  echo "usage: $0 [--jobs N]" >&2
  exit 2
}

jobs=$(nproc)
while (( $# )); do
  [[ $1 == --jobs && $# -ge 2 ]] || usage
  jobs=$2
  shift 2
done

root=$(realpath "$(dirname "$0")/../..")
commit=$(git -C "$root" rev-parse HEAD) || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

first=$work/a
second=$work/a-second-and-longer-folder/b
exported=$work/export
for clone in "$first" "$second"; do
  # HEAD of the tree itself, which may be on no branch.
  if ! { git clone --quiet --no-checkout "$root" "$clone" &&
         git -C "$clone" fetch --quiet "$root" "$commit" &&
         git -C "$clone" checkout --quiet --detach "$commit"; }; then
    echo "FAILED: cannot clone $commit into $clone" >&2
    exit 1
  fi
done
mkdir "$exported"
if ! git -C "$root" archive "$commit" | tar -x -C "$exported"; then
  echo "FAILED: cannot export $commit into $exported" >&2
  exit 1
fi

for tree in "$first" "$second" "$exported"; do
  if ! make -C "$tree" JOBS="$jobs" dist >"$tree.log" 2>&1; then
    cat "$tree.log" >&2
    echo "FAILED: make dist in $tree" >&2
    exit 1
  fi
done

status=0
for tree in "$second" "$exported"; do
  if ! cmp -s "$first/dist/SHA256SUMS" "$tree/dist/SHA256SUMS" ||
     ! diff -r "$first/dist" "$tree/dist" >/dev/null; then
    echo "FAILED: the builds of $commit in $first and $tree differ:" >&2
    diff "$first/dist/SHA256SUMS" "$tree/dist/SHA256SUMS" >&2
    diff -rq "$first/dist" "$tree/dist" >&2
    status=1
  fi
done
if (( status == 0 )); then
  echo "two clones and an export of $commit give the same downloads:"
  cat "$first/dist/SHA256SUMS"
fi
exit "$status"
