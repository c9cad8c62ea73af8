# Starts an Xvfb display of its own for the tests and benches; sourced, not run.
# start_xvfb sets DISPLAY and xvfb_pid, and the caller kills $xvfb_pid when it ends.
# Xvfb picks a free display and tells its number; a loaded machine may take a while.
start_xvfb() {
  local display_file
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 600); do
    [ -s "$display_file" ] && break
    sleep 0.05
  done
  if [ ! -s "$display_file" ]; then
    rm -f "$display_file"
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$display_file")"
  rm -f "$display_file"
}
