#!/usr/bin/python3
"""The timing half of production.sh: production.py ORVANE_CLI WORK REPORTS."""
import os
import shutil
import signal
import statistics
import subprocess
import sys
import time

cli, work, reports = sys.argv[1], sys.argv[2], int(sys.argv[3])
src = os.path.join(work, f"in-{reports}")
inp = os.path.join(work, "in")
out = os.path.join(work, "out")
runs = 5

# A report to add, made like the others.
template = open(os.path.join(src, "report-0001.txt"), "rb").read()

shutil.rmtree(inp, ignore_errors=True)
shutil.rmtree(out, ignore_errors=True)
shutil.copytree(src, inp)
os.remove(os.path.join(inp, ".complete"))

print(f"{reports} reports x 8 sensors x 600 data points; {os.cpu_count()} cores, "
      f"load {open('/proc/loadavg').read().split()[0]}")
t = time.monotonic()
subprocess.run([cli, "convert", inp, out, "--summary"], check=True,
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(f"first convert --summary, all cores: {time.monotonic() - t:.2f} s")


def incremental():
    t = time.monotonic()
    r = subprocess.run([cli, "convert", inp, out, "--summary", "--skip-up-to-date", "--jobs", "1"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return time.monotonic() - t, r.stderr


times = []
for i in range(runs):
    with open(os.path.join(inp, f"new-{i}.txt"), "wb") as f:
        f.write(template)
    seconds, err = incremental()
    assert "1 report converted" in err, err
    times.append(seconds)
print(f"incremental convert, 1 new of {reports + runs}, 1 job: "
      f"{statistics.median(times):.3f} s (goal: under 0.5 s)")
times = [incremental()[0] for _ in range(runs)]
print(f"incremental convert, nothing new, 1 job: {statistics.median(times):.3f} s")

summary = os.path.join(out, "summary.xlsx")
watch = subprocess.Popen([cli, "watch", inp, out, "--summary", "--settle", "2s"],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
while True:
    line = watch.stderr.readline()
    if not line or line.startswith("Watching"):
        break
latencies = []
for i in range(runs):
    name = f"watched-{i}.txt"
    before = os.stat(summary).st_mtime_ns
    with open(os.path.join(inp, name), "wb") as f:
        f.write(template)
    written = time.monotonic()
    wanted = [os.path.join(out, name + ".xlsx"), os.path.join(out, name + ".report.xlsx")]
    while not (all(os.path.exists(p) for p in wanted) and os.stat(summary).st_mtime_ns > before):
        time.sleep(0.002)
    latencies.append(time.monotonic() - written)
    time.sleep(0.3)
watch.send_signal(signal.SIGTERM)
watch.wait(timeout=60)
print(f"watch, a new report (end line written) to its workbooks and the summary on disk: "
      f"{statistics.median(latencies):.3f} s (goal: under 0.5 s plus the settle time)")
