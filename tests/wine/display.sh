# shellcheck shell=bash
# Sourced by the Wine scripts: starts Xvfb on a display nobody uses, with Scroll Lock as a
# locking modifier (as on a real keyboard: Wine keeps its Scroll Lock in step with the X
# server's, and a bare Xvfb has no modifier for it, so Wine would switch it off again at once).
# Sets DISPLAY; Xvfb runs as a background job of the script, which its clean-up stops.
# (-noreset: a bare Xvfb resets, keymap and all, whenever its last client leaves.)
# Xvfb picks the display itself (-displayfd) and says which once it listens: a number chosen
# here could be taken by another run between the choice and the start.
start_display() {
  local keymap number_file tool display=''
  for tool in Xvfb xdpyinfo xkbcomp xset xdotool; do
    command -v "$tool" >/dev/null || {
      printf '==> %s is not installed: ./dev setup installs what the Wine suites need\n' "$tool" >&2
      return 1
    }
  done
  number_file=$(mktemp)
  Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset >"$number_file" 2>/dev/null &
  for _ in $(seq 100); do
    display=$(head -n 1 "$number_file")
    [[ -n $display ]] && break
    sleep 0.1
  done
  rm -f "$number_file"
  export DISPLAY=":$display"
  if [[ -z $display ]] || ! xdpyinfo >/dev/null 2>&1; then
    printf '==> Xvfb did not start (display %s)\n' "$DISPLAY" >&2
    return 1
  fi
  keymap=$(mktemp)
  xkbcomp "$DISPLAY" "$keymap" 2>/dev/null
  sed -i 's/^\(\s*\)modifier_map Mod2 { <NMLK> };/&\n\1modifier_map Mod3 { <SCLK> };/' "$keymap"
  xkbcomp "$keymap" "$DISPLAY" 2>/dev/null
  rm -f "$keymap"
}
