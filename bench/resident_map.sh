#!/usr/bin/env bash
# Where the game's resident memory goes, beside the bare SDL program that
# draws the same quads (bare_sdl_quads): resident KB of each mapping (the
# executable, each shared library, [heap], anonymous mappings, the X shared
# memory), after the opening slide-in of `mahjong --level 5269` in a window
# under Xvfb with Mesa's GL renderer, and the difference, largest first.
# GL textures live in [heap] or, when large, in anonymous mappings, in both
# programs alike. Needs xvfb and the release build:
#   cmake --build --preset release --target mahjong resources benchmarks
#   bench/resident_map.sh [BUILD_DIR] [ROWS]
set -euo pipefail
build="${1:-build/release}"
rows="${2:-25}"
settle=6
bin="$(cd "$build/bin" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

resident() {  # out-file, command...: "KB name" per mapping name
  local out="$1"
  shift
  xvfb-run -a -s "-screen 0 1080x1920x24" bash -c '
    "$@" >/dev/null 2>&1 &
    pid=$!
    sleep '"$settle"'
    cat /proc/$pid/smaps > "'"$work"'/smaps"
    grep VmHWM /proc/$pid/status >&2
    kill $pid; wait $pid 2>/dev/null || true
  ' _ "$@"
  awk '/^[0-9a-f]+-[0-9a-f]+ / { n = NF >= 6 ? $6 : "[anon]"; sub(".*/", "", n); next }
       /^Rss:/ { kb[n] += $2 }
       END { for (n in kb) print kb[n], n }' "$work/smaps" > "$out"
}

echo -n "bare quads: " >&2
resident "$work/quads" "$bin/bare_sdl_quads"
echo -n "mahjong:    " >&2
resident "$work/game" "$bin/mahjong" --level 5269 --data-dir "$work/data"
awk 'FNR == NR { q[$2] = $1; next } { g[$2] = $1 }
     END {
       for (n in q) if (!(n in g)) g[n] = 0
       for (n in g) { d = g[n] - q[n]; total += d; printf "%8d %8d %8d  %s\n", d, q[n], g[n], n }
       printf "%8d %8s %8s  %s\n", total, "", "", "(total)"
     }' "$work/quads" "$work/game" | sort -rn | head -n "$((rows + 1))" |
  awk 'BEGIN { printf "%8s %8s %8s  %s\n", "KB more", "quads", "mahjong", "mapping" } { print }'
