#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the tool needs.
# Idempotent: packages already installed are skipped, and apt is not touched at all
# when nothing is missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  tcl8.6-dev tk8.6-dev tk-tktray
  libmagick++-dev libpng-dev libjpeg-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libasan8 libubsan1 libtsan2
  xvfb xauth xdotool x11-utils imagemagick trayer
  fonts-wqy-microhei
  clang libclang-rt-dev libomp-dev clang-format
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

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "[setup] installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
