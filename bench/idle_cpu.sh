#!/usr/bin/env bash
# Idle cost of the game in a real window: CPU time (user + system, from
# /proc) of `mahjong --level 5269` over a stretch with no input, after the
# opening slide-in, beside two bare SDL programs, one that only waits for
# events and one that draws the same pictures (144 tiles, backdrop, HUD)
# once and then waits, all under Xvfb with Mesa's GL renderer. Also each
# one's peak resident memory (VmHWM): the GL driver's share is what the
# bare ones hold. Needs xvfb (scripts/deps.sh) and the release build:
#   cmake --build --preset release --target mahjong resources benchmarks
#   bench/idle_cpu.sh [BUILD_DIR] [RUNS] [SECONDS]
# SDL_AUDIODRIVER=dummy in the environment plays the music into nothing
# (the mixer thread runs); unset, a machine without a sound card is silent.
set -euo pipefail
build="${1:-build/release}"
runs="${2:-3}"
seconds="${3:-10}"
settle=6
bin="$(cd "$build/bin" && pwd)"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

measure() {  # name, command...
  local name="$1"
  shift
  xvfb-run -a -s "-screen 0 1080x1920x24" bash -c '
    "$@" >/dev/null 2>&1 &
    pid=$!
    sleep '"$settle"'
    t0=$(awk "{print \$14 + \$15}" /proc/$pid/stat)
    sleep '"$seconds"'
    t1=$(awk "{print \$14 + \$15}" /proc/$pid/stat)
    hwm=$(awk "/VmHWM/ {print \$2}" /proc/$pid/status)
    kill $pid; wait $pid 2>/dev/null || true
    hz=$(getconf CLK_TCK)
    awk -v t=$((t1 - t0)) -v hz=$hz -v s='"$seconds"' -v hwm=$hwm -v n="'"$name"'" \
      "BEGIN { printf \"%-14s %.4f cores (%d ticks in %d s)  VmHWM %.1f MB\n\", n, t / hz / s, t, s, hwm / 1024 }"
  ' _ "$@"
}

for i in $(seq "$runs"); do
  measure "bare SDL" "$bin/bare_sdl_wait"
  measure "bare quads" "$bin/bare_sdl_quads"
  measure "mahjong" "$bin/mahjong" --level 5269 --data-dir "$data/run$i"
done
