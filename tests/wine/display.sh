# shellcheck shell=bash
# Sourced by the Wine scripts: starts Xvfb on a display nobody uses, with Scroll Lock as a
# locking modifier (as on a real keyboard: Wine keeps its Scroll Lock in step with the X
# server's, and a bare Xvfb has no modifier for it, so Wine would switch it off again at once).
# Sets DISPLAY; Xvfb runs as a background job of the script, which its clean-up stops.
# (-noreset: a bare Xvfb resets, keymap and all, whenever its last client leaves.)
start_display() {
  local display=99 keymap
  while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  export DISPLAY=":$display"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  if ! xdpyinfo >/dev/null 2>&1; then
    printf '==> Xvfb did not start on %s\n' "$DISPLAY" >&2
    return 1
  fi
  keymap=$(mktemp)
  xkbcomp "$DISPLAY" "$keymap" 2>/dev/null
  sed -i 's/^\(\s*\)modifier_map Mod2 { <NMLK> };/&\n\1modifier_map Mod3 { <SCLK> };/' "$keymap"
  xkbcomp "$keymap" "$DISPLAY" 2>/dev/null
  rm -f "$keymap"
}
