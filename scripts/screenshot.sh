#!/usr/bin/env bash
# The screenshot of the AppStream data: the real window on a sample hosts file, under a virtual
# display of the window's own size, captured with ImageMagick's import.
set -euo pipefail
build=${1:-build}
out=$(readlink -f "${2:-packaging/screenshots/main-window.png}")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$build/tarnwick" "$dir/"
cp -r bin "$dir/bin"
cat > "$dir/hosts" <<'HOSTS'
127.0.0.1 localhost
::1 localhost ip6-localhost ip6-loopback

# Blocking ads.example.com
127.0.0.1 ads.example.com
::1 ads.example.com

# Blocking tracker.example.net
127.0.0.1 tracker.example.net
::1 tracker.example.net

# Boosting docs.example.org
192.0.2.15 docs.example.org
HOSTS
sed -i "s|#HostsPath=\"[^\"]*\";|#HostsPath=\"$dir/hosts\";|" "$dir/bin/options.ini"
xvfb-run -a -s '-screen 0 640x400x24' bash -c \
    "'$dir/tarnwick' & pid=\$!; sleep 5; import -window root '$out'; kill \$pid"
echo "$out"
