# bash completion, in an interactive bash started for the test:
#   completion_test.sh PROGRAM COMPLETION_FILE
# Partial words complete as a person expects, and the completion offers
# exactly the commands, options and fixed values that PROGRAM's help lists.
source "$(dirname "${BASH_SOURCE[0]}")/check.sh"
completion=$(realpath "$2")
driver=$(realpath "$(dirname "${BASH_SOURCE[0]}")/complete_in_bash.py")

# KEYS|LINE|the words after the program once bash has completed LINE
# (--all inserts every completion, in bash's order).
cases=(
  "--all|pelmaro-cli equal-p|equal-payment equal-principal"
  "--tab|pelmaro-cli b|borrowable"
  "--tab|pelmaro-cli --vers|--version"
  "--tab|pelmaro-cli equal-payment --for|equal-payment --format"
  "--tab|pelmaro-cli equal-payment --format c|equal-payment --format csv"
  "--tab|pelmaro-cli equal-payment --format=j|equal-payment --format=json"
  "--tab|pelmaro-cli borrowable --format t|borrowable --format text"
  "--tab|pelmaro-cli equal-principal --interest t|equal-principal --interest twelfths"
  "--tab|pelmaro-cli equal-payment --review f|equal-payment --review five-year"
  "--tab|pelmaro-cli compare --summary y|compare --summary yearly"
  "--tab|pelmaro-cli equal-payment --prepay 2030.12:300:r|equal-payment --prepay 2030.12:300:reduce"
  "--tab|pelmaro-cli equal-payment --prepay=2030.12:300:s|equal-payment --prepay=2030.12:300:shorten"
  "--tab|pelmaro-cli equal-principal --yearly --for|equal-principal --yearly --format"
  # A value is the next word, whatever it looks like: a file to export.
  "--tab|pelmaro-cli equal-payment --export --for|equal-payment --export --for"
  "--tab|pelmaro-cli equal-payment --export sched|equal-payment --export schedule.txt"
  "--tab|pelmaro-cli equal-payment --chart=pl|equal-payment --chart=plan.svg"
  "--tab|pelmaro-cli equal-payment --amount 10|equal-payment --amount 10"
  # After together each -- starts a loan, written as its method command.
  "--tab|pelmaro-cli together --for|together --format"
  "--tab|pelmaro-cli together -- equal-pa|together -- equal-payment"
  "--tab|pelmaro-cli together -- equal-payment --lab|together -- equal-payment --label"
  "--tab|pelmaro-cli together -- equal-payment --label 固定 -- equal-principal --inte|together -- equal-payment --label 固定 -- equal-principal --interest"
  # together's outputs and the rise scenarios are not a loan's.
  "--all|pelmaro-cli together -- equal-payment --fo|together -- equal-payment --fo"
  "--all|pelmaro-cli together -- equal-principal --ri|together -- equal-principal --ri"
)

# The commands and, for each command and for none, the options its help
# lists; an option of fixed values lists them as TEXT:{a,b}.
help_options() {  # [COMMAND]
  "$cli" "$@" --help | sed -nE 's/^  (-[a-zA-Z],)?(--[a-z][a-z0-9-]*).*/\1\2/p' | tr ',' '\n' | sort -u
}
# The options that take no value: no type name after them.
help_flags() {  # COMMAND
  "$cli" "$1" --help | sed -nE 's/^  (-[a-zA-Z],)?(--[a-z][a-z0-9-]*)( {2,}.*)?$/\2/p'
}
help_values() {  # OPTION [COMMAND]
  local option=$1
  shift
  "$cli" "$@" --help | sed -nE "s/^  $option [A-Z]+:\{([^}]*)\}.*/\1/p" | tr ',' '\n' | sort
}
commands=$("$cli" --help | awk '/^Commands:/ { listed = 1; next } listed && /^  [a-z]/ { print $1 }')
check "the program's help lists its commands" test -n "$commands"

requests=()
for case in "${cases[@]}"; do
  IFS='|' read -r keys line expected <<<"$case"
  requests+=("$keys" "$line")
done
requests+=(--all "pelmaro-cli " --all "pelmaro-cli -")
for command in $commands; do
  requests+=(--all "pelmaro-cli $command -")
  # After a flag comes an option, not the flag's value.
  for flag in $(help_flags "$command"); do
    requests+=(--tab "pelmaro-cli $command $flag --for")
  done
  for option in $(help_options "$command"); do
    [[ -n $(help_values "$option" "$command") ]] && requests+=(--all "pelmaro-cli $command $option ")
  done
done

# Files beside the line, for the file options.
mkdir "$work/folder"
touch "$work/folder/schedule.txt" "$work/folder/plan.svg"
(cd "$work/folder" && python3 "$driver" "$completion" "${requests[@]}") >"$work/answers.txt"
check "bash completes every line" test $? -eq 0

# The words after the program of each answer, in the order asked.
answers=()
while IFS= read -r -d '' answer; do
  answers+=("$answer")
done < <(awk 'BEGIN { RS = ""; ORS = "\0" } { sub(/^[^\n]*\n?/, ""); gsub(/\n/, " "); print }' "$work/answers.txt")
next=0
answer() { REPLY=${answers[next]-}; next=$((next + 1)); }

for case in "${cases[@]}"; do
  IFS='|' read -r keys line expected <<<"$case"
  answer
  check "'$line' completes to '$expected' (got '$REPLY')" test "$REPLY" == "$expected"
done

# Prints the words of LIST, one a line, sorted.
words() { tr ' ' '\n' <<<"$1" | grep -v '^$' | sort; }
# Checks that OFFERED holds each of WANTED's words, and no other.
same_words() {  # WHAT WANTED OFFERED
  local what=$1 word
  for word in $(comm -23 <(words "$2") <(words "$3")); do
    check "the completion of $what offers $word" false
  done
  for word in $(comm -13 <(words "$2") <(words "$3")); do
    check "the completion of $what offers $word, which the help does not list" false
  done
  check "the completion of $what offers what the help lists" test "$(words "$2")" == "$(words "$3")"
}

answer
same_words "pelmaro-cli's commands" "$commands" "$REPLY"
answer
same_words "pelmaro-cli's options" "$(help_options)" "$REPLY"
for command in $commands; do
  answer
  same_words "$command's options" "$(help_options "$command")" "${REPLY#"$command" }"
  for flag in $(help_flags "$command"); do
    answer
    check "the completion takes $command's $flag for a flag (got '$REPLY')" \
      test "$REPLY" == "$command $flag --format"
  done
  for option in $(help_options "$command"); do
    values=$(help_values "$option" "$command")
    [[ -n $values ]] || continue
    answer
    same_words "$command $option's values" "$values" "${REPLY#"$command $option"}"
  done
done

finish
