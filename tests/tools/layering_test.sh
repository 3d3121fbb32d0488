#!/usr/bin/env bash
# The layers keep to what they may include: Windows headers only in the Windows-only folders, and
# the portable libraries only the libraries below them, and nothing but tests, fuzzers and
# benchmarks the tests' own code (docs/architecture.md).
# usage: layering_test.sh TOP
set -uo pipefail
top=$1
cd "$top" || exit 1
failures=0

# Folders whose code may include Windows headers.
readonly WINDOWS_FOLDERS='^(platform/win32|shell/win32|hooklibs|tests/win32|tests/e2e)/'
readonly WINDOWS_HEADERS='#include <(windows|ole2|olectl|shellapi|winuser|winbase)\.h>'
# Folder: the folders of ours it may include from, itself included.
declare -A MAY_INCLUDE=(
  [casual]="casual"
  [engine]="engine casual platform"
  [platform]="platform engine"
  [ui_model]="ui_model engine platform"
  [hooks]="hooks engine platform"
  [keymaps]="keymaps engine casual platform"
  [shell]="shell engine ui_model hooks keymaps platform"
  [simulation]="simulation engine platform"
  [tools]="tools simulation engine casual keymaps platform"
)

sources=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -name '*.cpp' -o -name '*.h')
mapfile -t source_files <<<"$sources"
windows=$(grep -l -E "$WINDOWS_HEADERS" "${source_files[@]}" | grep -v -E "$WINDOWS_FOLDERS")
if [[ -n $windows ]]; then
  printf 'FAIL Windows headers outside the Windows-only folders:\n%s\n' "$windows"
  failures=$((failures + 1))
else
  echo "ok   Windows headers only in ${WINDOWS_FOLDERS//[\^()]/}"
fi

for folder in "${!MAY_INCLUDE[@]}"; do
  allowed=$(tr ' ' '|' <<<"${MAY_INCLUDE[$folder]}")
  mapfile -t in_folder < <(grep -E "^$folder/" <<<"$sources" | grep -v '/win32/')
  # /dev/null keeps grep from reading its input when the folder has no files.
  wrong=$(grep -n -E '#include "[a-z0-9_]+/' /dev/null "${in_folder[@]}" |
    grep -v -E "#include \"($allowed)/")
  if [[ -n $wrong ]]; then
    printf 'FAIL %s/ includes what it may not (it may: %s):\n%s\n' "$folder" "${MAY_INCLUDE[$folder]}" "$wrong"
    failures=$((failures + 1))
  else
    echo "ok   $folder/ includes only ${MAY_INCLUDE[$folder]}"
  fi
done
exit $((failures > 0))
