#!/usr/bin/env bash
# The window's start against a Qt "hello world" main window of the same size, side by side on
# one virtual display (Xvfb), both started and timed from outside the same way
# (bench/app/StartWatch.cpp): from the exec to the window mapped (the X server's MapNotify)
# and to idle (no CPU for 300 ms once the window is painted), and the memory at idle. tarnix
# finds its programmer on COM1, a tarnix-sim pseudo-terminal, with a configuration of its own.
# Runs in pairs (tarnix and the floor one after the other, in a random order), after one
# unmeasured start of each; each figure is the median of the pairs' ratios.
#   scripts/start-check.sh [--pairs N] [--json FILE]   default 9 pairs
# Goals: mapped <= 1.25, idle <= 1.3, resident memory <= 1.15 times the floor; the exit
# status is 1 when one is missed. The CPU time the program used until idle is shown beside
# them: on a loaded machine the times wander, the CPU time hardly. Builds what it needs (Release) in build-perf/ (or
# $TARNIX_PERF_DIR). The machine should be quiet: the load average is printed with the figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNIX_PERF_DIR:-$root/build-perf}
pairs=9
json=
while [ $# -gt 0 ]; do
  case $1 in
    --pairs) pairs=$2; shift 2 ;;
    --json) json=$2; shift 2 ;;
    *) echo "usage: $0 [--pairs N] [--json FILE]" >&2; exit 2 ;;
  esac
done

bash "$root/scripts/setup.sh"
# The watcher's headers: a benchmark's own need, so not in setup.sh.
if ! dpkg-query -W -f='${Status}' libxcb-damage0-dev 2>/dev/null | grep -q 'install ok installed'; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends libxcb1-dev libxcb-damage0-dev
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNIX_BENCH=ON \
  -DTARNIX_TESTS=OFF >/dev/null
cmake --build "$build" --target tarnix tarnix-sim bench_qt_floor tarnix_start_watch

WATCH=$build/bench/app/tarnix_start_watch TARNIX=$build/src/app/tarnix \
  SIM=$build/sim/pty/tarnix-sim FLOOR=$build/bench/app/bench_qt_floor PAIRS=$pairs JSON=$json \
  python3 - <<'PY'
import json, os, random, shutil, signal, statistics, subprocess, sys, tempfile, time

pairs = int(os.environ["PAIRS"])
number = 90 + os.getpid() % 100
while os.path.exists("/tmp/.X11-unix/X%d" % number):
    number += 1
display = ":%d" % number
xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
sim = subprocess.Popen([os.environ["SIM"]], stdout=subprocess.PIPE, text=True)
work = tempfile.mkdtemp()


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


try:
    deadline = time.monotonic() + 20
    while not os.path.exists("/tmp/.X11-unix/X%d" % number):
        if time.monotonic() > deadline or xvfb.poll() is not None:
            sys.exit("start-check: Xvfb did not start")
        time.sleep(0.05)
    pty = sim.stdout.readline().strip()
    with open(os.path.join(work, "Tarnix.ini"), "w") as f:
        f.write("[Options]\r\nNotEndMessage=1\r\n")
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", TARNIX_CONFIG_DIR=work,
               XDG_RUNTIME_DIR=work, TARNIX_COM1=pty, TARNIX_COM2="/nonexistent/port2",
               TARNIX_COM3="/nonexistent/port3", TARNIX_COM4="/nonexistent/port4")

    def watch(*program):
        out = subprocess.run([os.environ["WATCH"], *program], env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True).stdout
        result = json.loads(out or '{"error": "no answer"}')
        if "error" in result:
            sys.exit("start-check: %s: %s" % (os.path.basename(program[0]), result["error"]))
        return result

    # The first start of each fills the caches; tarnix's gives the floor its window size.
    first = watch(os.environ["TARNIX"])
    size = (str(first["width"]), str(first["height"]))
    programs = {"tarnix": [os.environ["TARNIX"]], "floor": [os.environ["FLOOR"], *size]}
    watch(*programs["floor"])

    load_before = load()
    runs = {"tarnix": [], "floor": []}
    for _ in range(pairs):
        order = ["tarnix", "floor"]
        random.shuffle(order)
        for name in order:
            runs[name].append(watch(*programs[name]))
    load_after = load()

    figures = {}
    for key in ("mapped_ms", "idle_ms", "cpu_ms", "rss_kib", "pss_kib", "uss_kib"):
        ratios = sorted(t[key] / f[key] for t, f in zip(runs["tarnix"], runs["floor"]))
        figures[key] = {"ratio": statistics.median(ratios), "low": ratios[0], "high": ratios[-1],
                        "tarnix": statistics.median(r[key] for r in runs["tarnix"]),
                        "floor": statistics.median(r[key] for r in runs["floor"])}
    result = {"pairs": pairs, "width": first["width"], "height": first["height"],
              "load_before": load_before, "load_after": load_after, "figures": figures,
              "runs": runs}
    if os.environ["JSON"]:
        with open(os.environ["JSON"], "w") as f:
            json.dump(result, f, indent=1)

    goals = {"mapped_ms": 1.25, "idle_ms": 1.3, "rss_kib": 1.15}
    what = {"mapped_ms": "exec to window mapped", "idle_ms": "exec to idle after the first paint",
            "cpu_ms": "CPU time used until idle", "rss_kib": "resident memory at idle",
            "pss_kib": "proportional memory (PSS) at idle",
            "uss_kib": "private memory at idle"}
    print("tarnix against a Qt hello-world main window of %sx%s, %d pairs, load average %s before, %s after"
          % (size[0], size[1], pairs, load_before, load_after))
    missed = 0
    for key, fig in figures.items():
        unit, scale = ("ms", 1) if key.endswith("_ms") else ("MiB", 1 / 1024)
        line = "  %-36s tarnix %7.1f %s, floor %7.1f %s: ratio %.2f (pairs %.2f to %.2f)" % (
            what[key], fig["tarnix"] * scale, unit, fig["floor"] * scale, unit, fig["ratio"],
            fig["low"], fig["high"])
        if key in goals:
            met = fig["ratio"] <= goals[key]
            missed += not met
            line += ", goal <= %.2f %s" % (goals[key], "met" if met else "NOT MET")
        print(line)
    sys.exit(1 if missed else 0)
finally:
    sim.terminate()
    xvfb.terminate()
    shutil.rmtree(work, ignore_errors=True)
PY
