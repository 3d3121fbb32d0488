# shellcheck shell=bash
# Sourced by the Wine scripts: the Wine loaders, the project's own prefix, a temporary folder,
# and a clean-up that runs on every exit, interrupts included, and stops only what the script
# itself started.

wine_env_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=tests/wine/machine.sh
source "$wine_env_top/tests/wine/machine.sh"
# shellcheck source=tests/wine/display.sh
source "$wine_env_top/tests/wine/display.sh"

# Debian's /usr/bin/wine picks the 32-bit loader whenever wine32 is installed, and on a machine
# that cannot run 32-bit programs that fails even for 64-bit ones: each kind gets its own loader.
readonly WINE64=/usr/lib/wine/wine64 WINE32=/usr/lib/wine/wine
export WINEPREFIX=$wine_env_top/build/wine-prefix WINEDEBUG=-all
# Without the menu builder, a shortcut made in a prefix stays in it: nothing is written to the
# desktop menus in the machine's home.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINELOADER=$WINE64

wine_x64() { WINELOADER=$WINE64 "$WINE64" "$@"; }
wine_x86() { WINELOADER=$WINE32 "$WINE32" "$@"; }

# windows_path UNIX_PATH: the path as the prefix's programs see it, through its drive Z:, the
# machine's root. Worked out here, not asked of winepath: a Wine program named without a path
# now and then fails to start and prints "ShellExecuteEx failed" where the path would be, and a
# program handed that message writes its file where no test looks.
windows_path() {
  local path
  path=$(realpath -m "$1")
  printf 'Z:%s' "${path//\//\\}"
}

# unix_path WINDOWS_PATH: the Unix path of a drive-letter path, through the prefix's drive links.
unix_path() {
  local drive root
  [[ $1 =~ ^([A-Za-z]):(.*)$ ]] || { printf '==> not a Windows path: %s\n' "$1" >&2; return 1; }
  drive=${BASH_REMATCH[1],,}
  root=$(readlink -e "$WINEPREFIX/dosdevices/$drive:") ||
    { printf '==> the prefix has no drive %s: for %s\n' "$drive" "$1" >&2; return 1; }
  local rest=${BASH_REMATCH[2]//\\//}
  printf '%s%s' "${root%/}" "$rest"
}

# wine_variable NAME: a variable of the user's environment as the prefix's programs see it (a
# folder of the user's profile), as the prefix's registry keeps it: read from its file, which
# prepare_prefix leaves written, rather than from a Wine program started by name.
wine_variable() {
  local value
  value=$(awk -v name="\"$1\"" '
    /^\[/ { section = ($0 ~ /^\[Volatile Environment\]/) }
    section && index($0, name "=\"") == 1 {
      value = substr($0, length(name) + 3)
      sub(/"$/, "", value)
      gsub(/\\\\/, "\\", value)
      print value
      exit
    }' "$WINEPREFIX/user.reg" 2>/dev/null)
  [[ $value =~ ^[A-Za-z]:\\ ]] ||
    { printf '==> the prefix %s names no %%%s%% (read: %s)\n' "$WINEPREFIX" "$1" "$value" >&2; return 1; }
  printf '%s' "$value"
}

# pe_machine FILE: x64 or x86, from the machine field of a Windows executable's PE header.
pe_machine() {
  local offset machine
  offset=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
  [[ -n $offset ]] || return 1
  machine=$(od -An -tx2 -j$((offset + 4)) -N2 "$1" | tr -d ' ')
  case "$machine" in
    8664) echo x64 ;;
    014c) echo x86 ;;
    *) return 1 ;;
  esac
}

# prepare_prefix: stops a server left in our prefix (one from before a Wine upgrade cannot start
# the new Wine's programs) and creates the prefix when new: a fresh prefix, as a new machine
# has, with nothing added for the program.
prepare_prefix() {
  if [[ ! -x $WINE64 ]]; then
    printf '==> no 64-bit Wine loader (%s): install Debian'\''s wine64\n' "$WINE64" >&2
    return 1
  fi
  wineserver -k 2>/dev/null
  # A prefix made before Wine's 32-bit half was installed lacks it for good (wineboot -u does
  # not add it): make it afresh for the x86 programs.
  if [[ -f $WINEPREFIX/system.reg && -x $WINE32 &&
    ! -f $WINEPREFIX/drive_c/windows/syswow64/kernel32.dll ]] && can_run_32bit; then
    printf '==> the Wine prefix %s lacks its 32-bit half: making it afresh\n' "$WINEPREFIX" >&2
    rm -rf "$WINEPREFIX"
  fi
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    printf '==> creating the Wine prefix %s\n' "$WINEPREFIX" >&2
    wine_x64 wineboot -i >/dev/null 2>&1
  fi
  wineserver -w
  # Paths are handed to the prefix's programs through drive Z: (windows_path).
  [[ $(readlink "$WINEPREFIX/dosdevices/z:") == / ]] ||
    { printf '==> the Wine prefix %s has no drive Z: for the root\n' "$WINEPREFIX" >&2; return 1; }
}

# The script's temporary folder, removed at exit (KAVOLT_KEEP=1 keeps it).
work=$(mktemp -d)

# Stops the processes the script started and that still run (its background jobs: the programs,
# the xdotool server, Xvfb), ends what they left in our own prefix, and nothing outside it.
wine_env_cleanup() {
  trap - EXIT INT TERM
  local running
  running=$(jobs -p)
  # shellcheck disable=SC2086  # one job's process per word
  [[ -n $running ]] && kill $running 2>/dev/null
  if [[ -f $WINEPREFIX/system.reg ]]; then
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
  fi
  wait 2>/dev/null
  if [[ -n ${KAVOLT_KEEP:-} ]]; then
    printf '==> kept %s\n' "$work" >&2
  else
    rm -rf "$work"
  fi
}
trap wine_env_cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
