#!/bin/sh
# Builds the command-file fuzzer with clang and runs it for a bounded time.
# Usage: run_reader_fuzzer.sh CLANGXX SOURCE_DIR WORK_DIR SECONDS
# Exits 77 (skipped) where clang or libFuzzer is missing.
set -eu
cxx=$1 src=$2 work=$3 seconds=$4

if [ -z "$cxx" ] || ! command -v "$cxx" >/dev/null 2>&1; then
  echo "clang++ not found: skipped"
  exit 77
fi
mkdir -p "$work/corpus"
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
  > "$work/probe.cpp"
if ! "$cxx" -fsanitize=fuzzer "$work/probe.cpp" -o "$work/probe" 2>/dev/null; then
  echo "libFuzzer not available for $cxx: skipped"
  exit 77
fi

model="$src/emulator"
"$cxx" -std=c++17 -g -O1 -Wall -Wextra \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$model" \
  "$src/tests/emulator/fuzz/reader_fuzzer.cpp" \
  "$model/flash_chip.cpp" "$model/cartridge.cpp" "$model/header_key.cpp" \
  "$model/event_log.cpp" "$model/reader.cpp" \
  $(pkg-config --cflags --libs libgcrypt) \
  -o "$work/reader_fuzzer"

# New inputs go to the work directory; the seed corpus in the source tree stays as it is.
exec "$work/reader_fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix="$work/" -print_final_stats=1 \
  "$work/corpus" "$src/tests/emulator/fuzz/corpus/reader"
