#!/usr/bin/env bash
# Runs the Windows tests in each folder given (build/windows-x64/bin, ...) under Wine, each with
# the loader of its own kind, on a private X display, and serves their xdotool requests. A folder
# that is missing or holds no test is a failure. Exit status: the number of failures.
#   tests/wine/run.sh FOLDER...   (KAVOLT_TEST_ARGS: arguments for each test, --gtest_filter=...)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
failures=0

log() { printf '==> %s\n' "$*" >&2; }

# shellcheck source=tests/wine/wine_env.sh
source "$here/wine_env.sh"

(($# > 0)) || { log "usage: tests/wine/run.sh FOLDER..."; exit 2; }
start_display || exit 1
prepare_prefix || exit 1

# The xdotool server: a test writes "request" (its window title, then xdotool's arguments, in
# which %1 stands for the window); we focus that window, run xdotool and answer with "done".
xdo_dir=$work/xdo
mkdir -p "$xdo_dir"
(
  while :; do
    if [[ -f $xdo_dir/request ]]; then
      { read -r title; read -r arguments; } <"$xdo_dir/request"
      title=${title%$'\r'} arguments=${arguments%$'\r'}
      rm -f "$xdo_dir/request"
      window=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1)
      [[ -n $window ]] && xdotool windowfocus --sync "$window" 2>/dev/null
      echo "$title [$window] $arguments" >>"$work/xdotool.log"
      # shellcheck disable=SC2086  # one word per xdotool argument
      xdotool ${arguments//%1/$window} 2>>"$work/xdotool.log"
      touch "$xdo_dir/done"
    fi
    sleep 0.02
  done
) &
export KAVOLT_XDO_DIR
KAVOLT_XDO_DIR=$(windows_path "$xdo_dir")

for folder in "$@"; do
  if [[ ! -d $folder ]]; then
    log "FAILED: no test folder $folder (build it first: ./dev build)"
    failures=$((failures + 1))
    continue
  fi
  found=0
  for test in "$folder"/*_wine_test.exe "$folder"/*_tests.exe; do
    [[ -f $test ]] || continue
    found=1
    kind=$(pe_machine "$test") || kind=unknown
    log "$(basename "$folder")/$(basename "$test") ($kind)"
    case "$kind" in
      x64) loader=$WINE64 ;;
      x86) loader=$WINE32 ;;
      *)
        log "FAILED: $test is no Windows program for x64 or x86"
        failures=$((failures + 1))
        continue
        ;;
    esac
    # shellcheck disable=SC2086  # one word per argument
    if ! WINELOADER=$loader timeout 300 "$loader" "$test" ${KAVOLT_TEST_ARGS:-}; then
      log "FAILED: $test"
      shot=$top/build/$(basename "$test" .exe).png
      import -window root "$shot" 2>/dev/null && log "screenshot: ${shot#"$top"/}"
      failures=$((failures + 1))
    fi
  done
  if ((found == 0)); then
    log "FAILED: no Windows test in $folder"
    failures=$((failures + 1))
  fi
done

exit "$failures"
