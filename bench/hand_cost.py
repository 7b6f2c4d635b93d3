#!/usr/bin/env python3
"""The cost of a hand: the release client playing the whole-hand scenario, measured from
outside and through its own counters, side by side with a second build in the same run.

Each client plays `--hands` hands of tests/scenarios/whole_hand.hand (at its 120 ms pace,
every own turn left to its countdown, the next hand once the client reports ready) against
a stand-in server and a stand-in hall of its own, offscreen on a screen of `--screen`
(1024x768: the full table). The two builds play at the same time, so the machine's load
weighs on both alike; `--runs` pairs are played one pair after another. At
the start and the end of each hand the script reads, for each client:

  CPU and wakeups       per thread, from /proc (time on a CPU, context switches); threads
                        are grouped by name: the main thread, Qt's pool threads, the sound
                        server's thread, others
  RSS                   VmRSS at each hand's end, and its growth from hand to hand; the
                        peak (VmHWM) at the first hand's end
  repaints, decodes     the client's counters (TARMJ_COUNTERS, a file it maps): how long
                        each repaint took, how many pictures were decoded or scaled, and
                        where: in a repaint, in the loop's events (the ticks handling
                        frames), ahead in idle ticks, elsewhere

It prints the first hand (the one that decodes the pictures) and the later ones apart, and
for the first build the ratio of its CPU to the second build's, pair by pair. With --sound
both clients play through a PulseAudio of the script's own with a null sink (see
startup_idle.py), so the start-up tune loops whenever the client plays it.

  bench/hand_cost.py --build build/release --vs /tmp/perf-before/build/release
"""

import argparse
import json
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tools", "server"))
sys.path.insert(0, HERE)

import scenario_writer  # noqa: E402
from startup_idle import client_line, start_pulse, stop  # noqa: E402

HAND = os.path.join(ROOT, "tests", "scenarios", "whole_hand.hand")

# The counters' layout (src/platform/qt/qt_counters.h).
HEAD = struct.Struct("<8s18Q")
RING = 1 << 16
WHERES = ("outside", "event", "repaint", "ahead")


def scenario(hands):
    """The seating of whole_hand.scn once, then its hand `hands` times, each followed by
    the client's ready for the next; a note in the server's log marks each hand's ends."""
    whole = scenario_writer.scenario_from_file(HAND)
    seating = []
    for line in whole.splitlines():
        if line.startswith("send HAND_START"):
            break
        if line.startswith("control "):
            continue
        seating.append(line)
    frames = scenario_writer.scenario_from_file(HAND, frames_only=True)
    body = [line for line in frames.splitlines() if not line.startswith("control ")]
    return "\n".join(seating + [
        f"repeat {hands} {{",
        "note bench: hand start",
        *body,
        "expect READY value3=1 within=30000",
        "note bench: hand end",
        "}",
        "hold 1000",
    ]) + "\n"


class Counters:
    def __init__(self, path):
        self.path = path

    def read(self):
        try:
            with open(self.path, "rb") as f:
                data = f.read()
        except OSError:
            return None
        if len(data) < HEAD.size + 8 * RING or not data.startswith(b"TARMJC1"):
            return None
        v = HEAD.unpack_from(data, 0)
        return {
            "repaints": v[1], "repaint_ns_max": v[3], "events": v[4], "event_ns_max": v[6],
            "decodes": list(v[7:11]), "scaled": list(v[11:15]),
            "decodes_event_max": v[15], "decodes_repaint_max": v[16],
            "repaint_cpu_ns": v[17], "event_cpu_ns": v[18],
            "repaint_us": struct.unpack_from(f"<{RING}I", data, HEAD.size),
            "event_us": struct.unpack_from(f"<{RING}I", data, HEAD.size + 4 * RING),
        }


def thread_group(name):
    if name.startswith("Thread (pooled)"):
        return "qt-pool"
    if name in ("tarmj", "main"):
        return "main"
    if "pulse" in name.lower() or name.startswith("threaded-ml"):
        return "sound"
    return "other"


