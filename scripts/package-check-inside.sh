#!/usr/bin/env bash
# Runs inside the fresh root of package-check.sh: install, use, remove, purge.
set -euo pipefail
deb=$1
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8

apt-get update -qq
apt-get install -y -qq --no-install-recommends "$deb" xvfb xauth > /tmp/install.log 2>&1 ||
    { tail -n 30 /tmp/install.log >&2; exit 1; }

# The command line on a sample file, from the PATH as a user calls it.
printf '127.0.0.1 localhost\n\n# Blocking ads.example\n127.0.0.1 ads.example\n::1 ads.example\n' \
    > /tmp/sample-hosts
status=$(tarnwick-cli status --hosts /tmp/sample-hosts)
echo "$status"
grep -q 'Blocked domains: 2' <<< "$status"
tarnwick-cli block --hosts /tmp/sample-hosts tracker.example
grep -q '^127.0.0.1 tracker.example' /tmp/sample-hosts
[ "$(tarnwick-cli list blocked --hosts /tmp/sample-hosts | tail -n 1)" = tracker.example ]
man -w tarnwick-cli > /dev/null 2>&1 || test -f /usr/share/man/man1/tarnwick-cli.1.gz
test -f /usr/share/bash-completion/completions/tarnwick-cli

# The window from its launcher under a virtual display: it must still run after 5 seconds.
xvfb-run -a -s '-screen 0 800x600x24' timeout --preserve-status 5 tarnwick > /tmp/window.log 2>&1 &&
    rc=0 || rc=$?
# timeout ends a window that is still running with SIGTERM (143).
[ "$rc" -eq 143 ] || { echo "the window ended with $rc:" >&2; cat /tmp/window.log >&2; exit 1; }
echo "window started from /usr/bin/tarnwick and ran until stopped"

# The user's data survives a remove and goes with a purge.
test -f /var/lib/tarnwick/options.ini
tarnwick-cli backup before-remove --hosts /tmp/sample-hosts > /dev/null
apt-get remove -y -qq tarnwick > /dev/null
test -f /var/lib/tarnwick/options.ini
test -f /var/lib/tarnwick/backups/before-remove.txt
test ! -e /usr/lib/tarnwick/bin
apt-get install -y -qq --no-install-recommends "$deb" > /dev/null
test -f /var/lib/tarnwick/backups/before-remove.txt
[ "$(tarnwick-cli backups)" = before-remove ]
apt-get purge -y -qq tarnwick > /dev/null
test ! -e /var/lib/tarnwick
echo "remove kept the data, purge deleted it"
