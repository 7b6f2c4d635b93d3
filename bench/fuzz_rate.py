#!/usr/bin/env python3
"""The dispatcher fuzz target's throughput on a grown corpus, side by side with a second
build: inputs a second while replaying the corpus once and while fuzzing on from it.

  bench/fuzz_rate.py --build build/fuzz --vs /tmp/before/build/fuzz --grow 300 --rounds 2

With --grow S the first build first grows a corpus from nothing for S seconds (the flags
scripts/test and scripts/fuzz use), in --corpus (a folder of the script's own unless
given); an existing --corpus is used as it stands. Each round then runs every build, one
after the other, on a fresh copy of that corpus:

  replay   -runs=0: every input of the corpus once (libFuzzer's seed pass), inputs a second
  fuzz     --fuzz-seconds more of fuzzing from it: all runs (the replay included) over the
           whole time, as libFuzzer's last status line reports them

With --together the builds of a round run at the same time, one process each, so that on
a shared machine both see the same load (the replay too); otherwise one after the other.

The hand record file goes to a folder of each target's own; nothing else is written
outside the copies.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FLAGS = ["-max_len=2048", "-dict=" + os.path.join(ROOT, "tests", "fuzz", "dispatch.dict"),
         "-len_control=0"]


def run(binary, args, corpus):
    start = time.monotonic()
    out = subprocess.run([binary, *FLAGS, *args, corpus], stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True, check=False)
    secs = time.monotonic() - start
    if out.returncode != 0:
        sys.exit(f"{binary} failed:\n{out.stdout[-4000:]}")
    runs = [int(m) for m in re.findall(r"^#(\d+)\s", out.stdout, re.M)]
    return secs, (runs[-1] if runs else 0)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "fuzz"))
    ap.add_argument("--vs", help="a second fuzz build folder")
    ap.add_argument("--corpus", help="the grown corpus (made with --grow when missing)")
    ap.add_argument("--grow", type=int, default=0, help="seconds to grow the corpus first")
    ap.add_argument("--rounds", type=int, default=2)
    ap.add_argument("--fuzz-seconds", type=int, default=60)
    ap.add_argument("--together", action="store_true",
                    help="run the builds of a round at the same time")
    args = ap.parse_args()

    work = tempfile.mkdtemp(prefix="tarmj-fuzz-rate-")
    corpus = args.corpus or os.path.join(work, "grown")
    builds = [("A", os.path.join(args.build, "fuzz_dispatch"))]
    if args.vs:
        builds.append(("B", os.path.join(args.vs, "fuzz_dispatch")))
    try:
        os.makedirs(corpus, exist_ok=True)
        if args.grow:
            run(builds[0][1], [f"-max_total_time={args.grow}"], corpus)
        inputs = len(os.listdir(corpus))
        sizes = [os.path.getsize(os.path.join(corpus, f)) for f in os.listdir(corpus)]
        print(f"corpus: {inputs} inputs, {sum(sizes) / max(1, inputs):.0f} bytes on average")
        for r in range(args.rounds):
            def measure(label, binary, r=r):
                copy = os.path.join(work, f"{label}-{r}")
                shutil.copytree(corpus, copy)
                secs, _ = run(binary, ["-runs=0"], copy)
                replay = inputs / secs
                shutil.rmtree(copy)
                shutil.copytree(corpus, copy)
                secs, runs = run(binary, [f"-max_total_time={args.fuzz_seconds}"], copy)
                shutil.rmtree(copy)
                return (f"round {r + 1} {label}: replay {replay:.0f} inputs/s, "
                        f"fuzzing {runs / secs:.0f} inputs/s ({runs} runs in {secs:.0f} s)")
            if args.together:
                with concurrent.futures.ThreadPoolExecutor(len(builds)) as pool:
                    lines = list(pool.map(lambda b: measure(*b), builds))
            else:
                lines = [measure(*b) for b in builds]
            for line in lines:
                print(line, flush=True)
    finally:
        if not args.corpus:
            shutil.rmtree(work, ignore_errors=True)
        else:
            for name in os.listdir(work):
                shutil.rmtree(os.path.join(work, name), ignore_errors=True)
            os.rmdir(work)


if __name__ == "__main__":
    main()
