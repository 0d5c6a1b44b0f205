#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-perf/), runs every one of them and rewrites
# docs/performance.md from their results. Takes a few minutes; the paced transfers alone need
# about half a minute of line time.
#   scripts/perf-report.sh            build, run, write the report
#   scripts/perf-report.sh --no-run   only write the report again from the last results
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNIX_PERF_DIR:-$root/build-perf}
results=$build/perf-results
report=$root/docs/performance.md

if [ "${1:-}" != "--no-run" ]; then
  bash "$root/scripts/setup.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTARNIX_BENCH=ON -DTARNIX_TESTS=OFF >/dev/null
  targets=(bench_link bench_view bench_engines bench_transfers bench_files bench_app bench_cli
    bench_latency bench_fileconv bench_qt_floor tarnix_start_watch tarnix tarnix-sim)
  # Some benchmarks need parts that may not be built here (the pty server, the GUI).
  present=()
  for t in "${targets[@]}"; do
    if ninja -C "$build" -t query "$t" >/dev/null 2>&1; then present+=("$t"); fi
  done
  cmake --build "$build" --target "${present[@]}"

  rm -rf "$results"
  mkdir -p "$results"
  export QT_QPA_PLATFORM=offscreen

  # run NAME BINARY [options...]: JSON into $results/NAME.json, the console text beside it.
  run() {
    local name=$1 bin=$2
    shift 2
    if [ ! -x "$bin" ]; then
      echo "== $name: $bin was not built, skipped"
      return 0
    fi
    echo "== $name"
    "$bin" --benchmark_out="$results/$name.json" --benchmark_out_format=json \
      --benchmark_color=false "$@" \
      | tee "$results/$name.txt" || echo "== $name failed (exit $?)"
  }

  b=$build/bench
  # Ratios: both sides run in the same process, their repetitions shuffled together
  # (--benchmark_enable_random_interleaving), so load on the machine falls on both alike.
  # The paired benchmarks are repeated, each time on fresh pseudo-terminals and server threads:
  # on a busy machine one setup's figure can differ a lot from the next, so the median over
  # several is the one judged.
  run link "$b/link/bench_link" --benchmark_repetitions=5
  run view "$b/view/bench_view" --benchmark_repetitions=7 \
    --benchmark_enable_random_interleaving=true
  run engines "$b/link/bench_engines" --benchmark_repetitions=5
  run transfers "$b/ops/bench_transfers" --benchmark_filter='BM_InProcess' \
    --benchmark_repetitions=5
  # Engine and floor over the pty in turn within each iteration: the median of the pair ratios.
  run pty "$b/ops/bench_transfers" --benchmark_filter='BM_PtyPaired/0' --benchmark_repetitions=5
  run ptyprog "$b/ops/bench_transfers" --benchmark_filter='BM_PtyPaired/1' --benchmark_repetitions=3
  # Paced runs take real line time: the program and a bare client in turn on paced lines.
  run paced "$b/ops/bench_transfers" --benchmark_filter='BM_PacedPaired'
  run files "$b/files/bench_files" --benchmark_repetitions=5
  # tarnix-cli paced against a bare client, and four at once: about three minutes of line time.
  run cli "$b/cli/bench_cli"
  run app "$b/app/bench_app"
  # Programming behind an adapter's latency timer: real line time, twice each.
  run latency "$b/link/bench_latency" --benchmark_repetitions=2
  # File conversions as processes: the program's file code against srec_cat and objcopy doing
  # the same conversion on the same 20 KB image, runs shuffled together.
  echo "== convert"
  CONV=$b/files/bench_fileconv OUT=$results/convert.json python3 - <<'CONVERT' || echo "== convert failed"
import json, os, random, shutil, statistics, subprocess, tempfile, time
tool = os.environ["CONV"]
if not os.access(tool, os.X_OK) or not shutil.which("srec_cat") or not shutil.which("objcopy"):
    raise SystemExit("bench_fileconv, srec_cat or objcopy missing")
work = tempfile.mkdtemp()
size = 20480
image = os.path.join(work, "image.bin")
with open(image, "wb") as f:
    f.write(bytes((i * 31 + 7) & 0xFF for i in range(size)))
