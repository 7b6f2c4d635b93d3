#!/usr/bin/env python3
"""Start-up and idle cost of the client against an empty Qt window, measured from outside.

Runs the release build's `tarmj` and `bench_empty_window` side by side, interleaved, each
against a local listener (the client also beside the stand-in hall), offscreen and, when
Xvfb exists, under an Xvfb of its own with the xcb platform, and prints medians and ratios:

  start -> connection   the client's TCP connection against the empty window's frame
  start -> login frame  and the wait between connection and login (four 50 ms ticks)
  idle                  CPU share and wakeups per second at a logged-in table, against the
                        empty window idling with a 50 ms timer that does nothing
  peak RSS              VmHWM of each process

With --sound it starts a PulseAudio of its own with a null sink and measures the client
idling while the start-up tune loops; run as root, it installs PulseAudio when missing.
Dependencies (all installed with --install-deps, as root):
"""
DEPENDENCIES = ["pulseaudio", "xvfb"]

import argparse
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

FRAME = 272
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tools", "xvfb"))
import xvfb as xvfb_display  # noqa: E402  (from the tools' folder above)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Listener:
    """Accepts one connection and notes when it came and when its first frame was whole."""

    def __init__(self):
        self.sock = socket.socket()
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(1)
        self.port = self.sock.getsockname()[1]
        self.accepted = None
        self.framed = None
        self.conn = None
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        self.sock.settimeout(20)
        try:
            conn, _ = self.sock.accept()
        except OSError:
            return
        self.accepted = time.monotonic()
        self.conn = conn
        got = 0
        conn.settimeout(20)
        try:
            while got < FRAME:
                data = conn.recv(FRAME - got)
                if not data:
                    return
                got += len(data)
        except OSError:
            return
        self.framed = time.monotonic()

    def wait(self, timeout=20):
        self.thread.join(timeout)

    def close(self):
        for s in (self.conn, self.sock):
            if s:
                s.close()


def client_line(port):
    fields = ["bench", "login", "127.0.0.1", str(port), "测试桌",
              "0", "", "0", "", "", "0", "", "", "0", "0"]
    return "".join(f + "$" for f in fields)


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def tasks(pid):
    try:
        return os.listdir(f"/proc/{pid}/task")
    except OSError:
        return []


def usage(pid):
    """(CPU seconds, context switches) summed over the process's threads."""
    cpu = 0.0
    switches = 0
    for tid in tasks(pid):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                cpu += int(f.read().split()[0]) / 1e9
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except OSError:
            pass
    return cpu, switches


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


class Env:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.link = os.path.join(work, "link")
        os.makedirs(self.link, mode=0o700, exist_ok=True)
        self.data = os.path.join(work, "data")
        os.makedirs(self.data, exist_ok=True)
        self.hall = None
        self.display = None
        self.xvfb = None

    def start_xvfb(self):
        """One X server for every xcb run, so its own start is not timed."""
        self.xvfb, self.display = xvfb_display.start((1024, 768))
        if self.display is None:
            sys.exit("Xvfb did not start")

    def environ(self, platform):
        env = dict(os.environ)
        env["QT_QPA_PLATFORM"] = platform
        if platform == "xcb":
            env["DISPLAY"] = self.display
        env["TARMJ_LINK_DIR"] = self.link
        env["XDG_DATA_HOME"] = self.data
        # A record folder of each start's own: none beside the program, none shared.
        env["TARMJ_DATA_DIR"] = tempfile.mkdtemp(prefix="data-", dir=self.work)
        if not self.args.sound:
            env["PULSE_SERVER"] = "unix:" + os.path.join(self.work, "no-pulse")
        return env

    def start_hall(self):
        self.hall = subprocess.Popen(
            [self.args.hall, "--no-client", "--link-dir", self.link],
            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.3)

    def stop_hall(self):
        if self.xvfb:
            stop(self.xvfb)
        if self.hall:
            self.hall.stdin.close()
            stop(self.hall)


