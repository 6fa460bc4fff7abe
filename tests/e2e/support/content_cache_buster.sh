#!/bin/sh
# Each run of `content get` asks for the manifest with a cache-buster of its
# own, as every start of the game does: three runs must not all send the
# same one (a fixed seed would).
# usage: content_cache_buster.sh MAHJONG_TOOLS SOURCE_DIR WORK_DIR
set -u
tools="$1"; src="$2"; work="$3"
fail() { echo "FAIL: $*" >&2; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"
"$tools" pack "$src" "$work/out" > "$work/pack.txt" || fail "pack"
. "$(dirname "$0")/content_server.sh"
start_server "$tools" "$work/out/server" "$work"
for i in 1 2 3; do
  "$tools" content get groupconfig --base-url "$url" --data-dir "$work/device$i" > /dev/null || fail "content get $i"
done
served "Linux\.z?rnd=" 3 || fail "expected three manifest requests: $(cat "$work/requests.txt")"
busters=$(sed -n 's/.*Linux\.z?rnd=\([0-9]*\).*/\1/p' "$work/requests.txt")
[ "$(echo "$busters" | wc -l)" -eq 3 ] || fail "expected three manifest requests, got: $busters"
[ "$(echo "$busters" | sort -u | wc -l)" -gt 1 ] || fail "every run sent the same cache-buster: $busters"
kill "$pid"
echo "cache-busters: $(echo $busters)"
