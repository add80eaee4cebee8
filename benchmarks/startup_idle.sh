#!/usr/bin/env bash
# Start-up time, peak memory and idle CPU of the real program beside a bare Qt Widgets window,
# both started the same way, one after the other, on one private Xvfb screen without a window
# manager. Run by hand; ctest runs it once with a one-second idle window to see that it still works.
#
# Usage: benchmarks/startup_idle.sh [build-dir]      (default: build/ of this checkout)
#   IDLE_SECONDS    length of the idle measurement (60)
#   SETTLE_SECONDS  wait after the first frame before the idle measurement starts (10)
#
# Figures:
#   first frame  from the launch until the process's window is mapped and viewable, polled with
#                xdotool every few milliseconds (the same probe for both programs)
#   peak memory  VmHWM of /proc/PID/status at the end of the run
#   idle CPU     utime + stime (and those of waited-for children) from /proc/PID/stat over the
#                idle window, as a share of one core; also for the bare window with one label that
#                counts down each second, the least a window showing a running session's countdown
#                costs
#
# The real program starts with a signed-in user whose vorez session is running: the script writes
# that state into the program's settings store in a private data folder, and the program restores
# the session at start as after any restart. The session blocks no program and no website, so
# nothing on this machine is minimised, ended or re-proxied. No back end is started: the program
# runs in its standalone mode, as it does whenever the back end cannot be reached.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
idle_seconds=${IDLE_SECONDS:-60}
settle_seconds=${SETTLE_SECONDS:-10}
app="$build/out/stellwick_app"
bare="$build/out/startup_bare_window"

for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "Missing $tool (scripts/setup.sh installs it)." >&2; exit 1; }
done
[ -x "$app" ] || { echo "No $app: build the project first." >&2; exit 1; }
if [ ! -x "$bare" ]; then
  echo "Building the bare window (benchmarks switched on in $build)..."
  cmake -S "$root" -B "$build" -DSTELLWICK_BENCHMARKS=ON >/dev/null
  cmake --build "$build" --target startup_bare_window
fi

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
build_type=$(cache_value CMAKE_BUILD_TYPE)
sanitize=$(cache_value STELLWICK_SANITIZE)
backend_url=$(cache_value STELLWICK_BACKEND_URL)
backend_port=$(cache_value STELLWICK_TEST_BACKEND_PORT)

work=$(mktemp -d)
xvfb_pid=""
measured_pid=""

# Asks the measured program to quit (it handles SIGTERM), then ends it if it does not.
stop_measured() {
  [ -n "$measured_pid" ] || return 0
  kill -TERM "$measured_pid" 2>/dev/null || true
  for _ in $(seq 1 100); do
    kill -0 "$measured_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$measured_pid" 2>/dev/null || true
  wait "$measured_pid" 2>/dev/null || true
  measured_pid=""
}

cleanup() {
  stop_measured
  [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

# A private screen on the first free display number.
display=""
for n in $(seq 91 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    display=":$n"
    break
  fi
done
[ -n "$display" ] || { echo "No free X display number." >&2; exit 1; }
# Without -noreset the server starts over whenever its last client leaves (the probe, the warm-up
# start), and a program connecting meanwhile is turned away.
Xvfb "$display" -screen 0 1440x900x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 1 200); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.05
done
xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }

# Private folders, no session bus and an in-memory settings back end: the program finds no keyring
# and cannot touch this machine's proxy setting.
export HOME="$work/home"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$work/runtime"
export GSETTINGS_BACKEND=memory QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS=detect_leaks=0
unset DBUS_SESSION_BUS_ADDRESS XDG_CURRENT_DESKTOP SESSION_MANAGER
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

backend_note="no back end started (standalone mode)"
if [ -n "$backend_port" ] && [ "$backend_url" = "http://127.0.0.1:${backend_port}/api" ] &&
  (exec 3<>"/dev/tcp/127.0.0.1/$backend_port") 2>/dev/null; then
  backend_note="WARNING: something listens on the back end's port $backend_port; a back end that refuses the stored user signs it out"
fi

# The settings store of a signed-in, onboarded user with a two-hour session that started now.
data_dir="$XDG_DATA_HOME/Brindlecot/Stellwick"
seed_session() {
  mkdir -p "$data_dir"
  chmod 700 "$data_dir"
  python3 - "$data_dir/app_preferences.json" <<'PY'
import json, sys, time
now = int(time.time() * 1000)
document = {
    "saved_user_profile": {"id": "bench-user", "email": "bench@example.com", "name": "Bench",
                           "isOnboarded": True},
    "onboarding_completed": True,
    "active_vorez_session": {
        "id": "sess_%d" % now, "startedAt": now, "expiresAt": now + 120 * 60000, "durationMinutes": 120,
        "blockedPackageNames": [], "mode": "normal", "activityType": "deepWork", "learningTopic": None,
        "status": "active", "distractionsBlockedCount": 0, "learningMinutes": 0, "challengesSolved": 0},
}
with open(sys.argv[1], "w") as out:
    json.dump({"prefs.kestrova_store_v1": json.dumps(document)}, out)
PY
}

# Whether the stored state still holds the user and the running session.
session_still_running() {
  python3 - "$data_dir/app_preferences.json" <<'PY'
import json, sys
try:
    store = json.loads(json.load(open(sys.argv[1]))["prefs.kestrova_store_v1"])
    session = store.get("active_vorez_session")
    if isinstance(session, str):
        session = json.loads(session)
    ok = bool(store.get("saved_user_profile")) and session and session.get("status") == "active"
except Exception:
    ok = False
print("yes" if ok else "no")
PY
}

clock_ticks=$(getconf CLK_TCK)
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 + $14 + $15 }'; }
now_ns() { date +%s%N; }

