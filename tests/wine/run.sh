#!/usr/bin/env bash
# Runs the Windows tests in each folder given (build/windows-x64/bin, ...) under Wine, on a
# private X display, and serves their xdotool requests. Exit status: the number of failed tests.
#   tests/wine/run.sh FOLDER...
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
failures=0

log() { printf '==> %s\n' "$*" >&2; }

# shellcheck source=tests/wine/display.sh
source "$here/display.sh"
start_display

export WINEPREFIX=$top/build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A server left from before a Wine upgrade cannot start programs of the new one.
wineserver -k 2>/dev/null
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  log "creating the Wine prefix $WINEPREFIX"
  wineboot -i >"$work/wineboot.log" 2>&1
fi
wineserver -w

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
      # shellcheck disable=SC2086
      echo "$title [$window] $arguments" >>"$work/xdotool.log"
      xdotool ${arguments//%1/$window} 2>>"$work/xdotool.log"
      touch "$xdo_dir/done"
    fi
    sleep 0.02
  done
) &
server=$!
export KAVOLT_XDO_DIR
KAVOLT_XDO_DIR=$(winepath -w "$xdo_dir" 2>/dev/null)

for folder in "$@"; do
  for test in "$folder"/*_wine_test.exe "$folder"/*_tests.exe; do
    [[ -f $test ]] || continue
    log "$(basename "$folder")/$(basename "$test")"
    if ! timeout 300 wine "$test"; then
      log "FAILED: $test"
      import -window root "$work/$(basename "$test" .exe).png" 2>/dev/null &&
        cp "$work/$(basename "$test" .exe).png" "$top/build/" &&
        log "screenshot: build/$(basename "$test" .exe).png"
      failures=$((failures + 1))
    fi
  done
done

kill "$server" 2>/dev/null
wineserver -k 2>/dev/null
kill "$XVFB_PID" 2>/dev/null
[[ -n ${KAVOLT_KEEP:-} ]] && log "kept $work" || rm -rf "$work"
exit "$failures"
