#!/bin/sh
# The content packs the build made, checked with the tools alone:
# 1. with no server, a layout comes from the copies built into the game and
#    nothing is downloaded or cached;
# 2. every chapter of the table has its layout pack holding its maps;
# 3. the build's server folder, served over HTTP to a device without the
#    built-in copies, delivers the same layout, downloaded.
# usage: content_packs.sh MAHJONG_TOOLS SHARE_DIR SOURCE_ASSETS_DIR WORK_DIR
set -u
tools="$1"; share="$2"; assets="$3"; work="$4"
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/content_server.sh"

rm -rf "$work" && mkdir -p "$work/no-share" || fail "cannot make $work"
map=5000
layout="$assets/layouts/map_$map.json"
table="$assets/groupconfig.tsv"
# "<lower-case chapter> <map>" for every map of the table (first line: names).
tr -d '\r' < "$table" | awk -F'\t' '
  NR == 1 { for (i = 1; i <= NF; i++) if ($i != "") name[++n] = tolower($i); next }
  { for (i = 1; i <= NF && i <= n; i++) if ($i ~ /^ *[0-9]+ *$/) print name[i], $i + 0 }' \
  > "$work/chapters.txt"
chapter=$(awk -v m=$map '$2 == m { print $1; exit }' "$work/chapters.txt")
[ -n "$chapter" ] || fail "map $map is in no chapter of $table"

# 1. The built-in copies alone.
"$tools" content get "mapdata/$chapter|map_$map" --data-dir "$work/device-a" \
  > "$work/embedded.json" 2> "$work/embedded.err" || fail "no layout from the built-in copies: $(cat "$work/embedded.err")"
cmp -s "$work/embedded.json" "$layout" || fail "the built-in layout differs from $layout"
ls "$work/device-a" | grep -q '\.c$' && fail "something was cached without a server"

# 2. Each chapter's pack: exactly its maps.
for c in $(cut -d' ' -f1 "$work/chapters.txt" | sort -u); do
  "$tools" content get "mapdata/$c" --type texts --data-dir "$work/device-a" > "$work/got.txt" \
    || fail "no pack mapdata/$c"
  cut -f1 "$work/got.txt" | sort > "$work/got-names.txt"
  awk -v c="$c" '$1 == c { print "map_" $2 }' "$work/chapters.txt" | sort -u > "$work/want-names.txt"
  cmp -s "$work/got-names.txt" "$work/want-names.txt" || fail "mapdata/$c holds $(tr '\n' ' ' < "$work/got-names.txt")"
done

# 3. The server folder, to a device that has no built-in copies.
start_server "$tools" "$share/server" "$work"
MAHJONG_SHARE_DIR="$work/no-share" "$tools" content get "mapdata/$chapter|map_$map" --base-url "$url" \
  --data-dir "$work/device-b" > "$work/served.json" 2> "$work/served.err" \
  || fail "no layout from the server: $(cat "$work/served.err")"
cmp -s "$work/served.json" "$layout" || fail "the served layout differs from $layout"
served "^200 GET /unc/Linux/Linux.z?rnd=" || fail "the manifest was not downloaded"
served "^200 GET /unc/Linux/mapdata/$chapter.z?h=" || fail "the layout pack was not downloaded"
echo "content packs ok"
