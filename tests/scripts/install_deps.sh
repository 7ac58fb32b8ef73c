#!/usr/bin/env bash
# scripts/install-deps asks for what a task needs, no more: apt, asked on a machine that has no
# package at all, would install for `try` (and for `test`) no cross compiler, no Wine and none of
# the packages' tools. Also: `all` asks for every task's packages.
#
#   install_deps.sh SOURCE_DIR
#
# Exit 77 where apt has no package lists to answer from (not Debian, or no apt-get update yet).
set -uo pipefail
install_deps=$1/scripts/install-deps
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

command -v apt-get >/dev/null || { echo "SKIP: no apt-get"; exit 77; }
policy=$(apt-cache policy qt6-base-dev 2>/dev/null)
grep -q 'Candidate: [0-9]' <<<"$policy" ||
  { echo "SKIP: apt knows no qt6-base-dev (apt-get update first)"; exit 77; }

# What the Windows build and the packages need, never what trying or testing needs.
others='mingw-w64|wine|nsis|lintian|help2man|appstream'
for task in try test; do
  "$install_deps" --print "$task" >"$TMPDIR/$task" 2>&1 ||
    { fail "--print $task: $(cat "$TMPDIR/$task")"; continue; }
  asked=$(grep -E "$others" "$TMPDIR/$task" | tr '\n' ' ')
  [ -z "$asked" ] || fail "$task asks for $asked"
  # Everything apt would install for them, from nothing.
  # shellcheck disable=SC2046 # one package a word
  apt-get -s -o Dir::State::status=/dev/null install --no-install-recommends \
    $(cat "$TMPDIR/$task") >"$TMPDIR/$task.apt" 2>&1 ||
    { fail "apt-get -s for $task: $(tail -n 5 "$TMPDIR/$task.apt")"; continue; }
  pulled=$(awk '$1 == "Inst" {print $2}' "$TMPDIR/$task.apt" | grep -E "$others" | tr '\n' ' ')
  [ -z "$pulled" ] || fail "for $task apt would install $pulled"
  echo "$task: apt would install $(grep -c '^Inst' "$TMPDIR/$task.apt") packages from nothing"

done

"$install_deps" --print all | sort >"$TMPDIR/all"
for task in try test qt5 windows package; do
  missing=$("$install_deps" --print "$task" | sort | comm -23 - "$TMPDIR/all" | tr '\n' ' ')
  [ -z "$missing" ] || fail "all lacks $task's $missing"
done
"$install_deps" --print nothing >/dev/null 2>&1 && fail "an unknown task was taken"

[ $failed = 0 ] && echo "PASS install-deps"
exit $failed
