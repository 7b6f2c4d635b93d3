#!/usr/bin/env python3
"""A long run of the real client against the game mode: one client process (offscreen,
hosted, so that it plays by itself) through the stand-in hall, for N hands of the
stand-in server's game.

The server plays as fast as the game mode goes (no pause before the computer seats'
moves, offers of 2 s, the shortest countdown the client counts); the client's own waits
(the hand start's pauses, the animations, the ready countdown) run at their full length.

Every --interval seconds it samples the client's resident memory, all of it and its
anonymous and file-backed parts, and its CPU (all threads, share of a core); it counts the
hands completed, the refused frames and the client's reconnects (its "connecting" messages
to the hall after the first). It fails on a sanitizer report, on an end of the client
before the game is over, on a refused frame, on a reconnect, on a hand that did not finish,
and on anonymous memory (the heap and the other private memory, where a leak shows) that
grows from the base hand's start to the last hand's: more than 1 MB on the release build
(from hand 21, once the tiles' scaled copies have been made: see GROWTH), more than 10 %
under the sanitizer (from the third hand: its store of freed memory, the quarantine, is
limited so that it is full by then and does not read as growth). A run that ends before the
hand after its base judges no growth, and says so. The file-backed part (pages of the
program, its libraries and its fonts, read in as code paths and glyphs are first used) is
reported apart, with the size of the files mapped, which it cannot pass.

Everything stays in the run's folder: the logs, `samples.tsv` (seconds, hands completed,
hands played as a fraction, RSS in kB, CPU in %, anonymous and file-backed RSS in kB),
`hands.tsv` (hand, start and end in seconds, hands played at its start, RSS, anonymous and
file-backed RSS in kB at its start) and `soak.png`, memory and CPU against the hands played
(drawn with gnuplot when it is installed).

An interrupt (Ctrl-C, or SIGTERM) ends a run early as though its last hand were the
game's: the figures, files and plot cover the hands played so far, and the exit status is
3, so that a long soak can be cut to the time there is without losing what it measured.

    tools/server/soak.py --build build/release --kind release [--hands 40] [--seed 1]
                         [--rules FILE] [--interval 10] [--out DIR]

scripts/soak builds the client first and runs this.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
PACE_MS = 0
COUNTDOWN_S = 2             # a countdown of 1 reads as the client's default of 8 s
# The sanitizer's store of freed memory, small enough to be full before the third hand:
# at 16 MB it still filled up after the tenth and read as 10 % of growth.
QUARANTINE_MB = 4
# The release build's memory levels off by hand 21: each tile picture is scaled once to each
# size it is drawn at and the copy kept (at most four sizes a picture), the deal's and the
# reveal's sizes ahead after the login, the rivers' and the melds' the first time a tile of a
# kind lands in that seat's river or meld, and a game meets the last of those places ever
# more rarely (seed 1: 178 copies and 1.5 MB from hand 2 to hand 21, 14 copies in the 19
# hands after). Growth counted from there on is growth that did not level off.
GROWTH = {"release": (21, 1024, None), "asan": (3, None, 1.10)}   # base hand, kB, ratio
HAND_SECONDS = 300          # a hand that takes longer than this is stuck
HAND_START = re.compile(r"referee: hand (\d+): dealer")
HAND_END = re.compile(r"referee: hand (\d+): (?:seat \d+ wins|drawn)")
CLK_TCK = os.sysconf("SC_CLK_TCK")
STOPPED = 3                 # exit status of a run ended early by an interrupt


def memory_kb(pid):
    """Resident memory in kB: all of it, the anonymous part (the heap and other private
    memory, where a leak shows) and the file-backed part (pages of the program, its
    libraries and fonts, read in as they are first used and droppable by the kernel)."""
    fields = {}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                if key in ("VmRSS", "RssAnon", "RssFile", "RssShmem"):
                    fields[key] = int(value.split()[0])
    except (OSError, ValueError, IndexError):
        return None
    if "VmRSS" not in fields:
        return None
    return (fields["VmRSS"], fields.get("RssAnon", 0),
            fields.get("RssFile", 0) + fields.get("RssShmem", 0))


def files_mapped_kb(pid):
    """The size of the files the process has mapped: the most its file-backed pages come to."""
    total = 0
    try:
        with open(f"/proc/{pid}/maps") as f:
            for line in f:
                parts = line.split()
                if len(parts) >= 6 and parts[5].startswith("/"):
                    start, end = (int(x, 16) for x in parts[0].split("-"))
                    total += (end - start) // 1024
    except (OSError, ValueError):
        return None
    return total


def cpu_seconds(pid):
    """User and system time of all the process's threads so far."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(") ", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / CLK_TCK
    except (OSError, IndexError, ValueError):
        return None


