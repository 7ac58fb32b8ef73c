#!/usr/bin/env bash
# Checks the Windows setup program as a user meets it, in a fresh Wine prefix: a silent
# install (/S) puts the zip's files, an uninstaller, the Start-menu entries and the entry in
# Windows' list of installed apps in place; the installed harvell-cli.exe answers --version
# and finds an emulated reader on drive E:; the Command Prompt entry's command runs it;
# installing again with /DESKTOPICON over the installed version adds the desktop icon; the
# silent uninstaller removes it all.
#
#   run_setup_wine_test.sh --setup SETUP.exe --zip ZIP --version VERSION
#                          --emulator NGP_READER_EMU --prefix DIR --fixtures ROMS_DIR
#
# The zip is the portable one of the same build: the setup program must install its files.
# DIR is made afresh. Exit 0 when every check passed, 1 when one failed, 77 when Wine, FUSE or
# the emulator is missing here (1 instead with HARVELL_WINE_REQUIRED=1, as in CI).
set -uo pipefail

setup="" zip="" version="" emulator="" prefix="" fixtures=""
while [ $# -gt 0 ]; do
  case "$1" in
    --setup) setup=$2; shift 2 ;;
    --zip) zip=$2; shift 2 ;;
    --version) version=$2; shift 2 ;;
    --emulator) emulator=$2; shift 2 ;;
    --prefix) prefix=$2; shift 2 ;;
    --fixtures) fixtures=$2; shift 2 ;;
    *) echo "run_setup_wine_test.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ -z "$setup" ] || [ -z "$zip" ] || [ -z "$version" ] || [ -z "$prefix" ] ||
  [ -z "$fixtures" ]; then
  echo "usage: run_setup_wine_test.sh --setup EXE --zip ZIP --version V --emulator EMU" \
    "--prefix DIR --fixtures DIR" >&2
  exit 2
fi
setup=$(realpath "$setup")
zip=$(realpath "$zip")
fixtures=$(realpath "$fixtures")

. "$(dirname "$0")/wine_prefix.sh"
. "$(dirname "$0")/wine_scenarios.sh"
wine_scenarios_check "$emulator"
command -v lnkinfo >/dev/null || unavailable "lnkinfo is not installed (liblnk-utils)"
for file in "$setup" "$zip"; do
  [ -f "$file" ] || { echo "FAIL: $file is missing" >&2; exit 1; }
done

cleanup() {
  wine_scenarios_cleanup
  wine_prefix_cleanup
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

rm -rf "$prefix" "$prefix.lock"
wine_prefix_setup "$prefix"
work=$wine_work

# Where a 64-bit Windows puts what an installer for all users installs.
home="$prefix/drive_c/Program Files/Harvell"
home_win='C:\Program Files\Harvell'
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Harvell"
desktop_icon="$prefix/drive_c/users/Public/Desktop/Harvell.lnk"
# The 64-bit setup program registers in the 64-bit view of the registry.
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Harvell'

# run_wine PROGRAM ARG...: from C:\, output to $work/out and $work/err (files, not pipes,
# which Wine's services would keep open), exit status in $status. Waits for every process
# the program started: an uninstaller runs on as a copy of itself.
run_wine() {
  wine_in_prefix "$@" >"$work/out.crlf" 2>"$work/err.crlf"
  status=$?
  wineserver -w
  tr -d '\r' <"$work/out.crlf" >"$work/out"
  tr -d '\r' <"$work/err.crlf" >"$work/err"
}

cp "$setup" "$prefix/drive_c/harvell-setup.exe" || exit 1
install_silently() {
  run_wine 'C:\harvell-setup.exe' /S "$@"
  [ "$status" = 0 ] || fail "the setup program exited with $status"
}

# registered VALUE: the uninstall entry's VALUE (reg query's last column), or nothing.
registered() {
  wine_in_prefix reg query "$uninstall_key" /v "$1" /reg:64 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}

# link FILE FIELD: a field of a shortcut, as lnkinfo names it ("Local path", "Working
# directory", "Command line arguments").
link() {
  lnkinfo "$1" 2>/dev/null | sed -n "s/^\t$2[[:space:]]*: //p"
}

# same_program A.exe B.exe: the same program, byte for byte but for the two fields of the PE
# header that stripping each package's copy rewrites (its time stamp and checksum).
same_program() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
def body(path):
    data = bytearray(open(path, 'rb').read())
    pe = struct.unpack_from('<I', data, 0x3c)[0]
    if data[pe:pe + 4] != b'PE\0\0':
        sys.exit(f'{path} is not a PE file')
    data[pe + 8:pe + 12] = bytes(4)     # COFF header: TimeDateStamp
    data[pe + 88:pe + 92] = bytes(4)    # optional header: CheckSum
    return data
sys.exit(0 if body(sys.argv[1]) == body(sys.argv[2]) else 1)
PY
}

# The installed files, relative to the program folder.
installed_files() {
  (cd "$home" 2>/dev/null && find . -type f | sed 's|^\./||' | sort)
}

begin "a silent install puts the zip's files and an uninstaller into Program Files"
install_silently
# Nothing further can pass.
[ "$status" = 0 ] || { end; exit 1; }
python3 -m zipfile -l "$zip" | awk 'NR > 1 {print $1}' | grep -v '/$' |
  sed 's|^[^/]*/||' >"$work/zip-files"
echo Uninstall.exe >>"$work/zip-files"
sort -o "$work/zip-files" "$work/zip-files"
[ "$(installed_files)" = "$(cat "$work/zip-files")" ] ||
  fail "installed files differ from the zip's: $(installed_files | tr '\n' ' ')"
