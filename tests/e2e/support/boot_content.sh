#!/bin/sh
# The game's start with its content packs, as a player meets it:
# 1. a fresh install with no server: intro, loading screen, the gameplay
#    tutorial on the first level, its layout from its chapter pack (built-in
#    copies); later starts go through the title screen and the lists;
# 2. a content server with a newer chapter table and layout pack: both are
#    downloaded and cached, and the game shows the served chapter;
# 3. the server gone, on a fresh install: the built-in copies, same result;
# 4. the chapter pack changed again on the server: the new one is
#    downloaded, and at the next start the old cache file is cleaned away.
# usage: boot_content.sh MAHJONG MAHJONG_TOOLS PACK_SOURCE SCRIPT_DIR WORK_DIR
set -u
game="$1"; tools="$2"; source="$3"; scripts="$4"; work="$5"
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/content_server.sh"

rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

# play DATA LOG SCRIPT [options]: one headless run of the game.
play() {
  _data="$1"; _log="$2"; _script="$3"; shift 3
  "$game" --headless --seed 1 --data-dir "$_data" --script "$scripts/$_script" "$@" \
    > "$_log" 2>&1 || fail "the game failed ($_log): $(grep -E 'error|FAIL' "$_log" | tail -3)"
}

# serve_copy NAME RATE [TABLE]: a server folder made from the build's pack
# sources with the first layout's win rate changed (another pack, so another
# hash) and, when TABLE is set, the chapter table changed too.
serve_copy() {
  _name="$1"; _rate="$2"; _table="$3"
  rm -rf "$work/$_name" && cp -r "$source" "$work/$_name-src" || fail "cannot copy $source"
  sed -i "s/\"WinRate\":[0-9.]*/\"WinRate\":$_rate/" "$work/$_name-src/mapdata/sunrise/map_5000.json"
  # a blank line more: the same chapters, another pack
  [ -n "$_table" ] && printf '\n' >> "$work/$_name-src/groupconfig/groupconfig.tsv"
  "$tools" pack "$work/$_name-src" "$work/$_name" > /dev/null || fail "cannot pack $_name"
}

# 1. No server.
play "$work/fresh" "$work/fresh.log" boot.script
grep -q "dictMapData: 2" "$work/fresh.log" || fail "the first chapter's pack was not read"
grep -q "Load map: 5000  Sunrise" "$work/fresh.log" || fail "the first level did not load"
ls "$work/fresh" | grep -q '\.c$' && fail "something was cached without a server"

# 2. A newer chapter table and layout pack on the server.
serve_copy served 77 yes
start_server "$tools" "$work/served/server" "$work"
play "$work/device" "$work/served.log" boot.script --content-url "$url"
served "GET /unc/Linux/groupconfig.z" || fail "the chapter table was not fetched"
served "GET /unc/Linux/mapdata/sunrise.z" || fail "the chapter pack was not fetched"
cached=$(ls "$work/device" | grep -c '\.c$')
[ "$cached" -ge 1 ] || fail "nothing was cached"
ls "$work/device" | grep '\.c$' | sort > "$work/cache-1.txt"
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null

# 3. The server stopped, a fresh install: the built-in copies.
play "$work/offline" "$work/offline.log" boot.script --content-url "$url"
grep -q "Load map: 5000  Sunrise" "$work/offline.log" || fail "no level without the server"

# 4. The chapter pack changed again: downloaded, and the old file cleaned.
serve_copy served2 66 ""
start_server "$tools" "$work/served2/server" "$work"
play "$work/device" "$work/served2.log" boot_again.script --content-url "$url"
served "GET /unc/Linux/mapdata/sunrise.z" || fail "the changed pack was not fetched"
ls "$work/device" | grep '\.c$' | sort > "$work/cache-2.txt"
play "$work/device" "$work/served3.log" boot_again.script --content-url "$url"
ls "$work/device" | grep '\.c$' | sort > "$work/cache-3.txt"
old=$(comm -23 "$work/cache-1.txt" "$work/cache-3.txt" | head -1)
[ -n "$old" ] || fail "the old chapter pack is still cached: $(tr '\n' ' ' < "$work/cache-3.txt")"
echo "boot with content ok"
