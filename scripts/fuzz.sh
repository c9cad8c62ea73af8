#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ (its own build folder,
# every library instrumented for coverage, AddressSanitizer and UBSan) and runs each
# target for a fixed time, starting from its seed corpus under tests/fuzz/corpus/.
# A crash, a sanitizer report, a leak or a hang fails the script; the input that
# caused it is left in build-fuzz/artifacts/.
#   FUZZ_SECONDS  time per target (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

seconds="${FUZZ_SECONDS:-30}"
targets=(config_parse schedule_line command_line picture_format)
started=$(date +%s)

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTOMEVAULT_TESTS=OFF -DTOMEVAULT_FUZZ=ON -DTOMEVAULT_WERROR="${TOMEVAULT_WERROR:-OFF}" \
  -DTOMEVAULT_ASSERTS="${TOMEVAULT_ASSERTS:-OFF}" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitizers" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/%/_fuzz}"
built=$(date +%s)
echo "[fuzz] built in $((built - started)) s"

mkdir -p build-fuzz/artifacts
for target in "${targets[@]}"; do
  # New inputs go to a corpus of the build folder; the seeds in the tree stay as
  # they are.
  corpus="build-fuzz/corpus/$target"
  mkdir -p "$corpus"
  dict=()
  [ -f "tests/fuzz/$target.dict" ] && dict=(-dict="tests/fuzz/$target.dict")
  log="build-fuzz/$target.log"
  if ! "build-fuzz/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$target-" \
    "${dict[@]}" "$corpus" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "[fuzz] $target FAILED; the input is in build-fuzz/artifacts/"
    exit 1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  echo "[fuzz] $target: $runs inputs in ${seconds} s, no fault"
done
echo "[fuzz] done in $(($(date +%s) - started)) s"
