# shellcheck shell=bash disable=SC2154  # its variables are set by tests/e2e/run.sh
# The end-to-end harness, sourced by tests/e2e/run.sh: the program, the editor, the keys, the tray
# and its menus, the registry, and the checks the scenarios make of them.

# --- the program and the editor -----------------------------------------------------------
app=$work/app
trace=$work/trace.log
editor_file=$work/editor.txt

# wait_for SECONDS COMMAND...: polls until COMMAND succeeds, for up to SECONDS times
# KAVOLT_E2E_PATIENCE (3): a limit, never a pause, so a busy machine (Wine starting programs
# while other suites build) fails a check only when what it waits for does not come.
wait_for() {
  local limit=$(($1 * ${KAVOLT_E2E_PATIENCE:-3}))
  shift
  local end=$((SECONDS + limit))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

# The program and the editor are known by the process ids they were started with.
program_pid=
editor_pid=
program_running() { [[ -n $program_pid ]] && kill -0 "$program_pid" 2>/dev/null; }
program_stopped() { ! program_running; }
# Started, or stopped at a message box during start-up.
program_started() { grep -q -E '^(started|message box: .*)$' "$trace" 2>/dev/null; }

# start_program [SETTINGS_XML [EXTRA_KEYMAP...]]: a fresh copy of the program with the test
# keymaps (and the shipped ones), the test keymap selected unless SETTINGS_XML says otherwise.
# The shipped program, whose trace says what it told the user and its tray icon's state; with
# KEY_TRACE=1, the build made for tests, whose trace also has a line per key event.
start_program() {
  local settings=${1:-<Settings><Lang>Test</Lang><Layout>E2E</Layout></Settings>}
  shift $(($# > 0 ? 1 : 0))
  stop_program
  [[ $app == "$work"/* ]] || { log "the program's folder is not a temporary one: $app"; return 1; }
  rm -rf "$app"
  mkdir -p "$app/Data" "$app/Display"
  cp "$bin"/{Bus.dll,Bird.dll,Prereq.exe,Help.html} "$app/"
  if [[ ${KEY_TRACE:-} == 1 ]]; then
    cp "$bin/KavoltWriterKeyTrace.exe" "$app/KavoltWriter.exe"
  else
    cp "$bin/KavoltWriter.exe" "$app/"
  fi
  cp "$here"/data/*.xml "$app/Data/"
  find "$top/Data" -name '*.xml' -exec cp {} "$app/Data/" \;
  find "$top/Display" -name '*.jpg' -exec cp {} "$app/Display/" \;
  convert -size 300x90 xc:'#dddddd' BMP3:"$app/Display/e2e.bmp"
  (($# > 0)) && cp "$@" "$app/Data/"
  printf '%s' "$settings" >"$app/Settings.xml"
  rm -f "$trace"
  # The light goes on once the program runs, as a user switches it on: a toggle made before
  # the program started is one its thread never saw.
  set_scroll_lock off
  local trace_path
  trace_path=$(windows_path "$trace")
  # Wine's errors, and nothing else of what it could say, go to a file kept for a failure.
  (cd "$app" && KAVOLT_TRACE=$trace_path WINEDEBUG=-all,err+all exec "$WINE64" KavoltWriter.exe) \
    >"$work/program.out" 2>&1 &
  program_pid=$!
  if ! wait_for 30 program_started; then
    # A copy that finds another still running in the session leaves at once and writes no
    # trace; one that hangs keeps running: which of them is worth knowing.
    local process
    process=$(program_running && echo running || echo gone)
    fail "the program starts (it is $process; its trace: $(tr '\n' ';' <"$trace" 2>/dev/null))"
    describe_process "$program_pid" "the program" "$work/program.out"
    return 1
  fi
}

# describe_process PID NAME OUTPUT: where a Wine program that never reported waits, and what
# Wine said while starting it, for the log.
describe_process() {
  log "$2 was started as process $1; its threads:" \
    "$(ps -L -o tid=,stat=,wchan:32= -p "$1" 2>/dev/null | tr -s ' ' | tr '\n' ';')"
  log "Wine's processes: $(pgrep -a -f '\.exe' 2>/dev/null | tr '\n' ';')"
  log "what Wine wrote for it, last lines: $(tail -n 8 "$3" 2>/dev/null | tr '\n' ';')"
}

stop_program() {
  program_running || return 0
  # None of the windows here is a browser's password box: a report that one hides what is typed
  # would be the watch of the focus gone wrong.
  if grep -q -E '^focus reported: .*, hides what is typed(,|$)' "$trace" 2>/dev/null; then
    fail "no control is reported to hide what is typed: $(grep '^focus reported: .*, hides' \
      "$trace" | sort | uniq -c | tr '\n' ';')"
  fi
  # As a user's sign-out would: a close request to the program's main window.
  wine_x64 "$bin/e2e_editor.exe" --close KavoltWriterKeyboard >/dev/null 2>&1
  wait_for 10 program_stopped || kill "$program_pid" 2>/dev/null
  wait_for 10 program_stopped
  # The Wine server lets go of a killed program's handles once it has seen it die: until then
  # the next copy would find the single-instance mutex and leave.
  wait_for 10 single_instance_mutex_gone ||
    log "the program's single-instance mutex outlived it by ten seconds"
}

single_instance_mutex_gone() {
  ! wine_x64 "$bin/e2e_editor.exe" --mutex-exists 'Local\Kavolt Writer' >/dev/null 2>&1
}

editor_window() { xdotool search --name '^Kavolt test editor$' 2>/dev/null | head -n 1; }

# start_editor [CLASS] [TITLE] [--password]
start_editor() {
  local class=${1:-KavoltTestEditor} title=${2:-Kavolt test editor} options=("${@:3}")
  stop_editor
  rm -f "$editor_file" "$editor_file.errors"
  local editor_path
  editor_path=$(windows_path "$editor_file")
  WINEDEBUG=-all,err+all "$WINE64" "$bin/e2e_editor.exe" "$class" "$title" "$editor_path" \
    "${options[@]}" >"$work/editor.out" 2>&1 &
  editor_pid=$!
  # A busy machine can take long to start a Wine program; what is awaited is its first report.
  if ! wait_for 60 test -f "$editor_file"; then
    local process window
    process=$(kill -0 "$editor_pid" 2>/dev/null && echo running || echo gone)
    window=$(xdotool search --name "^${title}\$" >/dev/null 2>&1 && echo is || echo is not)
    fail "the editor starts (it is $process, its window $window up)"
    [[ -f $editor_file.errors ]] && log "the editor's writes: $(tr '\n' ';' <"$editor_file.errors")"
    # Whose window that is, where the editor's threads wait, and whether it began its first
    # write: what tells a Wine program stuck on its way from one stuck in its first write.
    local id
    for id in $(xdotool search --name "^${title}\$" 2>/dev/null); do
      log "a window of that title: $id, of process $(xdotool getwindowpid "$id" 2>/dev/null)"
    done
    describe_process "$editor_pid" "the editor" "$work/editor.out"
    log "its text written aside: $([[ -f $editor_file.tmp ]] && echo yes || echo no)"
    return 1
  fi
  wait_for 10 focus_editor "$title" || { fail "the editor's window takes the focus"; return 1; }
}

stop_editor() {
  [[ -n $editor_pid ]] || return 0
  # A write the editor had to try again is no failure, but its cause is worth seeing.
  [[ -f $editor_file.errors ]] && log "the editor's writes that failed: $(tr '\n' ';' <"$editor_file.errors")"
  kill "$editor_pid" 2>/dev/null
  wait "$editor_pid" 2>/dev/null
  editor_pid=
  sleep 0.2
}

focus_editor() {
  local window
  window=$(xdotool search --name "^${1:-Kavolt test editor}\$" 2>/dev/null | head -n 1)
  [[ -n $window ]] && xdotool windowfocus --sync "$window" 2>/dev/null
}

editor_text() { iconv -f UTF-16LE -t UTF-8 "$editor_file" 2>/dev/null; }

scroll_lock_on() { xset q | grep -q 'Scroll Lock: on'; }
set_scroll_lock() {  # on|off
  if { [[ $1 == on ]] && ! scroll_lock_on; } || { [[ $1 == off ]] && scroll_lock_on; }; then
    xdotool key Scroll_Lock
  fi
}

# expect_text NAME EXPECTED: waits for the editor to show EXPECTED, then reports.
expect_text() {
  local name=$1 expected=$2
  if wait_for "${EXPECT_WAIT:-10}" bash -c "[[ \"\$(iconv -f UTF-16LE -t UTF-8 '$editor_file' 2>/dev/null)\" == \"\$0\" ]]" "$expected"; then
    pass "$name"
    return 0
  fi
  fail "$name"
  printf '  expected: %q\n  got:      %q\n  windows:\n' "$expected" "$(editor_text)"
  xwininfo -root -tree 2>/dev/null | grep -E '^\s+0x[0-9a-f]+ "' | sed 's/^/    /' | head -n 20
  printf '  program trace (last lines):\n'
  tail -n 8 "$trace" 2>/dev/null | sed 's/^/    /'
  local shot="$top/build/e2e-${name//[^A-Za-z0-9]/_}.png"
  import -window root "$shot" 2>/dev/null && printf '  screenshot: %s\n' "$shot"
  return 1
}

# The program's visible message box, if there is one.
visible_message_box() {
  local window
  for window in $(xdotool search --name '^Kavolt Writer$' 2>/dev/null); do
    if xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      echo "$window"
      return 0
    fi
  done
  return 1
}
no_message_box() { ! visible_message_box >/dev/null; }

# Clicks OK in the program's message box (its one button, centred at the bottom) until the box
# has gone; false when there was none. A click, not Enter: the X focus may still be on the
# window the user typed in, where Enter would land.
answer_message_box() {
  local window width height
  window=$(visible_message_box) || return 1
  for _ in 1 2 3 4 5; do
    read -r width height < <(xdotool getwindowgeometry "$window" 2>/dev/null |
      sed -n 's/^ *Geometry: \([0-9]*\)x\([0-9]*\)/\1 \2/p')
    xdotool mousemove --window "$window" $((width / 2)) $((height - 20)) click 1
    wait_for 2 no_message_box && return 0
    window=$(visible_message_box) || return 0
  done
  return 1
}

type_keys() { xdotool type --delay "${DELAY:-40}" -- "$1"; }

# type_with_itrans LANGUAGE KEYS EXPECTED WHAT: the program with LANGUAGE's ITRANS keymap and a
# fresh editor; KEYS typed with the light on, and the editor's text checked against EXPECTED.
type_with_itrans() {
  { start_program "<Settings><Lang>${1^}</Lang><Layout>ITRANS</Layout></Settings>" &&
    start_editor; } || return 0
  set_scroll_lock on
  DELAY=20 type_keys "$2"
  EXPECT_WAIT=30 expect_text "$4" "$3"
}

# --- the scenarios ------------------------------------------------------------------------

# type_into_application LANGUAGE notepad|wordpad: three sentences of the language.
type_into_application() {
  # (Not "app": that is the program's folder.)
  local language=$1 application=$2 sentence expected file window_name application_pid
  # WordPad is not on Wine's search path.
  local -A program=([notepad]=notepad [wordpad]='C:\Program Files\Windows NT\Accessories\wordpad.exe')
  sentence=$(head -n 3 "$top/tests/data/sentences/$language.tsv" | cut -f1 | paste -sd ' ')
  expected=$(head -n 3 "$top/tests/data/sentences/$language.tsv" | cut -f2 | paste -sd ' ')
  start_program "<Settings><Lang>${language^}</Lang><Layout>ITRANS</Layout></Settings>" || return
  file=$work/$application.txt
  printf '\xff\xfe' >"$file"
  "$WINE64" "${program[$application]}" "$(windows_path "$file")" >/dev/null 2>&1 &
  application_pid=$!
  window_name="^$application.txt - "
  if ! wait_for 30 bash -c "xdotool search --name '$window_name' >/dev/null 2>&1"; then
    fail "$application starts"
    kill "$application_pid" 2>/dev/null
    return 1
  fi
  sleep 1
  xdotool windowfocus --sync "$(xdotool search --name "$window_name" | head -n 1)" 2>/dev/null
  set_scroll_lock on
  DELAY=20 type_keys "$sentence"
  sleep 1
  xdotool key ctrl+s
  local name="3 $language sentences typed into $application, saved by $application"
  if wait_for 20 bash -c "[[ \"\$(iconv -f UTF-16 -t UTF-8 '$file' 2>/dev/null)\" == \"\$0\" ]]" "$expected"; then
    pass "$name"
  else
    fail "$name"
    printf '  typed:    %s\n  expected: %s\n  saved:    %s\n' "$sentence" "$expected" \
      "$(iconv -f UTF-16 -t UTF-8 "$file" 2>/dev/null)"
    import -window root "$top/build/e2e-$application-$language.png" 2>/dev/null
  fi
  kill "$application_pid" 2>/dev/null
  wait "$application_pid" 2>/dev/null
}

# The program's folder in the user's profile (%APPDATA%\Kavolt Writer), as a Unix path.
profile_folder() {
  local appdata
  appdata=$(wine_variable APPDATA) || return 1
  appdata=$(unix_path "$appdata") || return 1
  printf '%s/Kavolt Writer' "${appdata%/}"
}

settings_window() { xdotool search --name '^Kavolt Writer Settings$' 2>/dev/null | head -n 1; }
settings_window_open() { [[ -n $(settings_window) ]]; }
settings_window_closed() { [[ -z $(settings_window) ]]; }

# The latest candidate window the program showed (its trace) against the editor's caret and
# edit control (the editor's own report): the window's left edge at the caret, its top just
# below the caret line or its bottom just above it, and its corner inside the edit control.
candidate_window_at_caret() {
  local shown caret editor
  shown=$(grep '^candidates: ' "$trace" | tail -n 1 | tr -d ',')
  caret=$(sed -n 's/^caret //p' "$editor_file.caret" 2>/dev/null)
  editor=$(sed -n 's/^editor //p' "$editor_file.caret" 2>/dev/null)
  printf '  candidate window: %s\n  editor caret: %s, edit control: %s\n' "$shown" "$caret" "$editor"
  [[ -n $shown && -n $caret && -n $editor ]] || return 1
  local wl wt wb cl ct cb el et er eb
  read -r _ _ wl wt _ wb _ <<<"$shown"
  read -r cl ct _ cb <<<"$caret"
  read -r el et er eb <<<"$editor"
  ((wl - cl <= 2 && cl - wl <= 2)) || return 1
  ((wt >= cb - 2 && wt <= cb + 4)) || ((wb <= ct + 2 && wb >= ct - 4)) || return 1
  ((wl >= el && wl <= er && wt >= et && wt <= eb))
}

# A press of Shift, and whether the program read the light as on at it (its key trace).
shift_reads_light_on() {
  xdotool key shift
  [[ $(grep '^vk=160 ' "$trace" | tail -n 1) == *' on=1 '* ]]
}

keys_since_last_icon_change_read_on() {
  local since
  since=$(grep -n '^tray icon: ' "$trace" | tail -n 1 | cut -d: -f1)
  tail -n "+$since" "$trace" | grep -q ' on=1 ' && ! tail -n "+$since" "$trace" | grep -q ' on=0 '
}

tray_icon_count() { grep -c "^tray icon: keymap $1\$" "$trace"; }
tray_icon_count_above() { (($(tray_icon_count "$1") > $2)); }
last_tray_icon_is() { [[ $(grep '^tray icon: ' "$trace" | tail -n 1) == "tray icon: keymap $1" ]]; }

# Gives the editor the focus back with a click at the end of its text, as a user does after
# using the tray menu.
click_into_editor() {
  local window
  window=$(editor_window)
  xdotool mousemove --window "$window" 300 150 click 1
  xdotool key End
}

# The tray menu's visible items, top to bottom, as the program shows them.
tray_menu_items=(Layout Language - "Save as Default" "Display Keyboard" - "Toggle (Scoll Lock)"
  "Pause ENPS Mode" "Learn words" "Forget learned words" Settings "Visit Help page" "About Kavolt"
  Exit)

# The geometries (W H X Y) of the program's open popup menus: its unnamed windows of real size
# that are shown (a combo box's list, say, is unnamed too, but shown only while it drops down).
popup_menus() {
  local id geometry
  xwininfo -root -tree | sed -n -E \
    's/^ +(0x[0-9a-f]+) \(has no name\): \("kavoltwriter.exe" "kavoltwriter.exe"\) +([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+) .*/\1 \2 \3 \4 \5/p' |
    awk '$2 > 1 && $3 > 1' |
    while read -r id geometry; do
      xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$geometry"
    done
}
popup_menu_geometry() { popup_menus | head -n 1; }

# open_tray_menu ITEM: right-clicks the icon in Wine's system tray, waits for its menu and prints
# ITEM's index in it.
open_tray_menu() {
  local tray index
  index=$(tray_menu_index "$1") || return 1
  tray=$(xdotool search --name '^Wine System Tray$' 2>/dev/null | head -n 1)
  [[ -n $tray ]] || { log "no system tray window"; return 1; }
  xdotool mousemove --window "$tray" 10 10 click 3
  wait_for 10 menu_open || { log "the tray menu did not open"; return 1; }
  echo "$index"
}

# choose_from_tray_submenu ITEM INDEX COUNT: opens the tray menu's submenu ITEM (the pointer
# rests on it, and clicks it if that is not enough) and clicks the submenu's item INDEX (from 0)
# of COUNT, as a user does.
choose_from_tray_submenu() {
  local index
  index=$(open_tray_menu "$1") || return 1
  opened_menu=$(popup_menu_geometry)
  point_at_menu_item "$opened_menu" "$index" "${#tray_menu_items[@]}"
  for _ in 1 2 3; do
    wait_for 2 submenu_open && break
    xdotool click 1
  done
  submenu_open || {
    log "the submenu $1 did not open (menus: $(popup_menus | paste -sd ','))"
    import -window root "$top/build/e2e-submenu.png" 2>/dev/null
    return 1
  }
  point_at_menu_item "$(popup_menus | grep -v -x -F "$opened_menu" | head -n 1)" "$2" "$3"
  xdotool click 1
  wait_for 10 menu_closed
}
opened_menu=
submenu_open() { popup_menus | grep -v -x -F "$opened_menu" | grep -q .; }

# (Predicates for wait_for, which runs its command again at each try.)
menu_open() { [[ -n $(popup_menu_geometry) ]]; }
menu_closed() { [[ -z $(popup_menu_geometry) ]]; }

# point_at_menu_item "W H X Y" INDEX COUNT: the pointer in the middle of item INDEX of a menu of
# COUNT items of equal height.
point_at_menu_item() {
  local width height x y
  read -r width height x y <<<"$1"
  xdotool mousemove $((x + width / 2)) $((y + height * (2 * $2 + 1) / (2 * $3)))
}

tray_menu_index() {
  local i
  for i in "${!tray_menu_items[@]}"; do
    [[ ${tray_menu_items[i]} == "$1" ]] && { echo "$i"; return 0; }
  done
  log "no item $1 in the tray menu"
  echo -1
  return 1
}

# choose_from_tray_menu ITEM: right-clicks the icon in Wine's system tray and clicks ITEM, as a
# user does. Items are of equal height.
choose_from_tray_menu() {
  local index
  index=$(open_tray_menu "$1") || return 1
  point_at_menu_item "$(popup_menu_geometry)" "$index" "${#tray_menu_items[@]}"
  xdotool click 1
  wait_for 10 menu_closed
}

# The keyboard picture window, when it is shown: the program's viewable window of the Hindi
# picture's size.
keyboard_picture_window() {
  local window
  for window in $(xdotool search --name '^Kavolt Writer$' 2>/dev/null); do
    if xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable' &&
      xwininfo -id "$window" | grep -q 'Width: 650'; then
      echo "$window"
      return 0
    fi
  done
  return 1
}

# text_is_not TEXT: the editor shows something else.
text_is_not() { [[ $(editor_text) != "$1" ]]; }
second_text_is() { [[ $(iconv -f UTF-16LE -t UTF-8 "$work/second.txt" 2>/dev/null) == "$1" ]]; }
# to_front CLASS: the window of that class comes to the front, as with Alt+Tab (under Wine
# without a window manager, an X focus change alone does not move Windows' foreground).
to_front() {
  wine_x64 "$bin/e2e_editor.exe" --front "$1" >/dev/null 2>&1
  # The program notices it at its next look at the window in front (its trace says so): only
  # then does that window's program have its own state and layout back.
  wait_for 10 program_saw_in_front "$1" || log "the program did not notice $1 in front"
}
program_saw_in_front() {
  [[ $(grep '^window in front: ' "$trace" 2>/dev/null | tail -n 1) == "window in front: $1" ]]
}

program_window_at() { xwininfo -root -tree | grep -q "\"Kavolt Writer\": (\"kavoltwriter.exe\" \"kavoltwriter.exe\")  $1"; }

# --- the setup program ----------------------------------------------------------------------

setup_version=$(sed -n 's/^project(KavoltWriter VERSION \([0-9.]*\) .*/\1/p' "$top/CMakeLists.txt")
setup=$top/dist/KavoltWriter-Setup-$setup_version-x64.exe
readonly uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KavoltWriter'
readonly run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'

# reg_value KEY NAME: the value's data, as reg query prints it; fails when there is none.
reg_value() {
  wine_x64 reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p" | grep .
}

# What the prefix holds outside the Windows folder and the temporary folders (the files), and
# every registry line that names the program, in the user's and the machine's hives.
snapshot_prefix() {
  (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -print |
    grep -v -i -E '/temp(/|$)' | LC_ALL=C sort) >"$1.files"
  wineserver -w  # the registry reaches its files once the prefix is idle
  cat "$WINEPREFIX/user.reg" "$WINEPREFIX/system.reg" | grep -i 'kavolt' >"$1.registry"
}

# start_installed TARGET: the installed program, started from the Windows path TARGET.
start_installed() {
  local trace_path program
  rm -f "$trace"
  set_scroll_lock off
  trace_path=$(windows_path "$trace")
  program=$(unix_path "$1") || { fail "the installed program starts (no path for $1)"; return 1; }
  KAVOLT_TRACE=$trace_path "$WINE64" "$program" >/dev/null 2>&1 &
  program_pid=$!
  wait_for 30 program_started || { fail "the installed program starts"; return 1; }
}

# wine_quietly COMMAND...: a Windows program in the current prefix, its output dropped.
wine_quietly() { wine_x64 "$@" >/dev/null 2>&1; }

install_upgrade_and_uninstall() {
  prepare_prefix || { fail "a fresh Wine prefix"; return; }
  local before=$work/before after=$work/after older=$work/KavoltWriter-Setup-0.9.0-x64.exe
  snapshot_prefix "$before"
  "$top/installer/make_setup.sh" x64 0.9.0 "$top/dist/KavoltWriter-x64" "$older" >/dev/null ||
    { fail "an older version's setup program is made"; return; }
  check "the older version installs silently" wine_quietly "$older" /S
  local folder programs inst
  local local_appdata appdata
  if ! local_appdata=$(wine_variable LOCALAPPDATA) || ! appdata=$(wine_variable APPDATA); then
    fail "the user's profile folders are known"
    return
  fi
  folder="$local_appdata\Programs\Kavolt Writer"
  programs=$(unix_path "$appdata\Microsoft\Windows\Start Menu\Programs")
  inst=$(unix_path "$folder")
  check "it installs into the user's own programs folder" test -f "$inst/KavoltWriter.exe"
  check "the installed-programs entry names it" [ "$(reg_value "$uninstall_key" DisplayName)" == "Kavolt Writer" ]
  check "the entry has the older version" [ "$(reg_value "$uninstall_key" DisplayVersion)" == 0.9.0 ]
  check "the entry's uninstall command" \
    [ "$(reg_value "$uninstall_key" UninstallString)" == "\"$folder\\Uninstall.exe\"" ]
  check "the entry's publisher, icon and size" eval '{ reg_value "$uninstall_key" Publisher &&
    reg_value "$uninstall_key" DisplayIcon && reg_value "$uninstall_key" EstimatedSize; } >/dev/null' 
  check "it starts when the user signs in" \
    [ "$(reg_value "$run_key" "Kavolt Writer")" == "\"$folder\\KavoltWriter.exe\"" ]
  local target
  target=$(strings "$programs/Kavolt Writer.lnk" 2>/dev/null | grep -m 1 -i -E '^[a-z]:\\.*\.exe$')
  check "the Start menu shortcut's target is the installed program" \
    [ "$target" == "$folder\\KavoltWriter.exe" ]

  start_installed "$target" && start_editor || return
  set_scroll_lock on
  type_keys "namaste duniyA"
  expect_text "the installed program types with the default choice" "नमस्ते दुनिया"

  # The user's own choice, keymap and picture, and shipped files that differ from this version's.
  printf '%s' '<Settings><Lang>Test</Lang><Layout>E2E</Layout></Settings>' >"$inst/Settings.xml"
  cp "$here/data/e2e.xml" "$inst/Data/"
  convert -size 300x90 xc:'#dddddd' BMP3:"$inst/Display/e2e.bmp"
  printf 'older\n' >"$inst/Data/hindi.xml"
  printf 'older\n' >"$inst/Help.html"
  check "the upgrade installs silently while the program runs" wine_quietly "$setup" /S
  check "the upgrade stopped the running program" wait_for 15 program_stopped
  check "the upgrade replaced the shipped keymap" cmp -s "$inst/Data/hindi.xml" "$top/Data/hindi.xml"
  check "the upgrade replaced the program's files" \
    cmp -s "$inst/Help.html" "$top/dist/KavoltWriter-x64/Help.html"
  check "the user's Settings.xml is kept" \
    grep -q -F '<Lang>Test</Lang><Layout>E2E</Layout>' "$inst/Settings.xml"
  check "the user's keymap is kept" cmp -s "$inst/Data/e2e.xml" "$here/data/e2e.xml"
  check "the user's picture is kept" test -f "$inst/Display/e2e.bmp"
  check "the entry has the new version" [ "$(reg_value "$uninstall_key" DisplayVersion)" == "$setup_version" ]
  check "so has the program's version resource" eval 'strings -el "$inst/KavoltWriter.exe" | grep -q -x -F "$setup_version"' 
  start_installed "$target" && start_editor || return
  set_scroll_lock on
  type_keys "kha ksh"
  expect_text "after the upgrade it types with the user's keymap" "खअ क्ष"

  stop_editor
  check "the uninstall runs silently" wine_quietly "$inst/Uninstall.exe" /S
  wineserver -w  # the uninstaller goes on from a copy of itself
  check "the uninstall stopped the program" program_stopped
  check "the uninstall leaves only the user's files" \
    [ "$(cd "$inst" && find . -type f | LC_ALL=C sort | tr '\n' ' ')" == "./Data/e2e.xml ./Display/e2e.bmp ./Settings.xml " ]
  check "no shortcut is left" test ! -e "$programs/Kavolt Writer.lnk"
  check "no sign-in entry is left" eval '! reg_value "$run_key" "Kavolt Writer"'
  check "no installed-programs entry is left" eval '! wine_quietly reg query "$uninstall_key"'

  check "a new install keeps what the user had" wine_quietly "$setup" /S
  check "and takes the user's Settings.xml as it was" \
    grep -q -F '<Lang>Test</Lang><Layout>E2E</Layout>' "$inst/Settings.xml"
  check "the uninstall that removes the user's files too runs silently" \
    wine_quietly "$inst/Uninstall.exe" /S /REMOVEUSERDATA
  wineserver -w

  # The 32-bit setup program: the same script for the other machine type.
  local setup_x86=${setup%-x64.exe}-x86.exe
  check "the x86 setup program is a 32-bit program" [ "$(pe_machine "$setup_x86")" == x86 ]
  if can_run_32bit; then
    check "the x86 version installs silently" eval 'wine_x86 "$setup_x86" /S >/dev/null 2>&1'
    check "and is the 32-bit program" [ "$(pe_machine "$inst/KavoltWriter.exe")" == x86 ]
    check "and uninstalls silently" \
      eval 'wine_x86 "$inst/Uninstall.exe" /S /REMOVEUSERDATA >/dev/null 2>&1'
    wineserver -w
  else
    log "the x86 setup program was not run: $NO_32BIT_WHY"
  fi
  snapshot_prefix "$after"
  if diff -u "$before.files" "$after.files" >"$work/files.diff"; then
    pass "no file of ours is left ($(wc -l <"$after.files") files in the prefix, as before)"
  else
    fail "no file of ours is left"
    sed 's/^/    /' "$work/files.diff"
  fi
  if diff -u "$before.registry" "$after.registry" >"$work/registry.diff"; then
    pass "no registry value of ours is left ($(wc -l <"$after.registry") lines name the program, as before)"
  else
    fail "no registry value of ours is left"
    sed 's/^/    /' "$work/registry.diff"
  fi
}
