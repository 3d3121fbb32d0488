# shellcheck shell=bash disable=SC2154  # its variables are set by tests/e2e/run.sh
# The end-to-end scenarios of what goes wrong: a keymap that cannot be used, shutting down.
# Sourced by tests/e2e/run.sh; the harness is tests/e2e/harness.sh.

scenario_shutdown() {
  start_program && start_editor || return
  set_scroll_lock on
  type_keys "kh"
  wine_x64 "$bin/e2e_editor.exe" --close KavoltWriterKeyboard >/dev/null 2>&1
  check "a close request ends the program" wait_for 15 program_stopped
  focus_editor
  type_keys "kh"
  expect_text "afterwards keys reach the editor untouched" "खkh"
}

scenario_broken_keymap() {
  start_program "<Settings><Lang>Broken</Lang><Layout>E2E</Layout></Settings>" \
    "$here/data/broken/broken.xml" || return
  check "the program says which file failed and why" \
    wait_for 10 grep -q 'broken.xml: entry 1 (line 10) <Output> "091" has 3 characters' "$trace"
  # The message box waits for OK; the program goes on once it is answered.
  check "the message box can be answered" wait_for 10 answer_message_box
  check "and then start-up completes" wait_for 10 grep -q '^started$' "$trace"
  start_editor
  set_scroll_lock on
  type_keys "kh"
  # The first keymap in the menus' order that loads: Assamese, InScript (as-inscript.xml).
  expect_text "and types with the first usable keymap" "কপ"
}

# Keymaps that load but whose locale is not hexadecimal, or whose picture cannot be shown, chosen
# from the real tray menu: the error is shown in the standard box, and the program still runs
# and types with the keymap chosen.
scenario_broken_keymap_from_menu() {
  start_program "" "$here/data/menu/test-bad-locale.xml" "$here/data/menu/test-bad-picture.xml" &&
    start_editor || return
  convert -size 20x10 xc:white "$app/Display/x.png"
  set_scroll_lock on
  type_keys "k"
  expect_text "typing before the menu" "क"
  local layout index=0 error
  for layout in "Bad Locale" "Bad Picture"; do
    error="''\$hi-I'' is not a valid integer value."
    [[ $layout == "Bad Picture" ]] && error="Unknown picture file extension (.png)"
    # The Layout submenu: Bad Locale, Bad Picture, E2E (none is well known: by name).
    choose_from_tray_submenu Layout "$index" 3 || { fail "$layout: chosen from the tray menu"; return; }
    check "$layout: the error is shown" wait_for 10 grep -q -F "message box: $error" "$trace"
    check "$layout: the box can be answered" wait_for 10 answer_message_box
    check "$layout: the program still runs" program_running
    click_into_editor
    type_keys " k"
    index=$((index + 1))
  done
  expect_text "and still types with the keymap chosen" "क क क"
}
