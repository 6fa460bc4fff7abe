#!/bin/sh
# A level continued after a kill, as a player meets it over two runs on one
# data folder (a returning player's: both tutorials done):
# 1. resume_play.script plays part of a level and pauses; once the pause
#    screen's picture is written the game is killed with SIGKILL, so no
#    quit path runs;
# 2. resume_continue.script finds the level offered on the level list,
#    continues it (board, clock, stars and undo stack checked), plays it out
#    and opens the statistics panel;
# 3. `mahjong-tools progress show` counts the game, won.
# usage: resume_runs.sh MAHJONG MAHJONG_TOOLS SCRIPT_DIR DATA_DIR
set -u
game="$1"; tools="$2"; scripts="$3"; data="$4"
fail() { echo "FAIL: $*" >&2; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

rm -rf "$data" && mkdir -p "$data" || fail "cannot make $data"
printf '{"ints":{"DoneTutorial":1,"LoadSettingTutorial":1}}' > "$data/prefs.json"
rm -f resume_paused.png

"$game" --headless --size 540x960 --seed 3 --data-dir "$data" \
  --script "$scripts/resume_play.script" > "$data/../resume_play.log" 2>&1 &
pid=$!
i=0
until [ -f resume_paused.png ]; do
  kill -0 "$pid" 2>/dev/null || fail "the first run ended before the kill: $(tail -3 "$data/../resume_play.log")"
  i=$((i + 1)); [ "$i" -lt 600 ] || { kill -9 "$pid"; fail "no pause screen within 60 s"; }
  sleep 0.1
done
sleep 0.2  # the picture is written whole before the next frame
kill -9 "$pid"
wait "$pid" 2>/dev/null
[ -f "$data/levelInPlay.json" ] || fail "the killed run kept no level in play"

"$game" --headless --size 540x960 --seed 4 --data-dir "$data" \
  --script "$scripts/resume_continue.script" > "$data/../resume_continue.log" 2>&1 ||
  fail "the second run failed: $(grep -E 'error|FAIL' "$data/../resume_continue.log" | tail -3)"
[ -f "$data/levelInPlay.json" ] && fail "the finished level is still kept"

out=$("$tools" progress show --data-dir "$data") || fail "progress show failed"
echo "$out" | grep -q "all levels   played 1, won 1" || fail "progress show did not count the game: $out"
echo "$out" | grep -q "level 5000   played 1, won 1" || fail "progress show has no line for level 5000: $out"
echo "$out" | sed -n '/^Statistics/,$p'
