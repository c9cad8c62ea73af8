# Shared by the window benches: builds what they run, starts an Xvfb of their own
# when no display is given, and prepares a tool folder whose pictures are written.
# Sourced, not run.

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j 2 --target tomevault window_timer make_picture >/dev/null
timer=$PWD/build/bench/window_timer
make_picture=$PWD/build/bench/make_picture

work=$(mktemp -d "${BENCH_DIR:-/tmp}/tv_window_bench.XXXXXX")
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  source scripts/xvfb.sh
  start_xvfb || exit 1
fi

# The tool folder, its pictures written by a first start; the image library's
# temporary files go to a folder of their own, where a spill file would show.
tool="$work/tool"
magick_tmp="$work/magick_tmp"
mkdir -p "$tool" "$magick_tmp"
cp build/tomevault "$tool/"
export MAGICK_TEMPORARY_PATH=$magick_tmp
(cd "$tool" && "$timer" --title 卷閣 -- ./tomevault --no-background >/dev/null)

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The value of KEY=VALUE in the timer's output $1.
field() { printf '%s\n' "$1" | sed -n "s/^$2=//p"; }
spill_files() { find "$magick_tmp" -maxdepth 1 -name 'magick-*' | wc -l; }
