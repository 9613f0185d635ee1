#!/usr/bin/env bash
# The first ./run stopped while it copies the factory tree, then run again:
# the working folder is made whole, as if nothing had stopped it. A copy is
# stopped after each of a few files in turn, one of them cut to 0 bytes (a
# settings file the refresh never replaces); the next start gives a folder
# byte for byte the factory's. A refresh stopped between writing and renaming
# its temporary file leaves that file, and the next start removes it.
#
#   tests/first_run_test.sh SOURCE_ROOT
set -euo pipefail
root=$(cd "$1" && pwd)
source "$root/scripts/refresh_work.sh"
# the factory's towns and zone files stand: no machine's time-zone database
export TZDIR=/nonexistent/zoneinfo
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# what ./run does before it starts the program
start() {
  if [ ! -d "$1" ]; then make_work "$root/data" "$1"; fi
  refresh_work "$root/data" "$1"
}

mapfile -t files < <(cd "$root/data" && find . -type f | sort)
stops=0
for n in 1 2 $((${#files[@]} / 2)) $((${#files[@]} - 1)); do
  work="$tmp/work$n"
  # a copy killed after n files, the last one cut short
  { (
    cp() {
      local i
      for ((i = 0; i < n; i++)); do
        mkdir -p "$4/$(dirname "${files[$i]}")"
        command cp "$3/${files[$i]}" "$4/${files[$i]}"
      done
      mkdir -p "$4/Options"
      : >"$4/Options/CS.opt"
      kill -KILL $BASHPID
    }
    start "$work"
  ); } 2>/dev/null && fail "the stopped copy ran to its end" || true
  [ ! -e "$work" ] || fail "a stopped copy left $work"
  [ -e "$work.tmp/Options/CS.opt" ] || fail "the stopped copy left nothing to repair"
  start "$work" >/dev/null
  [ ! -e "$work.tmp" ] || fail "$work.tmp is still there"
  diff -r "$root/data" "$work" >/dev/null || fail "the folder made after $n files is not the factory's"
  stops=$((stops + 1))
done

# a refresh's temporary file whose process is gone, beside one of a running process
work="$tmp/work1"
dead=$(bash -c 'echo $$')
: >"$work/Options/.refresh.$dead.tmp"
: >"$work/Towns/.refresh.$$.tmp"
out=$(start "$work")
[ -z "$out" ] || fail "a current folder was changed: $out"
[ ! -e "$work/Options/.refresh.$dead.tmp" ] || fail "a stopped refresh's file is left"
[ -e "$work/Towns/.refresh.$$.tmp" ] || fail "a running refresh's file was removed"
rm "$work/Towns/.refresh.$$.tmp"
diff -r "$root/data" "$work" >/dev/null || fail "the folder is not the factory's"
echo "first run stopped after $stops different files and run again: the folder is whole"
