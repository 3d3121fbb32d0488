#!/usr/bin/env bash
# The end-to-end suite: the real KavoltWriter.exe under Wine, real keystrokes from xdotool, and
# a real Windows EDIT control (tests/e2e/editor.cpp) whose text is compared.
#   tests/e2e/run.sh [SCENARIO...]      (default: all; KAVOLT_E2E_WATCH=1 keeps the display :
#                                        run it on your own DISPLAY to watch)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
bin=$top/build/windows-x64/bin

log() { printf '==> %s\n' "$*" >&2; }

# shellcheck source=tests/wine/wine_env.sh
source "$top/tests/wine/wine_env.sh"
# shellcheck source=tests/wine/checks.sh
source "$top/tests/wine/checks.sh"
for needed in KavoltWriter.exe KavoltWriterKeyTrace.exe Bus.dll Bird.dll Prereq.exe Help.html \
  e2e_editor.exe; do
  [[ -f $bin/$needed ]] || { log "FAILED: no $bin/$needed (build it first: ./dev build windows-x64)"; exit 1; }
done
if [[ -z ${KAVOLT_E2E_WATCH:-} ]]; then
  start_display || exit 1
fi
prepare_prefix || exit 1

# shellcheck source=tests/e2e/harness.sh
source "$here/harness.sh"
# shellcheck source=tests/e2e/scenarios/typing.sh
source "$here/scenarios/typing.sh"
# shellcheck source=tests/e2e/scenarios/controls.sh
source "$here/scenarios/controls.sh"
# shellcheck source=tests/e2e/scenarios/editing.sh
source "$here/scenarios/editing.sh"
# shellcheck source=tests/e2e/scenarios/broken.sh
source "$here/scenarios/broken.sh"
# shellcheck source=tests/e2e/scenarios/installer.sh
source "$here/scenarios/installer.sh"

scenarios=(keyboard_picture words sentences casual daily_controls per_application settings real_applications shift_and_caps_lock password_field scroll_lock tray_toggle broken_keymap_from_menu breaks keys_left_alone editing burst shutdown broken_keymap installer)
(($# > 0)) && scenarios=("$@")
for scenario in "${scenarios[@]}"; do
  log "$scenario"
  "scenario_$scenario"
done
stop_editor
stop_program
log "end to end: $passed passed, $failures failed"
exit $((failures > 0))
