# shellcheck shell=bash
# Sourced by ./dev and the Wine scripts: what this machine can run.

# can_run_32bit: whether this machine runs 32-bit programs, found out once per run by running
# one (96 bytes of i386 code that exit with 42): some kernels here run 64-bit programs only
# ("Exec format error"), and no package list tells. When it cannot, NO_32BIT_WHY says why.
# KAVOLT_NO_32BIT=1 makes it answer no, to try that kind of machine on any machine. The probe
# sits under build/, since /tmp may be noexec. Where Wine's 32-bit loader is installed, it must
# run too: a machine whose loader does not is one that cannot run the x86 programs either.
RUNS_32BIT=
can_run_32bit() {
  [[ -z $RUNS_32BIT ]] && probe_32bit
  [[ $RUNS_32BIT == yes ]]
}

probe_32bit() {
  local top probe output status
  RUNS_32BIT=no
  if [[ -n ${KAVOLT_NO_32BIT:-} ]]; then
    NO_32BIT_WHY="KAVOLT_NO_32BIT is set"
    return
  fi
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  mkdir -p "$top/build"
  probe=$(mktemp "$top/build/probe32.XXXXXX")
  printf '\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80' >"$probe"
  chmod +x "$probe"
  output=$( ("$probe") 2>&1)
  status=$?
  rm -f "$probe"
  if ((status == 42)); then
    local loader=/usr/lib/wine/wine
    if [[ ! -e $loader ]] || output=$("$loader" --version 2>&1); then
      RUNS_32BIT=yes
      return
    fi
    # shellcheck disable=SC2034  # read by the scripts that source this
    NO_32BIT_WHY="Wine's 32-bit loader does not run here ($loader gave: ${output##*: })"
    return
  fi
  output=${output##*: }
  # shellcheck disable=SC2034  # read by the scripts that source this
  NO_32BIT_WHY="this machine cannot run 32-bit programs (a 32-bit test program gave: ${output:-exit status $status})"
}