python3 -m zipfile -e "$zip" "$work/unzipped" || fail "cannot unpack the zip"
for exe in harvell.exe harvell-cli.exe; do
  same_program "$home/$exe" "$work/unzipped/harvell-$version-windows-x64/$exe" ||
    fail "the installed $exe is not the zip's"
done
end

begin "the list of installed apps has Harvell with its version and uninstaller"
[ "$(registered DisplayName)" = Harvell ] || fail "DisplayName: $(registered DisplayName)"
[ "$(registered DisplayVersion)" = "$version" ] ||
  fail "DisplayVersion: $(registered DisplayVersion)"
[ "$(registered UninstallString)" = "\"$home_win\\Uninstall.exe\"" ] ||
  fail "UninstallString: $(registered UninstallString)"
[ "$(registered DisplayIcon)" = "$home_win\\harvell.exe" ] ||
  fail "DisplayIcon: $(registered DisplayIcon)"
[ -n "$(registered Publisher)" ] || fail "no Publisher"
end

begin "the Start menu has the window, a Command Prompt for harvell-cli and the uninstaller"
(cd "$menu" 2>/dev/null && ls) >"$work/menu"
[ "$(cat "$work/menu")" = "$(printf '%s\n' 'Harvell Command Prompt.lnk' Harvell.lnk Uninstall.lnk)" ] ||
  fail "Start menu folder: $(tr '\n' ' ' <"$work/menu")"
target=$(link "$menu/Harvell.lnk" 'Local path')
[ "$target" = "$home_win\\harvell.exe" ] || fail "Harvell.lnk starts $target"
# Not the program folder, where only administrators may write.
[ "$(link "$menu/Harvell.lnk" 'Working directory')" = '%USERPROFILE%' ] ||
  fail "Harvell.lnk starts in $(link "$menu/Harvell.lnk" 'Working directory')"
[ "$(link "$menu/Uninstall.lnk" 'Local path')" = "$home_win\\Uninstall.exe" ] ||
  fail "Uninstall.lnk starts $(link "$menu/Uninstall.lnk" 'Local path')"
[ -e "$desktop_icon" ] && fail "a desktop icon that was not asked for"
end

begin "the Command Prompt entry opens cmd.exe where harvell-cli runs"
prompt="$menu/Harvell Command Prompt.lnk"
target=$(link "$prompt" 'Local path')
arguments=$(link "$prompt" 'Command line arguments')
case "$target" in
  [Cc]:\\[Ww]indows\\[Ss]ystem32\\cmd.exe) ;;
  *) fail "it starts $target, not cmd.exe" ;;
esac
case "$arguments" in
  '/k "'*'"') ;;
  *) fail "its arguments are not /k \"COMMAND\": $arguments" ;;
esac
# cmd /k runs COMMAND and stays open; a batch file runs the same COMMAND and ends.
command=${arguments#/k \"}
command=${command%\"}
printf '@echo off\r\n%s\r\n' "$command" >"$prefix/drive_c/prompt.bat"
run_wine cmd /c 'C:\prompt.bat'
[ "$status" = 0 ] || fail "exit status $status"
grep -q '^Usage: harvell-cli ' "$work/out" || fail "it does not show harvell-cli's help"
end

begin "the installed harvell-cli.exe answers --version"
run_wine "$home_win\\harvell-cli.exe" --version
[ "$status" = 0 ] || fail "exit status $status"
[ "$(cat "$work/out")" = "harvell-cli $version" ] || fail "printed $(cat "$work/out")"
end

session_start
begin "the installed harvell-cli.exe info finds the reader on E:"
start_emulator e --label NGP --cart flash --type 0x83 --firmware NGP-EMU \
  --rom "$fixtures/sample_scroll_cc900.ngp" && map e e && run_wine "$home_win\\harvell-cli.exe" info
[ "$status" = 0 ] || fail "exit status $status"
printed "Device: NGP-EMU" || fail "no Device line"
printed "Title: SAMPLESCROLL" || fail "no Title line"
end
session_end

begin "installing again with /DESKTOPICON, over the installed version, adds the desktop icon"
# The installed version is uninstalled first; a file it did not install stays.
echo "a user's notes" >"$home/notes.txt"
install_silently /DESKTOPICON
[ "$(cat "$home/notes.txt" 2>/dev/null)" = "a user's notes" ] ||
  fail "a file the setup program did not install was removed"
rm -f "$home/notes.txt"
[ "$(installed_files)" = "$(cat "$work/zip-files")" ] ||
  fail "installed files: $(installed_files | tr '\n' ' ')"
[ "$(link "$desktop_icon" 'Local path')" = "$home_win\\harvell.exe" ] ||
  fail "no desktop icon for harvell.exe"
[ "$(registered DisplayVersion)" = "$version" ] || fail "the app's entry is gone"
end

begin "the silent uninstaller removes the programs, the shortcuts and the app's entry"
run_wine "$home_win\\Uninstall.exe" /S
[ "$status" = 0 ] || fail "the uninstaller exited with $status"
[ -e "$home" ] && fail "left in the program folder: $(installed_files | tr '\n' ' ')"
[ -e "$menu" ] && fail "the Start menu folder is still there: $(ls "$menu" | tr '\n' ' ')"
[ -e "$desktop_icon" ] && fail "the desktop icon is still there"
wine_in_prefix reg query "$uninstall_key" /reg:64 >/dev/null 2>&1 &&
  fail "the entry in the list of installed apps is still there"
end

exit $failed
