# shellcheck shell=bash disable=SC2154  # its variables are set by tests/e2e/run.sh
# The end-to-end scenarios of what users do between two letters: breaks, keys left alone, editing.
# Sourced by tests/e2e/run.sh; the harness is tests/e2e/harness.sh.

scenario_breaks() {
  start_program && start_editor || return
  set_scroll_lock on
  type_keys "sa"
  expect_text "without a break sa is one letter" "स"
  local break_key
  for break_key in click Left Home End Escape; do
    start_editor
    type_keys "s"
    if [[ $break_key == click ]]; then
      click_into_editor
    else
      xdotool key "$break_key"
    fi
    xdotool key End
    type_keys "a"
    expect_text "$break_key ends the composition" "सअ"
  done
}

scenario_keys_left_alone() {
  start_program && start_editor || return
  set_scroll_lock on
  type_keys "k"
  xdotool key Return
  type_keys "kh"
  xdotool key BackSpace
  xdotool key Tab
  type_keys "s"
  expect_text "Enter, Backspace and Tab reach the editor" $'क\r\n\tस'
  xdotool key shift+ctrl+Home ctrl+x  # select all of it, and cut
  type_keys "k"
  xdotool key alt+x
  expect_text "Ctrl and Alt shortcuts reach the editor" "क"
}

# What users do between two letters, in real EDIT controls: undo, paste, typing in a second
# window, a Win chord, and starting the program a second time. The letter after each must erase
# nothing the user typed, pasted or had in another window.
scenario_editing() {
  start_program && start_editor || return
  set_scroll_lock on
  type_keys "sa k"
  expect_text "the text before the undo" "स क" || return
  xdotool key ctrl+z
  # Whatever Wine's EDIT control takes back, the next letter starts afresh after it.
  wait_for 3 text_is_not "स क"
  local undone
  undone=$(editor_text)
  type_keys "h"
  expect_text "Ctrl+Z between two letters: the next one erases nothing" "$undone"

  start_editor
  set_scroll_lock off
  type_keys "hello"
  xdotool key shift+Home ctrl+c Delete
  expect_text "a Latin word is copied" ""
  set_scroll_lock on
  type_keys "k"
  xdotool key ctrl+v
  type_keys "h"
  expect_text "Ctrl+V between two letters: the pasted word stays whole" "कhello"

  # Keys another program sends between two letters (a remap of a key to Home, a text expander's
  # text) reach the editor as they are, and the letter after them starts afresh.
  start_editor
  type_keys "k"
  wine_x64 "$bin/e2e_editor.exe" --send-key 24 >/dev/null 2>&1
  type_keys "s"
  expect_text "Home sent by another program between two letters: the next one erases nothing" "सक"
  start_editor
  type_keys "k"
  wine_x64 "$bin/e2e_editor.exe" --send-text x >/dev/null 2>&1
  type_keys "ha"
  expect_text "text sent by another program between two letters stays whole" "कxअ"

  start_editor
  local second_file=$work/second.txt second_pid second_path
  rm -f "$second_file"
  second_path=$(windows_path "$second_file")
  "$WINE64" "$bin/e2e_editor.exe" KavoltSecondEditor "Kavolt second editor" "$second_path" \
    >/dev/null 2>&1 &
  second_pid=$!
  wait_for 20 test -f "$second_file"
  wait_for 10 eval 'xdotool search --name "^Kavolt second editor\$" >/dev/null 2>&1'
  # Each window comes to the front as Alt+Tab brings it: no click between the letters.
  to_front KavoltSecondEditor
  type_keys "s"
  wait_for 5 second_text_is "स"
  to_front KavoltTestEditor
  type_keys "k"
  expect_text "a letter in the first window" "क"
  to_front KavoltSecondEditor
  # h alone types nothing; the a after it shows that both keys were handled there.
  type_keys "ha"
  check "a letter in another window erases nothing there" wait_for 10 second_text_is "सअ"
  to_front KavoltTestEditor
  type_keys "a"
  expect_text "and nothing here when typing comes back" "कअ"
  kill "$second_pid" 2>/dev/null
  wait "$second_pid" 2>/dev/null

  start_program "<Settings><Lang>Hindi</Lang><Layout>ITRANS</Layout></Settings>" &&
    start_editor || return
  set_scroll_lock on
  type_keys "k"
  expect_text "a letter before the Win chord" "क्" || return
  xdotool key super+r
  focus_editor
  # Wine has no Win shortcuts: the chord's r reaches the editor as itself, untouched. The
  # letter after it starts afresh; had the chord been typed as र, it would show.
  type_keys "a"
  expect_text "Win+R is no र" "क्rअ"

  # A second start tells the first copy and ends, saying why in the trace they share; the first
  # keeps typing.
  local again_pid trace_path
  trace_path=$(windows_path "$trace")
  (cd "$app" && KAVOLT_TRACE=$trace_path exec "$WINE64" KavoltWriter.exe) >/dev/null 2>&1 &
  # shellcheck disable=SC2034  # the check's eval reads it
  again_pid=$!
  check "a second start ends by itself" wait_for 20 eval '! kill -0 "$again_pid" 2>/dev/null'
  check "and says why in the trace" \
    grep -q -x 'not started: another copy runs in this session' "$trace"
  check "the first copy goes on running" program_running
  start_editor
  type_keys "kha"
  expect_text "and typing goes on through the first copy" "ख"
  # The first copy showed its keyboard picture. Dragged, it never takes the focus: the keys
  # still go to the editor.
  local picture
  picture=$(keyboard_picture_window)
  check "the second start showed the keyboard picture" test -n "$picture"
  if [[ -n $picture ]]; then
    xdotool mousemove --window "$picture" 30 30 mousedown 1 mousemove_relative 40 10 mouseup 1
    sleep 0.5
    type_keys "ka"
    expect_text "dragging the keyboard picture leaves the editor the keys" "खक"
  fi
}
