# shellcheck shell=bash disable=SC2154  # its variables are set by tests/e2e/run.sh
# The end-to-end scenarios of typing words, sentences and casual words into the editor and real
# applications.
# Sourced by tests/e2e/run.sh; the harness is tests/e2e/harness.sh.

scenario_words() {
  start_program && start_editor || return
  set_scroll_lock on
  type_keys "kha ksh sa ki"
  expect_text "words of the test keymap" "खअ क्ष स कि"
  # Real words of every shipped language, chosen through Settings.xml: 100 Hindi, 20 of each
  # of the others.
  local list language count words expected
  for list in "$top"/tests/data/words/*.tsv; do
    language=$(basename "$list" .tsv)
    count=20
    [[ $language == hindi ]] && count=100
    words=$(awk -v n="$count" 'NR % 10 == 1 && taken < n { print $1; taken++ }' "$list" | tr '\n' ' ')
    expected=$(awk -v n="$count" 'NR % 10 == 1 && taken < n { print $2; taken++ }' "$list" | tr '\n' ' ')
    type_with_itrans "$language" "$words" "$expected" "$count $language words"
  done
}

# Sentences as users type them, with punctuation, quotes, brackets, digits and full stops: three
# of each shipped language, one after another.
scenario_sentences() {
  local list language typed expected
  for list in "$top"/tests/data/sentences/*.tsv; do
    language=$(basename "$list" .tsv)
    typed=$(head -n 3 "$list" | cut -f1 | paste -sd ' ')
    expected=$(head -n 3 "$list" | cut -f2 | paste -sd ' ')
    type_with_itrans "$language" "$typed" "$expected" "3 $language sentences"
  done
}

# Applications no one here wrote: sentences typed into Wine's own Notepad (an EDIT control) and
# WordPad (a RichEdit control), read back from the file each saves with its own Ctrl+S (the chord
# reaches it with Scroll Lock on). The file starts as UTF-16 with a byte order mark, so that both
# keep it in Unicode.
scenario_real_applications() {
  local language application
  for language in hindi malayalam; do
    for application in notepad wordpad; do
      type_into_application "$language" "$application"
    done
  done
}

# Casual typing into a real EDIT control with the Hindi Casual layout: three sentences, the
# second candidate of one word taken with its digit, the Latin letters of another kept with Esc;
# the candidate window at the caret while a word is open (its screenshot is
# build/e2e-casual-candidates.png); the learned word first after a restart.
scenario_casual() {
  local settings='<Settings><Lang>Hindi</Lang><Layout>Casual</Layout></Settings>' profile
  profile=$(profile_folder)
  rm -rf "$profile"
  start_program "$settings" "$top/Data/hi.casual" && start_editor || return
  set_scroll_lock on
  type_keys "kya haal hai? main theek hoon, aur aap? bharat2 mahaan desh hai. mera naam ravi"
  xdotool key Escape
  type_keys " hai. ghar"
  # The window is placed again once the editor has moved its caret after the word it shows.
  local placed="the candidate window is at the caret of the editor (screenshot build/e2e-casual-candidates.png)"
  if wait_for 10 candidate_window_at_caret >/dev/null; then
    pass "$placed"
    candidate_window_at_caret
  else
    fail "$placed"
    candidate_window_at_caret
  fi
  import -window root "$top/build/e2e-casual-candidates.png" 2>/dev/null
  xdotool key space
  expect_text "three Hindi sentences typed casually, a second candidate taken, Latin letters kept" \
    "क्या हाल है? मैं ठीक हूं, और आप? भरत महान देश है। मेरा नाम ravi है। घर "
  check "the word taken second is learned in the user's profile" \
    grep -q -P '^hi\tbharat\tभरत$' "$profile/Learned words.txt"
  { start_program "$settings" "$top/Data/hi.casual" && start_editor; } || return
  set_scroll_lock on
  type_keys "bharat "
  expect_text "after a restart the learned word comes first" "भरत "
  stop_program
  rm -rf "$profile"
}

scenario_shift_and_caps_lock() {
  start_program && start_editor || return
  set_scroll_lock on
  type_keys "A Sh"
  expect_text "capitals typed with Shift" "आ ष"
  start_editor
  xdotool key Caps_Lock
  xdotool key --delay 40 a space a
  xdotool key Caps_Lock
  xdotool key --delay 40 space a
  expect_text "capitals typed with Caps Lock" "आ आ अ"
}

scenario_burst() {
  start_program && start_editor || return
  set_scroll_lock on
  local keys expected i
  keys=$(for ((i = 0; i < 500; i++)); do printf 'ksh '; done)
  expected=$(for ((i = 0; i < 500; i++)); do printf 'क्ष '; done)
  DELAY=${BURST_DELAY:-0} type_keys "$keys"
  EXPECT_WAIT=60 expect_text "a burst of 2000 keys loses nothing" "$expected"
}
