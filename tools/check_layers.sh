#!/usr/bin/env bash
# Fails when a source file includes a header of a layer it may not use. The layers and
# their allowed arrows are the table below (and the README's layout section): each
# folder may include its own headers and those of the folders listed after it.
# Fails too when a source file outside the Tk binding (src/tk/) and the imaging
# layer's photo code includes a header of Tcl or Tk itself (<tcl.h>, "tk.h",
# <tclInt.h>, <tk8.6/tkPlatDecls.h>...): the other layers reach Tcl through the binding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

declare -A allowed=(
  [base]=""
  [platform]="base"
  [tk]="base"
  [imaging]="base tk"
  [themed]="base tk imaging"
  [tray]="base platform tk imaging"
  [core/logic]="base platform"
  [catalogue/logic]="base platform core/logic"
  [scheduler/logic]="base platform core/logic"
  [dialogs/logic]="base platform core/logic"
  [core]="base platform tk imaging themed core/logic"
  [catalogue]="base platform tk imaging themed core/logic core catalogue/logic"
  [scheduler]="base platform tk imaging themed core/logic core scheduler/logic"
  [dialogs]="base platform tk imaging themed core/logic core dialogs/logic"
  [app]="*"
  # Unit tests run without a display: logic and what it stands on, nothing of Tk.
  [tests/unit]="base platform core/logic catalogue/logic scheduler/logic dialogs/logic tests/unit"
  # The test helpers serve every kind of test. A unit test may include one only when
  # the helper, and each helper it includes, keeps to the unit tests' own list.
  [tests/support]="*"
)

# The layer of a path below src/ (or tests/): the longest key that prefixes it.
layer_of() {
  local dir=$1 best=""
  for key in "${!allowed[@]}"; do
    if [[ $dir == "$key" || $dir == "$key"/* ]] && ((${#key} > ${#best})); then best=$key; fi
  done
  printf '%s' "$best"
}

# Where an include names a file: below src/ as written, or a test's own header below
# tests/ ("support/...", "unit/...").
resolve() {
  if [[ -e tests/$1 && ! -e src/$1 ]]; then printf 'tests/%s' "$1"; else printf '%s' "$1"; fi
}

includes_of() {
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"
}

# The headers of Tcl and Tk that a file includes, in quotes or angle brackets, with or
# without a folder: tcl.h, tk.h and their tclXxx.h and tkXxx.h.
tcl_headers_of() {
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]\([^>"]*\)[>"].*/\1/p' "$1" |
    grep -E '(^|/)(tcl|tk)([A-Z][A-Za-z0-9_]*)?\.h$' || true
}

# The files that may include them: the binding, and the photo code that hands a
# picture's pixels to Tk.
may_include_tcl() {
  [[ $1 == src/tk/* || $1 == src/imaging/photo.cpp ]]
}

may_use() {
  local from=$1 to=$2
  [[ ${allowed[$from]} == "*" || $to == "$from" ]] && return 0
  for a in ${allowed[$from]}; do [[ $a == "$to" ]] && return 0; done
  return 1
}

# Whether the test helper $2 (a path below tests/support) keeps to layer $1's list, it
# and the helpers it includes; prints the first include that does not.
helper_keeps_to() {
  local from=$1 helper=$2 header target to
  while IFS= read -r header; do
    target=$(resolve "$header")
    to=$(layer_of "$(dirname "$target")")
    [[ -z $to ]] && continue
    if [[ $to == tests/support ]]; then
      helper_keeps_to "$from" "$target" || return 1
    elif ! may_use "$from" "$to"; then
      echo "$helper includes \"$header\""
      return 1
    fi
  done < <(includes_of "$helper")
}

status=0
cd "$root"
while IFS= read -r file; do
  if ! may_include_tcl "$file"; then
    while IFS= read -r header; do
      [[ -z $header ]] && continue
      echo "$file includes Tcl/Tk's \"$header\": only src/tk/ and src/imaging/photo.cpp may"
      status=1
    done < <(tcl_headers_of "$file")
  fi
  rel=${file#src/}
  from=$(layer_of "$(dirname "$rel")")
  [[ -z $from ]] && { echo "no layer for $file"; status=1; continue; }
  [[ ${allowed[$from]} == "*" ]] && continue
  while IFS= read -r header; do
    target=$(resolve "$header")
    to=$(layer_of "$(dirname "$target")")
    [[ -z $to ]] && continue  # not one of ours
    if [[ $to == tests/support ]]; then
      if ! why=$(helper_keeps_to "$from" "$target"); then
        echo "$file includes \"$header\": $why, which $from may not use"
        status=1
      fi
    elif ! may_use "$from" "$to"; then
      echo "$file includes \"$header\": $from may not use $to"
      status=1
    fi
  done < <(includes_of "$file")
done < <(git ls-files 'src/*.h' 'src/*.cpp' 'tests/unit/*.h' 'tests/unit/*.cpp' 2>/dev/null || find src tests/unit -name '*.h' -o -name '*.cpp')
exit $status
