#!/usr/bin/env bash
# The smoke test of 卷閣.exe under Wine, driven from outside as a user would, in few
# Wine processes (each one is slow to start): the first start in a fresh tool folder
# with its icon in a notification area, a refused second start, a book started from
# the list window, the start at login registered from the settings window, the tool
# folder and config.ini opened by the shell, a picture too large to decode refused,
# the same folder cached twice, "退出" from the icon's menu, and the tool started as
# the Run value starts it, from another working directory.
#
# Arguments: the dist folder, where to keep the screenshots (the main window's file;
# the others beside it, a failed check's among them), the book that records its
# arguments (record_args.exe), and the native program that writes large pictures
# (make_picture).
# Needs WINEPREFIX, DISPLAY and a running wineserver (scripts/windows/test.sh).
set -uo pipefail
dist=$1
screenshot=$2
recorder=$3
picture_maker=$4
shots=$(dirname "$screenshot")
mkdir -p "$shots"
rm -f "$shots"/failed_*.png  # an earlier run's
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
    failures=$((failures + 1))
    # The screen as it stood, for the one who reads the failure.
    local shot="$shots/failed_$failures.png"
    import -window root "$shot" 2>/dev/null || shot="(no screenshot)"
    echo "[smoke] FAIL $name: the screen is in $shot"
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
window_like() { [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)" ]; }
has_window() { [ -n "$(window "$1")" ]; }
no_window() { [ -z "$(window "$1")" ]; }
file_has() { grep -qF -- "$2" "$1" 2>/dev/null; }
exists() { [ -e "$1" ]; }
ended() { ! kill -0 "$1" 2>/dev/null; }
on_top_at() {  # on_top_at ID X Y: the pointer is at X Y in the window, and no other
  # window covers it there; otherwise the window is raised for the next look.
  local WINDOW=""
  xdotool mousemove --window "$1" "$2" "$3" 2>/dev/null || return 1
  eval "$(xdotool getmouselocation --shell 2>/dev/null | grep '^WINDOW=')"
  [ "$WINDOW" = "$1" ] && return 0
  xdotool windowraise "$1" 2>/dev/null
  return 1
}
click_in() {  # click_in TITLE X Y: a click at X Y inside the window, once it is on top
  # there: a window the tool activates may still be coming up over it.
  local id
  id=$(window "$1")
  [ -n "$id" ] || return 1
  wait_until on_top_at "$id" "$2" "$3" || return 1
  xdotool click 1 2>/dev/null
}
pixel_is() {  # pixel_is TITLE X Y COLOUR: the window shows srgb COLOUR at X Y
  local id
  id=$(window "$1")
  [ -n "$id" ] || return 1
  import -window "$id" -crop "1x1+$2+$3" txt:- 2>/dev/null | grep -qF "srgb($4)"
}
press_until() {  # press_until CONDITION... -- PRESS...: PRESS, and again every twenty
  # seconds while CONDITION does not hold, until the deadline. On a new machine Wine
  # once lost a click on a window that had just come up (the settings window stayed
  # as it was for the whole deadline); a user clicks again then. A press that took
  # more than one is said in the log.
  local condition=() presses=0 end=$((SECONDS + deadline)) left
  while [ "$1" != -- ]; do condition+=("$1"); shift; done
  shift
  while [ $SECONDS -lt $end ]; do
    "$@" 2>/dev/null
    presses=$((presses + 1))
    left=$((end - SECONDS))
    if deadline=$((left < 20 ? left : 20)) wait_until "${condition[@]}"; then
      [ $presses -gt 1 ] && echo "[smoke] note: $* took $presses presses"
      return 0
    fi
  done
  return 1
}
click_box_button() {  # click_box_button TITLE: a click on the message box's one button
  local id WIDTH HEIGHT
  id=$(window "$1")
  [ -n "$id" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
  click_in "$1" $((WIDTH / 2)) $((HEIGHT - 28))
}
answer_box() { press_until no_window "$1" -- click_box_button "$1"; }  # answer_box TITLE
# The nameless windows of the tool that are at least WxH: its system dialogs (the file
# and folder choosers), which have no title to be found by.
dialog_shown() {  # dialog_shown W H
  local id geometry
  for id in $(xdotool search --onlyvisible --class '卷閣.exe' 2>/dev/null); do
    [ -z "$(xdotool getwindowname "$id" 2>/dev/null)" ] || continue
    geometry=$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: //p')
    [ "${geometry%x*}" -ge "$1" ] 2>/dev/null && [ "${geometry#*x}" -ge "$2" ] 2>/dev/null && return 0
  done
  return 1
}
no_dialog() { ! dialog_shown 300 200; }
choose_in_dialog() {  # choose_in_dialog PATH: types the path into the open chooser
  # (the file name box has the focus when it opens) and accepts it
  wait_until dialog_shown 300 200 || return 1
  xdotool type --delay 20 "$1" 2>/dev/null && xdotool key Return 2>/dev/null
  wait_until no_dialog
}
# The notification area's panel (trayer's), and the icons docked in it: the windows
# inside the panel.
tray_panel() {
  xdotool search --class '^trayer$' 2>/dev/null | while read -r id; do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = panel ] && echo "$id"; done | head -n1
}
icon_slots() {  # one xwininfo line per icon docked in the panel
  local panel
  panel=$(tray_panel)
  [ -n "$panel" ] || return 0
  xwininfo -children -id "$panel" 2>/dev/null | grep -E '^ +0x[0-9a-f]+ .* [2-9][0-9]x[2-9][0-9]\+'
}
tray_icons() { icon_slots | wc -l; }
icon_docked() { [ "$(tray_icons)" -ge 1 ]; }
# The panel shows a picture, not a bare slot (see the panel's start below).
icon_drawn() {
  local panel
  panel=$(tray_panel)
  [ -n "$panel" ] && [ "$(import -window "$panel" -format %k info: 2>/dev/null)" -gt 16 ] 2>/dev/null
}
no_icon_docked() { [ "$(tray_icons)" -eq 0 ]; }
peak_memory_mb() {  # peak_memory_mb PID: the most the process has held, in MB
  awk '/^VmHWM:/ { printf "%d", $2 / 1024 }' "/proc/$1/status" 2>/dev/null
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

# A notification area, as a Windows desktop has one: Wine docks the tool's icon in it.
# It is there before the tool starts, as at a login, with its place and size: a panel
# that grew as the icon docked now and then left the icon, on a new machine, a blank
# slot that took no click. Wine paints an embedded window and routes its clicks by its
# own record of the panel's geometry, which may be the one from before it grew.
trayer --edge top --align right --widthtype pixel --width 96 --height 32 >/dev/null 2>&1 &
pids+=("$!")
panel_up() { [ -n "$(tray_panel)" ]; }
check "the notification area is up" wait_until panel_up

# --- the first start: assets, config.ini, the main window, the tray icon. The book
# started later writes its arguments where RECORD_ARGS_OUT says; Wine's trace of the
# desktop window manager shows the dark title bar's call, which it accepts and ignores.
export RECORD_ARGS_OUT
RECORD_ARGS_OUT=$(winepath -w "$work/args.txt" 2>/dev/null)
(cd "$tool" && WINEDEBUG=-all,fixme+dwmapi exec wine ./卷閣.exe >"$work/first.out" 2>"$work/first.err") &
first=$!
pids+=("$first")
check "the main window appears" wait_until has_window 卷閣
check "assets/ is written" exists "$tool/assets/tomevault.ico"
check "config.ini is written" file_has "$tool/config.ini" "###卷閣專用設定檔###"
check "the tray icon is added" wait_until file_has "$work/first.out" "[info]背景程式已創建"
check "the tray icon is in the notification area" wait_until icon_docked
check "the tray icon is drawn there" wait_until icon_drawn
check "no picture failed to load" bash -c "! grep -q 'cannot decode\|cannot identify' '$work/first.out' '$work/first.err'"
# Attribute 20 (0x14) on the frame, and no failure reported by the tool.
check "the dark title bar is asked for" wait_until file_has "$work/first.err" "DwmSetWindowAttribute ("
check "the dark title bar's attribute is 20" bash -c "grep -a 'DwmSetWindowAttribute (' '$work/first.err' | grep -q ', 14, '"
check "the dark title bar reports no failure" bash -c "! grep -q '設定黑色標題欄失敗' '$work/first.out'"
# The screenshot, for a person to look at, once the tool bar is drawn in its colour.
check "the tool bar is drawn" wait_until pixel_is 卷閣 600 775 255,182,10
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

# --- a book from the list window: a whole command line whose program path holds
# blanks, unquoted, as the book lines carry it (they cannot carry quotes)
books="$tool/書 架"
mkdir -p "$books"
cp "$recorder" "$books/record_args.exe"
windows_tool=$(winepath -w "$tool" 2>/dev/null)
printf '\nAdd>{記錄者}~{%s\\書 架\\record_args.exe 第一 two 3}' "$windows_tool" >>"$tool/config.ini"
# The OpenBook button, the first of the main window's row; the list reloads config.ini.
check "the list window opens" press_until has_window OpenBook -- click_in 卷閣 90 80
# The one row, then the open button under the list.
open_the_book() { click_in OpenBook 30 14 && click_in OpenBook 357 497; }
check "the book is started with its command line" press_until file_has "$work/first.out" \
  "[OpenBook]Exec info : $windows_tool\書 架\record_args.exe 第一 two 3" -- open_the_book
check "the book writes its arguments" wait_until exists "$work/args.txt"
printf '3\n[第一]\n[two]\n[3]\n' >"$work/args.expected"
check "the book receives its arguments one by one" cmp -s "$work/args.txt" "$work/args.expected"

# --- the start at login: the settings window's start-up button writes the Run value.
# The settings button: the first of the bar under the canvas's 750 pixels.
check "the settings window opens from the tool bar" press_until has_window 設定 -- click_in 卷閣 45 775
# "將排程加入 系統啟動項", the first button of the window's right column.
check "the start-up button answers with its box" press_until has_window 資訊 -- click_in 設定 447 55
answer_box 資訊
check "the start-up box closes when answered" wait_until no_window 資訊
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
# Exported as the registry holds it (UTF-16), as the console would lose the CJK.
wine reg export "$run_key" "$(winepath -w "$work/run.reg")" /y >/dev/null 2>&1
iconv -f UTF-16LE -t UTF-8 "$work/run.reg" 2>/dev/null | tr -d '\r' >"$work/run.txt"
# A .reg file doubles backslashes and escapes quotes.
expected=$(printf '"Tomevault"="\\"%s\\\\卷閣.exe\\" --background"' "${windows_tool//\\/\\\\}")
check "the Run value reads back as the tool's command line" file_has "$work/run.txt" "$expected"

# --- the shell opens the tool folder (Wine's explorer, titled with the folder's name)
# and config.ini (in the editor of its kind)
check "the tool folder opens in the shell" \
  press_until has_window "$(basename "$tool")" -- click_in 設定 447 165
check "config.ini opens in the shell's editor" \
  press_until window_like '^config\.ini - ' -- click_in 設定 60 110
# The programs the shell started for them, found by their windows, end here (each
# of them, should a click made again have started a second).
for id in $(xdotool search --onlyvisible --name "^$(basename "$tool")\$" 2>/dev/null) \
          $(xdotool search --onlyvisible --name '^config\.ini - ' 2>/dev/null); do
  owner=$(xdotool getwindowpid "$id" 2>/dev/null) && kill "$owner" 2>/dev/null
done
check "no error box came on the way" no_window 錯誤
check "the first instance is still running" kill -0 "$first"

# --- a picture too large to decode: refused at once, in a box, without taking the
# gigabytes its pixels would fill ("更換背景圖片", the first button of the middle column)
"$picture_maker" blank-png 20000 20000 "$work/huge.png"
before=$(peak_memory_mb "$first")
check "the wallpaper button opens the file chooser" \
  press_until dialog_shown 300 200 -- click_in 設定 186 55
choose_in_dialog "$(winepath -w "$work/huge.png" 2>/dev/null)"
check "a 20000x20000 picture is refused in a box" wait_until has_window 錯誤
import -window root "$shots/refused_picture.png" 2>/dev/null
peak=$(peak_memory_mb "$first")
check "its decode was not tried (the tool's peak went from ${before} to ${peak} MB)" \
  test "${peak:-0}" -lt $((${before:-0} + 200))
check "the refused picture is not kept" bash -c "! grep -q '^SetBackground>' '$tool/config.ini'"
answer_box 錯誤
check "the refusal box closes" wait_until no_window 錯誤

# --- the same folder cached twice ("緩存電子書檔案", the fifth picture button): the
# second run replaces each file of the first and succeeds as the first did
source_folder="$work/cachesrc"
mkdir -p "$source_folder/sub"
printf 'first a' >"$source_folder/a.txt"
printf 'first b' >"$source_folder/sub/b.txt"
cache_answered() { has_window 資訊 || has_window 警告; }
for run in 1 2; do
  [ $run -eq 2 ] && printf 'second a' >"$source_folder/a.txt"
  check "cache run $run: the folder chooser opens" \
    press_until dialog_shown 300 200 -- click_in 卷閣 900 75
  choose_in_dialog "$(winepath -w "$source_folder" 2>/dev/null)"
  # The window builds its start button once the chooser has returned: a click before
  # that would land on the bare window.
  check "cache run $run: the start button is shown" \
    wait_until pixel_is 緩存電子書檔案 225 80 "252,240,3"
  check "cache run $run: the start button answers with a box" \
    press_until cache_answered -- click_in 緩存電子書檔案 225 80
  check "cache run $run: 緩存成功!" has_window 資訊
  check "cache run $run: no failure" no_window 警告
  [ $run -eq 2 ] && import -window root "$shots/cache_second_run.png" 2>/dev/null
  answer_box 資訊
  check "cache run $run: the window closes after its box" wait_until no_window 緩存電子書檔案
done
check "the second run's copy replaced the first's" file_has "$tool/cache/cachesrc/a.txt" "second a"
check "the files of the first run stay" file_has "$tool/cache/cachesrc/sub/b.txt" "first b"
check "no log of failures" bash -c "[ ! -e '$tool/logs/error.txt' ]"
check "no temporary file is left in the cache" bash -c "[ -z \"\$(find '$tool/cache' -name '*.tmp')\" ]"

# --- "退出" from the icon's menu (its last item): the process ends with 0 and takes
# its icon out of the notification area
close_window() { xdotool windowclose "$(window "$1")" 2>/dev/null || true; }
close_window 設定
right_click_icon() {  # on the centre of the tool's icon, the last of the panel
  local panel slot x y width height
  panel=$(tray_panel)
  [ -n "$panel" ] || return 1
  slot=$(icon_slots | tail -n1)
  [[ $slot =~ \ ([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+)\  ]] || return 1
  width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
  # The pointer onto the icon first, then the click, as a hand does.
  on_top_at "$panel" $((x + width / 2)) $((y + height / 2)) || return 1
  xdotool click 3
}
menu_shown() { dialog_shown 60 40; }
check "a right click on the icon opens its menu" press_until menu_shown -- right_click_icon
xdotool key Up Return 2>/dev/null
exit_code_of "$first"
code=$?
check "退出 ends the tool with 0 (was $code)" test "$code" -eq 0
check "退出 takes the icon out of the notification area" wait_until no_icon_docked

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

for f in first.out first.err second.err args.txt run.txt login.out login.err; do
  if [ $failures -gt 0 ]; then echo "--- $f"; cat "$work/$f" 2>/dev/null | tail -n 20; fi
done
echo "smoke: $passes passed, $failures failed"
[ $failures -eq 0 ]
