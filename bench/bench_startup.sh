#!/usr/bin/env bash
# Start-up benchmark (run by hand, not a test): the time from starting a program to the first
# paint of its dialog, and the peak memory (VmHWM) at that moment, for the installed qovi (its
# sign-on window "登录系统") and two peers: bench/min_dialog (a bare Qt dialog, "最小对话框") and
# bench/same_shapes (the shapes qovi shows at its sign-on without a database: a maximised main
# window with menu, tool bar, MDI area and status bar and a dialog on top, "同形对话框").
# Measured from outside, on Qt's offscreen platform and under Xvfb, in pairs: qovi and a peer
# alternate, 0.3 s apart, and the medians of RUNS pairs are compared.
#   bench/bench_startup.sh BUILD_DIR [RUNS]     (default 15 pairs)
#
# How "first paint" is seen: a small preloaded probe notes the first time the window with the
# wanted title is flushed to the screen after painting (QBackingStore::flush, the same call on
# offscreen and xcb), with VmHWM read at that moment.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [RUNS]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
runs=${2:-15}
min_dialog="$build/bench/min_dialog"
same_shapes="$build/bench/same_shapes"
for peer in "$min_dialog" "$same_shapes"; do
  [ -x "$peer" ] || {
    echo "no $peer: build the targets min_dialog and same_shapes first" >&2
    exit 1
  }
done

tmp=$(mktemp -d /tmp/qovi-bench.XXXXXX)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 || {
  cat "$tmp/install.log" >&2
  exit 1
}

# The probe: interposes the call through which painted widgets reach the screen, and notes the
# first flush of the window with the wanted title.
cat >"$tmp/probe.cpp" <<'EOF'
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <QBackingStore>
#include <QPoint>
#include <QRegion>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
bool noted = false;

long vm_hwm_kb() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
  std::fclose(f);
  return kb;
}

void note(QWindow* w, const QRegion& r) {
  const char* title = std::getenv("BENCH_TITLE");
  const char* out = std::getenv("BENCH_OUT");
  if (noted || !title || !out || !w || r.isEmpty() || w->title() != QString::fromUtf8(title))
    return;
  noted = true;
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  char buf[128];
  const int n = std::snprintf(buf, sizeof buf, "%lld %ld\n",
                              static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec,
                              vm_hwm_kb());
  const int fd = ::open(out, O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (fd >= 0) {
    if (::write(fd, buf, n) < 0) {}
    ::close(fd);
  }
}
}  // namespace

#define FLUSH "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint"
void QBackingStore::flush(const QRegion& region, QWindow* window, const QPoint& offset) {
  using Fn = void (*)(QBackingStore*, const QRegion&, QWindow*, const QPoint&);
  static Fn next = [] {
    void* f = dlvsym(RTLD_NEXT, FLUSH, "Qt_6");
    if (!f) f = dlsym(RTLD_NEXT, FLUSH);
    return reinterpret_cast<Fn>(f);
  }();
  if (next) next(this, region, window, offset);
  note(window ? window : this->window(), region);
}
EOF
# shellcheck disable=SC2046
g++ -std=c++17 -O2 -shared -fPIC -o "$tmp/probe.so" "$tmp/probe.cpp" $(pkg-config --cflags --libs Qt6Gui) -ldl

export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_DATA_HOME="$tmp/home/.local/share"
export XDG_CACHE_HOME="$tmp/home/.cache" XDG_RUNTIME_DIR="$tmp/runtime" ODBCINI="$tmp/home/.odbc.ini"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
: >"$ODBCINI"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON DBUS_SESSION_BUS_ADDRESS 2>/dev/null || true

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "Xvfb gave no display" >&2; exit 1; }
display=":$(head -n1 "$tmp/display")"

/usr/bin/python3 - "$tmp" "$display" "$runs" "$tmp/prefix/bin/qovi" "$min_dialog" "$same_shapes" <<'EOF'
import os, statistics, subprocess, sys, time

