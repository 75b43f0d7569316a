#!/usr/bin/env bash
# Start-up benchmark (run by hand, not a test): the time from starting a program to its
# window being on the screen, and the peak memory (VmHWM) at that moment, for the installed
# qovi (its sign-on window "登录系统") and for bench/min_dialog ("最小对话框"), each measured the
# same way from outside, on Qt's offscreen platform and under Xvfb. Median of RUNS runs.
#   bench/bench_startup.sh BUILD_DIR [RUNS]     (default 7 runs)
#
# How "on the screen" is seen: a small preloaded probe notes the moment the platform plugin
# first reports the window exposed (the same call for offscreen and xcb), with VmHWM read at
# that moment; under Xvfb the window is also polled from outside with xdotool and VmHWM read
# from /proc/<pid>/status as soon as it is seen.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [RUNS]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
runs=${2:-7}
min_dialog="$build/bench/min_dialog"
[ -x "$min_dialog" ] || {
  echo "no $min_dialog: build the target min_dialog first" >&2
  exit 1
}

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

# The probe: interposes the one call through which a platform plugin reports that a window
# is exposed, and notes the first exposure of the window with the wanted title.
cat >"$tmp/probe.cpp" <<'EOF'
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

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

#define EXPOSE _ZN22QWindowSystemInterface17handleExposeEventINS_15DefaultDeliveryEEEbP7QWindowRK7QRegion
extern "C" bool EXPOSE(QWindow* w, const QRegion& r) {
  using Fn = bool (*)(QWindow*, const QRegion&);
  static Fn next = [] {
    void* f = dlvsym(RTLD_NEXT, "_ZN22QWindowSystemInterface17handleExposeEventINS_15DefaultDeliveryEEEbP7QWindowRK7QRegion", "Qt_6_PRIVATE_API");
    if (!f) f = dlsym(RTLD_NEXT, "_ZN22QWindowSystemInterface17handleExposeEventINS_15DefaultDeliveryEEEbP7QWindowRK7QRegion");
    return reinterpret_cast<Fn>(f);
  }();
  note(w, r);
  return next ? next(w, r) : false;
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

/usr/bin/python3 - "$tmp" "$display" "$runs" "$tmp/prefix/bin/qovi" "$min_dialog" <<'EOF'
import os, statistics, subprocess, sys, time

tmp, display, runs, qovi, min_dialog = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5]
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


def hwm(pid):
    try:
        for line in open(f"/proc/{pid}/status"):
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    except OSError:
        pass
    return -1


def x_seen(title):
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                       capture_output=True, text=True, env=dict(os.environ, DISPLAY=display))
    return r.returncode == 0 and r.stdout.strip() != ""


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
    outside = None
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        if p.poll() is not None:
            raise SystemExit(f"{argv[0]} ended before its window showed ({p.returncode})")
        if platform == "xcb" and outside is None and x_seen(title):
            outside = ((time.time_ns() - t0) / 1e6, hwm(p.pid))
        if os.path.exists(out) and os.path.getsize(out) > 0 and (platform != "xcb" or outside):
            break
        time.sleep(0.002)
    else:
        stop(p)
        raise SystemExit(f"{argv[0]}: no window {title!r} within 20 s")
    ns, kb = open(out).read().split()
    stop(p)
    return (int(ns) - t0) / 1e6, int(kb), outside


def prepare_folder():
    """One first start makes the program folder; later starts are ordinary ones."""
    one_run([qovi, "--folder", folder], "offscreen", "登录系统")
    ini = os.path.join(folder, "hb.ini")
    text = open(ini, encoding="utf-8").read()
    text = text.replace("frstflg=1", "frstflg=0")
    open(ini, "w", encoding="utf-8").write(text)


def measure(argv, platform, title):
    one_run(argv, platform, title)  # warms the file cache
    rs = [one_run(argv, platform, title) for _ in range(runs)]
    ms = statistics.median(r[0] for r in rs)
    kb = statistics.median(r[1] for r in rs)
    outside = [r[2] for r in rs if r[2]]
    o_ms = statistics.median(o[0] for o in outside) if outside else None
    o_kb = statistics.median(o[1] for o in outside) if outside else None
    return ms, kb, o_ms, o_kb


prepare_folder()
print(f"start-up to the window on the screen, median of {runs} runs")
print(f"{'platform':10} {'program':12} {'time ms':>8} {'VmHWM MiB':>10}   {'outside: ms':>11} {'MiB':>7}")
results = {}
for platform in ("offscreen", "xcb"):
    for name, argv, title in (("min_dialog", [min_dialog], "最小对话框"),
                              ("qovi", [qovi, "--folder", folder], "登录系统")):
        ms, kb, o_ms, o_kb = measure(argv, platform, title)
        results[(platform, name)] = (ms, kb, o_ms, o_kb)
        o = f"{o_ms:11.1f} {o_kb / 1024:7.1f}" if o_ms is not None else f"{'-':>11} {'-':>7}"
        print(f"{platform:10} {name:12} {ms:8.1f} {kb / 1024:10.1f}   {o}", flush=True)
print()
ok = True
for platform in ("offscreen", "xcb"):
    q, m = results[(platform, "qovi")], results[(platform, "min_dialog")]
    rt, rm = q[0] / m[0], q[1] / m[1]
    line = f"{platform:10} qovi/min_dialog: time {rt:.2f}x, memory {rm:.2f}x"
    if q[2] and m[2]:
        line += f"  (outside: time {q[2] / m[2]:.2f}x, memory {q[3] / m[3]:.2f}x)"
    ok = ok and rt <= 1.3 and rm <= 1.3
    print(line)
print("goal (at most 1.3x in time and memory):", "met" if ok else "not met")
EOF
