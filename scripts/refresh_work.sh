#!/usr/bin/env bash
# Brings a working folder made from the factory data tree up to date with it.
#
#   scripts/refresh_work.sh DATA WORK
#   (or, sourced:  refresh_work DATA WORK)
#
# Every file of DATA that WORK lacks is copied in. A file WORK already has is
# replaced by DATA's when they differ, unless the program writes it: those
# are the user's (settings, topic lists, blanks, the user's towns, charts,
# printed and exported pictures) and stay as they are. The program writes:
#   * Options/: the sixteen chart settings files at every exit; PRC1.opt,
#     DBD.opt, RulTF.opt and rec.box from the calculation parameters (and the
#     factory restore, which also rewrites the chart settings); the topic
#     lists C11, C12, C13, C21, S12, S13, S21 (.box); the element tree
#     TV1.opt; the markers RUN3.opt and RUN1.opt;
#   * every file named by the decimal-separator lists (Options/RUN4.opt and
#     Options/RUN.opt for Options/, Options/RUN.opt again for
#     Options/Standart/, RUN.opt for the folder itself, Map/RUN.opt, Map/GR/RUN.opt),
#     read from both trees: the program rewrites them when the locale's
#     separator changes;
#   * Print/*.diz, Towns/TownsUser.twn, the chart databases (.zrn, .zrt), and
#     whatever lies under PDF/ and BMP/.
# Everything else (towns, zone files, Time.ttt, Hour_zone.ttt, the language
# file, the texts, the dignity tables, Options/Standart, the help) is the
# factory's alone. Replacing goes through a temporary file in the same folder
# and a rename, so an interrupted run leaves each file whole (and the next run
# removes the temporary files and folders a killed one left).
#
# The towns and zone files (every file of Towns/ but the user's towns) are
# made from the IANA time-zone database by scripts/factory/make_zones.py and
# make_towns.py; Towns/tzdata-release names the tzdata release they were made
# from. When the machine's database is of another release than DATA's files,
# they are made again from it into a hidden temporary folder in WORK
# (.refresh.zones.*), and WORK's towns and zone files are brought up to date
# from there instead of from DATA. The
# machine's database is the folder TZDIR names, as for the C library, else
# /usr/share/zoneinfo; its release the "# version" line of its tzdata.zi,
# else the version of Debian's tzdata package. WORK's tzdata-release then
# names that release, with a checksum of DATA's towns and zone files on a
# second line: the files are made again when either changes. It is written
# after the files, so a run killed before it makes them again; a run that
# brings WORK back to DATA's files replaces it first. Where python3 or the
# database is missing, or its release is DATA's, DATA's files stand. If making
# them fails, WORK's towns and zone files stay as they are and one line says
# why. Charts keep the zone and moment they were stored with either way.
#
# Prints one line per file copied or replaced; nothing when WORK is current.
# The temporary files of a refresh that was stopped (.refresh.<pid>.tmp, the
# process gone) are removed first.
#
# make_work DATA WORK makes the working folder the first time: DATA is copied
# whole into WORK.tmp, which is then renamed WORK, so a copy that was
# stopped leaves no WORK; what it left in WORK.tmp is removed and the copy
# made again from the start.

# The folder of this script (scripts/), for the generators under factory/.
_refresh_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
_refresh_release=Towns/tzdata-release

# Names listed by a decimal-separator list (code page 1251, CR LF), each
# prefixed with a folder, one a line.
_refresh_listed() {
  local list=$1 prefix=$2 name
  [ -f "$list" ] || return 0
  iconv -f CP1251 -t UTF-8 "$list" 2>/dev/null | tr -d '\r' | while IFS= read -r name; do
    [ -n "$name" ] && printf '%s%s\n' "$prefix" "$name"
  done
}

# The files named by the separator lists of a tree, relative to it.
_refresh_separator_files() {
  local tree=$1
  _refresh_listed "$tree/Options/RUN4.opt" "Options/"
  _refresh_listed "$tree/Options/RUN.opt" "Options/"
  _refresh_listed "$tree/Options/RUN.opt" "Options/Standart/"
  _refresh_listed "$tree/RUN.opt" ""
  _refresh_listed "$tree/Map/RUN.opt" "Map/"
  _refresh_listed "$tree/Map/GR/RUN.opt" "Map/GR/"
}

