#!/bin/bash
# Opening a folder of 100,000 files: NX7 beside the file managers nnn and mc, in one
# run, under a private Xvfb. Each program is timed from its process start until the
# folder is on screen and the program has gone idle (no CPU time used for 0.5 s;
# NX7 also has to have printed "shown"); median of three runs each, cold (caches
# dropped before each run, root only) and warm, and the peak memory from
# /usr/bin/time -v. nnn and mc run inside an xterm; a peer that is not installed is
# skipped. They are for this measurement only, not needs of the program.
#
#   bench/compare_peers.sh [path/to/nx7] [display number]
set -euo pipefail

NX7=${1:-$(dirname "$0")/../build/src/nx7}
DISPLAY_NUMBER=${2:-25}
for tool in Xvfb python3 /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "compare_peers: needs $tool" >&2; exit 1; }
done
[ -x "$NX7" ] || { echo "compare_peers: no program at $NX7" >&2; exit 1; }

WORK=$(mktemp -d /tmp/nx7-peers-XXXXXX)
XVFB_PID=
cleanup() {
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
sleep 1
kill -0 "$XVFB_PID" 2>/dev/null || { echo "compare_peers: display :$DISPLAY_NUMBER is in use" >&2; XVFB_PID=; exit 1; }
export DISPLAY=":$DISPLAY_NUMBER"

NX7="$(realpath "$NX7")" WORK="$WORK" python3 - <<'EOF'
import os, re, shutil, signal, statistics, subprocess, sys, time

work = os.environ["WORK"]
folder = os.path.join(work, "big")
os.mkdir(folder)
for i in range(100000):
    os.close(os.open(os.path.join(folder, "f%06d.dat" % i), os.O_CREAT | os.O_WRONLY, 0o644))
os.sync()

ticks = os.sysconf("SC_CLK_TCK")
can_drop = os.geteuid() == 0 and os.access("/proc/sys/vm/drop_caches", os.W_OK)

def drop_caches():
    os.sync()
    with open("/proc/sys/vm/drop_caches", "w") as f:
        f.write("3")

def stat_fields(pid):
    with open("/proc/%d/stat" % pid) as f:
        return f.read().rsplit(")", 1)[1].split()

def descendant_named(root, name):
    """The process called name among root's descendants, or None."""
    stack = [root]
    while stack:
        pid = stack.pop()
        try:
            with open("/proc/%d/comm" % pid) as f:
                if f.read().strip() == name:
                    return pid
            for task in os.listdir("/proc/%d/task" % pid):
                with open("/proc/%d/task/%s/children" % (pid, task)) as f:
                    stack.extend(int(c) for c in f.read().split())
        except OSError:
            pass
    return None

def run(argv, name, env, needs_marker, cold):
    if cold:
        drop_caches()
    timefile = os.path.join(work, "time.txt")
    wrapped = ["/usr/bin/time", "-v", "-o", timefile] + argv
    if name != "nx7":
        wrapped = ["xterm", "-geometry", "120x45", "-e"] + wrapped
    proc = subprocess.Popen(wrapped, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    os.set_blocking(proc.stdout.fileno(), False)
    deadline = time.monotonic() + 60
    pid = None
    while pid is None and time.monotonic() < deadline:
        pid = descendant_named(proc.pid, name)
        time.sleep(0.001)
    if pid is None:
        sys.exit("%s did not start" % name)
    fields = stat_fields(pid)
    start = int(fields[19]) / ticks           # seconds after boot
    seen = b""
    marker = not needs_marker
    cpu, last_change = None, time.clock_gettime(time.CLOCK_BOOTTIME)
    while time.monotonic() < deadline:
        try:
            seen += proc.stdout.read() or b""
        except (BlockingIOError, TypeError):
            pass
        marker = marker or b"shown" in seen
        now = time.clock_gettime(time.CLOCK_BOOTTIME)
        fields = stat_fields(pid)
        used = int(fields[11]) + int(fields[12])
        if used != cpu:
            cpu, last_change = used, now
        elif marker and now - last_change >= 0.5:
            break
        time.sleep(0.002)
    os.kill(pid, signal.SIGTERM)
    proc.wait(timeout=30)
    peak_kb = 0
    with open(timefile) as f:
        m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", f.read())
        peak_kb = int(m.group(1)) if m else 0
    return last_change - start, peak_kb / 1024

def measure(name, argv, needs_marker=False):
    env = dict(os.environ)
    home = os.path.join(work, "home-" + name)
    os.makedirs(os.path.join(home, ".config"), exist_ok=True)
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_RUNTIME_DIR=home)
    env.update(NX7_REPORT_SHOWN="1")
    results = {}
    if can_drop:
        cold = [run(argv, name, env, needs_marker, True) for _ in range(3)]
        results["cold"] = statistics.median(t for t, _ in cold)
    run(argv, name, env, needs_marker, False)  # the caches hold everything now
    warm = [run(argv, name, env, needs_marker, False) for _ in range(3)]
    results["warm"] = statistics.median(t for t, _ in warm)
    results["peak"] = max(m for _, m in warm)
    return results

peers = [("nx7", [os.environ["NX7"], folder], True)]
for name in ("nnn", "mc"):
    if shutil.which(name) and shutil.which("xterm"):
        peers.append((name, [shutil.which(name), folder], False))
    else:
        print("%s: skipped (not installed%s)" % (name, "" if shutil.which("xterm") else ", or no xterm"))

print("%-6s %8s %8s %9s" % ("", "cold_s", "warm_s", "peak_MB"))
for name, argv, marker in peers:
    r = measure(name, argv, marker)
    cold = "%8.2f" % r["cold"] if "cold" in r else "%8s" % "-"
    print("%-6s %s %8.2f %9.0f" % (name, cold, r["warm"], r["peak"]), flush=True)
if not can_drop:
    print("cold: skipped (dropping the caches needs root)")
EOF
