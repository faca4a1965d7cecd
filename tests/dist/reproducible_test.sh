#!/bin/bash
# The downloads are the same bytes wherever they are built:
#   reproducible_test.sh [--jobs N]
# Clones the last commit twice, into two temporary folders whose paths differ
# in length, runs `make dist` in each and compares the checksums and files.
# Uncommitted changes are not part of it.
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
for clone in "$first" "$second"; do
  # HEAD of the tree itself, which may be on no branch.
  if ! { git clone --quiet --no-checkout "$root" "$clone" &&
         git -C "$clone" fetch --quiet "$root" "$commit" &&
         git -C "$clone" checkout --quiet --detach "$commit"; }; then
    echo "FAILED: cannot clone $commit into $clone" >&2
    exit 1
  fi
  if ! make -C "$clone" JOBS="$jobs" dist >"$clone.log" 2>&1; then
    cat "$clone.log" >&2
    echo "FAILED: make dist in $clone" >&2
    exit 1
  fi
done

if cmp -s "$first/dist/SHA256SUMS" "$second/dist/SHA256SUMS" &&
   diff -r "$first/dist" "$second/dist" >/dev/null; then
  echo "two builds of $commit give the same downloads:"
  cat "$first/dist/SHA256SUMS"
  exit 0
fi
echo "FAILED: two builds of $commit differ:" >&2
diff "$first/dist/SHA256SUMS" "$second/dist/SHA256SUMS" >&2
diff -rq "$first/dist" "$second/dist" >&2
exit 1
