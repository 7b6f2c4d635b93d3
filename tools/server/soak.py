#!/usr/bin/env python3
"""A long run of the real client against the game mode: the client (offscreen, hosted, so
that it plays by itself) through the stand-in hall, for N hands of the stand-in server's
game at full speed.

It fails on a sanitizer report of the client, on an end of the client before the game is
over, on a frame the server refused, on a hand that did not finish, and when the
client's resident memory at the last hand's start is more than 10 % above the third's
(the sanitizer keeps freed memory in a quarantine, limited here so that it does not read
as growth). It prints the hands, the frames each way, the refused frames and the memory
at each hand's start.

    tools/server/soak.py --build build/debug [--hands 20] [--seed 1] [--rules FILE]

scripts/soak builds the client first and runs this.
"""

import argparse
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
GROWTH_LIMIT = 1.10         # last hand's memory over the third's
# The sanitizer's store of freed memory, small enough to be full before the third hand:
# at 16 MB it still filled up after the tenth and read as 10 % of growth.
QUARANTINE_MB = 4
BASE_HAND = 3
HAND_SECONDS = 240          # a hand that takes longer than this is stuck


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def alive(pid):
    try:
        os.kill(pid, 0)
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(") ", 1)[1][0] != "Z"
    except OSError:
        return False


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", required=True, help="the build folder with tarmj and tarmj_hall")
    ap.add_argument("--hands", type=int, default=20)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--rules", help="the game's rules file (default: the server's defaults)")
    ap.add_argument("--keep", action="store_true", help="keep the work folder (logs)")
    args = ap.parse_args(argv)
    build = Path(args.build).resolve()
    work = Path(tempfile.mkdtemp(prefix="tarmj-soak-"))
    failures = []
    memory = {}                 # hand -> resident kB at its start
    procs = []
    client = None
    try:
        port_file, log = work / "port", work / "server.log"
        server_args = [sys.executable, str(HERE / "tarmj_server.py"), "--game",
                       "--hands", str(args.hands), "--seed", str(args.seed), "--pace", "0",
                       "--countdown", "2", "--port-file", str(port_file), "--log", str(log)]
        if args.rules:
            server_args += ["--rules", args.rules]
        server = subprocess.Popen(server_args, stdout=subprocess.PIPE, text=True)
        procs.append(server)
        deadline = time.time() + 10
        while not (port_file.exists() and port_file.read_text().strip()):
            if time.time() > deadline or server.poll() is not None:
                raise SystemExit("soak: the stand-in server did not start")
            time.sleep(0.05)
        (work / "data").mkdir()
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", TARMJ_HOSTED="1",
                   TARMJ_DATA_DIR=str(work / "data"),
                   ASAN_OPTIONS=f"quarantine_size_mb={QUARANTINE_MB}:log_path={work}/asan",
                   UBSAN_OPTIONS=f"print_stacktrace=1:log_path={work}/ubsan")
        hall_out = open(work / "hall.out", "w")
        hall = subprocess.Popen([str(build / "tarmj_hall"), "--client", str(build / "tarmj"),
                                 "--link-dir", str(work / "link"), "--port",
                                 port_file.read_text().strip(), "--user", "soak"],
                                stdin=subprocess.PIPE, stdout=hall_out, stderr=subprocess.STDOUT,
                                env=env, start_new_session=True)
        procs.append(hall)

        seen, last_hand_at = 0, time.time()
        hand_re = re.compile(r"referee: hand (\d+): dealer")
        while server.poll() is None:
            time.sleep(0.5)
            if client is None:
                m = re.search(r"^started (\d+) ", (work / "hall.out").read_text(), re.M)
                client = int(m.group(1)) if m else None
            text = log.read_text(encoding="utf-8", errors="replace") if log.exists() else ""
            for m in hand_re.finditer(text, seen):
                hand = int(m.group(1))
                memory[hand] = rss_kb(client) if client else None
                print(f"hand {hand:4}: {memory[hand] or 0:8} kB", flush=True)
                last_hand_at = time.time()
                seen = m.end()
            if client is not None and not alive(client):
                failures.append("the client ended before the game was over")
                break
            if time.time() - last_hand_at > HAND_SECONDS:
                failures.append(f"no hand started in {HAND_SECONDS} s")
                break
        if server.poll() is None:
            server.terminate()
        out = server.communicate()[0]
        text = log.read_text(encoding="utf-8", errors="replace") if log.exists() else ""
        over = re.search(r"game over: hands (\d+), refused (\d+)", out)
        frames = re.search(r"frames: (\d+) to the client, (\d+) from it", text)
        hands, refused = (int(over.group(1)), int(over.group(2))) if over else (0, 0)
        print(f"hands {hands}, frames {frames.group(1) if frames else '?'} to the client and "
              f"{frames.group(2) if frames else '?'} from it, refused {refused}")
        for line in text.splitlines():
            if "refused:" in line or "did not finish" in line or "FAIL" in line:
                print("  " + line)
        if server.returncode != 0:
            failures.append(f"the server ended with {server.returncode}")
        if hands < args.hands:
            failures.append(f"{hands} of {args.hands} hands finished")
        if refused:
            failures.append(f"{refused} frames refused")
        if client is not None and not alive(client) and not failures:
            failures.append("the client ended")
        base, last = memory.get(BASE_HAND), memory.get(max(memory, default=0))
        if args.hands > BASE_HAND and base and last:
            growth = last / base
            print(f"memory: {base} kB at hand {BASE_HAND}, {last} kB at hand {max(memory)} "
                  f"({(growth - 1) * 100:+.1f} %)")
            if growth > GROWTH_LIMIT:
                failures.append(f"resident memory grew {(growth - 1) * 100:.1f} % "
                                f"from hand {BASE_HAND} to hand {max(memory)}")
        for report in sorted(work.glob("asan*")) + sorted(work.glob("ubsan*")):
            failures.append(f"sanitizer report {report.name}:\n"
                            + report.read_text(errors="replace")[:4000])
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
        if args.keep or failures:
            print(f"logs in {work}")
        else:
            subprocess.run(["rm", "-rf", str(work)])
    for f in failures:
        print("FAIL:", f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
