#!/usr/bin/env bash
# Prints this machine's own deb entries as deb-src entries (same URIs, suites and components),
# in deb822 form, from both the one-line and the deb822 source files apt reads; the Windows
# builds take pugixml's source package through them.
#   tools/setup/deb_src_entries.sh [OWN_LIST] (a list of ours, left out of what is read)
set -uo pipefail
own=${1:-}
file=
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -f $file ]] || continue
  # deb [options] URI SUITE COMPONENT...
  sed -n -E 's/^[[:space:]]*deb[[:space:]]+(\[([^]]*)\][[:space:]]+)?([^[:space:]]+)[[:space:]]+([^[:space:]]+)(.*)$/\3|\4|\5|\2/p' "$file" |
    while IFS='|' read -r uri suite components options; do
      printf 'Types: deb-src\nURIs: %s\nSuites: %s\n' "$uri" "$suite"
      [[ -n ${components// /} ]] && printf 'Components:%s\n' "$components"
      [[ $options =~ signed-by=([^[:space:]]+) ]] && printf 'Signed-By: %s\n' "${BASH_REMATCH[1]}"
      printf '\n'
    done
done
for file in /etc/apt/sources.list.d/*.sources; do
  [[ -f $file && $file != "$own" ]] || continue
  # Stanzas whose Types name deb, with Types rewritten; comments and Enabled: no dropped.
  awk '
    function flush() {
      if (types ~ /(^|[[:space:]])deb([[:space:]]|$)/ && enabled != "no") printf "Types: deb-src\n%s\n", body
      types = ""; body = ""; enabled = ""
    }
    /^[[:space:]]*#/ { next }
    /^[[:space:]]*$/ { flush(); next }
    tolower($1) == "types:" { types = $0; sub(/^[^:]*:/, "", types); next }
    tolower($1) == "enabled:" { enabled = tolower($2); next }
    { body = body $0 "\n" }
    END { flush() }' "$file"
done
