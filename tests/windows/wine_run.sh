#!/usr/bin/env bash
# Runs a cross-built test program under Wine, for CTest (CMAKE_CROSSCOMPILING_EMULATOR):
#
#   wine_run.sh --prefix DIR [--mirror FOLDER] PROGRAM.exe [ARG...]
#
# --mirror makes FOLDER (an absolute path of this machine) reachable from the program under
# the same path on drive C:, where it runs, so that paths compiled into a test (its fixtures)
# work unchanged. Output and exit code are the program's; 77 when Wine is missing (see
# wine_prefix.sh).
set -uo pipefail

if [ $# -lt 3 ] || [ "$1" != --prefix ]; then
  echo "usage: wine_run.sh --prefix DIR [--mirror FOLDER] PROGRAM.exe [ARG...]" >&2
  exit 2
fi
prefix_dir=$2
shift 2
mirror=""
if [ "$1" = --mirror ]; then
  mirror=$2
  shift 2
fi
program=$1
shift

. "$(dirname "$0")/wine_prefix.sh"
trap 'wine_prefix_cleanup; [ -n "$wine_work" ] && rm -rf "$prefix/drive_c/harvell-run"' EXIT
trap 'exit 1' INT TERM HUP
wine_prefix_setup "$prefix_dir"

mkdir -p "$prefix/drive_c/harvell-run"
if [ -n "$mirror" ]; then
  mkdir -p "$prefix/drive_c$(dirname "$mirror")"
  ln -sfn "$mirror" "$prefix/drive_c$mirror"
fi
cp "$program" "$prefix/drive_c/harvell-run/program.exe" || exit 1
# Qt's offscreen platform on Windows draws with the fonts of one folder: this machine's DejaVu.
if [ "${QT_QPA_PLATFORM:-}" = offscreen ] && [ -d /usr/share/fonts/truetype/dejavu ]; then
  ln -sfn /usr/share/fonts/truetype/dejavu "$prefix/drive_c/harvell-run/fonts"
  export WINEQT_QPA_FONTDIR='C:\harvell-run\fonts'
fi
# To files, not pipes: Wine's services would keep a pipe open after the program ends.
wine_in_prefix 'C:\harvell-run\program.exe' "$@" >"$wine_work/out" 2>"$wine_work/err"
status=$?
tr -d '\r' <"$wine_work/out"
tr -d '\r' <"$wine_work/err" >&2
exit $status