tmp, display, runs, qovi, min_dialog, same_shapes = (sys.argv[1], sys.argv[2], int(sys.argv[3]),
                                                     sys.argv[4], sys.argv[5], sys.argv[6])
folder = os.path.join(tmp, "folder")
probe = os.path.join(tmp, "probe.so")


def env_for(platform, title, out):
    env = os.environ.copy()
    env["QT_QPA_PLATFORM"] = platform
    env["LD_PRELOAD"] = probe
    env["BENCH_TITLE"] = title
    env["BENCH_OUT"] = out
    if platform == "xcb":
        env["DISPLAY"] = display
    else:
        env.pop("DISPLAY", None)
    return env


def stop(p):
    p.terminate()
    try:
        p.wait(timeout=5)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()


def one_run(argv, platform, title):
    out = os.path.join(tmp, "probe.out")
    if os.path.exists(out):
        os.remove(out)
    env = env_for(platform, title, out)
    t0 = time.time_ns()
    p = subprocess.Popen(argv, env=env, cwd=tmp, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        if p.poll() is not None:
            raise SystemExit(f"{argv[0]} ended before its window showed ({p.returncode})")
        if os.path.exists(out) and os.path.getsize(out) > 0:
            break
        time.sleep(0.002)
    else:
        stop(p)
        raise SystemExit(f"{argv[0]}: no window {title!r} within 20 s")
    ns, kb = open(out).read().split()
    stop(p)
    return (int(ns) - t0) / 1e6, int(kb), None


def prepare_folder():
    """One first start makes the program folder; later starts are ordinary ones."""
    one_run([qovi, "--folder", folder], "offscreen", "登录系统")
    ini = os.path.join(folder, "hb.ini")
    text = open(ini, encoding="utf-8").read()
    text = text.replace("frstflg=1", "frstflg=0")
    open(ini, "w", encoding="utf-8").write(text)


QOVI = ("qovi", [qovi, "--folder", folder], "登录系统")
PEERS = (("min_dialog", [min_dialog], "最小对话框"), ("same_shapes", [same_shapes], "同形对话框"))


def pairs(platform, peer):
    """qovi and the peer alternate, 0.3 s apart; the order flips every pair."""
    one_run(QOVI[1], platform, QOVI[2])  # warms the file cache
    one_run(peer[1], platform, peer[2])
    q, p = [], []
    for i in range(runs):
        order = [(QOVI, q), (peer, p)] if i % 2 == 0 else [(peer, p), (QOVI, q)]
        for (name, argv, title), into in order:
            ms, kb, _ = one_run(argv, platform, title)
            into.append((ms, kb))
            time.sleep(0.3)
    med = lambda rs, k: statistics.median(r[k] for r in rs)
    return (med(q, 0), med(q, 1)), (med(p, 0), med(p, 1))


prepare_folder()
print(f"start-up to the first paint of the dialog, medians of {runs} alternating pairs")
print(f"{'platform':10} {'pair':24} {'qovi ms':>8} {'peer ms':>8} {'qovi MiB':>9} {'peer MiB':>9}"
      f" {'time':>6} {'memory':>7}")
ok = True
for platform in ("offscreen", "xcb"):
    for peer in PEERS:
        (qm, qk), (pm, pk) = pairs(platform, peer)
        rt, rm = qm / pm, qk / pk
        print(f"{platform:10} {'qovi/' + peer[0]:24} {qm:8.1f} {pm:8.1f} {qk / 1024:9.1f}"
              f" {pk / 1024:9.1f} {rt:5.2f}x {rm:6.2f}x", flush=True)
        if peer[0] == "same_shapes":
            ok = ok and rt <= 1.25 and rm <= 1.25
print("goal (at most 1.25x the same-shapes peer in time and memory at first paint):",
      "met" if ok else "not met")
EOF