hexfile = os.path.join(work, "image.hex")
subprocess.run(["objcopy", "-I", "binary", "-O", "ihex", image, hexfile], check=True)
out = lambda name: os.path.join(work, name)
commands = {
    "tohex": {"program": [tool, "tohex", image, out("p.hex"), str(size)],
              "srec_cat": ["srec_cat", image, "-binary", "-o", out("s.hex"), "-intel"],
              "objcopy": ["objcopy", "-I", "binary", "-O", "ihex", image, out("o.hex")]},
    "tobin": {"program": [tool, "tobin", hexfile, out("p.bin"), str(size)],
              "srec_cat": ["srec_cat", hexfile, "-intel", "-o", out("s.bin"), "-binary"],
              "objcopy": ["objcopy", "-I", "ihex", "-O", "binary", hexfile, out("o.bin")]},
}
times = {c: {k: [] for k in v} for c, v in commands.items()}
runs = [(c, k) for c in commands for k in commands[c]] * 15
random.shuffle(runs)
for c, k in runs:
    start = time.perf_counter()
    subprocess.run(commands[c][k], check=True, stdout=subprocess.DEVNULL)
    times[c][k].append(time.perf_counter() - start)
with open(os.path.join(work, "p.bin"), "rb") as a, open(image, "rb") as b:
    same = a.read() == b.read()
result = {c: {k: statistics.median(v) for k, v in t.items()} for c, t in times.items()}
result["runs"] = 15
result["round_trip_ok"] = same
with open(os.environ["OUT"], "w") as f:
    json.dump(result, f)
print(json.dumps(result, indent=1))
shutil.rmtree(work)
CONVERT
  # The real program on a display (Xvfb) against a Qt hello-world main window of the same size,
  # both started and timed from outside the same way, in pairs (scripts/start-check.sh).
  echo "== display"
  bash "$root/scripts/start-check.sh" --json "$results/display.json" \
    || echo "== display: a goal was missed, or the check failed"
  # When and under what load the figures were taken, for a later --no-run.
  { date -u '+%Y-%m-%d %H:%M UTC'; cut -d' ' -f1-3 /proc/loadavg; } >"$results/run-info"
fi

cpu=$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //' || true)
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER_VERSION:[^=]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
compiler=${compiler:-$(c++ -dumpfullversion 2>/dev/null || echo unknown)}
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[^=]*=//p' "$build/CMakeCache.txt")

RESULTS=$results REPORT=$report CPU=${cpu:-unknown} CORES=$(nproc) BUILD_TYPE=$build_type \
  COMPILER=$compiler python3 - <<'PY'
import json
import os
import statistics

results = os.environ["RESULTS"]
UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load(name):
    try:
        with open(os.path.join(results, name + ".json")) as f:
            return json.load(f).get("benchmarks", [])
    except (OSError, ValueError):
        return []


runs = {name: load(name) for name in ("link", "view", "engines", "transfers", "pty", "ptyprog", "paced", "files", "app",
                                      "cli", "latency")}


def key(b):
    """The benchmark's name and arguments, without settings such as repeats:9 or real_time."""
    return "/".join(part for part in b.get("run_name", b.get("name", "")).split("/")
                    if ":" not in part and part not in ("real_time", "manual_time", "process_time"))


def samples(file, run_name):
    """Every repetition of one benchmark (its non-aggregate rows), errors left out."""
    return [b for b in runs[file]
            if key(b) == run_name and b.get("run_type") == "iteration"
            and not b.get("error_occurred")]


def error(file, run_name):
    for b in runs[file]:
        if key(b) == run_name and b.get("error_occurred"):
            return b.get("error_message", "error")
    return None


def median_seconds(file, run_name):
    """Median real time per iteration in seconds, None when there was no good run."""
    rows = samples(file, run_name)
    if not rows:
        return None
    return statistics.median(b["real_time"] * UNIT[b.get("time_unit", "ns")] for b in rows)


def median_cpu(file, run_name):
    rows = samples(file, run_name)
    if not rows:
        return None
    return statistics.median(b["cpu_time"] * UNIT[b.get("time_unit", "ns")] for b in rows)


def median_counter(file, run_name, counter):
    rows = [b[counter] for b in samples(file, run_name) if counter in b]
    return statistics.median(rows) if rows else None


def count(file, run_name):
    return len(samples(file, run_name))


rows = []


def missing(file, *names):
    for name in names:
        message = error(file, name)
        if message:
            return "failed: " + message
    return "not measured (benchmark not built or did not run)"