def run_start(env, platform, which):
    """One start-up: seconds from the spawn to the connection and to the first frame, and
    the peak RSS a moment later."""
    lis = Listener()
    if which == "client":
        cmd = [env.args.tarmj, client_line(lis.port)]
    else:
        cmd = [env.args.empty, str(lis.port)]
    t0 = time.monotonic()
    proc = subprocess.Popen(cmd, env=env.environ(platform), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    lis.wait(20)
    result = None
    if lis.accepted and lis.framed:
        result = (lis.accepted - t0, lis.framed - t0)
    stop(proc)
    lis.close()
    return result


def run_idle(env, which, seconds):
    """CPU share (% of a core) and wakeups per second over `seconds` after settling, and
    the peak RSS."""
    work = env.work
    if which == "client":
        port_file = os.path.join(work, "port")
        if os.path.exists(port_file):
            os.remove(port_file)
        server = subprocess.Popen(
            [sys.executable, os.path.join(ROOT, "tools/server/tarmj_server.py"),
             "--scenario", os.path.join(HERE, "idle_table.scn"), "--port-file", port_file,
             "--timeout", "900"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(port_file) and open(port_file).read().strip():
                break
            time.sleep(0.05)
        port = int(open(port_file).read())
        proc = subprocess.Popen([env.args.tarmj, client_line(port)],
                                env=env.environ("offscreen"),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    else:
        server = None
        lis = Listener()
        proc = subprocess.Popen([env.args.empty, str(lis.port), "--timer50"],
                                env=env.environ("offscreen"),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(env.args.settle)
    cpu0, sw0 = usage(proc.pid)
    t0 = time.monotonic()
    time.sleep(seconds)
    cpu1, sw1 = usage(proc.pid)
    t1 = time.monotonic()
    rss = peak_rss_mb(proc.pid)
    alive = proc.poll() is None
    stop(proc)
    if server:
        stop(server)
    else:
        lis.close()
    if not alive:
        return None
    return (100 * (cpu1 - cpu0) / (t1 - t0), (sw1 - sw0) / (t1 - t0), rss)


def start_pulse(work):
    runtime = os.path.join(work, "pulse")
    os.makedirs(runtime, exist_ok=True)
    sock = os.path.join(runtime, "native")
    env = dict(os.environ, PULSE_RUNTIME_PATH=runtime, HOME=work)
    proc = subprocess.Popen(
        ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
         "--use-pid-file=no", "--system=no", "--log-target=stderr",
         "--load=module-null-sink sink_name=bench",
         f"--load=module-native-protocol-unix auth-anonymous=1 socket={sock}"],
        env=env, stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "pulse.log"), "w"))
    for _ in range(100):
        if os.path.exists(sock):
            break
        time.sleep(0.05)
    else:
        stop(proc)
        raise SystemExit("PulseAudio did not start: see " + os.path.join(work, "pulse.log"))
    os.environ["PULSE_SERVER"] = "unix:" + sock
    return proc


def med(xs):
    return statistics.median(xs) if xs else float("nan")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "release"),
                    help="release build folder with tarmj, tarmj_hall and bench_empty_window")
    ap.add_argument("--runs", type=int, default=9, help="start-ups of each program")
    ap.add_argument("--idle", type=float, default=10, help="seconds of idle measured")
    ap.add_argument("--idle-runs", type=int, default=3)
    # The login is followed by two or three seconds of pictures decoded ahead.
    ap.add_argument("--settle", type=float, default=5, help="seconds before idle is measured")
    ap.add_argument("--sound", action="store_true",
                    help="measure the looping tune with a PulseAudio of the bench's own")
    ap.add_argument("--no-xcb", action="store_true", help="offscreen only")
    ap.add_argument("--skip-start", action="store_true", help="idle figures only")
    ap.add_argument("--install-deps", action="store_true",
                    help="apt-get install what is missing (" + " ".join(DEPENDENCIES) + ")")
    args = ap.parse_args()
    args.tarmj = os.path.join(args.build, "tarmj")
    args.hall = os.path.join(args.build, "tarmj_hall")
    args.empty = os.path.join(args.build, "bench_empty_window")
    for exe in (args.tarmj, args.hall, args.empty):
        if not os.access(exe, os.X_OK):
            raise SystemExit(f"missing {exe}: build the release tree first "
                             "(cmake --build <dir> --target tarmj tarmj_hall bench_empty_window)")
    if args.install_deps:
        missing = [p for p, exe in (("pulseaudio", "pulseaudio"), ("xvfb", "Xvfb"))
                   if not shutil.which(exe)]
        if missing:
            subprocess.run(["apt-get", "install", "-y"] + missing, check=True)

    work = tempfile.mkdtemp(prefix="tarmj-bench-")
    pulse = None
    env = Env(args, work)
    try:
        if args.sound:
            if not shutil.which("pulseaudio") and os.geteuid() == 0:
                print("installing pulseaudio for --sound", file=sys.stderr)
                subprocess.run(["apt-get", "install", "-y", "pulseaudio"], check=True,
                               stdout=subprocess.DEVNULL)
            if not shutil.which("pulseaudio"):
                raise SystemExit("--sound needs pulseaudio: apt-get install pulseaudio")
            pulse = start_pulse(work)
        env.start_hall()
        platforms = ["offscreen"]
        if not args.no_xcb and shutil.which("Xvfb"):
            env.start_xvfb()
            platforms.append("xcb")
        if not args.skip_start:
            for platform in platforms:
                conn, login, empty = [], [], []
                ratios = []
                for _ in range(args.runs):
                    e = run_start(env, platform, "empty")
                    c = run_start(env, platform, "client")
                    if e:
                        empty.append(e[1])
                    if c:
                        conn.append(c[0])
                        login.append(c[1])
                    if e and c:
                        ratios.append(c[0] / e[1])
                print(f"[{platform}] start -> frame, empty window: {1000 * med(empty):6.1f} ms "
                      f"({len(empty)} runs)")
                print(f"[{platform}] start -> connection, client: {1000 * med(conn):6.1f} ms, "
                      f"ratio {med(ratios):.2f}x (pairwise median)")
                print(f"[{platform}] start -> login frame, client: {1000 * med(login):6.1f} ms, "
                      f"of which connection -> login {1000 * (med(login) - med(conn)):6.1f} ms")
        e_cpu, e_wake, e_rss, c_cpu, c_wake, c_rss = [], [], [], [], [], []
        for _ in range(args.idle_runs):
            e = run_idle(env, "empty", args.idle)
            c = run_idle(env, "client", args.idle)
            if e:
                e_cpu.append(e[0]); e_wake.append(e[1]); e_rss.append(e[2])
            if c:
                c_cpu.append(c[0]); c_wake.append(c[1]); c_rss.append(c[2])
        label = "idle with the tune looping" if args.sound else "idle at a logged-in table"
        print(f"[{label}] empty window + 50 ms timer: {med(e_cpu):.2f} % of a core, "
              f"{med(e_wake):.1f} wakeups/s")
        print(f"[{label}] client: {med(c_cpu):.2f} % of a core "
              f"({med(c_cpu) / med(e_cpu):.2f}x), {med(c_wake):.1f} wakeups/s")
        print(f"[peak RSS] empty window {med(e_rss):.1f} MB, client {med(c_rss):.1f} MB "
              f"({med(c_rss) / med(e_rss):.2f}x)")
    finally:
        env.stop_hall()
        if pulse:
            stop(pulse)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
