#!/usr/bin/env bash
# Fetches pugixml's Debian source package into DEST, which the Windows builds compile; where
# this machine enables no Debian source packages, deb-src entries made from its own deb entries
# are added first (deb_src_entries.sh). Nothing is done when DEST holds the source already.
#   tools/setup/fetch_pugixml_source.sh DEST
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dest=${1:?usage: tools/setup/fetch_pugixml_source.sh DEST}
readonly DEB_SRC_LIST=/etc/apt/sources.list.d/kavolt-deb-src.sources
SUDO=()
((EUID == 0)) || SUDO=(sudo)
say() { printf '==> %s\n' "$*" >&2; }

[[ -f $dest/src/pugixml.cpp ]] && exit 0
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  entries=$("$here/deb_src_entries.sh" "$DEB_SRC_LIST")
  if [[ -z $entries ]]; then
    say "no deb entry in this machine's apt sources to take the deb-src entries from"
    exit 1
  fi
  say "enabling Debian source packages ($DEB_SRC_LIST, from this machine's deb entries)"
  "${SUDO[@]}" tee "$DEB_SRC_LIST" >/dev/null <<<"$entries"
  "${SUDO[@]}" apt-get update -qq
fi
say "fetching pugixml's source package"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! (cd "$scratch" && apt-get source -qq pugixml >apt-source.log 2>&1); then
  say "apt-get source pugixml failed:"
  cat "$scratch/apt-source.log" >&2
  exit 1
fi
mkdir -p "$(dirname "$dest")"
rm -rf "$dest"
mv "$scratch"/pugixml-*/ "$dest"
