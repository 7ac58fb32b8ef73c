#!/usr/bin/env bash
# Runs harvell-cli.exe under Wine as a Windows user would, against emulated readers
# (ngp-reader-emu on FUSE) behind drive letters: info, dump, flash --check, the reader named
# with --device in the ways Windows paths are written, and the failures a user meets.
#
#   run_cli_wine_tests.sh --cli EXE --emulator NGP_READER_EMU --prefix DIR --fixtures ROMS_DIR
#
# Exit 0 when every scenario passed, 1 when one failed, 77 when Wine, FUSE or the emulator
# is missing here (1 instead with HARVELL_WINE_REQUIRED=1, as in CI).
set -uo pipefail

cli="" emulator="" prefix="" fixtures=""
while [ $# -gt 0 ]; do
  case "$1" in
    --cli) cli=$2; shift 2 ;;
    --emulator) emulator=$2; shift 2 ;;
    --prefix) prefix=$2; shift 2 ;;
    --fixtures) fixtures=$2; shift 2 ;;
    *) echo "run_cli_wine_tests.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ -z "$cli" ] || [ -z "$prefix" ] || [ -z "$fixtures" ]; then
  echo "usage: run_cli_wine_tests.sh --cli EXE --emulator EMU --prefix DIR --fixtures DIR" >&2
  exit 2
fi

. "$(dirname "$0")/wine_prefix.sh"
. "$(dirname "$0")/wine_scenarios.sh"
wine_scenarios_check "$emulator"
[ -f "$cli" ] || { echo "FAIL: $cli is missing" >&2; exit 1; }

