#!/usr/bin/env bash
# The smoke test of 卷閣.exe under Wine, driven from outside as a user would, in few
# Wine processes (each one is slow to start): the first start in a fresh tool folder,
# a refused second start, the start at login registered from the settings window and
# started as the Run value starts it, from another working directory.
#
# Arguments: the dist folder, and where to keep the main window's screenshot.
# Needs WINEPREFIX, DISPLAY and a running wineserver (scripts/windows/test.sh).
set -uo pipefail
dist=$1
screenshot=$2
deadline=${SMOKE_DEADLINE:-90}  # seconds, for a start on a loaded two-core machine

failures=0
passes=0
check() {  # check NAME COMMAND...: one line per check, as the summary counts them
  local name=$1
  shift
  if "$@"; then
    echo "[smoke] ok   $name"
    passes=$((passes + 1))
  else
    echo "[smoke] FAIL $name"
    failures=$((failures + 1))
  fi
}
wait_until() {  # wait_until COMMAND...: true as soon as it holds, false at the deadline
  local end=$((SECONDS + deadline))
  while ! "$@"; do
    [ $SECONDS -ge $end ] && return 1
    sleep 0.2
  done
}
window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
has_window() { [ -n "$(window "$1")" ]; }
no_window() { [ -z "$(window "$1")" ]; }
file_has() { grep -qF -- "$2" "$1" 2>/dev/null; }
exists() { [ -e "$1" ]; }
ended() { ! kill -0 "$1" 2>/dev/null; }
click_in() {  # click_in TITLE X Y: a click of the first button inside the window
  local id
  id=$(window "$1")
  [ -n "$id" ] || return 1
  xdotool mousemove --window "$id" "$2" "$3" click 1 2>/dev/null
}
answer_box() {  # answer_box TITLE: a click on the message box's one button, centred
  local id WIDTH HEIGHT
  id=$(window "$1")
  [ -n "$id" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
  xdotool mousemove --window "$id" $((WIDTH / 2)) $((HEIGHT - 28)) click 1 2>/dev/null
}
exit_code_of() {  # exit_code_of PID: its code once ended within the deadline, else 255
  if wait_until ended "$1"; then
    wait "$1"
    return $?
  fi
  return 255
}

work=$(mktemp -d)
tool="$work/卷閣 工具"
mkdir -p "$tool"
cp -r "$dist"/. "$tool/"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# --- the first start: assets, config.ini, the main window, the tray icon
(cd "$tool" && exec wine ./卷閣.exe >"$work/first.out" 2>"$work/first.err") &
first=$!
pids+=("$first")
check "the main window appears" wait_until has_window 卷閣
check "assets/ is written" exists "$tool/assets/tomevault.ico"
check "config.ini is written" file_has "$tool/config.ini" "###卷閣專用設定檔###"
check "the tray icon is added" wait_until file_has "$work/first.out" "[info]背景程式已創建"
check "no picture failed to load" bash -c "! grep -q 'cannot decode\|cannot identify' '$work/first.out' '$work/first.err'"
# The window is drawn by now; the screenshot is kept for a person to look at.
sleep 2
mkdir -p "$(dirname "$screenshot")"
import -window root "$screenshot" 2>/dev/null
check "a screenshot of the main window is kept" exists "$screenshot"

# --- a second start is refused with its box, and ends with 0
(cd "$tool" && exec wine ./卷閣.exe --no-background >"$work/second.out" 2>"$work/second.err") &
second=$!
pids+=("$second")
check "a second start shows the refusal box" wait_until has_window 錯誤
answer_box 錯誤
exit_code_of "$second"
code=$?
check "the second start exits with 0 once its box is answered (was $code)" test "$code" -eq 0
check "the first instance keeps running" kill -0 "$first"

# --- the start at login: the settings window's start-up button writes the Run value
opened=no
for _ in 1 2 3 4 5 6 7 8 9 10; do
  # The settings button: the first of the bar under the canvas's 750 pixels.
  click_in 卷閣 45 775
  if deadline=3 wait_until has_window 設定; then opened=yes; break; fi
done
check "the settings window opens from the tool bar" test "$opened" = yes
# "將排程加入 系統啟動項", the first button of the window's right column; clicked
# again while no box comes, as the first click may come before the window is ready.
answered=no
for _ in 1 2 3 4 5 6 7 8 9 10; do
  click_in 設定 447 55
  if deadline=3 wait_until has_window 資訊; then answered=yes; break; fi
done
check "the start-up button answers with its box" test "$answered" = yes
answer_box 資訊
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
# Exported as the registry holds it (UTF-16), as the console would lose the CJK.
wine reg export "$run_key" "$(winepath -w "$work/run.reg")" /y >/dev/null 2>&1
iconv -f UTF-16LE -t UTF-8 "$work/run.reg" 2>/dev/null | tr -d '\r' >"$work/run.txt"
windows_tool=$(winepath -w "$tool" 2>/dev/null)
# A .reg file doubles backslashes and escapes quotes.
expected=$(printf '"Tomevault"="\\"%s\\\\卷閣.exe\\" --background"' "${windows_tool//\\/\\\\}")
check "the Run value reads back as the tool's command line" file_has "$work/run.txt" "$expected"
kill "$first" 2>/dev/null
wait "$first" 2>/dev/null

# --- started as the Run value starts it: elsewhere, with the value's arguments
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere"
(cd "$elsewhere" && exec wine "$windows_tool\\卷閣.exe" --background >"$work/login.out" 2>"$work/login.err") &
login=$!
pids+=("$login")
check "the login start builds its window" wait_until file_has "$work/login.out" "[info]主版面加載中..."
check "the login start reads the tool folder's config.ini" file_has "$work/login.out" "[info]加載配置檔案"
check "the login start writes nothing where it was started" bash -c "[ -z \"\$(ls -A '$elsewhere')\" ]"
check "the login start keeps its window hidden" no_window 卷閣
kill "$login" 2>/dev/null
wait "$login" 2>/dev/null

for f in first.out first.err second.err run.txt login.out login.err; do
  if [ $failures -gt 0 ]; then echo "--- $f"; cat "$work/$f" 2>/dev/null | tail -n 20; fi
done
echo "smoke: $passes passed, $failures failed"
[ $failures -eq 0 ]
