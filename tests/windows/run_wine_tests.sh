#!/usr/bin/env bash
# Runs test_device_wine.exe under Wine against emulated readers (ngp-reader-emu on FUSE)
# mapped to drive letters, one scenario at a time, and checks from this side what each
# emulator saw.
#
#   run_wine_tests.sh --program EXE --emulator NGP_READER_EMU --prefix DIR --cart ROM
#
# DIR keeps the Wine prefix between runs (building a fresh one takes up to 20 s).
# Exit 0 when every scenario passed, 1 when one failed, 77 when Wine, FUSE or the emulator
# is missing here (1 instead with HARVELL_WINE_REQUIRED=1, as in CI).
set -uo pipefail

program="" emulator="" prefix="" cart=""
while [ $# -gt 0 ]; do
  case "$1" in
    --program) program=$2; shift 2 ;;
    --emulator) emulator=$2; shift 2 ;;
    --prefix) prefix=$2; shift 2 ;;
    --cart) cart=$2; shift 2 ;;
    *) echo "run_wine_tests.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ -z "$program" ] || [ -z "$prefix" ] || [ -z "$cart" ]; then
  echo "usage: run_wine_tests.sh --program EXE --emulator EMU --prefix DIR --cart ROM" >&2
  exit 2
fi

. "$(dirname "$0")/wine_prefix.sh"
. "$(dirname "$0")/wine_scenarios.sh"
wine_scenarios_check "$emulator"
[ -f "$program" ] || { echo "FAIL: $program is missing" >&2; exit 1; }
[ -f "$cart" ] || { echo "FAIL: $cart is missing" >&2; exit 1; }

