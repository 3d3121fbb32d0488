# shellcheck shell=bash disable=SC2154  # its variables are set by tests/e2e/run.sh
# The end-to-end scenarios of the daily controls: preferences, per-application memory, Settings,
# password fields, the light and the tray.
# Sourced by tests/e2e/run.sh; the harness is tests/e2e/harness.sh.

# A switch on every keyboard: the hot key switches as the menu's toggle does; an application on
# the off list types Latin letters with the light on, and the tray says so.
scenario_daily_controls() {
  local profile
  profile=$(profile_folder)
  rm -rf "$profile"
  KEY_TRACE=1 start_program && start_editor || return
  set_scroll_lock on
  type_keys "k"
  expect_text "typing before the hot key" "क"
  # Under Wine the X server owns the light: at a real key after the program's flip, Wine gives
  # its own state back to the X light, which is on, as a press of Scroll Lock would; but not
  # always at the first keys right after the flip (the key trace then shows no Scroll Lock from
  # Wine, and the light read off). So each press switches the keymap off from on, and the icon
  # says so; that a press switches back on is held by the native tests. The trace's icon line
  # comes once the program has sent its flip, so each step waits for it; then real keys that
  # type nothing (Shift) until the program reads the light as on again, before the typing check.
  local offs
  offs=$(tray_icon_count off)
  xdotool key ctrl+alt+shift+k
  check "the hot key turns the keymap and its icon off" \
    wait_for 10 tray_icon_count_above off "$offs"
  xdotool key ctrl+alt+shift+k
  check "the hot key pressed again switches again" \
    wait_for 10 tray_icon_count_above off $((offs + 1))
  check "a key after it finds the light as the X server has it" wait_for 10 shift_reads_light_on
  type_keys " sa"
  expect_text "after the hot key twice typing transliterates" "क स"
  mkdir -p "$profile"
  printf '%s' '<Preferences><AlwaysOff><Application>e2e_editor.exe</Application></AlwaysOff></Preferences>' \
    >"$profile/Preferences.xml"
  start_program && start_editor || return
  set_scroll_lock on
  type_keys "kha sa"
  expect_text "an application on the off list types Latin letters with the light on" "kha sa"
  check "and the tray shows the keymap off there" last_tray_icon_is off
  stop_program
  rm -rf "$profile"
}

# Per-application memory: two editors of two executables keep their own layout as the test
# switches between them. (Their on or off state comes back by a flip of the light, which Wine
# gives back to the X server's at the next real key; the native tests hold that part.)
scenario_per_application() {
  local profile notes=$work/notes.txt first_file=$editor_file notes_pid
  profile=$(profile_folder)
  rm -rf "$profile"
  KEY_TRACE=1 start_program "" "$here/data/applications/test-second.xml" && start_editor || return
  set_scroll_lock on
  type_keys "k"
  expect_text "the first editor types with the layout chosen at start-up" "क"
  cp "$bin/e2e_editor.exe" "$work/e2e_notes.exe"
  rm -f "$notes"
  "$WINE64" "$work/e2e_notes.exe" KavoltTestNotes "Kavolt test notes" \
    "$(windows_path "$notes")" >/dev/null 2>&1 &
  notes_pid=$!
  wait_for 20 test -f "$notes" || { fail "the second editor starts"; kill "$notes_pid"; return; }
  wait_for 10 eval 'xdotool search --name "^Kavolt test notes\$" >/dev/null 2>&1'
  to_front KavoltTestNotes
  # The Layout submenu of Test: E2E, Second.
  choose_from_tray_submenu Layout 1 2 || fail "the second layout chosen in the second editor"
  to_front KavoltTestNotes
  type_keys "k"
  editor_file=$notes
  expect_text "the second editor types with the layout chosen there" "ক"
  editor_file=$first_file
  to_front KavoltTestEditor
  type_keys "k"
  expect_text "back in the first editor, its own layout comes back" "कक"
  to_front KavoltTestNotes
  type_keys "k"
  editor_file=$notes
  expect_text "and in the second editor, its own" "কক"
  editor_file=$first_file
  kill "$notes_pid" 2>/dev/null
  wait "$notes_pid" 2>/dev/null
  stop_program
  rm -rf "$profile"
}

