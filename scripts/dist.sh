#!/bin/bash
# Builds what a user downloads into dist/, with their SHA256SUMS:
#   dist.sh [--jobs N]
# The same commit gives the same bytes in any folder at any time: the
# programs are built for release in folders of their own (build/dist/), and
# every file and archive member is dated SOURCE_DATE_EPOCH (the last commit's
# time unless it is set) and comes in a fixed order. A `git archive` export
# builds the same bytes: it holds the commit's time in packaging/commit-time.
#
# Each download is a line of `downloads` below: its file name and the
# function that makes it from the built programs. A new download is one more
# line and its function.
set -euo pipefail

usage() {
  echo "usage: $0 [--jobs N]" >&2
  exit 2
}

jobs=$(nproc)
while (( $# )); do
  [[ $1 == --jobs && $# -ge 2 ]] || usage
  jobs=$2
  shift 2
done

cd "$(dirname "${BASH_SOURCE[0]}")/.."

# The last commit's time: git's, in a clone; in an export, what `git archive`
# wrote into packaging/commit-time (export-subst in .gitattributes).
commit_time() {
  if [[ $(git rev-parse --show-toplevel 2>/dev/null) == "$(pwd -P)" ]]; then
    git log -1 --format=%ct
  else
    cat packaging/commit-time
  fi
}
: "${SOURCE_DATE_EPOCH:=$(commit_time)}"
if [[ ! $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]]; then
  echo "$0: no commit time: set SOURCE_DATE_EPOCH, or build from a clone or a git archive export" >&2
  exit 1
fi
export SOURCE_DATE_EPOCH
export TZ=UTC LC_ALL=C.UTF-8
umask 022  # the modes of the files made below

native=build/dist/native
win32=build/dist/win32
wasm=build/dist/wasm
stage=build/dist/stage
out=dist
# Named by the project, not by a person; the project has no mail of its own,
# so the address is one that the reserved domain marks as not reachable.
maintainer='ペルマロ developers <pelmaro@pelmaro.invalid>'

# Prints one of Debian's build flags, hardening included.
debian_flags() {  # NAME
  DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"
}

build_programs() {
  # The package's program gets Debian's build flags.
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Release -DPELMARO_TESTS=OFF -DPELMARO_RELEASE=ON \
    -DCMAKE_C_FLAGS="$(debian_flags CPPFLAGS) $(debian_flags CFLAGS)" \
    -DCMAKE_CXX_FLAGS="$(debian_flags CPPFLAGS) $(debian_flags CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(debian_flags LDFLAGS)"
  cmake --build "$native" -j "$jobs" --target pelmaro-cli
  cmake -S . -B "$win32" -DCMAKE_BUILD_TYPE=Release -DPELMARO_TESTS=OFF -DPELMARO_RELEASE=ON \
    -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake
  cmake --build "$win32" -j "$jobs" --target pelmaro pelmaro-cli
  # The page's folder holds what this configuration puts there, and no more.
  rm -rf "$wasm/web/site"
  emcmake cmake -S . -B "$wasm" -DCMAKE_BUILD_TYPE=Release -DPELMARO_TESTS=OFF -DPELMARO_RELEASE=ON
  cmake --build "$wasm" -j "$jobs" --target pelmaro_web
}

# The licence texts of what the programs contain, as their packages give them.
notice() {  # NAME
  cat "packaging/notices/$1.txt"
}

# Prints TEMPLATE with each @NAME@ replaced by its VALUE.
fill() {  # TEMPLATE NAME=VALUE...
  local text pair
  text=$(<"$1")
  shift
  for pair; do
    text=${text//"@${pair%%=*}@"/"${pair#*=}"}
  done
  printf '%s\n' "$text"
}

# Notepad reads UTF-8 by its byte-order mark, and wants CR LF.
notepad_text() {
  printf '\xef\xbb\xbf'
  sed 's/$/\r/'
}

# The programs in a folder of their own.
windows_zip() {  # OUTPUT
  local dir=$stage/windows folder=pelmaro-$version-win32
  rm -rf "$dir"
  mkdir -p "$dir"
  fill packaging/windows/README.txt.in VERSION="$version" LICENSE="$(<LICENSE)" | notepad_text >"$dir/README.txt"
  fill packaging/windows/NOTICE.txt.in VERSION="$version" MINGW_W64="$(notice mingw-w64)" CLI11="$(notice cli11)" |
    notepad_text >"$dir/NOTICE.txt"
  python3 scripts/make-zip.py "$1" "$SOURCE_DATE_EPOCH" \
    "$folder/pelmaro.exe=$win32/ui/pelmaro.exe" \
    "$folder/pelmaro-cli.exe=$win32/cli/pelmaro-cli.exe" \
    "$folder/README.txt=$dir/README.txt" \
    "$folder/NOTICE.txt=$dir/NOTICE.txt"
}

# The page in a folder of its own, opened from its index.html.
web_zip() {  # OUTPUT
  local site=$wasm/web/site folder=pelmaro-web-$version file members=()
  mkdir -p "$stage/web"
  fill packaging/web/LICENSE.txt.in VERSION="$version" LICENSE="$(<LICENSE)" \
    EMSCRIPTEN="$(notice emscripten)" MUSL="$(notice musl)" >"$stage/web/LICENSE.txt"
  for file in $(cd "$site" && ls); do
    members+=("$folder/$file=$site/$file")
  done
  members+=("$folder/LICENSE.txt=$stage/web/LICENSE.txt")
  python3 scripts/make-zip.py "$1" "$SOURCE_DATE_EPOCH" "${members[@]}"
}

# A text as the copyright format folds it: every line indented, an empty
# line as " .".
copyright_folded() {
  sed 's/^$/./; s/^/ /'
}

debian_package() {  # OUTPUT
  # dpkg-shlibdeps reads debian/control and wants the files under
  # debian/PACKAGE, as in a source package.
  local dir=$stage/debian/pelmaro-cli doc=usr/share/doc/pelmaro-cli
  rm -rf "$stage/debian"
  local completions=usr/share/bash-completion/completions
  mkdir -p "$dir/DEBIAN" "$dir/usr/bin" "$dir/usr/share/man/man1" "$dir/$doc" "$dir/$completions"
  printf 'Source: pelmaro\n\nPackage: pelmaro-cli\nArchitecture: any\n' >"$stage/debian/control"

  install -m 0755 "$native/cli/pelmaro-cli" "$dir/usr/bin/pelmaro-cli"
  # The link stripped the symbols; these sections are of no use either.
  strip --remove-section=.comment --remove-section=.note "$dir/usr/bin/pelmaro-cli"
  fill packaging/debian/pelmaro-cli.1.in VERSION="$version" DATE="$(date -d "@$SOURCE_DATE_EPOCH" +%F)" |
    gzip -9n >"$dir/usr/share/man/man1/pelmaro-cli.1.gz"
  fill packaging/debian/changelog.in VERSION="$version" MAINTAINER="$maintainer" \
    DATE="$(date -R -d "@$SOURCE_DATE_EPOCH")" | gzip -9n >"$dir/$doc/changelog.gz"
  fill packaging/debian/README VERSION="$version" | gzip -9n >"$dir/$doc/README.gz"
  gzip -9n <NEWS >"$dir/$doc/NEWS.gz"
  install -m 0644 packaging/debian/pelmaro-cli.bash-completion "$dir/$completions/pelmaro-cli"
  # The licences' own texts; a notice's licence follows its copyright line
  # and an empty line.
  fill packaging/debian/copyright.in COPYRIGHT="$(sed -n 's/^Copyright (c) //p' LICENSE)" \
    LICENSE="$(sed -n '/^Permission/,$p' LICENSE | copyright_folded)" \
    CLI11_COPYRIGHT="$(notice cli11 | sed -n 's/^Copyright //p')" \
    CLI11_LICENSE="$(notice cli11 | sed '1,/^Copyright/d' | tail -n +2 | copyright_folded)" >"$dir/$doc/copyright"

  local depends size
  depends=$(cd "$stage" && dpkg-shlibdeps -O debian/pelmaro-cli/usr/bin/pelmaro-cli)
  depends=${depends#shlibs:Depends=}
  # In KiB, as dpkg-gencontrol counts: each file rounded up, 1 for a folder.
  size=$(find "$dir" -path "$dir/DEBIAN" -prune -o -type f -printf '%s\n' -o -type d -printf '1024\n' |
    awk '{ total += int(($1 + 1023) / 1024) } END { print total }')
  (cd "$dir" && find usr -type f | sort | xargs md5sum) >"$dir/DEBIAN/md5sums"
  fill packaging/debian/control.in VERSION="$version" ARCH="$arch" MAINTAINER="$maintainer" \
    INSTALLED_SIZE="$size" DEPENDS="$depends" >"$dir/DEBIAN/control"

  find "$dir" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$dir" "$1"
}

build_programs
version=$(<"$native/version.txt")
arch=$(dpkg --print-architecture)

downloads=(
  "pelmaro-$version-win32.zip windows_zip"
  "pelmaro-cli_${version}_$arch.deb debian_package"
  "pelmaro-web-$version.zip web_zip"
)

rm -rf "$out"
mkdir -p "$out"
names=()
for download in "${downloads[@]}"; do
  read -r name make <<<"$download"
  "$make" "$out/$name"
  names+=("$name")
done
(cd "$out" && sha256sum "${names[@]}" >SHA256SUMS)
echo "dist: $(cd "$out" && pwd)"
(cd "$out" && cat SHA256SUMS)
