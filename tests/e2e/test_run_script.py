#!/usr/bin/env python3
"""scripts/run as a person runs it, on programs already built (--prebuilt): a game against
the computer seats, played by the client itself when there is no display, a short scenario
played to its end (also on a virtual display), a client that fails, command lines refused
before anything starts, the props options passed to the hall (and the plug-in they build),
and the signals that stop it. Each run must leave no program and no temporary folder of its
own behind.

  test_run_script.py --binaries BUILD_DIR
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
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
    def setUp(self):
        # scripts/run's temporary folders go here, so that what it leaves is seen.
        self.tmp = tempfile.mkdtemp(prefix="run-script-test-")

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def start_script(self, *args, prefix=(), first_on_path=None):
        """scripts/run in a session of its own, with no display; its programs are looked for
        in the folder first_on_path first, when given."""
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", TMPDIR=self.tmp)
        if first_on_path:
            env["PATH"] = first_on_path + os.pathsep + env["PATH"]
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("TARMJ_HOSTED", None)
        return subprocess.Popen([*prefix, sys.executable, RUN, *args], cwd=ROOT, env=env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, start_new_session=True)

    def assert_nothing_left(self, sid, out):
        time.sleep(0.3)
        self.assertEqual(session_members(sid), [], out)
        self.assertEqual(os.listdir(self.tmp), [], out)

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

    def stop_when(self, ready, stop, *args):
        """scripts/run with ARGS, until its output makes ready(out) true; then stop(proc, out),
        and its output up to its end and the process."""
        proc = self.start_script(*args)
        out = ""
        try:
            while not ready(out):
                line = proc.stdout.readline()
                self.assertTrue(line, out)
                out += line
            stop(proc, out)
            rest, _ = proc.communicate(timeout=30)
            out += rest
        finally:
            if proc.poll() is None:
                os.killpg(proc.pid, 9)
                proc.wait()
        self.forget_run_folder(out)
        return proc, out

    def test_without_a_display_the_client_plays_a_game_by_itself(self):
        def once_it_plays(proc, out):
            # Nobody answers the offers but the client itself: its discard shows it plays.
            log = os.path.join(run_folder(out), "server.log")
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline and not self.client_discarded(log):
                time.sleep(0.5)
            self.assertTrue(self.client_discarded(log), out)
            proc.send_signal(signal.SIGTERM)

        proc, out = self.stop_when(lambda out: run_folder(out) is not None, once_it_plays,
                                   "--prebuilt", BINARIES, "--user", "tester")
        self.assertIn("a game: you against three computer seats", out)
        self.assertIn("the client plays by itself", out)
        self.assertEqual(proc.returncode, 130, out)
        self.assert_nothing_left(proc.pid, out)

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
        # Off screen nobody can click the table.
        self.assertIn("the table is open on a display nobody sees; the countdown plays", out)
        self.assertNotIn("click a tile", out)
        self.assertIn("the demo hand is over", out)
        self.assertLess(out.index("the table is open"), out.index("the demo hand is over"))
        self.assertNotIn("XDG_RUNTIME_DIR", out)
        self.assertEqual(left, [])
        self.assertEqual(os.listdir(self.tmp), [])

    def test_on_a_virtual_display_it_says_where_the_pictures_go(self):
        out, rc, left = self.run_script("--prebuilt", BINARIES, "--scenario", SCENARIO,
                                        "--screen", "800x600", "--user", "tester")
        self.assertEqual(rc, 0, out)
        self.assertIn("the table is open on a display nobody sees: a picture of its window "
                      "goes to build/run/", out)
        self.assertNotIn("click a tile", out)
        self.assertEqual(left, [])
        self.assertEqual(os.listdir(self.tmp), [])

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
            (["--screen", "10x10"], "--screen takes a size of at least 800x600"),
            (["--screen", "1024x599"], "--screen takes a size of at least 800x600"),
            (["--user"], "--user needs a value"),
            (["--scenario", os.path.join(ROOT, "no", "such.scn")], "cannot read the scenario"),
            # The hall's options that the demo sets itself.
            (["--port", "5000"], "--port is not taken here"),
            (["--command-line", "a$b$"], "--command-line is not taken here"),
            (["--link-dir", self.tmp], "--link-dir is not taken here"),
            (["--client", "/bin/true"], "--client is not taken here"),
            (["--no-client"], "--no-client is not taken here"),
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

    def test_the_props_options_reach_the_hall_and_build_the_plug_in(self):
        out, rc, left = self.run_script("--prebuilt", BINARIES, "--scenario", SCENARIO,
                                        "--verbose", "--user", "tester", "--props", "1",
                                        "--prop-arg", "2")
        self.assertEqual(rc, 0, out)
        started = [line for line in out.splitlines() if line.startswith("hall: started ")]
        self.assertEqual(len(started), 1, out)
        # The command line's last two fields: the props switch and the plug-in's argument.
        self.assertTrue(started[0].endswith("$1$2$"), started[0])
        self.assertEqual(left, [])

        # What the build is asked for, by a cmake of ours that fails the build (its words
        # are then in build/run-build.log).
        bin_dir = os.path.join(self.tmp, "bin")
        os.mkdir(bin_dir)
        calls = os.path.join(bin_dir, "calls")
        with open(os.path.join(bin_dir, "cmake"), "w") as f:
            f.write(f'#!/bin/sh\necho "$*" >> {calls}\n[ "$1" != --build ]\n')
        os.chmod(os.path.join(bin_dir, "cmake"), 0o755)
        for props, built in ((["--props", "1"], True), ([], False)):
            with self.subTest(props=props):
                if os.path.exists(calls):
                    os.remove(calls)
                proc = self.start_script(*props, first_on_path=bin_dir)
                out, _ = proc.communicate(timeout=60)
                self.assertEqual(proc.returncode, 1, out)
                self.assertIn("the build failed", out)
                with open(calls) as f:
                    build = [line.split() for line in f if line.startswith("--build")]
                self.assertEqual(len(build), 1, out)
                self.assertIn("tarmj", build[0])
                for target in ("tarmj_props", "plugin_pictures"):
                    self.assertEqual(target in build[0], built, build[0])
        shutil.rmtree(bin_dir)

    def test_signals_stop_it_once_and_leave_nothing(self):
        def timeout_does(proc):
            # timeout signals the command, then its whole group, which holds the command.
            proc.send_signal(signal.SIGTERM)
            os.killpg(proc.pid, signal.SIGTERM)

        def more_while_it_stops(proc):
            proc.send_signal(signal.SIGINT)
            for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
                time.sleep(0.2)
                proc.send_signal(sig)

        cases = [("SIGHUP", lambda proc: proc.send_signal(signal.SIGHUP)),
                 ("as timeout signals", timeout_does),
                 ("more while it stops", more_while_it_stops)]
        for name, send in cases:
            with self.subTest(name):
                proc, out = self.stop_when(lambda out: "the table is open" in out,
                                           lambda proc, _: send(proc), "--prebuilt", BINARIES,
                                           "--user", "tester")
                self.assertEqual(proc.returncode, 130, out)
                self.assertEqual(out.count("scripts/run: stopped"), 1, out)
                self.assertNotIn("Traceback", out)
                self.assertNotIn("the game is over", out)
                self.assert_nothing_left(proc.pid, out)


if __name__ == "__main__":
    ap = argparse.ArgumentParser()
    ap.add_argument("--binaries", required=True, help="the folder of tarmj and tarmj_hall")
    args, rest = ap.parse_known_args()
    BINARIES = os.path.abspath(args.binaries)
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)
