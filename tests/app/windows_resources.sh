#!/bin/sh
# The Windows resources: the icon file holds the three images the executable carries, and the
# resource script compiles with the icon group IDI_ICON1 and the application manifest.
# Usage: windows_resources.sh APP_SOURCE_DIR WORK_DIR
set -eu
app=$1
work=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

# ICO directory: count at byte 4, then 16-byte entries (width, height, colours, 0, planes,
# bit count).
bytes=$(od -An -tu1 -v -N 54 "$app/icons/harvell.ico" | tr -s ' \n' ' ')
set -- $bytes
[ "$5" -eq 3 ] || fail "icon has $5 images, expected 3"
shift 6
images=""
for i in 1 2 3; do
  images="$images $1x$2@$(( $7 + 256 * $8 ))"
  shift 16
done
[ "$images" = " 16x16@1 32x32@32 16x16@32" ] || fail "icon images:$images"

command -v x86_64-w64-mingw32-windres >/dev/null || { echo "windres missing: skipped"; exit 77; }
mkdir -p "$work"
x86_64-w64-mingw32-windres --include-dir "$app" -i "$app/harvell.rc" -O res -o "$work/harvell.res"
# Decompile to see what the executable would carry.
x86_64-w64-mingw32-windres -i "$work/harvell.res" -O rc -o "$work/harvell-decompiled.rc"
grep -q '^"IDI_ICON1" 14 ' "$work/harvell-decompiled.rc" || fail "no icon group IDI_ICON1"
[ "$(grep -c ' 3 /\* RT_ICON \*/' "$work/harvell-decompiled.rc")" -eq 3 ] || fail "not 3 icons"
grep -q '^1 24 ' "$work/harvell-decompiled.rc" || fail "no application manifest"
grep -q 'level=""asInvoker""' "$work/harvell-decompiled.rc" || fail "manifest: not asInvoker"
grep -q 'Microsoft.Windows.Common-Controls"" version=""6.0.0.0""' "$work/harvell-decompiled.rc" \
  || fail "manifest: no Common-Controls 6.0.0.0"
echo "ok"
