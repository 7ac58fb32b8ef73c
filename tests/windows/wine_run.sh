#!/usr/bin/env bash
# Runs a cross-built test program under Wine, for CTest (CMAKE_CROSSCOMPILING_EMULATOR):
#
#   wine_run.sh --prefix DIR PROGRAM.exe [ARG...]
#
# Output and exit code are the program's; 77 when Wine is missing (see wine_prefix.sh).
set -uo pipefail

if [ $# -lt 3 ] || [ "$1" != --prefix ]; then
  echo "usage: wine_run.sh --prefix DIR PROGRAM.exe [ARG...]" >&2
  exit 2
fi
prefix_dir=$2
program=$3
shift 3

. "$(dirname "$0")/wine_prefix.sh"
trap 'wine_prefix_cleanup; [ -n "$wine_work" ] && rm -rf "$prefix/drive_c/harvell-run"' EXIT
trap 'exit 1' INT TERM HUP
wine_prefix_setup "$prefix_dir"

mkdir -p "$prefix/drive_c/harvell-run"
cp "$program" "$prefix/drive_c/harvell-run/program.exe" || exit 1
# To files, not pipes: Wine's services would keep a pipe open after the program ends.
wine_in_prefix 'C:\harvell-run\program.exe' "$@" >"$wine_work/out" 2>"$wine_work/err"
status=$?
tr -d '\r' <"$wine_work/out"
tr -d '\r' <"$wine_work/err" >&2
exit $status