cleanup() {
  wine_scenarios_cleanup
  [ -n "$wine_work" ] && rm -f "$prefix/drive_c/harvell/pattern.bin"
  wine_prefix_cleanup
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

wine_prefix_setup "$prefix"
work=$wine_work

mkdir -p "$prefix/drive_c/harvell"
cp "$program" "$prefix/drive_c/harvell/test_device_wine.exe"
cp "$cart" "$prefix/drive_c/harvell/cart.bin"

# run_program ARG...: the test program, output in $work/out and $work/err. The first run of
# a session starts a fresh Wine server, which reads the drive letters' labels.
run_program() {
  wine_in_prefix 'C:\harvell\test_device_wine.exe' "$@" \
    >"$work/out.crlf" 2>"$work/err"
  local status=$?
  tr -d '\r' <"$work/out.crlf" >"$work/out"
  return $status
}

# expect_program ARG...: the program passes its own checks.
expect_program() {
  run_program "$@" || fail "test_device_wine $* failed"
}

# The status file's firmware record was read: discovery examined the drive.
examined() {
  grep -q '^read file=V-DRIVER.DMP offset=32768 ' "$work/$1.log"
}

# mark NAME, then since NAME: the lines emulator NAME logged after the mark.
mark() {
  marked=$(wc -l <"$work/$1.log")
}
since() {
  tail -n +$((marked + 1)) "$work/$1.log"
}

# --- Discovery ------------------------------------------------------------------------

session_start
begin "removable drive labelled NGP: found, device name is the firmware string"
start_emulator e --label NGP --firmware "NGP READER E" &&
  map e e &&
  expect_program find E: "NGP READER E" E:removable:NGP
examined e || fail "E: was not examined"
printed "FW:NGP READER E" || fail "no FW: line for E:"
end
session_end

session_start
begin "fixed drive labelled NGP and removable drive labelled otherwise: passed over"
start_emulator d --label NGP --firmware "NGP READER D" &&
  start_emulator e --label "USB DISK" --firmware "NGP READER E" &&
  map d d && map e e &&
  expect_program find none - D:fixed:NGP "E:removable:USB DISK"
examined d && fail "the fixed drive's status file was read"
examined e && fail "the status file of a drive labelled USB DISK was read"
[ -s "$work/out" ] && fail "FW: lines without a drive that passed the label test"
end
session_end

session_start
begin "first qualifying letter wins; a drive whose firmware fails is reported and passed"
start_emulator d --label NGP --firmware "NGP READER D" &&
  start_emulator e --label NGP --firmware "OTHER FIRMWARE" &&
  start_emulator f --label NGP --firmware "NGP READER F WITH A LONG NAME" &&
  start_emulator g --label NGP --firmware "NGP READER G" &&
  map d d && map e e && map f f && map g g &&
  expect_program find F: "NGP READER F WIT" D:fixed:NGP E:removable:NGP F:removable:NGP \
    G:removable:NGP
examined d && fail "the fixed drive D: was examined"
examined e || fail "E: was not examined"
examined f || fail "F: was not examined"
examined g && fail "G: was examined after F: had won"
[ "$(grep '^FW:' "$work/out")" = $'FW:OTHER FIRMWARE\nFW:NGP READER F WIT' ] ||
  fail "FW: lines differ: $(grep '^FW:' "$work/out" | tr '\n' '|')"
end
session_end

# --- One reader: command channel, unbuffered reads, flash procedures ---------------------

session_start
begin "set-up: an emulated flash cartridge reader on E:"
start_emulator e --rom "$cart" --key 0123456789ABCDEF --type 83 --busy-reads 3 \
  --save "$work/saved.bin" &&
  map e e
end

begin "command blocks reach the reader intact; replies and cartridge data come back"
mark e
expect_program channel E: 'C:\harvell\cart.bin' 0123456789ABCDEF
expected_blocks="cmd blocks=1 bytes=512
block i=0 code=0108
cmd blocks=1 bytes=512
block i=0 code=0208 addr=005555 value=F0
cmd blocks=3 bytes=1536
block i=0 code=0208 addr=005555 value=AA
block i=1 code=0208 addr=002AAA value=55
block i=2 code=0208 addr=005555 value=F0
cmd blocks=1 bytes=512
block i=0 code=0308 addr=012345
cmd blocks=1 bytes=512
block i=0 code=04F0"
actual_blocks=$(since e | grep -E '^(cmd|block) ' | sed 's/ seq=[0-9]*//')
[ "$actual_blocks" = "$expected_blocks" ] ||
  fail "the reader saw other command files: $(echo "$actual_blocks" | tr '\n' '|')"
end

begin "strict mode refuses reads off the sector grid before they reach the reader"
mark e
expect_program strict E:
since e | grep -q '^read file=DUMP.ROM offset=65537 ' &&
  fail "a refused read reached the reader"
[ "$(since e | grep -c '^read file=V-DRIVER.DMP offset=32868 ')" = 1 ] ||
  fail "the unaligned status read should reach the reader once, with the check off"
end

begin "ID probe, sector erases with toggle polling, 64 KiB write_data"
mark e
expect_program flash E: 'C:\harvell\cart.bin' 83 'C:\harvell\pattern.bin'
since e >"$work/flash.txt"
for erase in "chip=0 sector=0x000000" "chip=0 sector=0x010000" "chip=1 sector=0x210000"; do
  grep -qx "erase $erase" "$work/flash.txt" || fail "no erase $erase"
done
# The ready wait reads the chip base in pairs until two agree: with the erase busy for three
# status reads that takes at least two pairs.
polls=$(grep -c ' code=0308 addr=000000$' "$work/flash.txt")
[ "$polls" -ge 4 ] || fail "chip 0 was polled $polls times"
grep -q ' code=0308 addr=200000$' "$work/flash.txt" || fail "chip 1 was not polled"
grep -Eq '^cmd seq=[0-9]+ blocks=131 bytes=67072$' "$work/flash.txt" ||
  fail "the 64 KiB did not travel as one command file of 131 blocks"
grep -Eq '^block seq=[0-9]+ i=130 code=0408 addr=01FEEC len=276$' "$work/flash.txt" ||
  fail "the last write-data block is not 276 bytes at 01FEEC"
grep '^cmd ' "$work/flash.txt" | tail -n 1 | grep -Eq ' blocks=0 bytes=0$' ||
  fail "no empty command file for a write of no data"
end
session_end

begin "the written data is on the cartridge, the rest as it was"
pattern=$prefix/drive_c/harvell/pattern.bin
if [ ! -f "$work/saved.bin" ]; then
  fail "the emulator saved no cartridge contents"
else
  cmp -s -n 65536 "$work/saved.bin" <(head -c 65536 /dev/zero | tr '\0' '\377') ||
    fail "the sector at 0 is not erased"
  cmp -s -n 65536 -i 0x10000:0 "$work/saved.bin" "$pattern" ||
    fail "the 64 KiB at 0x10000 differ from the data sent"
  rest=$(($(stat -c %s "$cart") - 0x20000))
  cmp -s -n "$rest" -i 0x20000:0x20000 "$work/saved.bin" "$cart" ||
    fail "the cartridge changed beyond the erased sectors"
fi
rm -f "$pattern"
end

exit $failed
