#!/usr/bin/env bash
# The refresh of ./run where the machine's time-zone database is of another
# tzdata release than the factory's towns and zone files. The machine's
# database is stood in for by one compiled here with zic from the machine's
# own zic source under a release name no factory has, 2099z, with Moscow's
# clock moved to +04 from 2030 (tests/standin_zoneinfo.sh), so that the test
# does the same on any release.
#
# A working folder made from the factory tree and then used (a town added, a
# setting changed, a chart database saved) is brought to that release: its
# towns and zone files are those the generators make from it, the user's
# files are byte for byte as they were, and a second refresh does nothing.
# The same folder is then refreshed again and again, killed at chosen steps:
# while the files are made, after a temporary copy, after a rename, and just
# before the release file is written. After each kill every file is the old
# or the new one; the run after the last makes the files again and ends where
# the uninterrupted refresh did. A generator that fails leaves the files as
# they were and says why in one line; without a database the factory's files
# stand.
#
#   tests/refresh_zones_test.sh SOURCE_ROOT
# Exits 77 (skipped) without python3, zic, setsid or the machine's tzdata.zi.
set -euo pipefail
root=$(cd "$1" && pwd)
for tool in python3 setsid; do command -v "$tool" >/dev/null || exit 77; done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
release=2099z # the stand-in's
factory=$(head -n 1 "$root/data/Towns/tzdata-release")

# the stand-in database
status=0
"$root/tests/standin_zoneinfo.sh" "$tmp/zoneinfo" || status=$?
[ "$status" -ne 77 ] || exit 77
[ "$status" -eq 0 ] || fail "no stand-in database"
export TZDIR=$tmp/zoneinfo

# what the generators make from it
python3 -B "$root/scripts/factory/make_zones.py" --target "$tmp/made" \
  --groups "$tmp/made/zone_groups.tsv" >/dev/null
python3 -B "$root/scripts/factory/make_towns.py" --target "$tmp/made" \
  --groups "$tmp/made/zone_groups.tsv" >/dev/null
grep -q "^31 Mar 2030" "$tmp/made/Region 10.zon" || fail "the stand-in database's Moscow is not in Region 10.zon"

# the used working folder
cp -r "$root/data" "$tmp/old"
printf '%-20s%-20s%-6s%s     %s   %s    00\r\n' "Dacha" "Russia" "MSK" "+03:00" "56N10" "036E50" \
  >>"$tmp/old/Towns/TownsUser.twn"
printf '4\r\n' | cat - <(tail -n +2 "$tmp/old/Options/OPT.opt") >"$tmp/opt" && mv "$tmp/opt" "$tmp/old/Options/OPT.opt"
mkdir -p "$tmp/old/Charts"
printf 'root\r\n' >"$tmp/old/Charts/Questions.zrt"
user=(Towns/TownsUser.twn Options/OPT.opt Charts/Questions.zrt)
(cd "$tmp/old" && sha256sum "${user[@]}") >"$tmp/user.sum"

refresh() { # folder log [variables for the steps' wrappers]
  local work=$1 log=$2
  shift 2
  env "$@" "$root/scripts/refresh_work.sh" "$root/data" "$work" >"$log" 2>&1
}

# --- uninterrupted ---
cp -r "$tmp/old" "$tmp/new"
refresh "$tmp/new" "$tmp/first.log" || fail "the refresh failed: $(cat "$tmp/first.log")"
[ "$(head -n 1 "$tmp/first.log")" = \
  "zone files: made from this machine's tzdata $release (the factory's are from $factory)" ] ||
  fail "no line says the zone files were made: $(head -n 1 "$tmp/first.log")"
grep -q '^refreshed: Towns/Region 10.zon$' "$tmp/first.log" || fail "Region 10.zon not reported"
(cd "$tmp/new" && sha256sum --quiet -c "$tmp/user.sum") || fail "a file of the user's changed"
for f in "$tmp"/made/*.zon "$tmp"/made/*.ttt "$tmp"/made/Towns.twn "$tmp"/made/TownsForeign1.twn; do
  cmp -s "$f" "$tmp/new/Towns/${f##*/}" || fail "Towns/${f##*/} is not the one made from $release"
done
[ "$(head -n 1 "$tmp/new/Towns/tzdata-release")" = "$release" ] || fail "the release is not recorded"
refresh "$tmp/new" "$tmp/second.log" || fail "the second refresh failed"
[ ! -s "$tmp/second.log" ] || fail "a second refresh changed: $(cat "$tmp/second.log")"
leftover=$(cd "$tmp/new" && find . -name '.refresh.*')
[ -z "$leftover" ] || fail "the refresh left $leftover behind"

# --- killed at chosen steps ---
# Wrappers of cp, mv and python3 count the refresh's copies and renames and
# kill its process group (its own session, started by setsid) at the step
# named by KILL_AFTER (after that many copies and renames), KILL_BEFORE (a
# rename onto a path of that pattern) or KILL_PYTHON (a generator of that name).
mkdir "$tmp/bin"
for tool in cp mv; do
  cat >"$tmp/bin/$tool" <<EOF
#!/usr/bin/env bash
if [ -n "\${KILL_BEFORE-}" ] && [ $tool = mv ]; then
  case "\${@: -1}" in \$KILL_BEFORE) kill -KILL 0 ;; esac
