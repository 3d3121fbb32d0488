#!/usr/bin/env bash
# Checks the shipped x86 files without running them, for machines that cannot run 32-bit
# programs: each is a 32-bit Windows file; Bus.dll and Bird.dll export, undecorated, every
# function the hook components load (hooks/hook_library_abi.h); and each imports nothing but
# what its x64 twin imports (which the Wine tests run), so no MinGW runtime DLL we don't ship and
# no function Windows lacks; and KavoltWriter.exe, x86 and x64, holds no key-tracing code.
# (x86_64 objdump reads both kinds.) Exit status: the number of failed checks.
#   tests/wine/check_pe.sh X86_FOLDER X64_FOLDER
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
readonly FILES=(KavoltWriter.exe Bus.dll Bird.dll Prereq.exe)
# shellcheck source=tests/wine/checks.sh
source "$here/checks.sh"

# What 32-bit files import where their x64 twins import something else: MinGW's 32-bit start-up
# code (frame registration looked up at run time, stdio and locale set-up) and the 32-bit names
# of functions that are pointer-sized on x64 (GetWindowLongPtrW is GetWindowLongW there). The
# 32-bit libstdc++ reads its clocks through winpthreads' clock_gettime (waiting on a future with
# a timeout), which asks Windows for the time in these ways.
readonly X86_ONLY_IMPORTS=(
  kernel32.dll!FreeLibrary kernel32.dll!GetModuleHandleA kernel32.dll!GetProcAddress
  kernel32.dll!LoadLibraryA
  msvcrt.dll!__mb_cur_max msvcrt.dll!__p__commode msvcrt.dll!__p__fmode msvcrt.dll!__p__wcmdln
  msvcrt.dll!_iob msvcrt.dll!_setjmp3 msvcrt.dll!atoi msvcrt.dll!setlocale msvcrt.dll!strchr
  user32.dll!GetWindowLongW user32.dll!SetWindowLongW
  kernel32.dll!FileTimeToSystemTime kernel32.dll!GetProcessTimes kernel32.dll!GetSystemTimeAdjustment
  kernel32.dll!GetThreadTimes kernel32.dll!QueryPerformanceCounter
  kernel32.dll!QueryPerformanceFrequency kernel32.dll!SetSystemTime
)

(($# == 2)) || { echo "usage: tests/wine/check_pe.sh X86_FOLDER X64_FOLDER" >&2; exit 2; }
x86=$1 x64=$2
objdump=$(command -v x86_64-w64-mingw32-objdump) || {
  echo "FAIL no MinGW objdump (Debian's binutils-mingw-w64)"
  exit 1
}

format_of() { "$objdump" -f "$1" 2>/dev/null | sed -n 's/.*file format //p'; }

exports_of() {
  "$objdump" -p "$1" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[ *[0-9]*\] //p' | sort
}

# One line per imported function: dll!name, the DLL's name in lower case.
imports_of() {
  "$objdump" -p "$1" | awk '
    /^[[:space:]]*DLL Name:/ { dll = tolower($3); next }
    /^[[:space:]]*$/ { next }
    # vma, hint, name; a name never starts with a digit, which keeps out the rows of
    # addresses between two DLLs (their third column is hexadecimal).
    dll != "" && /^[[:space:]]*[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+[A-Za-z_?@.]/ { print dll "!" $3 }
    /^The Export Tables|^PE File Base Relocations/ { dll = "" }' | sort -u
}

# What the hook components look up by name, from the one list they load.
expected_exports() {
  grep -o "\"$1_[A-Za-z]*\"" "$top/hooks/hook_library_abi.h" | tr -d '"' | sort
}

for file in "${FILES[@]}"; do
  for folder in "$x86" "$x64"; do
    [[ -f $folder/$file ]] || { check "$folder/$file exists" false; continue 2; }
  done
  check "$file is a 32-bit Windows file ($(format_of "$x86/$file"))" \
    test "$(format_of "$x86/$file")" = pei-i386
  missing=$(comm -13 <({ imports_of "$x64/$file"; printf '%s\n' "${X86_ONLY_IMPORTS[@]}"; } | sort -u) \
    <(imports_of "$x86/$file"))
  check "$file imports only what its x64 twin imports, or its 32-bit names${missing:+ (more: ${missing//$'\n'/ })}" \
    test -z "$missing"
  check "$file imports at all (the list was read)" test -n "$(imports_of "$x86/$file")"
done

# The shipped program writes no key anywhere: the key trace is only in the build made for tests.
for folder in "$x86" "$x64"; do
  [[ -f $folder/KavoltWriter.exe ]] || continue
  check "$folder/KavoltWriter.exe holds no key-tracing code" \
    bash -c '! grep -a -q -e "cfstr=%s" -e "vk=%u" "$0"' "$folder/KavoltWriter.exe"
done

for pair in Bus.dll:KeyboardHook Bird.dll:MouseHook; do
  file=${pair%%:*} prefix=${pair#*:}
  expected=$(expected_exports "$prefix")
  check "the hook components load $prefix functions (the list was read)" test -n "$expected"
  for folder in "$x86" "$x64"; do
    [[ -f $folder/$file ]] || continue
    missing=$(comm -23 <(echo "$expected") <(exports_of "$folder/$file"))
    check "$folder/$file exports every $prefix function${missing:+ (missing: ${missing//$'\n'/ })}" \
      test -z "$missing"
  done
done

exit "$failures"
