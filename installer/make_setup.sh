#!/usr/bin/env bash
# installer/make_setup.sh ARCH VERSION FOLDER OUTPUT: the setup program (NSIS) that installs the
# program laid out in FOLDER (as ./dev dist lays it out) for the current user.
set -euo pipefail
(($# == 4)) || { echo "usage: installer/make_setup.sh x64|x86 VERSION FOLDER OUTPUT" >&2; exit 2; }
arch=$1 version=$2 folder=$(cd "$3" && pwd) output=$4
here=$(cd "$(dirname "$0")" && pwd)
[[ $arch == x64 || $arch == x86 ]] || { echo "make_setup.sh: ARCH is x64 or x86, not $arch" >&2; exit 2; }
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "make_setup.sh: VERSION is x.y.z, not $version" >&2; exit 2; }
[[ -f $folder/Settings.xml ]] || { echo "make_setup.sh: $folder has no Settings.xml" >&2; exit 2; }

files=$(mktemp)
trap 'rm -f "$files"' EXIT
# Every file the program ships with except Settings.xml, which is the user's once installed: one
# macro installs them, the other removes exactly those.
mapfile -t shipped < <(cd "$folder" && find . -type f ! -path ./Settings.xml | sed 's|^\./||' | LC_ALL=C sort)
{
  echo '!macro InstallShippedFiles'
  echo '  SetOverwrite on'
  current=
  for file in "${shipped[@]}"; do
    dir=$(dirname "$file")
    if [[ $dir != "$current" ]]; then
      if [[ $dir == . ]]; then echo '  SetOutPath "$INSTDIR"'; else echo "  SetOutPath \"\$INSTDIR\\${dir//\//\\}\""; fi
      current=$dir
    fi
    echo "  File \"$folder/$file\""
  done
  echo '!macroend'
  echo '!macro RemoveShippedFiles'
  for file in "${shipped[@]}"; do
    echo "  Delete \"\$INSTDIR\\${file//\//\\}\""
  done
  echo '!macroend'
} >"$files"

mkdir -p "$(dirname "$output")"
output=$(cd "$(dirname "$output")" && pwd)/$(basename "$output")
makensis -V2 -NOCD -DVERSION="$version" -DARCH="$arch" -DFILES="$files" \
  -DSETTINGS="$folder/Settings.xml" -DICON="$here/../shell/win32/keymap_on.ico" \
  -DOUTFILE="$output" "$here/KavoltWriter.nsi"
