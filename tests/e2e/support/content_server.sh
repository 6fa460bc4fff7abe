# Sourced by the content end-to-end scripts (which define fail()).
# start_server TOOLS DIR WORK [serve options]: serves DIR with
# `mahjong-tools serve --port 0` in the background, sets $pid and $url, and
# stops the server when the script exits. Requests served are logged to
# WORK/requests.txt (unless --quiet).
# served PATTERN [COUNT]: waits until COUNT (default 1) logged requests
# match PATTERN; false after 10 s. The server logs a request only after it
# has answered, so the line can land a moment after the client has gone.
start_server() {
  _tools="$1"; _dir="$2"; _work="$3"; shift 3
  "$_tools" serve "$_dir" --port 0 "$@" > "$_work/serve.txt" 2> "$_work/requests.txt" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null' EXIT
  i=0
  while ! grep -q "serving" "$_work/serve.txt" 2>/dev/null; do
    i=$((i + 1)); [ $i -gt 200 ] && fail "server did not start"; sleep 0.05
  done
  url=$(sed -n 's/.* at //p' "$_work/serve.txt")
  requests="$_work/requests.txt"
}

served() {
  _want="${2:-1}"; _i=0
  while [ "$(grep -c -- "$1" "$requests" 2>/dev/null)" -lt "$_want" ]; do
    _i=$((_i + 1)); [ $_i -gt 200 ] && return 1; sleep 0.05
  done
}
