#!/usr/bin/env bash
# Compiles with zic, into FOLDER, a time-zone database that stands in for one
# of another tzdata release: the machine's own zic source
# (/usr/share/zoneinfo/tzdata.zi) under the release name 2099z, which no
# factory has, with Moscow's clock moved to +04 from 31 March 2030. The
# folder holds the changed tzdata.zi too, where the release is read from.
#
#   tests/standin_zoneinfo.sh FOLDER
# Exits 77 (skipped) without zic or the machine's tzdata.zi.
set -euo pipefail
source_zi=/usr/share/zoneinfo/tzdata.zi
# (zic lies in /usr/sbin, which a user's PATH may lack)
zic=$(command -v zic || echo /usr/sbin/zic)
[ -x "$zic" ] && [ -r "$source_zi" ] || exit 77
mkdir -p "$1"
awk '
  NR == 1 && /^# version / { print "# version 2099z"; next }
  /^[ZRL] / { moscow = ($1 == "Z" && $2 == "Europe/Moscow") }
  moscow && $0 == "3 - MSK" { print "3 - MSK 2030 Mar 31 2s"; print "4 - MSK"; changed = 1; next }
  { print }
  END { if (!changed) exit 1 }' "$source_zi" >"$1/tzdata.zi" || {
  echo "Moscow's zone not found in $source_zi" >&2
  exit 1
}
"$zic" -d "$1" "$1/tzdata.zi"