# True when the program writes the file at this path (relative to the
# working folder). The separator lists' files are looked up in the
# associative array named by $2 (the path a key), when given.
program_writes() {
  local path=$1
  case "$path" in
    Options/CS.opt | Options/CA.opt | Options/CH.opt | Options/SP.opt | Options/OPT.opt | \
      Options/KR.opt | Options/IF.opt | Options/TAP1.opt | Options/TDO1.opt | \
      Options/TDA1.opt | Options/KA1.opt | Options/KSBS1.opt | Options/AOR1.opt | \
      Options/ALMD.opt | Options/ALMN.opt | Options/PAR.opt) return 0 ;;
    Options/PRC1.opt | Options/DBD.opt | Options/RulTF.opt | Options/rec.box) return 0 ;;
    Options/C11.box | Options/C12.box | Options/C13.box | Options/C21.box | \
      Options/S12.box | Options/S13.box | Options/S21.box) return 0 ;;
    Options/TV1.opt | Options/RUN3.opt | Options/RUN1.opt) return 0 ;;
    Print/*.diz | Towns/TownsUser.twn | PDF/* | BMP/*) return 0 ;;
    *.zrn | *.zrt | *.ZRN | *.ZRT) return 0 ;;
  esac
  [ -n "${2-}" ] || return 1
  local -n _listed=$2
  [ -n "${_listed[$path]-}" ]
}

# Checksums of files, as "hash path" lines, for the NUL-separated paths on
# input.
_refresh_sums() {
  xargs -0 -r sha256sum -- | sed 's|^\([0-9a-f]*\)  |\1 |'
}

# The first line of a file without its CR; nothing when there is no file.
_refresh_first_line() {
  if [ -f "$1" ]; then head -n 1 "$1" | tr -d '\r'; fi
}

# The tzdata release of the machine's time-zone database (see above);
# nothing when python3 or the database is missing or its release unknown.
machine_tzdata_release() {
  local dir=${TZDIR:-/usr/share/zoneinfo} release=""
  command -v python3 >/dev/null 2>&1 || return 0
  [ -d "$dir" ] || return 0
  if [ -r "$dir/tzdata.zi" ]; then
    release=$(sed -n '/^# version /{s///p;q};/^[^#]/q' "$dir/tzdata.zi")
  fi
  if [ -z "$release" ] && [ "$(realpath "$dir")" = "$(realpath /usr/share/zoneinfo 2>/dev/null)" ]; then
    release=$(dpkg-query -W -f='${Status} ${Version}' tzdata 2>/dev/null |
      sed -n 's/^install ok installed \([^-]*\).*/\1/p')
  fi
  if [ -n "$release" ]; then printf '%s\n' "$release"; fi
}

# True for a towns or zone file of the generators (a path relative to the
# working folder): the files of Towns/ but the user's towns file.
_refresh_zone_file() {
  case "$1" in
    Towns/TownsUser.twn | Towns/*/*) return 1 ;;
    Towns/*.zon | Towns/*.ttt | Towns/*.twn) return 0 ;;
  esac
  return 1
}

# Chooses where WORK's towns and zone files come from, in the caller's
# variables: zones = "factory" (DATA), "keep" (as they are) or "made" (the
# folder zone_made, with zone_record the release file to write after them).
_refresh_zones() {
  local data=$1 work=$2 factory machine fingerprint path
  zones=factory
  factory=$(_refresh_first_line "$data/$_refresh_release")
  machine=$(machine_tzdata_release)
  if [ -z "$factory" ] || [ -z "$machine" ] || [ "$machine" = "$factory" ]; then return 0; fi
  fingerprint=$(cd "$data" && find Towns -maxdepth 1 -type f ! -name TownsUser.twn -print0 |
    LC_ALL=C sort -z | xargs -0 -r sha256sum -- | sha256sum | cut -d ' ' -f 1)
  zone_record="$machine"$'\n'"$fingerprint"
  if [ "$(cat "$work/$_refresh_release" 2>/dev/null)" = "$zone_record" ]; then
    zones=keep
    for path in "${paths[@]}"; do
      if _refresh_zone_file "$path" && [ ! -e "$work/$path" ]; then zones=""; fi
    done
    [ -z "$zones" ] || return 0
  fi
  zones=keep
  if ! zone_made=$(mktemp -d "$work/.refresh.zones.XXXXXX"); then
    echo "zone files kept as they are: no temporary folder to make them from tzdata $machine" >&2
    return 0
  fi
  if python3 -B "$_refresh_scripts/factory/make_zones.py" --target "$zone_made" \
    --groups "$zone_made/zone_groups.tsv" >"$zone_made/log" 2>&1 &&
    python3 -B "$_refresh_scripts/factory/make_towns.py" --target "$zone_made" \
      --groups "$zone_made/zone_groups.tsv" >>"$zone_made/log" 2>&1; then
    zones=made
    echo "zone files: made from this machine's tzdata $machine (the factory's are from $factory)"
  else
    echo "zone files kept as they are: making them from tzdata $machine failed:" \
      "$(tail -n 1 "$zone_made/log" 2>/dev/null)" >&2
    rm -rf "$zone_made"
    zone_made=""
  fi
}

# Replaces the working folder's file TARGET by FROM, through a temporary file
# in TARGET's folder and a rename.
_refresh_put() {
  local from=$1 target=$2 tmp
  [ -d "${target%/*}" ] || mkdir -p "${target%/*}"
  tmp="${target%/*}/.refresh.$$.tmp"
  if ! { cp -p "$from" "$tmp" && mv -f "$tmp" "$target"; }; then
    rm -f "$tmp"
    echo "cannot bring $target up to date from $from" >&2
    return 1
  fi
}

# Brings the working folder's file PATH up to date from the file source[PATH]
# (an entry of the caller's arrays), saying which.
_refresh_one() {
  local path=$1 target=$work/$1
  if [ -e "$target" ]; then
    program_writes "$path" listed && return 0
    [ "${current[$target]-}" = "${wanted[${source[$path]}]}" ] && return 0
    echo "refreshed: $path"
  else
    echo "added: $path"
  fi
  _refresh_put "${source[$path]}" "$target"
}

# Removes the temporary files of refreshes whose process is gone.
_refresh_drop_leftovers() {
  local file pid
  while IFS= read -r -d '' file; do
    pid=${file##*/.refresh.}
    pid=${pid%.tmp}
    [[ "$pid" =~ ^[0-9]+$ ]] && [ -d "/proc/$pid" ] && continue
    rm -f -- "$file"
  done < <(find "$1" -type f -name '.refresh.*.tmp' -print0)
}