def alive(pid):
    try:
        os.kill(pid, 0)
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(") ", 1)[1][0] != "Z"
    except OSError:
        return False


def read(path):
    return path.read_text(encoding="utf-8", errors="replace") if path.exists() else ""


def hands_played(t, marks):
    """Hands played at time t as a fraction, between the marks: the first hand's start,
    then each hand's end (times, in order)."""
    passed = sum(1 for m in marks if m <= t)
    if passed == 0:
        return 0.0
    if passed == len(marks):
        return float(passed - 1)
    return passed - 1 + (t - marks[passed - 1]) / (marks[passed] - marks[passed - 1])


def plot(out, kind, args, hands):
    png = out / "soak.png"
    gnuplot = shutil.which("gnuplot")
    if not gnuplot:
        return None
    script = out / "soak.gp"
    script.write_text(f"""\
set terminal pngcairo size 1200,600 font ',10'
set output '{png}'
set title '{kind} build, {hands} hands, seed {args.seed}: sampled every {args.interval:g} s'
set xlabel 'hands played'
set ylabel 'resident memory (MB)'
set y2label 'CPU (% of a core)'
set ytics nomirror
set y2tics
set y2range [0:*]
set grid
set key outside top center horizontal
set datafile separator '\\t'
plot '{out / "samples.tsv"}' using 3:($4/1024) skip 1 with lines lw 2 title 'RSS', \\
     '{out / "samples.tsv"}' using 3:($6/1024) skip 1 with lines lw 2 title 'anonymous', \\
     '{out / "samples.tsv"}' using 3:($7/1024) skip 1 with lines title 'file-backed', \\
     '{out / "hands.tsv"}' using 4:($5/1024) skip 1 with points pt 7 ps 0.6 \\
         title 'RSS at a hand''s start', \\
     '{out / "samples.tsv"}' using 3:5 skip 1 axes x1y2 with lines title 'CPU'
""")
    done = subprocess.run([gnuplot, str(script)], capture_output=True, text=True)
    if done.returncode != 0:
        print(done.stderr, file=sys.stderr)
        return None
    return png


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", required=True, help="the build folder with tarmj and tarmj_hall")
    ap.add_argument("--kind", choices=GROWTH, required=True,
                    help="release, or asan: the sanitizer build")
    ap.add_argument("--hands", type=int, default=40)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--rules", help="the game's rules file (default: the server's defaults)")
    ap.add_argument("--interval", type=float, default=10.0, help="seconds between samples")
    ap.add_argument("--out", help="the run's folder (default: build/soak/KIND-DATE-TIME)")
    args = ap.parse_args(argv)
    build = Path(args.build).resolve()
    out = Path(args.out) if args.out else \
        HERE.parent.parent / "build" / "soak" / time.strftime(f"{args.kind}-%Y%m%d-%H%M%S")
    out = out.resolve()
    out.mkdir(parents=True, exist_ok=True)
    # The hall's socket path has a length limit that a deep run folder could pass.
    link = Path(tempfile.mkdtemp(prefix="tarmj-soak-"))
    failures = []
    procs = []
    client = None
    samples, starts, ends, memory = [], {}, {}, {}
    stop = []
    for sig in (signal.SIGINT, signal.SIGTERM):
        signal.signal(sig, lambda number, frame: stop.append(number))
    try:
        port_file, log = out / "port", out / "server.log"
        port_file.unlink(missing_ok=True)
        server_args = [sys.executable, str(HERE / "tarmj_server.py"), "--game",
                       "--hands", str(args.hands), "--seed", str(args.seed),
                       "--pace", str(PACE_MS), "--countdown", str(COUNTDOWN_S),
                       "--port-file", str(port_file), "--log", str(log)]
        if args.rules:
            server_args += ["--rules", args.rules]
        server = subprocess.Popen(server_args, stdout=subprocess.PIPE, text=True)
        procs.append(server)
        deadline = time.time() + 10
        while not (port_file.exists() and port_file.read_text().strip()):
            if time.time() > deadline or server.poll() is not None:
                raise SystemExit("soak: the stand-in server did not start")
            time.sleep(0.05)
        (out / "data").mkdir(exist_ok=True)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", TARMJ_HOSTED="1",
                   TARMJ_DATA_DIR=str(out / "data"))
        if args.kind == "asan":
            env.update(ASAN_OPTIONS=f"quarantine_size_mb={QUARANTINE_MB}:log_path={out}/asan",
                       UBSAN_OPTIONS=f"print_stacktrace=1:log_path={out}/ubsan")
        hall_out = open(out / "hall.out", "w")
        hall = subprocess.Popen([str(build / "tarmj_hall"), "--client", str(build / "tarmj"),
                                 "--link-dir", str(link / "link"), "--port",
                                 port_file.read_text().strip(), "--user", "soak"],
                                stdin=subprocess.PIPE, stdout=hall_out, stderr=subprocess.STDOUT,
                                env=env, start_new_session=True)
        procs.append(hall)

        t0 = time.monotonic()
        seen_start = seen_end = 0
        last_hand_at = next_sample = t0
        cpu_before = None
        while server.poll() is None and not stop:
            time.sleep(0.5)
            now = time.monotonic()
            if client is None:
                m = re.search(r"^started (\d+) ", read(out / "hall.out"), re.M)
                client = int(m.group(1)) if m else None
            text = read(log)
            for m in HAND_END.finditer(text, seen_end):
                ends[int(m.group(1))] = now - t0
                seen_end = m.end()
            for m in HAND_START.finditer(text, seen_start):
                hand = int(m.group(1))
                starts[hand], memory[hand] = now - t0, memory_kb(client) if client else None
                took = f", hand {hand - 1} took {ends[hand - 1] - starts[hand - 1]:5.1f} s" \
                    if hand - 1 in ends and hand - 1 in starts else ""
                rss, anon, files = memory[hand] or (0, 0, 0)
                print(f"hand {hand:4}: {rss:8} kB at its start ({anon} anonymous, {files} "
                      f"file-backed){took}", flush=True)
                last_hand_at = now
                seen_start = m.end()
            if client is not None and now >= next_sample:
                cpu = cpu_seconds(client)
                if cpu is not None and cpu_before is not None:
                    share = (cpu - cpu_before[1]) / max(now - cpu_before[0], 1e-3) * 100
                    samples.append((now - t0, len(ends), memory_kb(client) or (0, 0, 0), share))
                if cpu is not None:
                    cpu_before = (now, cpu)
                next_sample = max(next_sample + args.interval, now)
            if client is not None and not alive(client):
                failures.append("the client ended before the game was over")
                break
            if now - last_hand_at > HAND_SECONDS:
                failures.append(f"no hand started in {HAND_SECONDS} s")
                break
        elapsed = time.monotonic() - t0
        for m in HAND_END.finditer(read(log), seen_end):
            ends[int(m.group(1))] = elapsed
        cpu_total = cpu_seconds(client) if client else None
        mapped = files_mapped_kb(client) if client else None
        if server.poll() is None:
            server.terminate()
        game_over = server.communicate()[0]
        text = read(log)
        over = re.search(r"game over: hands (\d+), refused (\d+)", game_over)
        frames = re.search(r"frames: (\d+) to the client, (\d+) from it", text)
        hands, refused = (int(over.group(1)), int(over.group(2))) if over else (0, 0)
        if stop:
            # The server was ended mid-hand: the hands finished are the results seen, and
            # the hand in play is not held against the client.
            hands = len(ends)
            print(f"stopped by signal {stop[0]} after {hands} hands")
        reconnects = max(0, len(re.findall(r"^recv 0x16$", read(out / "hall.out"), re.M)) - 1)
        print(f"hands {hands} of {args.hands}, refused {refused}, reconnects {reconnects}; "
              f"frames {frames.group(1) if frames else '?'} to the client and "
              f"{frames.group(2) if frames else '?'} from it")
        for line in text.splitlines():
            if "refused:" in line or "did not finish" in line or "FAIL" in line:
                print("  " + line)
        if server.returncode != 0 and not stop:
            failures.append(f"the server ended with {server.returncode}")
        if hands < args.hands and not stop:
            failures.append(f"{hands} of {args.hands} hands finished")
        if refused:
            failures.append(f"{refused} frames refused")
        if reconnects:
            failures.append(f"the client reconnected {reconnects} times")
        if client is not None and not alive(client) and not failures and not stop:
            failures.append("the client ended")

        durations = [ends[h] - starts[h] for h in sorted(ends) if h in starts]
        if durations:
            later = durations[1:] or durations
            print(f"time: {elapsed:.0f} s in all, {elapsed / max(hands, 1):.1f} s a hand; from a "
                  f"hand's start to its results {sum(durations) / len(durations):.1f} s on "
                  f"average, {sum(later) / len(later):.1f} s after the first "
                  f"(from {min(durations):.1f} to {max(durations):.1f} s)")
        if samples:
            shares = [s[3] for s in samples]
            print(f"CPU: {sum(shares) / len(shares):.2f} % of a core on average, "
                  f"at most {max(shares):.2f} % over {args.interval:g} s"
                  + (f"; {cpu_total:.1f} s in all, {cpu_total / hands:.2f} s a hand"
                     if cpu_total and hands else ""))
            print(f"RSS: peak {max(s[2][0] for s in samples)} kB over {len(samples)} samples")
        # Growth is judged on the anonymous part: the file-backed part grows as code paths and
        # glyphs are first used, up to the size of the files mapped, and is reported apart.
        base_hand, limit_kb, limit_ratio = GROWTH[args.kind]
        base, last_hand = memory.get(base_hand), max(memory, default=0)
        last = memory.get(last_hand)
        if last_hand > base_hand and base and last:
            steps = last_hand - base_hand
            for label, i in (("resident", 0), ("anonymous", 1), ("file-backed", 2)):
                grown = last[i] - base[i]
                print(f"memory, {label}: {base[i]} kB at hand {base_hand}'s start, {last[i]} kB "
                      f"at hand {last_hand}'s: {grown:+} kB "
                      f"({(last[i] / max(base[i], 1) - 1) * 100:+.1f} %, "
                      f"{grown / steps:+.1f} kB a hand)")
            if mapped:
                print(f"memory, file-backed: at most {mapped} kB, the files mapped")
            grown = last[1] - base[1]
            if limit_kb is not None and grown > limit_kb:
                failures.append(f"anonymous memory grew {grown} kB from hand {base_hand} to "
                                f"hand {last_hand} (at most {limit_kb} kB)")
            if limit_ratio is not None and last[1] / max(base[1], 1) > limit_ratio:
                failures.append(f"anonymous memory grew {(last[1] / base[1] - 1) * 100:.1f} % "
                                f"from hand {base_hand} to hand {last_hand}")
        else:
            print(f"memory: growth not judged, the run has no hand after hand {base_hand}")
        for report in sorted(out.glob("asan*")) + sorted(out.glob("ubsan*")):
            failures.append(f"sanitizer report {report.name}:\n"
                            + report.read_text(errors="replace")[:4000])

        marks = [starts[1]] + [ends[h] for h in sorted(ends)] if 1 in starts else []
        with open(out / "samples.tsv", "w") as f:
            f.write("seconds\thands_completed\thands_played\trss_kb\tcpu_percent\tanon_kb"
                    "\tfile_kb\n")
            for t, done, (rss, anon, files), share in samples:
                f.write(f"{t:.1f}\t{done}\t{hands_played(t, marks):.3f}\t{rss}\t{share:.2f}"
                        f"\t{anon}\t{files}\n")
        with open(out / "hands.tsv", "w") as f:
            f.write("hand\tstart_s\tend_s\thands_played_at_start\trss_kb_at_start"
                    "\tanon_kb_at_start\tfile_kb_at_start\n")
            for h in sorted(starts):
                end = f"{ends[h]:.1f}" if h in ends else ""
                rss, anon, files = memory[h] or ("", "", "")
                f.write(f"{h}\t{starts[h]:.1f}\t{end}\t{hands_played(starts[h], marks):.3f}"
                        f"\t{rss}\t{anon}\t{files}\n")
        png = plot(out, args.kind, args, hands) if samples else None
        print(f"plot: {png}" if png else "no plot: " + (
            "gnuplot is not installed" if not shutil.which("gnuplot") else
            "no samples" if not samples else "gnuplot failed"))
    finally:
        if client is not None and alive(client):
            os.kill(client, signal.SIGKILL)
        for p in reversed(procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(link, ignore_errors=True)
        print(f"the run's folder: {out}")
    for f in failures:
        print("FAIL:", f, file=sys.stderr)
    return 1 if failures else STOPPED if stop else 0


if __name__ == "__main__":
    sys.exit(main())
