#!/usr/bin/env bash
# The end-to-end journeys: installs the build into a temporary prefix, then starts the
# installed qovi in a private X server (no window manager) and a private D-Bus session with
# the accessibility bus, and drives it from outside through AT-SPI (journeys.py).
#   run_e2e.sh BUILD_DIR [--selftest PROGRAM] [--only JOURNEY...]
# E2E_KEEP=1 keeps the temporary prefix, home and program folders for a look afterwards.
# Screenshots and the programs' output go to BUILD_DIR/artifacts/e2e/.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [--selftest PROGRAM] [--only JOURNEY...]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
shift

artifacts="$build/artifacts/e2e"
rm -rf "$artifacts"
mkdir -p "$artifacts"

tmp=$(mktemp -d /tmp/qovi-e2e.XXXXXX)
xvfb_pid=""
session_pid=""
cleanup() {
  local rc=$?
  # Stops what this script started, by process id.
  if [ -n "$session_pid" ] && kill -0 "$session_pid" 2>/dev/null; then
    # The session runs in a process group of its own: the bus, the driver and the programs.
    kill -TERM -- "-$session_pid" 2>/dev/null || true
    wait "$session_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  cp "$tmp/xvfb.log" "$artifacts/" 2>/dev/null || true
  if [ "${E2E_KEEP:-0}" = 1 ]; then echo "e2e: kept $tmp" >&2; else rm -rf "$tmp"; fi
  exit $rc
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  echo "e2e: $*" >&2
  echo "0 passed, 1 failed"
  exit 1
}

for tool in Xvfb dbus-run-session gdbus xdotool xwininfo import sqlite3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is missing"

selftest=0
case " $* " in *" --selftest "*) selftest=1 ;; esac
if ! cmake --install "$build" --prefix "$tmp/prefix" >"$artifacts/install.log" 2>&1; then
  [ "$selftest" = 1 ] || fail "cmake --install failed: see $artifacts/install.log"
fi
[ "$selftest" = 1 ] || [ -x "$tmp/prefix/bin/qovi" ] || fail "the install holds no bin/qovi"

# A user of our own: home, XDG folders and ODBC configuration that nothing else sees.
export HOME="$tmp/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export ODBCINI="$HOME/.odbc.ini"
: >"$ODBCINI"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM QOVI_DB_PASSWORD DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY \
  SESSION_MANAGER 2>/dev/null || true
mkdir -p "$tmp/work"

# The X server picks a free display and writes its number on the given descriptor.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
  3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$tmp/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended at start: $(cat "$tmp/xvfb.log")"
  sleep 0.1
done
[ -s "$tmp/display" ] || fail "Xvfb gave no display within 10 s"
export DISPLAY=":$(head -n1 "$tmp/display")"

set +e
setsid dbus-run-session -- /usr/bin/python3 "$here/journeys.py" --prefix "$tmp/prefix" \
  --artifacts "$artifacts" --work "$tmp/work" "$@" \
  > >(grep --line-buffered -v -e 'SpiRegistry daemon') \
  2> >(grep --line-buffered -v -e 'dbus-daemon\[' -e 'SpiRegistry daemon' -e 'X connection to' >&2) &
session_pid=$!
wait "$session_pid"
rc=$?
session_pid=""
set -e
exit $rc
