#!/bin/sh
# The menus as a player meets them over two runs on one data folder:
# 1. the first run, from a fresh folder with the built-in content
#    (first_run.script);
# 2. the second run (second_run.script) against a content server whose
#    chapter table has ten chapters (the first two of the shipped chapters and eight more made
#    of copies of the shipped layouts), with their level pictures captured
#    in tile set TILESET (a folder of its pictures).
# usage: menus_runs.sh MAHJONG MAHJONG_TOOLS PACK_SOURCE SCRIPT_DIR LAYOUTS WORK_DIR TILESET
set -u
game="$1"; tools="$2"; source="$3"; scripts="$4"; layouts="$5"; work="$6"; tileset="$7"
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/content_server.sh"

rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
data="$work/data"

# play LOG SCRIPT [options]: one headless run of the game on the data folder.
play() {
  _log="$1"; _script="$2"; shift 2
  "$game" --headless --size 540x960 --seed 1 --data-dir "$data" --script "$scripts/$_script" "$@" \
    > "$_log" 2>&1 || fail "the game failed ($_log): $(grep -E 'error|FAIL' "$_log" | tail -3)"
}

# 1. The first run.
play "$work/first.log" first_run.script
grep -q "SetViewState: Tutorial" "$work/first.log" || fail "the first run did not start in the tutorial"
grep -q "SetViewState: ClickToPlay" "$work/first.log" && fail "the first run showed the title screen"

# 2. Ten chapters on the server: Autumn to Dragon hold copies of the shipped layouts.
src="$work/source"
cp -r "$source" "$src" || fail "cannot copy $source"
printf 'Sunrise\tNightlife\tAutumn\tWinter\tLotus\tBamboo\tCrane\tJade\tLantern\tDragon\n' > "$work/table.tsv"
printf '5000\t5027\t6001\t6003\t6004\t6006\t6007\t6008\t6009\t6010\n' >> "$work/table.tsv"
printf '5001\t\t6002\t\t6005\t\t\t\t\t\n' >> "$work/table.tsv"
cp "$work/table.tsv" "$src/groupconfig/groupconfig.tsv"
mkdir -p "$work/layouts" && cp "$layouts"/map_*.json "$work/layouts/"
add_chapter() {  # NAME ID...
  _name="$1"; shift
  _lower=$(echo "$_name" | tr 'A-Z' 'a-z')
  mkdir -p "$src/mapdata/$_lower"
  for _id in "$@"; do
    sed "s/\"MapId\":[0-9]*/\"MapId\":$_id/" "$layouts/map_500$((_id % 3)).json" > "$work/layouts/map_$_id.json"
    cp "$work/layouts/map_$_id.json" "$src/mapdata/$_lower/"
  done
  for _pack in mapdata minimap; do
    sed -i "1a\\  {\"name\": \"$_pack/$_lower\", \"dir\": \"$_pack/$_lower\"}," "$src/packs.json"
  done
}
add_chapter Autumn 6001 6002
add_chapter Winter 6003
add_chapter Lotus 6004 6005
add_chapter Bamboo 6006
add_chapter Crane 6007
add_chapter Jade 6008
add_chapter Lantern 6009
add_chapter Dragon 6010
"$tools" capture "$work/pictures" --chapters "$work/table.tsv" --layouts "$work/layouts" \
  --tileset "$tileset" --data-dir "$work/capture-data" > /dev/null || fail "cannot capture the level pictures"
"$tools" minimap "$work/pictures/MiniMap" "$work/table.tsv" "$src/minimap" > /dev/null ||
  fail "cannot make the level-picture atlases"
"$tools" pack "$src" "$work/served" > /dev/null || fail "cannot pack the ten chapters"
start_server "$tools" "$work/served/server" "$work" --quiet

play "$work/second.log" second_run.script --content-url "$url"
grep -q "Load map: 6004  Lotus" "$work/second.log" || fail "the level of the second page's chapter did not load"
grep -q "save data1" "$work/second.log" || fail "the player file was not saved on quitting"
echo "menus ok"
