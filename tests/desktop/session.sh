#!/usr/bin/env bash
# A desktop for the desktop tests and the README pictures: an Xvfb display on
# a free number with openbox managing it.
#   session.sh start DIR   starts it; DIR/display then holds ":N"
#   session.sh stop DIR    ends what start started
# Without Xvfb or openbox, start writes DIR/missing naming them and succeeds:
# the tests say so (and fail in CI).
set -euo pipefail
command=${1:?start or stop}
dir=${2:?folder}
mkdir -p "$dir"

stop() {
  for name in openbox xvfb; do
    if [ -s "$dir/$name.pid" ]; then
      pid=$(cat "$dir/$name.pid")
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$dir/$name.pid"
  done
  rm -f "$dir/display" "$dir/missing"
}

case "$command" in
  stop)
    stop
    exit 0
    ;;
  start) ;;
  *)
    echo "session.sh: start or stop" >&2
    exit 2
    ;;
esac

stop
missing=()
for tool in Xvfb openbox xprop xdotool; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8'; then missing+=("the ja_JP.UTF-8 locale"); fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "${missing[*]}" >"$dir/missing"
  echo "session.sh: missing ${missing[*]} (bash scripts/setup.sh)" >&2
  exit 0
fi

# Xvfb writes the number it took once it answers. Without backing store, as
# on a desktop without a compositor: a window shows only what its program
# draws, also after another window has passed over it.
rm -f "$dir/displayfd"
mkfifo "$dir/displayfd"
setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -bs \
  3>"$dir/displayfd" </dev/null >"$dir/xvfb.log" 2>&1 &
echo $! >"$dir/xvfb.pid"
number=$(timeout 30 head -n1 "$dir/displayfd" || true)
rm -f "$dir/displayfd"
if [ -z "$number" ]; then
  echo "session.sh: Xvfb did not start" >&2
  cat "$dir/xvfb.log" >&2
  stop
  exit 1
fi
display=":$number"

DISPLAY=$display setsid openbox --sm-disable </dev/null >"$dir/openbox.log" 2>&1 &
echo $! >"$dir/openbox.pid"
# openbox manages the display once it has named itself on the root window.
for _ in $(seq 100); do
  if DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "$display" >"$dir/display"
    exit 0
  fi
  sleep 0.1
done
echo "session.sh: openbox did not start" >&2
cat "$dir/openbox.log" >&2
stop
exit 1
