#!/usr/bin/env python3
"""scripts/run as a person runs it, on programs already built (--prebuilt): a game against
the computer seats, played by the client itself when there is no display, a short scenario
played to its end, a client that fails, and command lines refused before anything starts.
Each run must leave no program of its own behind.

  test_run_script.py --binaries BUILD_DIR
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import time
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RUN = os.path.join(ROOT, "scripts", "run")
SCENARIO = os.path.join(ROOT, "tests", "scenarios", "run_script.scn")
BINARIES = None


def session_members(sid):
    """The live programs of a session (zombies count as ended)."""
    left = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                head, tail = f.read().rsplit(") ", 1)
        except OSError:
            continue
        fields = tail.split()
        if int(fields[3]) == sid and fields[0] != "Z":
            left.append(head.split(" (", 1)[1])
    return left


def run_folder(out):
    """The run's folder that scripts/run names in its output, or None."""
    marker = "are in build/run/"
    for line in out.splitlines():
        if marker in line:
            name = line.split(marker, 1)[1].strip().rstrip("/")
            return os.path.join(ROOT, "build", "run", name)
    return None


class RunScript(unittest.TestCase):
    def start_script(self, *args):
        """scripts/run in a session of its own, with no display."""
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("TARMJ_HOSTED", None)
        return subprocess.Popen([sys.executable, RUN, *args], cwd=ROOT, env=env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, start_new_session=True)

    def run_script(self, *args, timeout=90):
        """Runs scripts/run in a session of its own; its output, exit status and whatever
        of that session still runs afterwards."""
        proc = self.start_script(*args)
        try:
            out, _ = proc.communicate(timeout=timeout)
        finally:
            if proc.poll() is None:
                os.killpg(proc.pid, 9)
                proc.wait()
        time.sleep(0.3)
        left = session_members(proc.pid)
        self.forget_run_folder(out)
        return out, proc.returncode, left

    def forget_run_folder(self, out):
        folder = run_folder(out)
        if folder:
            shutil.rmtree(folder, ignore_errors=True)

    def test_without_a_display_the_client_plays_a_game_by_itself(self):
        proc = self.start_script("--prebuilt", BINARIES, "--user", "tester")
        out = ""
        try:
            while run_folder(out) is None:
                line = proc.stdout.readline()
                self.assertTrue(line, out)
                out += line
            # Nobody answers the offers but the client itself: its discard shows it plays.
            log = os.path.join(run_folder(out), "server.log")
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline and not self.client_discarded(log):
                time.sleep(0.5)
            self.assertTrue(self.client_discarded(log), out)
            proc.send_signal(signal.SIGTERM)
            rest, _ = proc.communicate(timeout=20)
            out += rest
        finally:
            if proc.poll() is None:
                os.killpg(proc.pid, 9)
                proc.wait()
        time.sleep(0.3)
        left = session_members(proc.pid)
        self.forget_run_folder(out)
        self.assertIn("a game: you against three computer seats", out)
        self.assertIn("the client plays by itself", out)
        self.assertEqual(proc.returncode, 130, out)
        self.assertEqual(left, [])

    @staticmethod
    def client_discarded(log):
        try:
            with open(log, encoding="utf-8") as f:
                return "c1 recv CMD_DISCARD" in f.read()
        except OSError:
            return False

    def test_a_scenario_played_out_ends_the_demo_with_success(self):
        out, rc, left = self.run_script("--prebuilt", BINARIES, "--scenario", SCENARIO,
                                        "--user", "tester")
        self.assertEqual(rc, 0, out)
        self.assertIn("click a tile of your hand to discard it", out)
        self.assertIn("Ctrl-C here, or closing the window, stops the demo", out)
        self.assertIn("the demo hand is over", out)
        self.assertLess(out.index("click a tile"), out.index("the demo hand is over"))
        self.assertNotIn("XDG_RUNTIME_DIR", out)
        self.assertEqual(left, [])

    def test_a_failing_client_fails_the_run_and_says_why(self):
        out, rc, left = self.run_script("--prebuilt", BINARIES, "--scenario", SCENARIO,
                                        "--user", "张三")
        self.assertEqual(rc, 1, out)
        self.assertIn('tarmj: start-up: the user name "张三" does not fit the login frame', out)
        self.assertIn("the client failed (exit status 1)", out)
        self.assertNotIn("the demo hand is over", out)
        self.assertEqual(left, [])

    def test_a_bad_command_line_starts_nothing(self):
        cases = [
            (["--bogus"], "unknown option --bogus"),
            (["--screen", "big"], "--screen takes a size WxH"),
            (["--user"], "--user needs a value"),
            (["--scenario", os.path.join(ROOT, "no", "such.scn")], "cannot read the scenario"),
        ]
        for args, words in cases:
            with self.subTest(args=args):
                start = time.monotonic()
                out, rc, left = self.run_script("--prebuilt", BINARIES, *args)
                self.assertEqual(rc, 2, out)
                self.assertIn(words, out)
                self.assertNotIn("this run's logs", out)
                self.assertLess(time.monotonic() - start, 5)
                self.assertEqual(left, [])


if __name__ == "__main__":
    ap = argparse.ArgumentParser()
    ap.add_argument("--binaries", required=True, help="the folder of tarmj and tarmj_hall")
    args, rest = ap.parse_known_args()
    BINARIES = os.path.abspath(args.binaries)
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)
