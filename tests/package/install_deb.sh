#!/usr/bin/env bash
# Installs the Debian package with apt as a user does and uses it: harvell-cli from the package
# dumps an emulated reader's cartridge byte for byte, and the packaged window opens on a virtual
# X display with the platform plugin the package depends on. Then the package is removed again
# when it was not installed before.
#
#   install_deb.sh PACKAGE.deb VERSION NGP_READER_EMU ROM
#
# Needs root or sudo, FUSE, Xvfb and xwininfo (scripts/install-deps package).
set -uo pipefail
deb=$(realpath "$1")
version=$2
emulator=$3
rom=$4
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
work=$(mktemp -d "${TMPDIR:-/tmp}/harvell-deb.XXXXXX")
reader=$work/NGP
emulator_pid=""
harvell_pid=""
xvfb_pid=""
installed_before=0
dpkg-query -W -f='${Status}' harvell 2>/dev/null | grep -q "install ok installed" &&
  installed_before=1
cleanup() {
  [ -n "$harvell_pid" ] && { kill "$harvell_pid" 2>/dev/null; wait "$harvell_pid" 2>/dev/null; }
  [ -n "$xvfb_pid" ] && { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
  mountpoint -q "$reader" 2>/dev/null && fusermount3 -u "$reader"
  [ -n "$emulator_pid" ] && wait "$emulator_pid" 2>/dev/null
  [ $installed_before = 1 ] || $sudo apt-get remove -y -qq harvell >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

# apt takes a local package by a path with a slash; it resolves the package's dependencies.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$deb" \
  >"$work/apt" 2>&1 || { echo "FAIL: apt could not install $deb: $(cat "$work/apt")" >&2; exit 1; }
[ "$(dpkg-query -W -f='${Version}' harvell)" = "$version" ] || fail "harvell $version is not installed"
[ "$(/usr/bin/harvell-cli --version)" = "harvell-cli $version" ] || fail "harvell-cli --version"

# The packaged harvell-cli dumps the emulated cartridge: the file holds what the emulator's
# chips hold, which begin with the game.
mkdir "$reader"
"$emulator" "$reader" --cart flash --rom "$rom" --firmware "NGP emulated" --save "$work/chips.bin" \
  2>"$work/emulator.err" &
emulator_pid=$!
for _ in $(seq 100); do
  mountpoint -q "$reader" && break
  kill -0 "$emulator_pid" 2>/dev/null || break
  sleep 0.1
done
if mountpoint -q "$reader"; then
  HARVELL_DRIVES=$reader LC_ALL=C.UTF-8 /usr/bin/harvell-cli dump "$work/dump.ngp" >"$work/dump.out" 2>&1 ||
    fail "harvell-cli dump: $(cat "$work/dump.out")"
  grep -qx ">Success!" "$work/dump.out" || fail "the dump did not end with >Success!"
  fusermount3 -u "$reader" && wait "$emulator_pid" || fail "the emulator did not end cleanly"
  emulator_pid=""
  cmp -s "$work/dump.ngp" "$work/chips.bin" || fail "the dump is not what the cartridge holds"
  cmp -s -n "$(stat -c %s "$rom")" "$work/dump.ngp" "$rom" || fail "the dump does not begin with the game"
else
  fail "the emulated reader did not appear: $(cat "$work/emulator.err")"
fi

# The packaged window opens on an X display, through the platform plugin of the package's
# dependencies (nothing of the build tree).
exec 8< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>"$work/xvfb.err")
xvfb_pid=$!
if read -r -t 30 display <&8; then
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=":$display" HOME="$work" \
    XDG_RUNTIME_DIR="$work" /usr/bin/harvell >"$work/window.out" 2>&1 &
  harvell_pid=$!
  shown=0
  for _ in $(seq 300); do
    DISPLAY=":$display" xwininfo -name "Harvell $version" 2>/dev/null | grep -q "IsViewable" &&
      { shown=1; break; }
    kill -0 "$harvell_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ $shown = 1 ] || fail "the window did not open: $(cat "$work/window.out")"
else
  fail "Xvfb did not start: $(cat "$work/xvfb.err")"
fi

[ $failed = 0 ] && echo "PASS $(basename "$deb"): installed with apt, the CLI dumps, the window opens"
exit $failed
