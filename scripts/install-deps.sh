#!/bin/bash
# Installs the Debian 12 packages the build and the tests need. As root it
# installs what is missing; otherwise it prints the command that would.
set -euo pipefail

packages=(
  cmake make g++ googletest libgtest-dev libbenchmark-dev libcli11-dev
  clang libclang-rt-14-dev
  g++-mingw-w64-i686-posix mingw-w64-i686-dev
  wine wine32:i386 xvfb xdotool imagemagick x11-utils fonts-ipafont-gothic locales
  nlohmann-json3-dev librsvg2-bin jq libxml2-utils
  emscripten node-acorn nodejs python3
  git dpkg-dev lintian man-db unzip
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$package")
done

needs_i386=0
dpkg --print-foreign-architectures | grep -qx i386 || needs_i386=1

needs_locale=0
locale -a 2>/dev/null | grep -qix 'ja_JP.utf8' || needs_locale=1

if (( ${#missing[@]} == 0 && needs_i386 == 0 && needs_locale == 0 )); then
  exit 0
fi

if (( EUID != 0 )); then
  echo "Missing packages: ${missing[*]:-none}; the ja_JP.UTF-8 locale is needed too." >&2
  echo "Install them with:" >&2
  echo "  sudo sh -c 'dpkg --add-architecture i386 && apt-get update && apt-get install -y ${packages[*]} && localedef -i ja_JP -f UTF-8 ja_JP.UTF-8'" >&2
  exit 1
fi

if (( needs_i386 )); then
  dpkg --add-architecture i386
fi
if (( ${#missing[@]} )); then
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi
if (( needs_locale )); then
  localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