# Launches the program, waits for its window, lets it settle, measures the idle window and stops
# it. Sets first_ms, peak_kib and idle_cpu.
measure() {
  local start shown="" before after
  start=$(now_ns)
  "$@" >>"$work/programs.log" 2>&1 &
  measured_pid=$!
  local deadline=$((start + 120 * 1000000000))
  while [ -z "$shown" ]; do
    kill -0 "$measured_pid" 2>/dev/null || { echo "$1 ended before showing a window:" >&2; tail -20 "$work/programs.log" >&2; exit 1; }
    [ "$(now_ns)" -lt "$deadline" ] || { echo "$1 showed no window within 120 s." >&2; exit 1; }
    if xdotool search --onlyvisible --pid "$measured_pid" >/dev/null 2>&1; then
      shown=$(now_ns)
    else
      sleep 0.003
    fi
  done
  sleep "$settle_seconds"
  before=$(cpu_ticks "$measured_pid")
  sleep "$idle_seconds"
  after=$(cpu_ticks "$measured_pid")
  peak_kib=$(awk '/^VmHWM:/ { print $2 }' "/proc/$measured_pid/status")
  stop_measured
  first_ms=$(((shown - start) / 1000000))
  idle_cpu=$(awk -v t="$((after - before))" -v hz="$clock_ticks" -v secs="$idle_seconds" 'BEGIN { printf "%.3f", 100 * t / hz / secs }')
}

echo "Start-up and idle benchmark"
echo "  build:   $build ($build_type, sanitizers ${sanitize:-OFF})"
echo "  screen:  Xvfb $display 1440x900x24, no window manager"
echo "  idle:    ${idle_seconds} s, starting ${settle_seconds} s after the first frame"
echo "  program: signed-in user, a running session restored from the stored state; $backend_note"
[ "${sanitize:-OFF}" = "ON" ] && echo "  note:    a sanitizer build inflates time and memory of both programs; a release build gives real figures"
echo

# An unmeasured start first, so font and shader caches are warm for both programs alike.
"$bare" >/dev/null 2>&1 &
measured_pid=$!
for _ in $(seq 1 2000); do
  xdotool search --onlyvisible --pid "$measured_pid" >/dev/null 2>&1 && break
  sleep 0.01
done
stop_measured

echo "Measuring the bare Qt window..."
measure "$bare"
bare_ms=$first_ms bare_kib=$peak_kib bare_cpu=$idle_cpu
echo "Measuring the bare Qt window with a ticking label..."
measure "$bare" --ticking
ticking_cpu=$idle_cpu
seed_session
echo "Measuring stellwick_app..."
measure "$app"
app_ms=$first_ms app_kib=$peak_kib app_cpu=$idle_cpu
running=$(session_still_running)

awk -v bm="$bare_ms" -v bk="$bare_kib" -v bc="$bare_cpu" -v tc="$ticking_cpu" -v am="$app_ms" -v ak="$app_kib" -v ac="$app_cpu" \
  -v running="$running" 'BEGIN {
  aim_ms = 2 * bm; aim_mib = bk / 1024 + 60; aim_cpu = 0.5
  printf "\n%-22s %14s %14s %14s\n", "", "first frame", "peak memory", "idle CPU"
  printf "%-22s %11d ms %10.1f MiB %12.3f %%\n", "bare Qt window", bm, bk / 1024, bc
  printf "%-22s %14s %14s %12.3f %%\n", "  one label ticking", "", "", tc
  printf "%-22s %11d ms %10.1f MiB %12.3f %%\n", "stellwick_app", am, ak / 1024, ac
  printf "%-22s %8s%d ms %7s%.1f MiB %9s%.3f %%\n", "aim", "<= ", aim_ms, "<= ", aim_mib, "< ", aim_cpu
  printf "%-22s %14s %14s %14s\n", "result", (am <= aim_ms ? "met" : "MISSED"), \
    (ak / 1024 <= aim_mib ? "met" : "MISSED"), (ac < aim_cpu ? "met" : "MISSED")
  printf "\nAims: start within twice the bare window'"'"'s time, memory within 60 MiB of it, idle CPU under 0.5 %% of one core.\n"
  printf "Session still running when stellwick_app was stopped: %s\n", running
}'
