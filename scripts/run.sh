#!/usr/bin/env bash
# Sets up, builds and starts the tool in a tool folder of its own, ./run/: the
# executable (with the image library's module) lives there and it is the working
# directory, so assets/ and config.ini are written beside it. Extra arguments go to the tool (for example --no-background).
set -euo pipefail
cd "$(dirname "$0")/.."
# The tool and its module only: the tests are not needed to run it.
bash scripts/build.sh tomevault tomevault_magick
mkdir -p run
cp build/tomevault run/tomevault
# The image library's module, which the tool loads when a picture needs it.
cp build/tomevault_magick.so run/tomevault_magick.so
cd run
exec ./tomevault "$@"
