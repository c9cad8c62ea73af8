#!/usr/bin/env bash
# Installs what the Windows build and its Wine tests need, and builds Tcl/Tk 8.6 for
# Windows from Debian's own source packages once per machine: the result is kept in
# ~/.cache/tomevault/ under the source versions, so a later clone reuses it.
# Prints the Tcl/Tk folder on its last line.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools
  wine wine64 fonts-wine
  locales dpkg-dev make
  xvfb xauth xdotool x11-utils imagemagick fonts-wqy-microhei trayer
  googletest
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
updated=no
if [ ${#missing[@]} -gt 0 ]; then
  echo "[windows setup] installing: ${missing[*]}" >&2
  "${sudo_cmd[@]}" apt-get update -q >&2
  updated=yes
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends \
    "${missing[@]}" >&2
fi

# The tests run the tool in a Traditional Chinese locale, as its users have it.
if ! locale -a 2>/dev/null | grep -qi '^zh_TW\.utf-\?8$'; then
  "${sudo_cmd[@]}" localedef -i zh_TW -f UTF-8 zh_TW.UTF-8 >&2
fi

# Source entries beside the machine's binary ones, with the same mirrors and suites.
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' "$f" |
      "${sudo_cmd[@]}" tee "/etc/apt/sources.list.d/tomevault-src-$(basename "$f")" >/dev/null
  done
  if [ -f /etc/apt/sources.list ] && grep -qE '^deb ' /etc/apt/sources.list; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/tomevault-src.list >/dev/null
  fi
  "${sudo_cmd[@]}" apt-get update -q >&2
  updated=yes
fi

tcl_version=$(apt-cache showsrc tcl8.6 | sed -n 's/^Version: //p' | sort -V | tail -n1)
tk_version=$(apt-cache showsrc tk8.6 | sed -n 's/^Version: //p' | sort -V | tail -n1)
if [ -z "$tcl_version" ] || [ -z "$tk_version" ]; then
  if [ "$updated" = no ]; then "${sudo_cmd[@]}" apt-get update -q >&2; fi
  tcl_version=$(apt-cache showsrc tcl8.6 | sed -n 's/^Version: //p' | sort -V | tail -n1)
  tk_version=$(apt-cache showsrc tk8.6 | sed -n 's/^Version: //p' | sort -V | tail -n1)
fi
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/tomevault
prefix="$cache_root/tcltk-win64-tcl${tcl_version}-tk${tk_version}"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

started=$SECONDS
mkdir -p "$cache_root"
work=$(mktemp -d "$cache_root/build.XXXXXX")
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
echo "[windows setup] building Tcl $tcl_version and Tk $tk_version for Windows into $prefix" >&2
(
  cd "$work"
  apt-get source --download-only "tcl8.6=$tcl_version" "tk8.6=$tk_version" >&2
  # Only the upstream sources are needed: Debian's patches are for its own packaging.
  for dsc in tcl8.6_*.dsc tk8.6_*.dsc; do dpkg-source -x --skip-patches "$dsc" >&2; done
  jobs=2
  cd "$work"/tcl8.6-*/win
  ./configure --host=x86_64-w64-mingw32 --enable-threads --enable-64bit --disable-shared \
    --prefix="$prefix" >&2
  make -j"$jobs" >&2
  make install >&2
  tcl_win=$(echo "$work"/tcl8.6-*/win)
  cd "$work"/tk8.6-*/win
  ./configure --host=x86_64-w64-mingw32 --enable-threads --enable-64bit --disable-shared \
    --prefix="$prefix" --with-tcl="$tcl_win" >&2
  make -j"$jobs" >&2
  make install >&2
  # A static Tk needs its own resources (cursors) linked into the executable, and
  # the X11 emulation headers that tk.h includes on Windows.
  mkdir -p "$prefix/include/tk-rc"
  cp "$work"/tk8.6-*/win/rc/* "$prefix/include/tk-rc/"
  cp -r "$work"/tk8.6-*/xlib/X11 "$prefix/include/"
)
echo "tcl $tcl_version tk $tk_version built in $((SECONDS - started)) s" >"$prefix/.complete"
echo "[windows setup] Tcl/Tk built in $((SECONDS - started)) s" >&2
echo "$prefix"
