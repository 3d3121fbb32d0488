# shellcheck shell=bash disable=SC2154  # its variables are set by tests/e2e/run.sh
# The end-to-end scenarios of the setup program: install, upgrade and uninstall.
# Sourced by tests/e2e/run.sh; the harness is tests/e2e/harness.sh.

# In a fresh prefix of its own, as a user who never had the program: an older version installs
# silently; the program, started from the Start menu shortcut's target, types; the current
# version installs over it while it runs, stopping it, replacing the shipped files and keeping
# the user's Settings.xml, keymap and picture; the silent uninstall stops the program and leaves
# only the user's files; after a new install, the uninstall that removes the user's files too
# leaves the prefix as it found it, with no file and no registry line of ours.
scenario_installer() {
  [[ -f $setup ]] || { fail "the setup program $setup is there (./dev dist makes it)"; return; }
  command -v makensis >/dev/null || { fail "makensis is installed (./dev dist installs it)"; return; }
  stop_editor
  stop_program
  local main_prefix=$WINEPREFIX
  export WINEPREFIX=$work/install-prefix
  install_upgrade_and_uninstall
  stop_editor
  stop_program
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  export WINEPREFIX=$main_prefix
}
