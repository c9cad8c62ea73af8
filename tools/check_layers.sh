#!/usr/bin/env bash
# Fails when a source file includes a header of a layer it may not use. The layers and
# their allowed arrows are the table below (and the README's layout section): each
# folder may include its own headers and those of the folders listed after it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

declare -A allowed=(
  [base]=""
  [platform]="base"
  [tk]="base"
  [imaging]="base tk"
  [themed]="base tk imaging"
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
)

# The layer of a path below src/ (or tests/unit): the longest key that prefixes it.
layer_of() {
  local dir=$1 best=""
  for key in "${!allowed[@]}"; do
    if [[ $dir == "$key" || $dir == "$key"/* ]] && ((${#key} > ${#best})); then best=$key; fi
  done
  printf '%s' "$best"
}

status=0
cd "$root"
while IFS= read -r file; do
  rel=${file#src/}
  from=$(layer_of "$(dirname "$rel")")
  [[ -z $from ]] && { echo "no layer for $file"; status=1; continue; }
  [[ ${allowed[$from]} == "*" ]] && continue
  while IFS= read -r header; do
    to_dir=$(dirname "$header")
    to=$(layer_of "$to_dir")
    [[ -z $to ]] && continue  # not one of ours
    [[ $to == "$from" ]] && continue
    ok=0
    for a in ${allowed[$from]}; do [[ $a == "$to" ]] && ok=1; done
    if ((ok == 0)); then
      echo "$file includes \"$header\": $from may not use $to"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files 'src/*.h' 'src/*.cpp' 'tests/unit/*.h' 'tests/unit/*.cpp' 2>/dev/null || find src tests/unit -name '*.h' -o -name '*.cpp')
exit $status
