#!/usr/bin/env python3
"""The cost of a clean build of what scripts/test builds: the debug preset whole and the fuzz
preset's targets, compiled without ccache in scratch folders, in CPU seconds (user + system
of every compiler, linker and generator run). On a shared machine the wall time says more
about the neighbours than about the build; the CPU time halved is what two cores take.

    bench/build_cost.py                      # this tree
    bench/build_cost.py --vs ../before       # and another tree side by side, at the same time
"""
import argparse
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

FUZZ_TARGETS = ["fuzz_recv", "fuzz_player_detail", "fuzz_dispatch", "tarmj_tests"]


def timed(cmd, env, log):
    start = time.monotonic()
    proc = subprocess.Popen(cmd, env=env, stdout=log, stderr=subprocess.STDOUT)
    _, status, usage = os.wait4(proc.pid, 0)
    if status != 0:
        raise SystemExit(f"failed: {' '.join(cmd)} (see {log.name})")
    return usage.ru_utime + usage.ru_stime, time.monotonic() - start


def edge_groups(ninja_log):
    """Seconds per target (or generated file) from ninja's log, each edge counted once."""
    edges = {}
    with open(ninja_log) as f:
        for line in f:
            if line.startswith("#"):
                continue
            start, end, _, out, digest = line.rstrip("\n").split("\t")
            edges[(start, end, digest)] = (out, (int(end) - int(start)) / 1000)
    groups = collections.Counter()
    for out, seconds in edges.values():
        m = re.search(r"CMakeFiles/([^/]+)\.dir", out)
        groups[m.group(1) if m else os.path.basename(out)] += seconds
    return groups


def measure(tree, scratch, jobs, result):
    env = dict(os.environ, CCACHE_DISABLE="1")
    figures = {}
    with open(os.path.join(scratch, "build.log"), "w") as log:
        for preset, targets in (("debug", []), ("fuzz", FUZZ_TARGETS)):
            build = os.path.join(scratch, preset)
            subprocess.run(["cmake", "--preset", preset, "-B", build], cwd=tree, env=env,
                           stdout=log, stderr=subprocess.STDOUT, check=True)
            cpu, wall = timed(["ninja", "-j", str(jobs), "-C", build] + targets, env, log)
            figures[preset] = (cpu, wall, edge_groups(os.path.join(build, ".ninja_log")))
    result[tree] = figures


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--tree", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap.add_argument("--vs", help="another source tree, built at the same time")
    ap.add_argument("--jobs", type=int, default=4, help="ninja jobs for each tree")
    ap.add_argument("--keep", action="store_true", help="keep the scratch builds")
    args = ap.parse_args()
    trees = [os.path.abspath(args.tree)] + ([os.path.abspath(args.vs)] if args.vs else [])
    scratches = [tempfile.mkdtemp(prefix="build_cost.") for _ in trees]
    result = {}
    threads = [threading.Thread(target=measure, args=(t, s, args.jobs, result))
               for t, s in zip(trees, scratches)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for tree, scratch in zip(trees, scratches):
        if tree not in result:
            sys.exit(f"{tree}: the build failed (log in {scratch})")
        total = 0.0
        print(tree)
        for preset, (cpu, wall, groups) in result[tree].items():
            total += cpu
            top = ", ".join(f"{name} {s:.0f}" for name, s in groups.most_common(6))
            print(f"  {preset}: {cpu:.0f} CPU s ({wall:.0f} s wall at -j{args.jobs}); edges: {top}")
        print(f"  total {total:.0f} CPU s, about {total / 2 / 60:.1f} min on two cores")
        if not args.keep:
            shutil.rmtree(scratch)


if __name__ == "__main__":
    main()