cleanup() {
  wine_scenarios_cleanup
  [ -n "$wine_work" ] && rm -rf "$prefix/drive_c/harvell-cli" "$prefix/drive_c/readers"
  wine_prefix_cleanup
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

wine_prefix_setup "$prefix"
work=$wine_work

home=$prefix/drive_c/harvell-cli
rm -rf "$home"
mkdir -p "$home"
cp "$cli" "$home/harvell-cli.exe"
cp "$fixtures/sample_scroll_cc900.ngp" "$fixtures/asteroids_neo.ngp" "$home/"

# cli ARG...: harvell-cli.exe, output in $work/out and $work/err, exit status in $status.
cli() {
  (cd "$home" && wine 'C:\harvell-cli\harvell-cli.exe' "$@" </dev/null) \
    >"$work/out.crlf" 2>"$work/err.crlf"
  status=$?
  tr -d '\r' <"$work/out.crlf" >"$work/out"
  tr -d '\r' <"$work/err.crlf" >"$work/err"
}

# expect STATUS TEXT: the last run ended with STATUS and printed exactly TEXT.
expect() {
  [ "$status" = "$1" ] || fail "exit status $status, expected $1"
  [ "$(cat "$work/out")" = "$2" ] || fail "output differs from: $(echo "$2" | tr '\n' '|')"
}

flash_cart=(--cart flash --type 0x83 --firmware NGP-EMU)
info_report="--Device information--
Device: NGP-EMU

--Flash cart information--
Flash type: Varnok V1.
Flash size: 32mbit.

--Game cart information--
Title: SAMPLESCROLL
System: Color
Save blocks: 0x1F0000 32 KiB, 0x1F8000 8 KiB, 0x1FA000 8 KiB, 0x1FC000 16 KiB, 0x3F0000 32 KiB, 0x3F8000 8 KiB, 0x3FA000 8 KiB, 0x3FC000 16 KiB"

# --- The language ----------------------------------------------------------------------

session_start
begin "--lang ja: the help in Japanese, in UTF-8 where it goes to a file"
cli --lang ja --help
[ "$status" = 0 ] && [ "$(head -n 1 "$work/out")" = "使い方: harvell-cli [--device DIR] info" ] &&
  printed "コマンド:" || fail "exit status $status, output: $(head -n 3 "$work/out" | tr '\n' '|')"
end
session_end

# --- Finding the reader ----------------------------------------------------------------

session_start
begin "info: the reader found on a removable drive labelled NGP"
start_emulator e --label NGP "${flash_cart[@]}" --rom "$fixtures/sample_scroll_cc900.ngp" &&
  map e e && cli info && expect 0 "Reader: NGP-EMU at E:
$info_report"
end
session_end

session_start
begin "--device: a drive letter and a folder, in every spelling"
# Labelled so that discovery would pass the drive over: only --device finds it.
start_emulator e --label "USB DISK" "${flash_cart[@]}" \
  --rom "$fixtures/sample_scroll_cc900.ngp" && map e e
mkdir -p "$prefix/drive_c/readers"
ln -sfn "$work/e" "$prefix/drive_c/readers/NGP"
for device in 'E:' 'E:\' 'e:' 'C:\readers\NGP' 'C:/readers/NGP' 'C:\readers\NGP\' \
  'C:/readers/NGP/'; do
  cli --device "$device" info
  # The Reader line names the drive as it was given, in Windows' separators.
  [ "$status" = 0 ] && [ "$(cat "$work/out")" = "Reader: NGP-EMU at ${device//\//\\}
$info_report" ] ||
    fail "--device '$device': exit status $status, output: $(tr '\n' '|' <"$work/out")"
done
end

# no_reader_detail PATTERN: the second line, the detail after the failure line, matches PATTERN
# (a fixed string up to the OS's own words).
no_reader_detail() {
  sed -n 2p "$work/out" | grep -Fq "$1" || fail "detail line: $(sed -n 2p "$work/out")"
}

begin "no reader: info says so and why, and fails; the same drive is not found without --device"
cli info
[ "$status" = 1 ] && [ "$(head -n 1 "$work/out")" = "Can not found device." ] &&
  [ "$(tail -n 1 "$work/out")" = ">Failure!" ] && [ "$(wc -l <"$work/out")" = 3 ] ||
  fail "exit status $status, output: $(tr '\n' '|' <"$work/out")"
no_reader_detail 'E: (label "USB DISK" is not a reader'"'"'s)'
cli --device 'C:\readers' info
[ "$status" = 1 ] && [ "$(head -n 1 "$work/out")" = "Can not found device." ] &&
  [ "$(tail -n 1 "$work/out")" = ">Failure!" ] && [ "$(wc -l <"$work/out")" = 3 ] ||
  fail "exit status $status, output: $(tr '\n' '|' <"$work/out")"
no_reader_detail 'Drive examined: C:\readers (status file V-DRIVER.DMP unreadable: '
end

begin "no reader: dump fails and writes no file"
cli --device 'D:\' dump 'C:\harvell-cli\none.ngp'
[ "$status" = 1 ] && [ "$(head -n 1 "$work/out")" = "Can not open device." ] &&
  [ "$(tail -n 1 "$work/out")" = ">Failure!" ] && [ "$(wc -l <"$work/out")" = 3 ] ||
  fail "exit status $status, output: $(tr '\n' '|' <"$work/out")"
no_reader_detail 'Drive examined: D:\ (status file V-DRIVER.DMP unreadable: '
[ -e "$home/none.ngp" ] && fail "a file was written"
end
rm -f "$prefix/drive_c/readers/NGP"
session_end

session_start
begin "no cartridge: info reports the reader and that no cartridge answers"
start_emulator e --label NGP --firmware NGP-EMU --cart none && map e e && cli info
[ "$status" = 1 ] || fail "exit status $status"
printed "Device: NGP-EMU" || fail "no Device line"
printed "Can not detected cartridge info" || fail "no line saying no cartridge was recognised"
[ "$(tail -n 1 "$work/out")" = ">Failure!" ] || fail "last line: $(tail -n 1 "$work/out")"
end
session_end

# --- Dump and flash ---------------------------------------------------------------------

session_start
begin "dump: the file holds the cartridge's bytes"
start_emulator e --label NGP "${flash_cart[@]}" --rom "$fixtures/sample_scroll_cc900.ngp" \
  --save "$work/dumped-cart.bin" && map e e && cli dump 'C:\harvell-cli\dump.ngp'
[ "$status" = 0 ] || fail "exit status $status"
[ "$(tail -n 1 "$work/out")" = ">Success!" ] || fail "the last line is not >Success!"
session_end
if [ ! -f "$home/dump.ngp" ] || [ ! -f "$work/dumped-cart.bin" ]; then
  fail "no dump or no saved cartridge"
else
  cmp "$home/dump.ngp" "$work/dumped-cart.bin" >&2 || fail "the dump differs from the cartridge"
  image=$(stat -c %s "$fixtures/sample_scroll_cc900.ngp")
  cmp -n "$image" "$home/dump.ngp" "$fixtures/sample_scroll_cc900.ngp" >&2 ||
    fail "the dump does not begin with the image on the cartridge"
fi
end

session_start
begin "flash --check: the cartridge then holds the image"
start_emulator e --label NGP "${flash_cart[@]}" --rom "$fixtures/sample_scroll_cc900.ngp" \
  --save "$work/flashed-cart.bin" && map e e &&
  cli flash 'C:\harvell-cli\asteroids_neo.ngp' --check
[ "$status" = 0 ] || fail "exit status $status"
printed 'FILE: C:\harvell-cli\asteroids_neo.ngp' || fail "no FILE line with the Windows path"
[ "$(tail -n 1 "$work/out")" = ">Success!" ] || fail "the last line is not >Success!"
session_end
image=$(stat -c %s "$fixtures/asteroids_neo.ngp")
cmp -n "$image" "$work/flashed-cart.bin" "$fixtures/asteroids_neo.ngp" >&2 ||
  fail "the cartridge does not hold the image"
end

exit $failed
