# Sourced by the command line's tests: `cli` (the program, absolute), and
# the shared `work`, check and closing line.
set -u
cli=$(realpath "$1")
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"
