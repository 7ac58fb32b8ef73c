#!/usr/bin/env bash
# Runs the window under Wine with Qt's Windows platform plugin on a virtual X display (Xvfb),
# as a Windows user sees it, in English and in Japanese: window_wine_test.exe starts the program
# and presses Info, Dump and Flash and backs up and restores the saves with an emulated reader
# (ngp-reader-emu on FUSE) on drive E:. Then checks from this side that the dump holds the
# cartridge's bytes and that the cartridge holds the file flashed.
#
#   run_window_wine_test.sh --program EXE --emulator NGP_READER_EMU --prefix DIR
#                           --fixtures ROMS_DIR [--screenshots DIR]
#
# With --screenshots the window is saved there as PNG at start-up and after Info, Dump, Flash
# and the restore, in English and in Japanese (ja-*.png).
# Exit 0 when every check passed, 1 when one failed, 77 when Wine, Xvfb, FUSE or the emulator
# is missing here (1 instead with HARVELL_WINE_REQUIRED=1, as in CI).
set -uo pipefail

program="" emulator="" prefix="" fixtures="" screenshots=""
while [ $# -gt 0 ]; do
  case "$1" in
    --program) program=$2; shift 2 ;;
    --emulator) emulator=$2; shift 2 ;;
    --prefix) prefix=$2; shift 2 ;;
    --fixtures) fixtures=$2; shift 2 ;;
    --screenshots) screenshots=$2; shift 2 ;;
    *) echo "run_window_wine_test.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ -z "$program" ] || [ -z "$prefix" ] || [ -z "$fixtures" ]; then
  echo "usage: run_window_wine_test.sh --program EXE --emulator EMU --prefix DIR --fixtures DIR" >&2
  exit 2
fi

. "$(dirname "$0")/wine_prefix.sh"
. "$(dirname "$0")/wine_scenarios.sh"
wine_scenarios_check "$emulator"
command -v Xvfb >/dev/null || unavailable "Xvfb is not installed"
[ -f "$program" ] || { echo "FAIL: $program is missing" >&2; exit 1; }

xvfb_pid=""
cleanup() {
  wine_scenarios_cleanup
  [ -n "$xvfb_pid" ] && { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
  [ -n "$wine_work" ] && rm -rf "$prefix/drive_c/harvell-window"
  wine_prefix_cleanup
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

wine_prefix_setup "$prefix"
work=$wine_work

# A display of its own: Xvfb picks a free number and writes it to the pipe.
exec 8< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>"$work/xvfb.err")
xvfb_pid=$!
read -r -t 30 display <&8 || { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.err")" >&2; exit 1; }
export DISPLAY=":$display"

home=$prefix/drive_c/harvell-window
rm -rf "$home"
mkdir -p "$home/screenshots"
cp "$program" "$home/window_wine_test.exe"

# window LANG DUMP: the window in LANG (empty: the system's, English here) presses Info and Dump
# into C:\harvell-window\DUMP, which must then hold the cartridge's bytes.
window() {
  local lang=$1 dump=$2
  session_start
  rm -f "$home/flash.ngp" "$home/saves.ngf"
  if start_emulator e --label NGP --cart flash --type 0x83 --firmware NGP-EMU \
    --rom "$fixtures/sample_scroll_cc900.ngp" --save "$work/cart.bin" && map e e; then
    (cd "$home" && wine 'C:\harvell-window\window_wine_test.exe' "C:\\harvell-window\\$dump" \
      'C:\harvell-window\screenshots' ${lang:+"$lang"} </dev/null) >"$work/out.crlf" 2>"$work/err.crlf"
    status=$?
    tr -d '\r' <"$work/out.crlf" >"$work/out"
    tr -d '\r' <"$work/err.crlf" >"$work/err"
    cat "$work/out"
    [ "$status" = 0 ] || fail "window_wine_test.exe ended with status $status"
  fi
  session_end
  if [ ! -f "$home/$dump" ] || [ ! -f "$home/flash.ngp" ] || [ ! -f "$work/cart.bin" ]; then
    fail "no dump, no new build or no saved cartridge"
    return
  fi
  # The cartridge held the game, then erased bytes: so must the dump.
  local rom=$fixtures/sample_scroll_cc900.ngp
  local pad=$(( $(stat -c %s "$home/$dump") - $(stat -c %s "$rom") ))
  { cat "$rom"; head -c "$pad" /dev/zero | tr '\000' '\377'; } >"$work/expected.bin"
  cmp "$home/$dump" "$work/expected.bin" >&2 || fail "the dump differs from the cartridge"
  # The flash of the new build, then a restore of the saves backed up: the cartridge holds it.
  cmp "$home/flash.ngp" "$work/cart.bin" >&2 || fail "the cartridge does not hold the flashed file"
}

# The window's font: Qt asks for "MS Shell Dlg 2", which Windows maps to Tahoma. Without a Tahoma
# in the prefix's font folder Qt takes the first font it finds, whose lines can be 46 px apart.
for tahoma in /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf; do
  [ -f "$tahoma" ] && cp "$tahoma" "$prefix/drive_c/windows/Fonts/"
done
begin "the window under Wine: console text drawn, Info, Dump, Flash, a backup and a restore"
window "" dump.ngp
end

# Japanese needs a font that has it: Windows has its own, this prefix gets this machine's.
ipa=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
[ -f "$ipa" ] && cp "$ipa" "$prefix/drive_c/windows/Fonts/"
begin "the window under Wine in Japanese (--lang ja): its captions and lines"
window ja dump-ja.ngp
end

if [ -n "$screenshots" ]; then
  mkdir -p "$screenshots"
  cp "$home"/screenshots/*.png "$screenshots/" 2>/dev/null
fi

exit $failed
