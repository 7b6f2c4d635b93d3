#!/usr/bin/env python3
"""End-to-end runs of the real client started by the stand-in hall against the
stand-in game server on loopback, offscreen. One run per case:

  login      the hall sees 0x16 while the client connects, its restore at
             start-up and 0x303 once the server admits the login
  hall-gone  the hall is killed; when the server drops the link the client
             looks for the hall, finds it gone and ends
  reconnect  the server drops an admitted link; the client reconnects by
             itself with the last token (the server's scenario checks it)

Every process gets its own window-link directory, so runs may go in parallel.
Standard library only.
"""

import argparse
import os
import queue
import signal
import subprocess
import sys
import tempfile
import threading
import time

DEADLINE = 60.0  # seconds; generous for sanitizer builds on a busy machine


class Run:
    def __init__(self, args, scenario, link_dir):
        self.args = args
        self.env = dict(os.environ, TARMJ_LINK_DIR=link_dir, QT_QPA_PLATFORM="offscreen")
        self.lines = queue.Queue()
        self.seen = []
        self.client_pid = None
        port_file = os.path.join(link_dir, "port")
        self.server_log = os.path.join(link_dir, "server.log")
        self.server = subprocess.Popen(
            [sys.executable, args.server, "--scenario", scenario, "--port", "0",
             "--port-file", port_file, "--log", self.server_log, "--timeout", "60"],
            env=self.env, stdout=subprocess.DEVNULL)
        end = time.monotonic() + DEADLINE
        while not os.path.exists(port_file):
            if time.monotonic() > end or self.server.poll() is not None:
                raise AssertionError("the stand-in server did not start")
            time.sleep(0.05)
        with open(port_file) as f:
            port = f.read().strip()
        self.hall = subprocess.Popen(
            [args.hall, "--client", args.tarmj, "--port", port, "--user", "tester",
             "--login", "secret"],
            env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.hall.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def expect(self, prefix, within=DEADLINE):
        """The next hall line that starts with prefix; earlier ones are passed over."""
        end = time.monotonic() + within
        while True:
            left = end - time.monotonic()
            if left <= 0:
                raise AssertionError(f"the hall never printed {prefix!r}; it printed {self.seen}")
            try:
                line = self.lines.get(timeout=left)
            except queue.Empty:
                continue
            if line is None:
                raise AssertionError(f"the hall ended before {prefix!r}; it printed {self.seen}")
            self.seen.append(line)
            if line.startswith("started "):
                self.client_pid = int(line.split()[1])
            if line.startswith(prefix):
                return line

    def client_alive(self):
        try:
            os.kill(self.client_pid, 0)
        except ProcessLookupError:
            return False
        # The hall reaps the client; once the hall is gone the client is a zombie of
        # init at worst, which /proc shows as state Z.
        try:
            with open(f"/proc/{self.client_pid}/stat") as f:
                return f.read().split(") ")[1][0] != "Z"
        except OSError:
            return False

    def server_result(self, within=DEADLINE):
        try:
            return self.server.wait(timeout=within)
        except subprocess.TimeoutExpired:
            return None

    def close(self):
        if self.client_pid and self.client_alive():
            os.kill(self.client_pid, signal.SIGKILL)
        for p in (self.hall, self.server):
            if p.poll() is None:
                p.kill()
            p.wait()


def case_login(run):
    run.expect("started ")
    run.expect("recv 0x112 restore")
    run.expect("recv 0x16")
    run.expect("recv 0x303")
    assert run.server_result() == 0, "the server's scenario failed"


def case_hall_gone(run):
    run.expect("started ")
    run.expect("recv 0x16")
    run.hall.kill()
    run.hall.wait()
    end = time.monotonic() + DEADLINE
    while run.client_alive():
        if time.monotonic() > end:
            raise AssertionError("the client kept running without its hall")
        time.sleep(0.1)


def case_reconnect(run):
    run.expect("started ")
    run.expect("recv 0x303")
    result = run.server_result()
    assert result == 0, f"the server's scenario failed ({result}); see its log"
    assert run.client_alive(), "the client ended instead of reconnecting"


CASES = {
    "login": (case_login, "login_accepted.scn"),
    "hall-gone": (case_hall_gone, "drop_link.scn"),
    "reconnect": (case_reconnect, "reconnect_accepted.scn"),
}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tarmj", required=True)
    ap.add_argument("--hall", required=True)
    ap.add_argument("--server", required=True)
    ap.add_argument("--scenarios", required=True)
    ap.add_argument("case", choices=sorted(CASES))
    args = ap.parse_args()
    check, scenario = CASES[args.case]
    with tempfile.TemporaryDirectory(prefix="tarmj-e2e-") as link_dir:
        run = Run(args, os.path.join(args.scenarios, scenario), link_dir)
        try:
            check(run)
        except AssertionError as e:
            print(f"FAIL {args.case}: {e}", file=sys.stderr)
            with open(run.server_log) as f:
                sys.stderr.write(f.read())
            return 1
        finally:
            run.close()
    print(f"ok {args.case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
