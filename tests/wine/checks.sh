# shellcheck shell=bash
# Sourced by the test scripts: one line for each check, "ok" or "FAIL", and the counts.
passed=0
failures=0
pass() {
  printf 'ok   %s\n' "$1"
  passed=$((passed + 1))
}
fail() {
  printf 'FAIL %s\n' "$1"
  failures=$((failures + 1))
}
# check NAME CONDITION...
check() {
  local name=$1
  shift
  if "$@"; then
    pass "$name"
  else
    fail "$name"
    # What the program told, when a program of ours is under test.
    if [[ -n ${trace:-} && -f ${trace:-} ]]; then
      printf '  program trace (last lines):\n'
      tail -n 12 "$trace" | sed 's/^/    /'
    fi
  fi
}