def at_most(what, goal_text, value, limit, shown, note="", unit=""):
    """A row whose figure must not exceed limit."""
    if value is None:
        rows.append((what, goal_text, note or "—", "not measured"))
        return
    if value <= limit:
        verdict = "met"
    else:
        over = value - limit
        verdict = "**not met**: %s%s over the goal (%.0f %% above)" % (
            fmt(over), unit, 100 * over / limit)
    rows.append((what, goal_text, shown + ((" — " + note) if note else ""), verdict))


NO_GOAL = "figure only"


def figure_row(what, shown, note=""):
    """A figure with no floor measured beside it: shown, but judged by no goal."""
    rows.append((what, "—", shown + ((" — " + note) if note else ""), NO_GOAL))


def fmt(x):
    if x >= 100:
        return "%.0f" % x
    if x >= 10:
        return "%.1f" % x
    if x >= 1:
        return "%.2f" % x
    return "%.3f" % x


def ratio_row(what, goal_text, limit, file_a, name_a, file_b, name_b, note=""):
    a, b = median_seconds(file_a, name_a), median_seconds(file_b, name_b)
    if a is None or b is None or b <= 0:
        rows.append((what, goal_text, missing(file_a, name_a, name_b), "not measured"))
        return
    shown = "**%.2f** (%s / %s ms, medians of %d and %d)" % (
        a / b, fmt(a * 1e3), fmt(b * 1e3), count(file_a, name_a), count(file_b, name_b))
    at_most(what, goal_text, a / b, limit, shown, note)


def paired(file, name, what, extra, note="", limit=1.3):
    """A row from a paired benchmark's "ratio" counter: the median over its repetitions."""
    goal_text = "≤ %g" % limit
    runs_ = [b for b in samples(file, name) if "ratio" in b]
    if not runs_:
        rows.append((what, goal_text, missing(file, name), "not measured"))
        return
    ratios = sorted(b["ratio"] for b in runs_)
    ratio = statistics.median(ratios)
    # A goal within a few percent needs a third digit to be judged.
    d = 3 if limit < 1.1 else 2
    spread = (", runs from %.*f to %.*f" % (d, ratios[0], d, ratios[-1])) if len(ratios) > 1 else ""
    shown = "**%.*f** (median of %d runs%s; each run: %s)" % (d, ratio, len(ratios), spread, extra(runs_))
    at_most(what, goal_text, ratio, limit, shown, note)


# 1. The serial exchange over a pseudo-terminal: the paired figure (both timed in turn within
# each iteration) is the one judged; the separate interleaved runs are shown beside it.
port, raw = "BM_PosixSerialPortExchange", "BM_RawPollExchange"
what = "Serial exchange, 1 byte out + 33 in, POSIX port / bare poll() loop on the same kind of pty (wall clock)"
separate = ""
wall_a, wall_b = median_seconds("link", port), median_seconds("link", raw)
cpu_a, cpu_b = median_cpu("link", port), median_cpu("link", raw)
if wall_a and wall_b and cpu_a and cpu_b:
    separate = "separate interleaved runs (medians of %d): %.2f wall clock, %.2f CPU" % (
        count("link", port), wall_a / wall_b, cpu_a / cpu_b)
if samples("link", "BM_PortVersusRaw"):
    paired("link", "BM_PortVersusRaw", what,
           lambda r: "%d exchanges of each kind, ratio of their medians; port %s µs, bare loop %s µs" % (
               r[0].get("iterations", 0), fmt(statistics.median(b.get("port_us", 0) for b in r)),
               fmt(statistics.median(b.get("raw_us", 0) for b in r))),
           separate)
elif wall_a and wall_b:
    at_most(what, "≤ 1.3", wall_a / wall_b, 1.3, "**%.2f** (%s)" % (wall_a / wall_b, separate))
else:
    rows.append((what, "≤ 1.3", missing("link", "BM_PortVersusRaw", port, raw), "not measured"))

# 2. The hex view.
paint = {n: median_seconds("view", "FullPaint/%d" % n) for n in (4096, 20480, 32768)}
if paint[20480] is not None:
    figure_row("Hex view: one full paint of a 1920×1080 view, 20480-byte image",
               "**%s ms** (median of %d)" % (fmt(paint[20480] * 1e3), count("view", "FullPaint/20480")))
else:
    rows.append(("Hex view: one full paint of a 1920×1080 view, 20480-byte image", "—",
                 missing("view", "FullPaint/20480"), "not measured"))
