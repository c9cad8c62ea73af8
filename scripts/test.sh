#!/usr/bin/env bash
# Sets up, builds and runs every test: unit tests without a display, GUI and
# end-to-end tests on an Xvfb display that this script starts and stops. Then the
# unit and GUI tests once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/), and the tests that run several threads
# built with ThreadSanitizer (build-tsan/); each of those builds only the test
# programs it runs. Any sanitizer report fails the run. Then the tool built as a
# packager builds it (Release, build-release/), the fuzz targets, and last the
# Windows build with its tests under Wine (scripts/windows/test.sh). Every build here
# treats the compiler's warnings as errors. The first build (the whole tree: the tool,
# tests and benches), the fuzz targets' and the Windows build keep assert on (NDEBUG
# off), as the Debug build and the packagers' None build have it; the optimised
# builds' NDEBUG would hide a file that compiles only with assert off.
#
# ctest arguments after the command (bash scripts/test.sh -R OpenBook) select tests
# of the normal run only, and skip everything after it.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
step() { echo "[test] $* ($((SECONDS - started)) s so far)"; }
export TOMEVAULT_WERROR=ON
export TOMEVAULT_ASSERTS=ON

step "building"
bash scripts/build.sh

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT

source scripts/xvfb.sh
start_xvfb || exit 1
echo "[test] Xvfb on $DISPLAY"

jobs=$(nproc)
step "all tests"
ctest --test-dir build --output-on-failure -j "$jobs" "$@"

if [ $# -gt 0 ]; then
  step "done; the other builds and runs are skipped when tests are selected"
  exit 0
fi

# A report ends the process with an error at once, so the test fails; the GUI test
# program ends without the exit handlers that would otherwise set the exit code.
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp"

sanitized_build() {
  local dir=$1 sanitizer=$2
  shift 2
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOMEVAULT_SANITIZE="$sanitizer" \
    -DTOMEVAULT_WERROR=ON >/dev/null
  cmake --build "$dir" -j "$jobs" --target "$@"
}

step "AddressSanitizer and UndefinedBehaviorSanitizer: building the unit and GUI tests"
sanitized_build build-asan address unit_tests gui_tests
step "AddressSanitizer and UndefinedBehaviorSanitizer: unit and GUI tests"
ctest --test-dir build-asan --output-on-failure -j "$jobs" -L 'unit|gui'

# What runs on more than one thread: the GUI thread's post queue and the calls
# handed over to it (binding, message boxes, rolling strips, launching from the
# scheduler), the scheduler with its notice window, its control, stop event, clock
# and timers, the lists the GUI thread shares with the scheduler, the about box's
# animation with the room of its burst boxes, and the diagnostic lines they all write.
thread_tests='^(TkBinding|OrbMessage|OrbMessageNoWait|SuperWeirdDynamicText|Launch|SchedulerNotice'
thread_tests+='|AutoBookRunnerTest|SchedulerControl|StopEvent|LocalClock|ThreadTimers|SharedLists'
thread_tests+='|AboutWindow|BoxRoom|DiagnosticLines)\.'
step "ThreadSanitizer: building the thread tests"
sanitized_build build-tsan thread unit_schedule unit_config unit_dialogs unit_core gui_tests
step "ThreadSanitizer: thread tests"
ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L 'unit|gui' -R "$thread_tests"

# The optimiser warns of things the other builds do not see.
step "the tool in Release"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DTOMEVAULT_TESTS=OFF -DTOMEVAULT_WERROR=ON \
  >/dev/null
cmake --build build-release -j "$jobs" --target tomevault tomevault_magick

step "fuzzing"
bash scripts/fuzz.sh

step "the Windows build and its tests under Wine"
bash scripts/windows/test.sh

step "done"
