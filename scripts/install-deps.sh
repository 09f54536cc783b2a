#!/usr/bin/env bash
# Installs the Debian packages Tarnwick needs to build, test and run.
# Idempotent: packages already present are skipped; apt runs only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format clang-tidy ccache
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev qt6-qpa-plugins
  libqscintilla2-qt6-dev libgl-dev libxkbcommon-dev libssl-dev
  iputils-ping xvfb xauth fonts-liberation2 fonts-dejavu-core qt6-translations-l10n
  patch scdoc librsvg2-bin desktop-file-utils appstream dpkg-dev debootstrap
  clang libclang-rt-dev acl attr
  openbox xdotool x11-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
