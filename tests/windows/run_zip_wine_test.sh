#!/usr/bin/env bash
# Checks the Windows zip as a user gets it: its contents, programs that import no DLL beyond
# Windows' own, and harvell-cli.exe started from the unpacked folder in a fresh Wine prefix
# (no Qt, no MinGW anywhere) against an emulated reader on drive E:.
#
#   run_zip_wine_test.sh --zip ZIP --version VERSION --emulator NGP_READER_EMU --prefix DIR
#                        --fixtures ROMS_DIR
#
# DIR is made afresh. Exit 0 when every check passed, 1 when one failed, 77 when Wine, FUSE or
# the emulator is missing here (1 instead with HARVELL_WINE_REQUIRED=1, as in CI).
set -uo pipefail

zip="" version="" emulator="" prefix="" fixtures=""
while [ $# -gt 0 ]; do
  case "$1" in
    --zip) zip=$2; shift 2 ;;
    --version) version=$2; shift 2 ;;
    --emulator) emulator=$2; shift 2 ;;
    --prefix) prefix=$2; shift 2 ;;
    --fixtures) fixtures=$2; shift 2 ;;
    *) echo "run_zip_wine_test.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ -z "$zip" ] || [ -z "$version" ] || [ -z "$prefix" ] || [ -z "$fixtures" ]; then
  echo "usage: run_zip_wine_test.sh --zip ZIP --version V --emulator EMU --prefix DIR --fixtures DIR" >&2
  exit 2
fi
zip=$(realpath "$zip")
fixtures=$(realpath "$fixtures")

. "$(dirname "$0")/wine_prefix.sh"
. "$(dirname "$0")/wine_scenarios.sh"
wine_scenarios_check "$emulator"
[ -f "$zip" ] || { echo "FAIL: $zip is missing" >&2; exit 1; }

cleanup() {
  wine_scenarios_cleanup
  wine_prefix_cleanup
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

rm -rf "$prefix" "$prefix.lock"
wine_prefix_setup "$prefix"
work=$wine_work

folder=harvell-$version-windows-x64
begin "the zip holds the programs, the README and the licence texts, in one folder"
python3 -m zipfile -l "$zip" | awk 'NR > 1 {print $1}' | grep -v '/$' | sort >"$work/listing"
expected=$(sort <<LIST
$folder/LICENSE.txt
$folder/README.txt
$folder/harvell-cli.exe
$folder/harvell.exe
$folder/licenses/MinGW-w64/COPYING.txt
$folder/licenses/game-data/LICENCES-DATA.txt
$folder/licenses/libgcrypt/COPYING.txt
$folder/licenses/libgpg-error/COPYING.txt
$folder/licenses/Qt/LICENSE.GPL3.txt
$folder/licenses/Qt/LICENSE.LGPL3.txt
$folder/licenses/Qt/THIRD-PARTY-NOTICES.txt
LIST
)
[ "$(cat "$work/listing")" = "$expected" ] ||
  fail "contents differ: $(tr '\n' ' ' <"$work/listing")"
python3 -m zipfile -e "$zip" "$prefix/drive_c/" || fail "cannot unpack"
home=$prefix/drive_c/$folder
grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$home/licenses/Qt/LICENSE.LGPL3.txt" 2>/dev/null ||
  fail "no LGPL text"
grep -q 'GNU GENERAL PUBLIC LICENSE' "$home/LICENSE.txt" 2>/dev/null || fail "no GPL text"
grep -q 'CC BY-SA 4.0' "$home/licenses/game-data/LICENCES-DATA.txt" 2>/dev/null ||
  fail "no licence note for the game data"
for notice in FreeType HarfBuzz PCRE2 zlib; do
  grep -qi "$notice" "$home/licenses/Qt/THIRD-PARTY-NOTICES.txt" 2>/dev/null ||
    fail "the third-party notices do not name $notice"
done
end

begin "the programs import only Windows' own DLLs"
system_dlls='^(advapi32|comdlg32|dwmapi|gdi32|imm32|kernel32|msvcrt|netapi32|ole32|oleaut32|setupapi|shell32|shlwapi|user32|userenv|uxtheme|version|winmm|ws2_32|wtsapi32|mpr|crypt32|dnsapi|iphlpapi|bcrypt|d3d9|dwrite|d2d1|dxgi|opengl32|secur32|rpcrt4|authz)\.dll$'
for exe in harvell.exe harvell-cli.exe; do
  x86_64-w64-mingw32-objdump -p "$home/$exe" | sed -n 's/^\tDLL Name: //p' |
    tr 'A-Z' 'a-z' >"$work/dlls"
  [ -s "$work/dlls" ] || fail "$exe: no imports read"
  others=$(grep -Ev "$system_dlls" "$work/dlls" | tr '\n' ' ')
  [ -z "$others" ] || fail "$exe imports $others"
done
end

cli() {
  (cd "$home" && wine "C:\\$folder\\harvell-cli.exe" "$@" </dev/null) \
    >"$work/out.crlf" 2>"$work/err.crlf"
  status=$?
  tr -d '\r' <"$work/out.crlf" >"$work/out"
  tr -d '\r' <"$work/err.crlf" >"$work/err"
}

begin "harvell-cli.exe --version from the unpacked folder"
cli --version
[ "$status" = 0 ] || fail "exit status $status"
[ "$(cat "$work/out")" = "harvell-cli $version" ] || fail "printed $(cat "$work/out")"
end

session_start
begin "harvell-cli.exe info from the unpacked folder finds the reader on E:"
start_emulator e --label NGP --cart flash --type 0x83 --firmware NGP-EMU \
  --rom "$fixtures/sample_scroll_cc900.ngp" && map e e && cli info
[ "$status" = 0 ] || fail "exit status $status"
printed "Device: NGP-EMU" || fail "no Device line"
printed "Title: SAMPLESCROLL" || fail "no Title line"
end
session_end

exit $failed
