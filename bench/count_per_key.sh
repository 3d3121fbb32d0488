#!/usr/bin/env bash
# The key path's costs, counted rather than timed: the engine's instructions per key event and
# per typed character (callgrind), its heap allocations over the same events (memcheck), and
# kavolt-type's and libm17n's instructions per typed character over the same Hindi words, with
# the ratio between them. Start-up is taken out by typing the text once and twice and dividing
# the difference.
#   bench/count_per_key.sh BUILD (the release build's folder, build/linux-release)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: bench/count_per_key.sh BUILD}
cd "$top"

# instructions COMMAND...: the instructions callgrind counts for the command, standard input
# passed on.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : //p'
}
# allocations COMMAND...: the heap allocations memcheck counts.
allocations() {
  valgrind "$@" 2>&1 >/dev/null | sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p' | tr -d ,
}

counter=$build/bench/per_key_count
read -r events typed < <("$counter" 1)
once=$(instructions "$counter" 1)
twice=$(instructions "$counter" 2)
per_event=$(((twice - once) / events))
engine_per_char=$(((twice - once) / typed))
echo "instructions per key event (callgrind, Hindi stream of $events events, Shift's own included): $per_event"
echo "the engine path, instructions per typed character ($typed characters): $engine_per_char"
echo "heap allocations over those $events key events (memcheck): $(($(allocations "$counter" 2) - $(allocations "$counter" 1)))"

# kavolt-type in batch mode and libm17n's hi-itrans over the same words, ten to a line.
text=$(mktemp -d)
trap 'rm -rf "$text"' EXIT
head -n 500 tests/data/words/hindi.tsv | cut -f1 | paste -d ' ' - - - - - - - - - - >"$text/once"
cat "$text/once" "$text/once" >"$text/twice"
chars=$(tr -d '\n' <"$text/once" | wc -c)
tool=$build/tools/kavolt-type/kavolt-type
kavolt=$((($(instructions "$tool" --keymap Data/hindi.xml <"$text/twice") -
  $(instructions "$tool" --keymap Data/hindi.xml <"$text/once")) / chars))
echo "kavolt-type, instructions per typed character: $kavolt; the engine path: $engine_per_char (ratio $((100 * kavolt / engine_per_char))%)"
m17n=$build/tools/m17n/m17n-type
if [[ ! -x $m17n ]]; then
  echo "libm17n was not installed when $build was made (./dev bench installs it): its figure is left out"
  exit 0
fi
m17n_per_char=$((($(instructions "$m17n" hi itrans <"$text/twice") -
  $(instructions "$m17n" hi itrans <"$text/once")) / chars))
echo "libm17n (hi-itrans), instructions per typed character: $m17n_per_char; kavolt-type types with $(awk -v m="$m17n_per_char" -v k="$kavolt" 'BEGIN { printf "%.1f", m / k }') times fewer"
