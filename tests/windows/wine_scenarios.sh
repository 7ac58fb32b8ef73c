# Sourced by the Wine test scripts after wine_prefix.sh: emulated readers (ngp-reader-emu on
# FUSE) behind drive letters, and scenarios that each report PASS or FAIL.
#
#   wine_scenarios_check EMULATOR  skips (77) where FUSE or the emulator is missing
#   start_emulator NAME [OPTION...] mounts a reader at $work/NAME, its log in $work/NAME.log
#   map LETTER NAME                the drive letter shows emulator NAME's mount
#   session_start / session_end    one set of drive letters and emulators
#   begin TITLE ... end            one reported outcome; fail WHY marks it failed
#   wine_scenarios_cleanup         for the EXIT trap: Wine, then the emulators
#
# Uses $prefix and $work (the Wine prefix and a scratch folder), and $emulator. $failed is 1
# once a scenario has failed.

emulator_pids=()
mountpoints=()
failed=0
scenario_ok=1

wine_scenarios_check() {
  emulator=$1
  local tool
  for tool in fusermount3 mountpoint; do
    command -v "$tool" >/dev/null || unavailable "$tool is not installed"
  done
  [ -c /dev/fuse ] || unavailable "/dev/fuse is missing"
  [ -n "$emulator" ] && [ -x "$emulator" ] || unavailable "no reader emulator built (ngp-reader-emu)"
}

stop_emulators() {
  local mnt pid tries
  for mnt in "${mountpoints[@]}"; do
    if mountpoint -q "$mnt"; then
      fusermount3 -u "$mnt" 2>/dev/null || fusermount3 -u -z "$mnt"
    fi
  done
  # Unmounted, a daemon saves the cartridge and ends; one that hangs is ended here.
  for pid in "${emulator_pids[@]}"; do
    for tries in $(seq 200); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  emulator_pids=()
  mountpoints=()
}

wine_scenarios_cleanup() {
  if [ -n "$wine_work" ]; then
    # Wine first: a Wine process still holding a file on a mount would keep it busy.
    wineserver -k 2>/dev/null
    stop_emulators
    rm -f "$prefix"/dosdevices/[d-k]:
  fi
}

start_emulator() {
  local name=$1
  shift
  local mnt=$work/$name
  mkdir -p "$mnt"
  "$emulator" "$mnt" --log "$work/$name.log" "$@" >"$work/$name.out" 2>&1 &
  emulator_pids+=($!)
  mountpoints+=("$mnt")
  local tries
  for tries in $(seq 200); do
    mountpoint -q "$mnt" && return 0
    kill -0 "${emulator_pids[-1]}" 2>/dev/null || break
    sleep 0.05
  done
  fail "emulator $name did not mount: $(cat "$work/$name.out")"
  return 1
}

map() {
  ln -sfn "$work/$2" "$prefix/dosdevices/$1:"
}

# Wine caches a drive's label while its server runs, so each session begins with none running.
session_start() {
  wineserver -k 2>/dev/null
  rm -f "$prefix"/dosdevices/[d-k]:
  rm -f "$work"/*.log "$work"/*.out
}

session_end() {
  wineserver -k 2>/dev/null
  stop_emulators
}

fail() {
  scenario_ok=0
  echo "  $*" >&2
}

begin() {
  scenario=$1
  scenario_ok=1
  rm -f "$work"/out* "$work/err"
}

end() {
  if [ $scenario_ok = 1 ]; then
    echo "PASS $scenario"
    return
  fi
  echo "FAIL $scenario"
  failed=1
  echo "  --- program output:" >&2
  cat "$work/out" "$work/err" 2>/dev/null | sed 's/^/  /' >&2
  local log
  for log in "$work"/*.log; do
    [ -f "$log" ] || continue
    echo "  --- $(basename "$log"), last lines but reads:" >&2
    grep -v '^read ' "$log" | tail -n 30 | sed 's/^/  /' >&2
  done
}

# printed LINE: the program printed exactly that line.
printed() {
  grep -Fxq "$1" "$work/out"
}