ratio_row("Hex view: full paint at MaxAdres 32768 / at MaxAdres 4096 (the paint must not grow with the image)",
          "≤ 1.2", 1.2, "view", "FullPaint/32768", "view", "FullPaint/4096")

# 3. Transfers of a 20 KB Flash.
def line_row(what, file, name, line_seconds, limit, goal_text, note="", exchanges=None, percent=False):
    t = median_seconds(file, name)
    if t is None or not line_seconds:
        rows.append((what, goal_text, missing(file, name), "not measured"))
        return
    if exchanges:
        per, count_ = exchanges
        extra = "beyond the line time: %s ms per %s" % (fmt(max(0.0, t - line_seconds) * 1e3 / count_), per)
        note = extra + ("; " + note if note else "")
    figure = ("%.3g %%" % (100 * t / line_seconds)) if percent else ("%.4f" % (t / line_seconds))
    shown = "**%s** (%s ms / %s s of line time, median of %d)" % (
        figure, fmt(t * 1e3), fmt(line_seconds), count(file, name))
    at_most(what, goal_text, t / line_seconds, limit, shown, note)


BYTE = 10 / 19200
read_line = (2 + 20480 // 32 * 34) * BYTE
program_line = lambda n: (4 + 4 * n + 1) * BYTE

# In-process transfers have no floor of their own to be judged against: they are shown as CPU
# cost per byte below the table.
cpu_per_byte = []
for what, file, name in (
        ("read, engine + simulated device, no window", "engines", "BM_ReadFlash20K"),
        ("programming, engine + simulated device, no window", "engines", "BM_ProgramFlash20K"),
        ("read with the read progress window", "transfers", "BM_InProcessRead/1"),
        ("programming with the programming progress window", "transfers", "BM_InProcessProgram/1")):
    t = median_cpu(file, name)
    cpu_per_byte.append("- %s: %s" % (what, "**%s ns** per byte of a 20480-byte Flash (median of %d)" % (
        fmt(t / 20480 * 1e9), count(file, name)) if t is not None else missing(file, name)))
def pair_times(r):
    return "%d pairs, median of their ratios; engine %s ms, floor %s ms per transfer" % (
        r[0].get("iterations", 0), fmt(statistics.median(b.get("engine_s", 0) for b in r) * 1e3),
        fmt(statistics.median(b.get("floor_s", 0) for b in r) * 1e3))


paired("pty", "BM_PtyPaired/0",
       "Read 20480-byte Flash over the pty simulator, unpaced: program's engine / raw write-poll-read floor",
       pair_times)
paired("ptyprog", "BM_PtyPaired/1",
       "Program 20480-byte Flash over the pty simulator, unpaced: program's engine / raw floor", pair_times)

def paced_pair(name, what, per):
    """The program's reaction beyond the line time against a bare client's on the same paced line."""
    r = [b for b in samples("paced", name) if "reaction_ratio" in b]
    if not r:
        rows.append((what, "≤ 1.5", missing("paced", name), "not measured"))
        return
    b = r[0]
    shown = "**%.2f** (%s ms against %s ms per %s; whole run %s s against %s s, ratio %.3f, line time %s s; %d pairs)" % (
        b["reaction_ratio"], fmt(b["engine_reaction_ms"]), fmt(b["floor_reaction_ms"]), per,
        fmt(b["engine_s"]), fmt(b["floor_s"]), b["ratio"], fmt(b["line_s"]), b.get("iterations", 0))
    at_most(what, "≤ 1.5", b["reaction_ratio"], 1.5, shown)


paced_pair("BM_PacedPaired/0",
           "Read 20480-byte Flash over the pty simulator paced at 19200 baud: reaction time per block beyond the line time, program / bare client",
           "block")
paced_pair("BM_PacedPaired/1",
           "Program 2048 bytes of Flash over the pty simulator paced at 19200 baud: reaction time per programmed byte, program / bare client",
           "byte")

# tarnix-cli on paced simulators, as pairs timed in turn.
def cli_times(first, second):
    return lambda r: "%d pairs, median of their ratios; %s %s s, %s %s s" % (
        r[0].get("iterations", 0), first[1], fmt(statistics.median(b.get(first[0], 0) for b in r)),
        second[1], fmt(statistics.median(b.get(second[0], 0) for b in r)))


paired("cli", "BM_CliVersusBare/0",
       "Read 20480-byte Flash paced at 19200 baud: tarnix-cli / a bare write-poll-read client on the same simulator",
       cli_times(("cli_s", "tarnix-cli"), ("bare_s", "bare client")), limit=1.02)
paired("cli", "BM_CliVersusBare/1",
       "Program 2048 bytes of Flash paced at 19200 baud: tarnix-cli / a bare client on the same simulator",
       cli_times(("cli_s", "tarnix-cli"), ("bare_s", "bare client")), limit=1.02)
paired("cli", "BM_FourAtOnce",
       "Program 2048 bytes paced with tarnix-cli: four simulators at once (one thread and port each) / one alone, wall time",
       cli_times(("four_s", "four"), ("alone_s", "one")), limit=1.2)

# 4. Files.
def file_row(what, load_name, save_name, parse_name, format_name):
    load_s, save_s = median_seconds("files", load_name), median_seconds("files", save_name)
    if load_s is None or save_s is None:
        rows.append((what, "—", missing("files", load_name, save_name), "not measured"))
        return
    parse_s, format_s = median_seconds("files", parse_name), median_seconds("files", format_name)
    shown = "load **%s ms**, save **%s ms** (medians of %d)" % (
        fmt(load_s * 1e3), fmt(save_s * 1e3), count("files", load_name))
    note = ""
    if parse_s is not None and format_s is not None:
        note = "text alone: parse %s ms, format %s ms" % (fmt(parse_s * 1e3), fmt(format_s * 1e3))
    figure_row(what, shown, note)


file_row("Intel HEX file, 20480-byte Flash image", "BM_HexLoad/20480", "BM_HexSave/20480",
         "BM_HexParse/20480", "BM_HexFormat/20480")
file_row("Intel HEX file, full 32768-byte image", "BM_HexLoad/32768", "BM_HexSave/32768",
         "BM_HexParse/32768", "BM_HexFormat/32768")
file_row("EEP file, 128-byte EEPROM", "BM_EepLoad/128", "BM_EepSave/128", "BM_EepParse/128", "BM_EepFormat/128")
file_row("EEP file, full 32768-byte image", "BM_EepLoad/32768", "BM_EepSave/32768",
         "BM_EepParse/32768", "BM_EepFormat/32768")

# File conversions as whole processes against the outside tools.
try:
    with open(os.path.join(results, "convert.json")) as f:
        convert = json.load(f)
except (OSError, ValueError):
    convert = None
for conv, what in (("tohex", "Convert a 20480-byte binary image to Intel HEX, as a process: the program's file code / the faster of srec_cat and objcopy"),
                   ("tobin", "Convert 20480 bytes of Intel HEX to a binary image, as a process: the program's file code / the faster of srec_cat and objcopy")):
    if not convert or conv not in convert:
        rows.append((what, "≤ 1.3", "not measured (bench_fileconv, srec_cat or objcopy missing)", "not measured"))
        continue
    t = convert[conv]
    floor = min(t["srec_cat"], t["objcopy"])
    shown = "**%.2f** (%s ms against srec_cat %s ms, objcopy %s ms; medians of %d runs each, shuffled together)" % (
        t["program"] / floor, fmt(t["program"] * 1e3), fmt(t["srec_cat"] * 1e3), fmt(t["objcopy"] * 1e3), convert.get("runs", 0))
    at_most(what, "≤ 1.3", t["program"] / floor, 1.3, shown,
            note="" if conv == "tohex" or convert.get("round_trip_ok") else "the program's binary differs from the image")

# 5. The program as a whole.
name_start = "BM_StartToMainWindow"
start = median_seconds("app", name_start)
if start is not None:
    figure_row("Time from process start to the main window's first show event (offscreen)",
               "**%s ms** (median of %d processes)" % (fmt(start * 1e3), count("app", name_start)))
else:
    rows.append(("Time from process start to the main window's first show event (offscreen)", "—",
                 missing("app", name_start), "not measured"))

name_peak = "BM_PeakMemoryAfterRead"
peak = median_counter("app", name_peak, "peak_after_read_MiB")
if peak is not None:
    shown_peak = median_counter("app", name_peak, "peak_after_show_MiB")
    read_ms = median_counter("app", name_peak, "read_ms")
    figure_row("Peak memory (VmHWM) of the program after showing the main window and a full 20 KB Flash read (offscreen)",
               "**%s MiB** (median of %d processes)" % (fmt(peak), count("app", name_peak)),
               note="after the window alone %s MiB; the read took %s ms" % (fmt(shown_peak or 0), fmt(read_ms or 0)))
else:
    rows.append(("Peak memory (VmHWM) of the program after showing the main window and a full 20 KB Flash read (offscreen)",
                 "—", missing("app", name_peak), "not measured"))

# The real program on a display against a Qt hello-world main window of the same size.
try:
    with open(os.path.join(results, "display.json")) as f:
        display = json.load(f)
except (OSError, ValueError):
    display = None
display_rows = (
    ("mapped_ms", 1.25, "ms", "Start-up of the real `tarnix` on a display (Xvfb), exec to its main window mapped: tarnix / a Qt hello-world main window of the same size"),
    ("idle_ms", 1.3, "ms", "Start-up of the real `tarnix` on a display, exec to idle (no CPU for 300 ms once the window is painted): tarnix / the same hello-world window"),
    ("rss_kib", 1.15, "MiB", "Resident memory (VmRSS) of the real `tarnix` at idle with its main window up: tarnix / the same hello-world window"),
)
for key, limit, unit, what in display_rows:
    fig = display and display.get("figures", {}).get(key)
    if not fig:
        rows.append((what, "≤ %g" % limit, "not measured (Xvfb, the xcb headers or the programs missing)", "not measured"))
        continue
    scale = 1 if unit == "ms" else 1 / 1024
    shown = "**%.2f** (median of %d pair ratios, from %.2f to %.2f; tarnix %s %s, floor %s %s, medians)" % (
        fig["ratio"], display["pairs"], fig["low"], fig["high"], fmt(fig["tarnix"] * scale), unit,
        fmt(fig["floor"] * scale), unit)
    note = ""
    if key == "rss_kib":
        pss, uss = display["figures"].get("pss_kib"), display["figures"].get("uss_kib")
        if pss and uss:
            note = "proportional (PSS) %.2f, private %.2f" % (pss["ratio"], uss["ratio"])
    else:
        note = "load average %s before, %s after" % (display.get("load_before", "?"), display.get("load_after", "?"))
        cpu = display["figures"].get("cpu_ms")
        if key == "idle_ms" and cpu:
            note = "CPU time until idle %.2f (%s ms against %s ms); %s" % (
                cpu["ratio"], fmt(cpu["tarnix"]), fmt(cpu["floor"]), note)
    at_most(what, "≤ %g" % limit, fig["ratio"], limit, shown, note)

met = sum(1 for r in rows if r[3] == "met")
judged = [r for r in rows if r[3] != NO_GOAL]
try:
    with open(os.path.join(results, "run-info")) as f:
        now, load_avg = (f.read().splitlines() + ["", ""])[:2]
except OSError:
    now, load_avg = "unknown", "unknown"
out = []
out.append("# Performance")
out.append("")
out.append("Written by `scripts/perf-report.sh` from the benchmarks under `bench/`; do not edit by hand.")
out.append("Run the script again to bring it up to date.")
out.append("")
out.append("- Date: %s" % now)
out.append("- Machine: %s cores, %s; load average at the end of the run %s" % (
    os.environ["CORES"], os.environ["CPU"], load_avg))
out.append("- Build: %s, g++ %s; Google Benchmark from the system's packages" % (
    os.environ["BUILD_TYPE"], os.environ["COMPILER"]))
out.append("- Goals met: %d of %d (rows without a floor measured beside them show their figure only)" % (met, len(judged)))
out.append("")
out.append("The machine was shared with other work while these figures were taken, so single times are")
out.append("noisy. Times are medians over several runs. Where a ratio is given, both sides ran in the same")
out.append("process, timed in turn within each iteration (paired) or with their runs shuffled together, so")
out.append("load falls on both alike.")
out.append("")
out.append("| row | goal | measured | result |")
out.append("|---|---|---|---|")
for what, goal_text, shown, verdict in rows:
    out.append("| %s | %s | %s | %s |" % (what, goal_text, shown.replace("|", "/"), verdict))
out.append("")
out.append("How the figures are taken:")
out.append("")
out.append("- Line time at 19200 baud counts ten bit times per byte: a read of 20480 bytes is the start")
out.append("  command and its echo plus 640 blocks of 1 + 33 bytes (%.2f s); programming n bytes is the" % read_line)
out.append("  start, voltage and their echoes, 4 bytes per byte and the closing ready code (20480 bytes:")
out.append("  %.2f s, 2048 bytes: %.2f s)." % (program_line(20480), program_line(2048)))
out.append("- The raw floors drive the same simulated device through bare `write`, `poll` and `read` calls")
out.append("  on the pseudo-terminal, without the program's port, engine or windows.")
out.append("- Start-up and memory are measured on fresh processes of `tarnix_start_probe`, the program as")
out.append("  `main.cpp` assembles it with COM1 on the in-process simulated programmer, on Qt's offscreen")
out.append("  platform; start-up counts from just before the process is started.")
out.append("- Paced rows: the program and a bare client (bare `write`, `poll` and `read` calls) run in turn")
out.append("  on paced lines of their own; every block read and every programmed byte waits for an answer,")
out.append("  and the time each side takes beyond the line time, per block or per programmed byte, is its")
out.append("  reaction time. The goal is the program's reaction within 1.5 times the bare client's.")
out.append("- The tarnix-cli rows run its job (what `main()` runs per port: the options, the system's port")
out.append("  opener on the simulator's device, the commands, the file) with `-c AT89C55`, against a bare client")
out.append("  sending the same bytes (chip type, then the read or the programming run) on the same paced")
out.append("  simulator; four at once is one job thread per simulator, as several `-P` run.")
out.append("- The file rows load and save through real files in a private temporary folder.")
out.append("- The conversion rows run `bench_fileconv` (the program's HEX and binary code as a one-shot")
out.append("  converter), `srec_cat` and `objcopy` as processes on the same image; the program's save")
out.append("  writes through to the disk (fsync) before it replaces a file, which the other tools do not.")
out.append("- The display rows (`scripts/start-check.sh`) start the real `tarnix` and `bench_qt_floor` (a")
out.append("  Qt hello-world: a main window with one label, given tarnix's window size) on one Xvfb display,")
out.append("  in pairs in a random order after one unmeasured start of each, and time both from outside")
out.append("  the same way (`tarnix_start_watch`): from just before the exec to the X server's MapNotify")
out.append("  of the program's window, seen on the root window, and to the end of its last CPU use (all")
out.append("  threads, read every millisecond) before 300 ms without any once a drawing in the window has")
out.append("  been seen (DAMAGE); the memory is read at that moment. Nothing but the watcher's own")
out.append("  reaction (about a millisecond) is added to either side, so the floor's absolute time shows")
out.append("  the method: a ratio near 1 with a floor of a few tens of milliseconds is a real one. `tarnix`")
out.append("  finds its programmer on COM1, a `tarnix-sim` pseudo-terminal, and each run ends by SIGTERM.")
out.append("")
# What a USB adapter's latency timer costs: stated, not judged (the figure is the adapter's,
# not the program's); the run without latency is the floor it is measured against.
def latency_2k(ms):
    """Median estimate of a 2 KB run at `ms` latency; the key() above drops "latency_ms:n"."""
    tag = "latency_ms:%d" % ms
    values = [b["est_2k_s"] for b in runs["latency"]
              if b.get("run_type") == "iteration" and not b.get("error_occurred")
              and tag in b.get("run_name", b.get("name", "")).split("/") and "est_2k_s" in b]
    return statistics.median(values) if values else None


latency = {ms: latency_2k(ms) for ms in (0, 1, 16)}
out.append("CPU cost of the transfers in-process (no line: the simulated device answers at once):")
out.append("")
out.extend(cpu_per_byte)
out.append("")
out.append("Programming behind a USB adapter (`bench_latency`: the paced simulator holds every answer")
out.append("for the adapter's latency timer; the program asks the port for low-latency mode, which")
out.append("brings a timer of 16 ms down to about 1 ms on adapters that offer it):")
out.append("")
if latency[0] is None:
    out.append("- not measured (benchmark not built, or it did not run)")
else:
    for ms in (0, 1, 16):
        if latency[ms] is None:
            out.append("- %d ms per answer: not measured" % ms)
        else:
            out.append("- %s: a 2048-byte Flash run takes **%s s** (%.2f× the run without latency)" % (
                "no adapter" if ms == 0 else "%d ms per answer" % ms, fmt(latency[ms]), latency[ms] / latency[0]))
out.append("")
out.append("Raw results: `build-perf/perf-results/*.json` and the console output beside them.")
out.append("")
with open(os.environ["REPORT"], "w") as f:
    f.write("\n".join(out))
print("wrote %s: %d of %d goals met" % (os.environ["REPORT"], met, len(judged)))
PY