fi
"$(command -v "$tool")" "\$@" || exit
n=\$((\$(cat "$tmp/steps" 2>/dev/null || echo 0) + 1))
echo "\$n" >"$tmp/steps"
if [ "\$n" = "\${KILL_AFTER-}" ]; then kill -KILL 0; fi
EOF
done
cat >"$tmp/bin/python3" <<EOF
#!/usr/bin/env bash
if [ -n "\${KILL_PYTHON-}" ]; then
  case " \$* " in *"\$KILL_PYTHON"*) kill -KILL 0 ;; esac
fi
exec "$(command -v python3)" "\$@"
EOF
chmod +x "$tmp/bin"/*

# Every file of the folder is the old or the new one, and none is missing;
# temporary files and folders of the refresh aside.
old_or_new() {
  local f
  while IFS= read -r -d '' f; do
    cmp -s "$tmp/$1/$f" "$tmp/old/$f" || cmp -s "$tmp/$1/$f" "$tmp/new/$f" ||
      fail "$f is neither old nor new after a kill $2"
  done < <(cd "$tmp/$1" && find . -name '.refresh.*' -prune -o -type f -print0)
  while IFS= read -r -d '' f; do
    [ -e "$tmp/$1/$f" ] || fail "$f is missing after a kill $2"
  done < <(cd "$tmp/new" && find . -type f -print0)
}

cp -r "$tmp/old" "$tmp/killed"
for step in KILL_PYTHON=make_towns.py KILL_AFTER=1 KILL_AFTER=4 'KILL_BEFORE=*/Towns/tzdata-release'; do
  rm -f "$tmp/steps"
  # (in a subshell, which keeps the shell's note of the kill to itself)
  if (setsid -w env PATH="$tmp/bin:$PATH" "$step" "$root/scripts/refresh_work.sh" "$root/data" \
    "$tmp/killed" >"$tmp/killed.log" 2>&1 || exit) 2>/dev/null; then
    fail "the refresh was not killed ($step)"
  fi
  old_or_new killed "($step)"
done
[ "$(head -n 1 "$tmp/killed/Towns/tzdata-release")" = "$factory" ] ||
  fail "the release was written before its files"
refresh "$tmp/killed" "$tmp/after.log" || fail "the refresh after the kills failed"
[ "$(cat "$tmp/after.log")" = "$(head -n 1 "$tmp/first.log")" ] ||
  fail "after the kills the files were not made again or some were still old: $(cat "$tmp/after.log")"
diff -r "$tmp/killed" "$tmp/new" >/dev/null || fail "after the kills the folder is not the uninterrupted one's"

# --- a generator that fails: the files stay, one line says why ---
mkdir "$tmp/broken"
sed "1s/.*/# version 2099y/" "$tmp/zoneinfo/tzdata.zi" >"$tmp/broken/tzdata.zi"
refresh "$tmp/killed" "$tmp/broken.log" TZDIR="$tmp/broken" || fail "a failing generator failed the refresh"
[ "$(wc -l <"$tmp/broken.log")" -eq 1 ] && grep -q "^zone files kept as they are: making them from tzdata 2099y failed: ." \
  "$tmp/broken.log" || fail "a failing generator is not reported in one line: $(cat "$tmp/broken.log")"
diff -r "$tmp/killed" "$tmp/new" >/dev/null || fail "a failing generator changed the folder"

# --- no database: the factory's files stand ---
refresh "$tmp/killed" "$tmp/none.log" TZDIR="$tmp/none" || fail "the refresh without a database failed"
for f in "$root"/data/Towns/*; do
  name=${f#"$root/data/"}
  [ "$name" = Towns/TownsUser.twn ] && continue
  cmp -s "$f" "$tmp/killed/$name" || fail "without a database $name is not the factory's"
done
(cd "$tmp/killed" && sha256sum --quiet -c "$tmp/user.sum") || fail "a file of the user's changed"
echo "zone files made again from tzdata $release: $(($(wc -l <"$tmp/first.log") - 1)) files replaced"
