#!/usr/bin/env bash
# Starts the program from the build tree. Without a display it says so and how to get one.
set -euo pipefail
build=${1:-build}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "make run: no display found (DISPLAY and WAYLAND_DISPLAY are unset); run it in a desktop session, or under a virtual display: xvfb-run -a make run" >&2
  exit 2
fi
exec "$build/tarnwick"
