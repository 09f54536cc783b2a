#!/usr/bin/env bash
# make package-check: the built package checked as a user gets it.
#   1. desktop-file-validate and appstreamcli validate on the files inside the .deb;
#   2. the .deb installed with apt into a fresh Debian 12 root (debootstrap --variant=minbase),
#      which proves that Depends names every library and that the maintainer scripts work;
#      tarnwick-cli run there on a sample file, and the window started from its launcher;
#   3. remove keeps the user's data, purge deletes it.
# The bootstrapped root is kept as a tarball in $TARNWICK_ROOT_CACHE, so later runs on the
# same machine only unpack it. Needs root and the Debian mirror.
set -euo pipefail

build=${1:-build}
deb=$(ls -t "$build"/tarnwick_*.deb 2>/dev/null | head -n 1 || true)
[ -n "$deb" ] || { echo "package-check: no $build/tarnwick_*.deb; run make package" >&2; exit 1; }
deb=$(readlink -f "$deb")
cache=${TARNWICK_ROOT_CACHE:-/var/cache/tarnwick-package-check}
suite=bookworm
mirror=${TARNWICK_DEBIAN_MIRROR:-$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)}
mirror=${mirror:-http://deb.debian.org/debian}

work=$(mktemp -d /tmp/tarnwick-package-check.XXXXXX)
cleanup() { rm -rf --one-file-system "$work"; }
trap cleanup EXIT

echo "package-check: $(basename "$deb")"
dpkg-deb --info "$deb" | sed -n 's/^ \(Depends\|Recommends\|Installed-Size\):/  \1:/p'

# 1. The desktop's files as packaged.
dpkg-deb -x "$deb" "$work/contents"
desktop-file-validate "$work/contents/usr/share/applications/tarnwick.desktop"
appstreamcli validate --no-net "$work/contents/usr/share/metainfo/org.tarnwick.Tarnwick.metainfo.xml"
echo "package-check: desktop entry and AppStream data valid"

# cmake --install stays inside DESTDIR, absolute destinations included.
DESTDIR="$work/destdir" cmake --install "$build" --prefix /opt/tarnwick > "$work/install.log"
for f in opt/tarnwick/tarnwick opt/tarnwick/tarnwick-cli opt/tarnwick/bin/options.ini \
         usr/share/applications/tarnwick.desktop usr/share/polkit-1/actions/org.tarnwick.policy \
         usr/share/man/man1/tarnwick-cli.1.gz usr/share/icons/hicolor/48x48/apps/tarnwick.png; do
    test -e "$work/destdir/$f" || { echo "package-check: $f not installed into DESTDIR" >&2; exit 1; }
done
if grep -v "$work/destdir" "$work/install.log" | grep -q '^-- \(Installing\|Up-to-date\):'; then
    echo "package-check: cmake --install wrote outside DESTDIR:" >&2
    grep -v "$work/destdir" "$work/install.log" >&2
    exit 1
fi
grep -q 'policykit.exec.path">/opt/tarnwick/tarnwick<' \
    "$work/destdir/usr/share/polkit-1/actions/org.tarnwick.policy"
echo "package-check: cmake --install honours DESTDIR"

# 2. A fresh root.
tarball=$cache/$suite-minbase.tar
if [ ! -f "$tarball" ]; then
    mkdir -p "$cache"
    echo "package-check: bootstrapping a $suite root (kept in $tarball)"
    debootstrap --variant=minbase "$suite" "$work/bootstrap" "$mirror" > "$work/debootstrap.log" 2>&1 ||
        { tail -n 20 "$work/debootstrap.log" >&2; exit 1; }
    tar -C "$work/bootstrap" -cf "$tarball.new" .
    mv "$tarball.new" "$tarball"
    rm -rf --one-file-system "$work/bootstrap"
fi
root=$work/root
mkdir -p "$root"
tar -C "$root" -xf "$tarball"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
cp "$(dirname "$0")/package-check-inside.sh" "$root/tmp/"

# The mounts the root needs exist only in a mount namespace of this run.
unshare --mount --propagation private bash -c '
    set -e
    root=$1
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --rbind /sys "$root/sys"
    chroot "$root" /bin/bash /tmp/package-check-inside.sh "/tmp/$2"
' package-check "$root" "$(basename "$deb")"
echo "package-check: passed"
