#!/usr/bin/env bash
# Opens the program from the build tree against the reference web service: the service starts
# on a free loopback port, the build tree's bin/options.ini is pointed at it (ServiceUrl, and
# CheckForUpdates on so the service information is asked for), and the service stops when the
# window closes. Its request log goes to BUILD/tarnwick-service.log.
# Without a display it says so and how to get one.
set -euo pipefail
build=${1:-build}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "make run: no display found (DISPLAY and WAYLAND_DISPLAY are unset); run it in a desktop session, or under a virtual display: xvfb-run -a make run" >&2
  exit 2
fi

log="$build/tarnwick-service.log"
address_file=$(mktemp)
"$build/tarnwick-service" --listen 127.0.0.1:0 --root "$source_dir/service" \
  >"$address_file" 2>"$log" &
service=$!
stop_service() {
  kill "$service" 2>/dev/null || true
  wait "$service" 2>/dev/null || true
  rm -f "$address_file"
}
trap stop_service EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

url=
for _ in $(seq 100); do
  url=$(grep -o 'http://[^ ]*' "$address_file" || true)
  [ -n "$url" ] && break
  if ! kill -0 "$service" 2>/dev/null; then
    echo "make run: the reference service did not start:" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$url" ]; then
  echo "make run: the reference service named no address" >&2
  exit 1
fi
echo "make run: reference service at $url (log: $log)"

options="$build/bin/options.ini"
sed -i -e "s|^#ServiceUrl=\"[^\"]*\";|#ServiceUrl=\"$url\";|" \
  -e 's|^#CheckForUpdates="[^"]*";|#CheckForUpdates="true";|' "$options"

status=0
"$build/tarnwick" || status=$?
exit "$status"
