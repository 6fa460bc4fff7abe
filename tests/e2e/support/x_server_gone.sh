#!/bin/sh
# The session ending under the game's window: the game and its X server
# told to stop at once. The game ends; it used to spin for ever tearing its
# window down on the dead connection, half the time.
# usage: x_server_gone.sh MAHJONG WORK_DIR   (exit 77: no Xvfb, skipped)
set -u
game="$1"; work="$2"
fail() { echo "FAIL: $*" >&2; [ -n "${gpid:-}" ] && kill -9 "$gpid" 2>/dev/null; exit 1; }
command -v Xvfb > /dev/null || { echo "no Xvfb here: skipped"; exit 77; }
rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"
# Xlib ends the process from its error handler: what is left then is no leak of ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset SDL_VIDEODRIVER  # a real window, on the X server below
export SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

# within SECONDS COMMAND...: true once the command succeeds, polled.
within() {
  _n=$(($1 * 10)); shift
  while [ "$_n" -gt 0 ]; do "$@" && return 0; sleep 0.1; _n=$((_n - 1)); done
  return 1
}

# The hang hit about one run in two: two rounds.
for round in 1 2; do
  gpid=
  Xvfb -displayfd 3 -screen 0 540x960x24 -nolisten tcp 3> "$work/display$round" 2> "$work/xvfb$round.log" &
  xpid=$!
  within 10 test -s "$work/display$round" || fail "Xvfb did not start: $(tail -2 "$work/xvfb$round.log")"
  DISPLAY=":$(cat "$work/display$round")" "$game" --level 5000 --seed 1 --size 540x960 \
    --data-dir "$work/data$round" > "$work/game$round.log" 2>&1 &
  gpid=$!
  within 30 grep -q "Load map: 5000" "$work/data$round/mahjong.log" 2> /dev/null ||
    fail "the level did not open: $(tail -3 "$work/game$round.log")"
  sleep 3  # past the opening slide-in: the game waits for events, as a board left alone
  kill -TERM "$gpid" "$xpid"
  within 20 sh -c "! kill -0 $gpid 2> /dev/null" ||
    fail "the game still runs 20 s after its X server went away: $(tail -2 "$work/game$round.log")"
  wait "$gpid"
  echo "the game ended with status $? once its X server went away"
done