def threads(pid):
    """{tid: (group, cpu seconds, context switches)}"""
    out = {}
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return out
    for tid in tids:
        base = f"/proc/{pid}/task/{tid}"
        try:
            with open(base + "/comm") as f:
                name = f.read().strip()
            with open(base + "/schedstat") as f:
                cpu = int(f.read().split()[0]) / 1e9
            switches = 0
            with open(base + "/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except OSError:
            continue
        out[tid] = (thread_group(name) if tid != str(pid) else "main", cpu, switches)
    return out


def rss_kb(pid):
    """VmRSS and VmHWM (the peak so far) in kB; None for either that cannot be read."""
    found = {}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(("VmRSS:", "VmHWM:")):
                    found[line[:5]] = int(line.split()[1])
    except OSError:
        pass
    return found.get("VmRSS"), found.get("VmHWM")


class Sample:
    def __init__(self, pid, counters):
        self.t = time.monotonic()
        self.threads = threads(pid)
        self.rss, self.peak = rss_kb(pid)
        self.counters = counters.read()


def hand_figures(a, b):
    """What happened between two samples."""
    secs = b.t - a.t
    groups = {}
    cpu = wake = 0.0
    for tid, (group, c1, s1) in b.threads.items():
        c0, s0 = (a.threads[tid][1], a.threads[tid][2]) if tid in a.threads else (0.0, 0)
        g = groups.setdefault(group, [0.0, 0])
        g[0] += c1 - c0
        g[1] += s1 - s0
        cpu += c1 - c0
        wake += s1 - s0
    fig = {"secs": secs, "cpu_s": cpu, "cpu_pct": 100 * cpu / secs, "wake_s": wake / secs,
           "groups": {k: (100 * v[0] / secs, v[1] / secs) for k, v in groups.items()},
           "rss": b.rss, "peak": b.peak}
    ca, cb = a.counters, b.counters
    if ca and cb:
        n0, n1 = ca["repaints"], cb["repaints"]
        times = [cb["repaint_us"][i % RING] / 1000 for i in range(max(n0, n1 - RING), n1)]
        e0, e1 = ca["events"], cb["events"]
        etimes = [cb["event_us"][i % RING] / 1000 for i in range(max(e0, e1 - RING), e1)]
        fig.update({
            "repaints": n1 - n0, "repaint_ms": sorted(times), "event_ms": sorted(etimes),
            "decodes": [y - x for x, y in zip(ca["decodes"], cb["decodes"])],
            "scaled": [y - x for x, y in zip(ca["scaled"], cb["scaled"])],
            "repaint_cpu_s": (cb["repaint_cpu_ns"] - ca["repaint_cpu_ns"]) / 1e9,
            "event_cpu_s": (cb["event_cpu_ns"] - ca["event_cpu_ns"]) / 1e9,
        })
    return fig


def pct(xs, p):
    if not xs:
        return float("nan")
    return xs[min(len(xs) - 1, int(p / 100 * len(xs)))]


class Client:
    """One build's client against a server of its own, sampled at each hand's ends."""

    def __init__(self, args, build, label, work, run):
        self.label = label
        self.dir = os.path.join(work, f"{label}-{run}")
        os.makedirs(self.dir)
        # A hall of its own: the one-instance lock and the hall's link live in its folder.
        link = os.path.join(self.dir, "link")
        os.makedirs(link, mode=0o700)
        self.hall = subprocess.Popen([os.path.join(build, "tarmj_hall"), "--no-client",
                                      "--link-dir", link],
                                     stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        scn = os.path.join(self.dir, "hand_cost.scn")
        with open(scn, "w", encoding="utf-8") as f:
            f.write(scenario(args.hands))
        self.log = os.path.join(self.dir, "server.log")
        port_file = os.path.join(self.dir, "port")
        self.server = subprocess.Popen(
            [sys.executable, os.path.join(ROOT, "tools/server/tarmj_server.py"),
             "--scenario", scn, "--port-file", port_file, "--log", self.log,
             "--timeout", "60"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            if os.path.exists(port_file) and open(port_file).read().strip():
                break
            time.sleep(0.05)
        port = int(open(port_file).read())
        env = dict(os.environ)
        # An offscreen screen of the chosen size: the client lays the table out by it.
        config = os.path.join(self.dir, "screen.json")
        with open(config, "w") as f:
            json.dump({"screens": [{"name": "bench", "x": 0, "y": 0,
                                    "width": args.screen[0], "height": args.screen[1]}]}, f)
        env["QT_QPA_PLATFORM"] = f"offscreen:configfile={config}"
        env["TARMJ_LINK_DIR"] = link
        env["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        # The hand record in the client's own folder: none beside the program, none shared
        # with the other build's client.
        env["TARMJ_DATA_DIR"] = os.path.join(self.dir, "data")
        env["TARMJ_COUNTERS"] = os.path.join(self.dir, "counters")
        if not args.sound:
            env["PULSE_SERVER"] = "unix:" + os.path.join(self.dir, "no-pulse")
        self.counters = Counters(env["TARMJ_COUNTERS"])
        self.proc = subprocess.Popen([os.path.join(build, "tarmj"), client_line(port)],
                                     env=env, stdout=subprocess.DEVNULL,
                                     stderr=open(os.path.join(self.dir, "client.err"), "w"))
        self.samples = []  # (kind, Sample)
        self.read_at = 0
        self.done = False

    def poll(self):
        """Samples the client when the server has noted a hand's start or end."""
        if self.done:
            return
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                f.seek(self.read_at)
                text = f.read()
        except OSError:
            text = ""
        end = text.rfind("\n")
        if end >= 0:
            self.read_at += len(text[:end + 1].encode("utf-8", errors="replace"))
            for line in text[:end + 1].splitlines():
                if "bench: hand start" in line:
                    self.samples.append(("start", Sample(self.proc.pid, self.counters)))
                elif "bench: hand end" in line:
                    self.samples.append(("end", Sample(self.proc.pid, self.counters)))
                elif "FAIL" in line:
                    print(f"[{self.label}] server: {line.strip()}", file=sys.stderr)
        if self.server.poll() is not None or self.proc.poll() is not None:
            self.done = True

    def finish(self):
        stop(self.proc)
        stop(self.server)
        self.hall.stdin.close()
        stop(self.hall)

    def hands(self):
        out = []
        for (k0, s0), (k1, s1) in zip(self.samples, self.samples[1:]):
            if k0 == "start" and k1 == "end":
                out.append(hand_figures(s0, s1))
        return out


def play_pair(args, builds, work, run):
    clients = [Client(args, b, label, work, run) for label, b in builds]
    time.sleep(0.3)
    try:
        while not all(c.done for c in clients):
            for c in clients:
                c.poll()
            time.sleep(0.02)
    finally:
        for c in clients:
            c.finish()
    return [c.hands() for c in clients]


def summary(label, hands):
    def line(title, hs):
        if not hs:
            return
        cpu = statistics.median(h["cpu_pct"] for h in hs)
        wake = statistics.median(h["wake_s"] for h in hs)
        groups = {}
        for h in hs:
            for g, (c, w) in h["groups"].items():
                groups.setdefault(g, []).append((c, w))
        per = ", ".join(f"{g} {statistics.median(x[1] for x in v):.1f}/s"
                        for g, v in sorted(groups.items()))
        print(f"[{label}] {title}: {statistics.median(h['secs'] for h in hs):.1f} s, "
              f"CPU {cpu:.2f} % of a core ({statistics.median(h['cpu_s'] for h in hs):.2f} s), "
              f"wakeups {wake:.1f}/s ({per})")
        if "repaints" in hs[0]:
            times = sorted(t for h in hs for t in h["repaint_ms"])
            slow = sum(1 for t in times if t > 16)
            total = statistics.median(sum(h["repaint_ms"]) for h in hs)
            rcpu = statistics.median(h["repaint_cpu_s"] for h in hs)
            ecpu = statistics.median(h["event_cpu_s"] for h in hs)
            print(f"[{label}] {title}: main thread's CPU in repaints {1000 * rcpu:.0f} ms, "
                  f"in the loop's events {1000 * ecpu:.0f} ms")
            print(f"[{label}] {title}: repaints {statistics.median(h['repaints'] for h in hs):.0f} "
                  f"a hand taking {total:.0f} ms, p50 {pct(times, 50):.2f} ms, p90 {pct(times, 90):.2f} ms, "
                  f"max {max(times, default=float('nan')):.1f} ms, {slow} above 16 ms "
                  f"({len(hs)} hands)")
            ev = sorted(t for h in hs for t in h["event_ms"])
            runs = statistics.median(len(h["event_ms"]) for h in hs)
            spent = statistics.median(sum(h["event_ms"]) for h in hs)
            print(f"[{label}] {title}: loop runs {runs:.0f} a hand taking {spent:.0f} ms, "
                  f"p90 {pct(ev, 90):.2f} ms, "
                  f"max {max(ev, default=float('nan')):.1f} ms")
            dec = [statistics.median(h["decodes"][i] for h in hs) for i in range(4)]
            sc = [statistics.median(h["scaled"][i] for h in hs) for i in range(4)]
            print(f"[{label}] {title}: decodes a hand " +
                  ", ".join(f"{w} {d:.0f}" for w, d in zip(WHERES, dec)) +
                  "; scaled copies " + ", ".join(f"{w} {d:.0f}" for w, d in zip(WHERES, sc)))

    firsts = [h[0] for h in hands if h]
    laters = [x for h in hands for x in h[1:]]
    line("first hand", firsts)
    line("later hands", laters)
    peaks = [h[0]["peak"] for h in hands if h and h[0]["peak"]]
    if peaks:
        print(f"[{label}] peak RSS after hand 1: {statistics.median(peaks) / 1024:.1f} MB "
              f"(median of {len(peaks)})")
    for h in hands:
        rss = [x["rss"] for x in h if x["rss"]]
        if len(rss) >= 3:
            steps = [b - a for a, b in zip(rss[1:], rss[2:])]
            print(f"[{label}] RSS after hand 1: {rss[0] / 1024:.1f} MB, after hand {len(rss)}: "
                  f"{rss[-1] / 1024:.1f} MB; from hand 2 on {statistics.mean(steps):+.1f} kB a "
                  f"hand (median {statistics.median(steps):+.0f} kB)")
        elif rss:
            print(f"[{label}] RSS after hand 1: {rss[0] / 1024:.1f} MB")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "release"),
                    help="release build folder with tarmj and tarmj_hall")
    ap.add_argument("--vs", help="a second build folder, measured side by side")
    ap.add_argument("--hands", type=int, default=3, help="hands each client plays")
    ap.add_argument("--runs", type=int, default=2, help="pairs played one after another")
    ap.add_argument("--screen", default="1024x768", metavar="WxH",
                    help="the offscreen screen's size: 1024x768 the full table (default), "
                    "800x600 the reduced one")
    ap.add_argument("--sound", action="store_true",
                    help="play through a PulseAudio of the script's own")
    args = ap.parse_args()
    args.screen = tuple(int(x) for x in args.screen.lower().split("x"))
    builds = [("A", args.build)] + ([("B", args.vs)] if args.vs else [])
    for _, b in builds:
        if not os.access(os.path.join(b, "tarmj"), os.X_OK):
            raise SystemExit(f"missing {b}/tarmj: build the release tree first")
    work = tempfile.mkdtemp(prefix="tarmj-hand-")
    pulse = None
    try:
        if args.sound:
            pulse = start_pulse(work)
        results = {label: [] for label, _ in builds}
        for run in range(args.runs):
            got = play_pair(args, builds, work, run)
            for (label, _), hands in zip(builds, got):
                results[label].append(hands)
        for label, b in builds:
            print(f"== {label}: {b}")
            summary(label, results[label])
        if args.vs:
            ratios = []
            for ha, hb in zip(results["A"], results["B"]):
                for x, y in zip(ha, hb):
                    if y["cpu_s"] > 0:
                        ratios.append(x["cpu_s"] / y["cpu_s"])
            if ratios:
                print(f"CPU of a hand, A / B: {statistics.median(ratios):.2f}x "
                      f"(pairwise median of {len(ratios)} hands, "
                      f"{min(ratios):.2f}..{max(ratios):.2f})")
    finally:
        if pulse:
            stop(pulse)
        if not os.environ.get("TARMJ_BENCH_KEEP"):
            import shutil
            shutil.rmtree(work, ignore_errors=True)
        else:
            print("kept", work)


if __name__ == "__main__":
    main()
