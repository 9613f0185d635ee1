#!/usr/bin/env bash
# The factory zone test (scripts/factory/test_make_zones.py) on a machine
# whose time-zone database is of another tzdata release than the factory
# files: the stand-in of tests/standin_zoneinfo.sh. It checks the generators
# against that database and passes, and prints a note naming both releases
# instead of comparing the factory files byte for byte.
#
#   tests/factory_zones_other_release.sh SOURCE_ROOT
# Exits 77 (skipped) without python3, zic or the machine's tzdata.zi.
set -euo pipefail
root=$(cd "$1" && pwd)
command -v python3 >/dev/null || exit 77
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
"$root/tests/standin_zoneinfo.sh" "$tmp/zoneinfo" || status=$?
[ "$status" -ne 77 ] || exit 77
[ "$status" -eq 0 ] || exit 1
factory=$(head -n 1 "$root/data/Towns/tzdata-release")
if ! TZDIR=$tmp/zoneinfo python3 -B "$root/scripts/factory/test_make_zones.py" >"$tmp/log" 2>&1; then
  cat "$tmp/log"
  echo "FAIL: the factory test fails against tzdata 2099z" >&2
  exit 1
fi
grep "^note: " "$tmp/log" || {
  echo "FAIL: no note says the factory files are from tzdata $factory" >&2
  exit 1
}
grep -q "^note: the factory zone files were made from tzdata $factory, this machine has 2099z;" "$tmp/log" || {
  echo "FAIL: the note does not name tzdata $factory and 2099z" >&2
  exit 1
}
