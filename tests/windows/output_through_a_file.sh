#!/usr/bin/env bash
# Runs a Windows test program with its output sent to a file, then shows the file.
# Wine starts its desktop process (explorer.exe /desktop) from the first program that
# needs a window or the notification area, and that process inherits the program's
# output. When that program is a test run by ctest, the desktop holds ctest's pipe
# open after the test has ended, for as long as another program (the smoke test's
# tool) keeps the desktop in use, and ctest waits on it until its timeout.
set -uo pipefail
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$@" >"$out" 2>&1
code=$?
cat "$out"
exit "$code"
