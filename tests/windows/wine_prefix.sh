# Sourced by the Wine test scripts: a headless, quiet Wine in a prefix kept between runs.
#
#   wine_prefix_setup DIR   checks for Wine (exit 77, or 1 with HARVELL_WINE_REQUIRED=1),
#                           makes $wine_work (removed by wine_prefix_cleanup), sets the
#                           environment, takes the prefix's lock and makes the prefix once
#   wine_in_prefix ARG...   runs wine from C:\ with no terminal attached

# unavailable WHY: a missing tool skips the test, except where it must run (CI).
unavailable() {
  if [ "${HARVELL_WINE_REQUIRED:-}" = 1 ]; then
    echo "FAIL: $1" >&2
    exit 1
  fi
  echo "SKIP: $1"
  exit 77
}

wine_work=""

wine_prefix_setup() {
  local tool
  for tool in wine wineserver wineboot flock; do
    command -v "$tool" >/dev/null || unavailable "$tool is not installed"
  done
  prefix=$(realpath -m "$1")
  wine_work=$(mktemp -d "${TMPDIR:-/tmp}/harvell-wine.XXXXXX") || exit 1
  mkdir -p "$wine_work/tmp" "$wine_work/home"

  # Headless and quiet, and nothing left behind in the home directory or /tmp.
  export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export TMPDIR=$wine_work/tmp HOME=$wine_work/home
  # English whatever this machine's language, from which Wine takes Windows' UI language; a
  # test that checks another language asks for it with --lang.
  export LC_ALL=C.UTF-8 LANGUAGE=
  unset DISPLAY WAYLAND_DISPLAY
  # Wine keeps this side's QT_ variables (QT_QPA_PLATFORM...) from Windows programs and hands
  # them WINEQT_ ones under the QT_ name.
  local var
  for var in $(compgen -e | grep '^QT_'); do
    export "WINE$var=${!var}"
  done

  # One run at a time per prefix: the drive letters are shared.
  mkdir -p "$(dirname "$prefix")"
  exec 9>"$prefix.lock"
  flock 9
  wine_make_prefix || { echo "FAIL: cannot make a Wine prefix in $prefix" >&2; exit 1; }
}

# Drive types are set once in the prefix: D: fixed, E: to K: removable. A test only links the
# letters it uses to directories.
wine_make_prefix() {
  [ -f "$prefix/.harvell-ready" ] && return 0
  rm -rf "$prefix"
  mkdir -p "$prefix"
  # Starts the services now: a first wine call would otherwise leave them holding its output.
  wineboot -i </dev/null >/dev/null 2>&1
  wineserver -w
  # The host's root stays out of reach.
  rm -f "$prefix/dosdevices/z:"
  {
    printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Drives]\r\n'
    printf '"d:"="hd"\r\n'
    local letter
    for letter in e f g h i j k; do printf '"%s:"="floppy"\r\n' "$letter"; done
  } >"$prefix/drive_c/drives.reg"
  wine_in_prefix reg import 'C:\drives.reg' >/dev/null 2>&1
  local status=$?
  rm -f "$prefix/drive_c/drives.reg"
  wineserver -w
  [ $status -eq 0 ] && touch "$prefix/.harvell-ready"
}

wine_in_prefix() {
  (cd "$prefix/drive_c" && wine "$@" </dev/null)
}

# Safe before wine_prefix_setup: then there is nothing to clean up (and no prefix of ours
# whose server could be ended).
wine_prefix_cleanup() {
  [ -n "${wine_work:-}" ] || return 0
  wineserver -k 2>/dev/null
  rm -rf "$wine_work"
}
