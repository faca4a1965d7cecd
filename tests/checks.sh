# Sourced by the shell tests: `work` (a folder removed at exit), check and
# the closing line.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

check() {  # check NAME CONDITION...
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name" >&2
  fi
}

finish() {
  echo "$passed passed, $failed failed"
  test "$failed" -eq 0
}
