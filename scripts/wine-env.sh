# Wine settings shared by the scripts that run the program or its tests.
# Source it; it defines:
#   pelmaro_wine_prefix DIR headless|display
#       exports WINEPREFIX=DIR and creates the prefix there on first use
#   pelmaro_wine_server
#       starts the prefix's wineserver detached from every descriptor
#   pelmaro_wine_stop
#       ends the prefix's wineserver and the Wine processes it serves
#
# The prefix is the project's own, never ~/.wine. Code page 932 comes from
# the Japanese UTF-8 locale. The dialogs name the Japanese system fonts, which
# are mapped to IPA fonts: the listing is aligned with spaces and only lines
# up in a fixed-pitch font.

export WINEDEBUG=-all
# No Mono or Gecko download prompts; no menu entries written into $HOME.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# PELMARO_WINE_LOCALE runs a test as on a Windows in another language.
export LC_ALL=${PELMARO_WINE_LOCALE:-ja_JP.UTF-8}
export WINEARCH=win32
unset WINESERVER WINELOADER

# How long an idle wineserver stays up, in seconds. It keeps the prefix's
# background processes warm between test programs and then ends by itself.
: "${PELMARO_WINESERVER_IDLE:=120}"

_pelmaro_wine_registry() {  # flavour
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  case $1 in
    headless)
      printf '[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\r\n'
      printf '"Graphics"="null"\r\n\r\n'
      ;;
    display)
      # Without a window manager (Xvfb) Wine draws the frames itself, and
      # windows close at once.
      printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n'
      printf '"Managed"="N"\r\n\r\n'
      ;;
  esac
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
  local name
  for name in 'ＭＳ ゴシック' 'MS Gothic'; do
    printf '"%s"="IPAGothic"\r\n' "$name"
  done
  for name in 'ＭＳ Ｐゴシック' 'MS PGothic' 'MS UI Gothic'; do
    printf '"%s"="IPAPGothic"\r\n' "$name"
  done
  printf '\r\n'
}

# Runs a Wine tool for prefix creation; its output goes to the prefix's log.
_pelmaro_wine_quiet() {
  "$@" </dev/null >>"$WINEPREFIX.log" 2>&1
}

_pelmaro_wine_create() {  # flavour
  local flavour=$1
  # A prefix left half-made by an interrupted run is made again.
  if [[ -e $WINEPREFIX ]]; then
    if [[ -e $WINEPREFIX/system.reg || -z $(ls -A "$WINEPREFIX") ]]; then
      rm -rf "$WINEPREFIX"
    else
      echo "wine-env: $WINEPREFIX exists and is not a Wine prefix" >&2
      return 1
    fi
  fi
  echo "wine-env: creating the $flavour Wine prefix $WINEPREFIX" >&2
  : >"$WINEPREFIX.log"
  _pelmaro_wine_quiet wineboot -i || return 1
  # Debian's Wine does not find its own fonts (Marlett draws the caption
  # buttons): offer them in the prefix's font folder.
  local font fonts=$WINEPREFIX/drive_c/windows/Fonts
  local wine_fonts
  wine_fonts=$(readlink -f "$(dirname "$(readlink -f "$(command -v wine)")")/../share/wine/fonts")
  for font in "$wine_fonts"/*; do
    [[ -e $font && ! -e $fonts/$(basename "$font") ]] && ln -s "$font" "$fonts/"
  done
  local reg=$WINEPREFIX/pelmaro-settings.reg
  _pelmaro_wine_registry "$flavour" | iconv -f UTF-8 -t UTF-16LE |
    { printf '\xff\xfe'; cat; } >"$reg" || return 1
  # Drive Z: is the Unix root.
  _pelmaro_wine_quiet wine regedit /S "Z:${reg//\//\\}" || return 1
  # The registry reaches the disk when the server ends.
  _pelmaro_wine_quiet wineserver -w || return 1
  grep -qF 'Software\\Wine\\Fonts\\Replacements' "$WINEPREFIX/user.reg" || {
      echo "wine-env: the settings did not reach $WINEPREFIX/user.reg" >&2
      return 1
    }
  echo "$flavour" >"$WINEPREFIX/.pelmaro-prefix"
}

pelmaro_wine_prefix() {  # DIR headless|display
  local dir=$1 flavour=$2
  case $flavour in
    headless | display) ;;
    *) echo "wine-env: unknown prefix flavour '$flavour'" >&2; return 2 ;;
  esac
  mkdir -p "$(dirname "$dir")" || return 1
  export WINEPREFIX
  WINEPREFIX=$(cd "$(dirname "$dir")" && pwd)/$(basename "$dir")
  local marker=$WINEPREFIX/.pelmaro-prefix
  if [[ -f $marker ]]; then
    [[ $(<"$marker") == "$flavour" ]] && return 0
    echo "wine-env: $WINEPREFIX is a $(<"$marker") prefix, not $flavour" >&2
    return 1
  fi
  # Parallel test runs create the prefix once. The lock's descriptor is
  # closed for Wine's processes: a wineserver holding it would block the
  # other runs for good.
  local lock status=0
  exec {lock}>"$WINEPREFIX.lock" || return 1
  if ! flock -w 600 "$lock"; then
    echo "wine-env: timed out waiting for $WINEPREFIX.lock" >&2
    exec {lock}>&-
    return 1
  fi
  if [[ ! -f $marker ]]; then
    _pelmaro_wine_create "$flavour" {lock}>&- || status=1
  fi
  exec {lock}>&-
  if (( status )); then
    echo "wine-env: could not create $WINEPREFIX (log: $WINEPREFIX.log)" >&2
    return 1
  fi
  [[ $(<"$marker") == "$flavour" ]]
}

pelmaro_wine_server() {
  # Does nothing when the prefix's server is already running.
  wineserver -p"$PELMARO_WINESERVER_IDLE" </dev/null >/dev/null 2>&1 || true
}

pelmaro_wine_stop() {
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
}

# Starts Xvfb on a display number it picks itself, writing its log into DIR;
# sets xvfb_pid and exports DISPLAY. On failure prints the log and returns 1.
pelmaro_start_xvfb() {  # DIR
  local dir=$1 i
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
    3>"$dir/display" </dev/null >"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for (( i = 0; i < 100; i++ )); do
    [[ -s $dir/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ ! -s $dir/display ]]; then
    echo "Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    return 1
  fi
  DISPLAY=:$(head -n1 "$dir/display")
  export DISPLAY
}

# Ends the Xvfb that pelmaro_start_xvfb started, if any.
pelmaro_stop_xvfb() {
  if [[ -n ${xvfb_pid:-} ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=''
  fi
}