make_work() {
  local data=$1 work=$2
  rm -rf -- "$work.tmp"
  cp -r -- "$data" "$work.tmp"
  mv -- "$work.tmp" "$work"
}

refresh_work() {
  local data=$1 work=$2 path sum zones="" zone_made="" zone_record="" status=0
  local -A listed=() source=() wanted=() current=()
  _refresh_drop_leftovers "$work"
  while IFS= read -r path; do
    if [ -n "$path" ]; then listed[$path]=1; fi
  done < <(
    _refresh_separator_files "$data"
    _refresh_separator_files "$work"
  )
  find "$work" -maxdepth 1 -type d -name '.refresh.zones.*' -exec rm -rf {} + 2>/dev/null || true
  local -a paths=() present=()
  while IFS= read -r -d '' path; do
    paths+=("${path#./}")
    source[${path#./}]="$data/${path#./}"
  done < <(cd "$data" && find . -type f -print0 | sort -z)
  [ ${#paths[@]} -gt 0 ] || return 0

  _refresh_zones "$data" "$work"
  if [ "$zones" != factory ]; then
    for path in "${paths[@]}"; do
      # kept, or not made again: WORK's own where it has one
      if _refresh_zone_file "$path" && [ -e "$work/$path" ]; then unset "source[$path]"; fi
    done
    unset "source[$_refresh_release]"
  fi
  if [ "$zones" = made ]; then
    while IFS= read -r -d '' path; do
      path=Towns/${path#./}
      if _refresh_zone_file "$path"; then source[$path]="$zone_made/${path#Towns/}"; fi
    done < <(cd "$zone_made" && find . -maxdepth 1 -type f -print0)
  fi
  paths=()
  while IFS= read -r -d '' path; do
    paths+=("$path")
    if [ -e "$work/$path" ]; then present+=("$work/$path"); fi
  done < <(printf '%s\0' "${!source[@]}" | sort -z)
  while read -r sum path; do wanted[$path]=$sum; done \
    < <(for path in "${paths[@]}"; do printf '%s\0' "${source[$path]}"; done | _refresh_sums)
  if [ ${#present[@]} -gt 0 ]; then
    while read -r sum path; do current[$path]=$sum; done \
      < <(printf '%s\0' "${present[@]}" | _refresh_sums)
  fi

  # the release file goes first when WORK comes back to DATA's files, last
  # when they are made here
  if [ -n "${source[$_refresh_release]-}" ]; then
    _refresh_one "$_refresh_release" || status=1
  fi
  for path in "${paths[@]}"; do
    [ "$status" -eq 0 ] || break
    [ "$path" = "$_refresh_release" ] && continue
    _refresh_one "$path" || status=1
  done
  if [ "$zones" = made ]; then
    if [ "$status" -eq 0 ]; then
      printf '%s\n' "$zone_record" >"$zone_made/release" &&
        _refresh_put "$zone_made/release" "$work/$_refresh_release" || status=1
    fi
    rm -rf "$zone_made"
  fi
  return "$status"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  if [ $# -ne 2 ] || [ ! -d "$1" ] || [ ! -d "$2" ]; then
    echo "usage: $0 DATA WORK (two existing folders)" >&2
    exit 2
  fi
  refresh_work "$1" "$2"
fi
