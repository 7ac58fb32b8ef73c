#!/usr/bin/env bash
# Checks the Debian package as dpkg sees it: its files (the two programs, their manual pages,
# the desktop entry, the AppStream metainfo, the icons, the copyright file, the changelog and
# the game data's licence note; nothing of the tests or the emulator) and its control fields;
# then as Debian's checkers see it: lintian reports no error and no warning, appstreamcli
# finds nothing to say about the metainfo, man renders each page without a warning.
#
#   check_deb.sh PACKAGE.deb VERSION
set -uo pipefail
deb=$1
version=$2
here=$(cd "$(dirname "$0")" && pwd)
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

[ -f "$deb" ] || { echo "FAIL: $deb is missing" >&2; exit 1; }

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)
expected=$(sort <<'LIST'
usr/bin/harvell
usr/bin/harvell-cli
usr/share/applications/org.example.harvell.desktop
usr/share/doc/harvell/LICENCES-DATA.txt
usr/share/doc/harvell/changelog.gz
usr/share/doc/harvell/copyright
usr/share/icons/hicolor/32x32/apps/harvell.png
usr/share/icons/hicolor/48x48/apps/harvell.png
usr/share/man/man1/harvell-cli.1.gz
usr/share/man/man1/harvell.1.gz
usr/share/metainfo/org.example.harvell.metainfo.xml
LIST
)
[ "$files" = "$expected" ] || fail "files differ: $(echo "$files" | tr '\n' ' ')"
dpkg-deb -c "$deb" | awk '$6 ~ /usr\/bin\/./ {print $1}' | grep -qv '^-rwxr-xr-x$' &&
  fail "a program is not executable by everyone"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = harvell ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
# The package names, whatever their versions and alternatives.
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/ //g')
# Qt 6 (its platform plugins, which the window loads, in a package of their own), not Qt 5.
for package in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins libc6 libstdc++6; do
  grep -Fxq "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done
grep -q qt5 <<<"$names" && fail "Depends names Qt 5: $depends"
grep -q fuse <<<"$depends" && fail "Depends names FUSE, which only the emulator needs: $depends"
[ "$(basename "$deb")" = "harvell_${version}_amd64.deb" ] || fail "file name $(basename "$deb")"

# The desktop entry starts the packaged program.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
share=$tmp/usr/share
grep -qx 'Exec=harvell' "$share/applications/org.example.harvell.desktop" ||
  fail "desktop Exec line"
grep -q 'No-Intro DAT data, from libretro-database' "$share/doc/harvell/LICENCES-DATA.txt" &&
  grep -q 'CC BY-SA 4.0' "$share/doc/harvell/LICENCES-DATA.txt" ||
  fail "the game data's licence note lacks the No-Intro attribution"

# The copyright file is machine-readable and gives the GPL by Debian's copy of its text, which
# it does not repeat.
copyright=$share/doc/harvell/copyright
[ "$(head -n 1 "$copyright")" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file is not in Debian's machine-readable format"
grep -qx 'License: GPL-3+' "$copyright" && grep -q '/usr/share/common-licenses/GPL-3' "$copyright" ||
  fail "the copyright file does not give the GPL, version 3 or later, by Debian's copy"
grep -q 'TERMS AND CONDITIONS' "$copyright" && fail "the copyright file holds the whole GPL"

# The changelog's newest entry is this version.
changelog_version=$(zcat "$share/doc/harvell/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$changelog_version" = "$version" ] ||
  fail "the changelog's newest entry is '$changelog_version', not $version"

# The manual pages: man finds each by its program's name and renders it without a warning;
# each has the sections of its include file, is the page of this version and names every
# option that the packaged program's --help lists.
for program in harvell harvell-cli; do
  page=$(MANPATH=$share/man MANWIDTH=200 LC_ALL=C man --warnings -P cat "$program" 2>"$tmp/man.err")
  [ -n "$page" ] || { fail "man $program: no page"; continue; }
  [ -s "$tmp/man.err" ] && fail "man $program warns: $(head -n 3 "$tmp/man.err")"
  for section in NAME SYNOPSIS DESCRIPTION 'EXIT STATUS' ENVIRONMENT FILES EXAMPLES 'SEE ALSO'; do
    grep -qx "$section" <<<"$page" || fail "man $program has no $section section"
  done
  grep -q "^       $program - " <<<"$page" || fail "man $program: the NAME line does not name it"
  grep -q "^$program $version " <<<"$page" || fail "man $program is not the page of $version"
  help=$(LC_ALL=C QT_QPA_PLATFORM=offscreen "$tmp/usr/bin/$program" --help)
  [ -n "$help" ] || fail "$program --help printed nothing"
  for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
    grep -qF -- "$option" <<<"$page" || fail "man $program lacks $option, which --help lists"
  done
done

# AppStream: the metainfo is valid alone, and with the desktop entry and the icons of the
# package's tree; its newest release is this version and its screenshot the committed image.
metainfo=$share/metainfo/org.example.harvell.metainfo.xml
for check in "validate $metainfo" "validate-tree $tmp"; do
  # shellcheck disable=SC2086 # the command and its path
  appstreamcli $check --no-net --pedantic >"$tmp/appstream" 2>&1 ||
    fail "appstreamcli ${check%% *}: $(cat "$tmp/appstream")"
  grep -v 'Validation was successful' "$tmp/appstream" | grep -q . &&
    fail "appstreamcli ${check%% *} reports: $(cat "$tmp/appstream")"
done
python3 "$here/check_metainfo.py" "$metainfo" "$version" "$here/../../packaging/linux/screenshots" \
  >"$tmp/metainfo" 2>&1 || fail "metainfo: $(cat "$tmp/metainfo")"

# Lintian, Debian's package checker: no error and no warning, and nothing overridden.
lintian --fail-on error,warning "$deb" >"$tmp/lintian" 2>"$tmp/lintian.err" ||
  fail "lintian failed: $(cat "$tmp/lintian") $(grep -v 'root privileges' "$tmp/lintian.err")"
grep -q . "$tmp/lintian" && fail "lintian reports: $(cat "$tmp/lintian")"

[ $failed = 0 ] &&
  echo "PASS $(basename "$deb"): files, control fields, manual pages, metainfo, lintian"
exit $failed