# The Settings window, opened from the tray menu, changes the hot key and the casual layouts'
# digits; after a restart the new hot key switches (its screenshot is build/e2e-settings.png).
scenario_settings() {
  local profile offs
  profile=$(profile_folder)
  rm -rf "$profile"
  start_program && start_editor || return
  choose_from_tray_menu "Settings" || return
  check "the Settings window opens from the tray menu" wait_for 10 settings_window_open ||
    return
  xdotool windowfocus --sync "$(settings_window)" 2>/dev/null
  sleep 0.5
  import -window root "$top/build/e2e-settings.png" 2>/dev/null
  # The hot key's field has the focus, as the window opens.
  xdotool key --delay 40 Home shift+End
  type_keys "Ctrl+Alt+Shift+J"
  # The casual layouts' digits: from "as each language writes them" to the script's own.
  xdotool key --delay 40 alt+d Down
  xdotool key Return
  check "OK closes it" wait_for 10 settings_window_closed
  check "the new hot key is in the user's preferences" \
    wait_for 10 grep -q '<HotKey>Ctrl+Alt+Shift+J</HotKey>' "$profile/Preferences.xml"
  check "and the digits chosen" grep -q '<Digits>Native</Digits>' "$profile/Preferences.xml"
  KEY_TRACE=1 start_program && start_editor || return
  set_scroll_lock on
  type_keys "k"
  expect_text "typing before the new hot key" "क"
  offs=$(tray_icon_count off)
  xdotool key ctrl+alt+shift+j
  check "after a restart the new hot key switches" wait_for 10 tray_icon_count_above off "$offs"
  stop_program
  rm -rf "$profile"
}

# A password field (an EDIT control with ES_PASSWORD): with the light on, what is typed stays
# as typed, and the tray shows the keymap off there.
scenario_password_field() {
  start_program && start_editor || return
  set_scroll_lock on
  type_keys "k"
  expect_text "typing before the password field" "क"
  start_editor KavoltPasswordEditor "Kavolt password" --password || return
  type_keys "kha Sa1"
  expect_text "a password field keeps what is typed with the light on" "kha Sa1"
  check "and the tray shows the keymap off there" last_tray_icon_is off
  start_editor
  type_keys "kha"
  expect_text "an ordinary field after it transliterates again" "खअ"
}

scenario_scroll_lock() {
  start_program && start_editor || return
  set_scroll_lock off
  type_keys "kha "
  set_scroll_lock on
  type_keys "kha"
  expect_text "Scroll Lock off passes Latin text, on transliterates" "kha खअ"
}

# The menu's toggle, chosen in the real tray menu, flips the program's state, its icon and the
# light together. Under Wine the X server owns the Scroll Lock light: Wine brings its own key
# state back to the X light at the next real key, so a toggle off lasts only until a key is typed
# (on Windows the light follows the injected key). What holds here: both toggles change the icon,
# and after toggling off and on the light and the state agree again, so typing transliterates.
scenario_tray_toggle() {
  KEY_TRACE=1 start_program && start_editor || return
  set_scroll_lock on
  type_keys "k"
  expect_text "typing before the toggle" "क"
  choose_from_tray_menu "Toggle (Scoll Lock)" || return
  check "the toggle turns the keymap and its icon off" wait_for 10 last_tray_icon_is off
  choose_from_tray_menu "Toggle (Scoll Lock)" || return
  check "toggling again turns them on" wait_for 10 last_tray_icon_is on
  click_into_editor
  type_keys " sa"
  expect_text "after the toggles the light and the state agree: typing transliterates" "क स"
  check "and every key since read the light as on" keys_since_last_icon_change_read_on
}

scenario_keyboard_picture() {
  start_program "<Settings><Lang>Hindi</Lang><Layout>ITRANS</Layout></Settings>" || return
  # The on-screen keyboard window takes the picture's size (650 x 200) and sits centred at
  # the top of the 1024-pixel screen.
  check "the keyboard window takes the Hindi picture, centred near the top" \
    wait_for 10 program_window_at 650x200+187+20
}
