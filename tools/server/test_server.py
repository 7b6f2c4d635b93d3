#!/usr/bin/env python3
"""Tests of the stand-in server: frame fields, scenario parsing, and the
server process against a small client on loopback."""

import os
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import tarmj_server as srv  # noqa: E402

SERVER = HERE / "tarmj_server.py"
SCENARIOS = HERE.parent.parent / "tests" / "scenarios"


def frame_with(instr, at):
    """A frame written by hand: zeros, the instruction, bytes at offsets."""
    f = bytearray(272)
    f[2], f[3] = instr >> 8, instr & 0xFF
    for off, hex_text in at.items():
        data = bytes.fromhex(hex_text)
        f[off:off + len(data)] = data
    return bytes(f)


def parsed_send(line):
    (st,) = srv.parse_scenario(line)
    return srv.build_frame(st.instr, st.patches)


class FrameFields(unittest.TestCase):
    CASES = [
        ("send 2 value0=-1", 2, {8: "FFFF"}),
        ("send 2 value0=300", 2, {8: "012C"}),
        ("send 2 value3=-32768", 2, {14: "8000"}),
        ("send 2 value3=0x4045", 2, {14: "4045"}),
        ("send 4 type=2 seat=4 extra=0x7", 4, {5: "020407"}),
        ("send 263", 263, {}),
        ('send CHAT body[16]=gbk:"张三说道: 好"', 19,
         {16: "D5C5C8FDCBB5B5C03A20BAC3"}),
        ('send LOGIN bytes[14]=1 bytes[16]=ascii:"tester" bytes[32]=ascii:"secret"',
         18, {14: "01", 16: "746573746572", 32: "736563726574"}),
        ("send 18 token=12 34", 18, {260: "1234"}),
        ("send 18 token=hex:ABCD", 18, {260: "ABCD"}),
        ("send 16 tail[268]=le32:384", 16, {268: "80010000"}),
        ("send 20 bytes[80]=le64:10000 bytes[152]=le32:-1", 20,
         {80: "1027000000000000", 152: "FFFFFFFF"}),
        ("send 1 bytes[20]=u8:1 4 hex:AA BB le16:258", 1, {20: "0104AABB0201"}),
        ("send 1 bytes[20]=be16:258 zeros:2 u8:7", 1, {20: "0102000007"}),
        ('send 22 body[16:20]=ascii:"ab"', 22, {16: "6162"}),
        (r'send 19 body[16]=ascii:"a\"b\\c"', 19, {16: "6122625C63"}),
        ("send 18 body[16]=ascii:\"x#y\" # a comment", 18, {16: "782379"}),
        ("send 18 bytes[16]=1 bytes[16]=2", 18, {16: "02"}),
    ]

    def test_send_builds_the_whole_frame(self):
        for line, instr, at in self.CASES:
            with self.subTest(line=line):
                self.assertEqual(parsed_send(line).hex(" "),
                                 frame_with(instr, at).hex(" "))

    def test_expect_checks_only_named_fields_and_ranges_demand_zeros(self):
        login = frame_with(18, {14: "01", 16: "746573746572", 32: "736563726574"})
        cases = [
            ('expect LOGIN bytes[16]=ascii:"tester"', []),
            ('expect LOGIN bytes[16]=ascii:"test"', []),
            ('expect LOGIN bytes[16:32]=ascii:"tester"', []),
            ('expect LOGIN bytes[16:32]=ascii:"test"', ["bytes[16:32]"]),
            ("expect LOGIN value3=256 token=00 00 seat=0", []),
            ("expect LOGIN value3=1", ["value3", "(1 vs 256)"]),
            ("expect LOGIN tail[262:272]=0", []),
            ("expect LOGIN tail[268]=le32:1", ["tail[268]"]),
        ]
        for line, words in cases:
            with self.subTest(line=line):
                (st,) = srv.parse_scenario(line)
                problems = " ".join(srv.check_patches(login, st.patches))
                if not words:
                    self.assertEqual(problems, "")
                for w in words:
                    self.assertIn(w, problems)

    def test_exact_and_raw_forms_agree(self):
        raw, exact = srv.parse_scenario(
            "expect-raw 00 00 00 12 00 00 00 00 00 00 00 00 00 00 01 00 \\\n"
            "           74 65 73 74 65 72 ...\n"
            'expect-exact LOGIN bytes[14]=1 bytes[16]=ascii:"tester"\n')
        self.assertEqual(raw.frame, exact.frame)
        other = bytearray(raw.frame)
        other[17] = 0x45
        other[261] = 1
        self.assertEqual(srv.check_exact(bytes(other), raw.frame),
                         ["bytes[17:18]: expected 65, got 45",
                          "bytes[261:262]: expected 00, got 01"])

    def test_last_copies_the_field_from_the_frame_the_last_expect_matched(self):
        last = frame_with(2, {5: "010408", 14: "4045", 16: "DEADBEEF", 260: "ABCD",
                              268: "01020304"})
        cases = [
            # An own discard echoed: the tile as the client sent it.
            ("send DISCARD seat=4 value3=last", 2, {6: "04", 14: "4045"}),
            ("send 2 type=last seat=last extra=last", 2, {5: "010408"}),
            ("send 2 bytes[17]=last", 2, {17: "AD"}),
            ("send 2 body[16:19]=last", 2, {16: "DEADBE"}),
            ("send 2 tail[268:272]=last token=last", 2, {260: "ABCD", 268: "01020304"}),
            # Fields still overwrite each other in their order.
            ("send 2 value3=last value3=7", 2, {14: "0007"}),
            ("send 2 value3=7 value3=last", 2, {14: "4045"}),
        ]
        for line, instr, at in cases:
            with self.subTest(line=line):
                (st,) = srv.parse_scenario(line)
                self.assertEqual(srv.build_frame(st.instr, st.patches, last).hex(" "),
                                 frame_with(instr, at).hex(" "))
        (st,) = srv.parse_scenario("send DISCARD value3=last")
        with self.assertRaisesRegex(srv.Failure, "value3=last: no expect has matched"):
            srv.build_frame(st.instr, st.patches, None)

    def test_describe_frame(self):
        cases = [
            (frame_with(18, {14: "01", 16: "746573746572"}), True,
             ["CMD_LOGIN(18)", "values=0,0,0,256", '@16: 74 65 73 74 65 72 "tester"',
              "token=00 00", "tail=0"]),
            (frame_with(18, {14: "0001", 260: "1234"}), False,
             ["INS_LOGIN_RESULT(18)", "values=0,0,0,1", "token=12 34"]),
            (frame_with(16, {6: "04"}), True, ["CMD_LEAVE(16)", "seat=4"]),
            (frame_with(16, {14: "0001"}), True, ["CMD_READY(16)"]),
            (frame_with(28, {268: "80010000"}), True, ["CMD_RECONNECT(28)", "(id 384)"]),
            (frame_with(22, {16: "D5C5C8FD", 40: "FF"}), False,
             ['@16: D5 C5 C8 FD "张三"', "@40: FF"]),
            (frame_with(7, {0: "01"}), False, ["INS_OPERATION(7)", "odd-header=[0]=01"]),
        ]
        for frame, from_client, words in cases:
            line = srv.describe_frame(frame, from_client)
            for w in words:
                with self.subTest(word=w):
                    self.assertIn(w, line)


class ScenarioParsing(unittest.TestCase):
    def test_instruction_names(self):
        cases = {"LOGIN": 18, "cmd_login": 18, "KEEPALIVE": 24, "LEAVE": 16,
                 "READY": 16, "INS_LOGIN_RESULT": 18, "RECONNECT_RESULT": 29,
                 "TABLE_SNAPSHOT": 40, "PLAYER_COINS": 92, "0x2D": 45, "7": 7,
                 "CMD_RECONNECT": 28, "QUIT_NOTICE": 22}
        for name, num in cases.items():
            with self.subTest(name=name):
                self.assertEqual(srv.parse_instruction(name), num)

    def test_statements_and_nesting(self):
        sts = srv.parse_scenario(
            "# comment\n\naccept 1 within=500\nclient 1\nrepeat 2 {\n"
            "  send 24 chunks=100,72\n  repeat 3 {\n    pause 5\n  }\n}\n"
            "expect-none 100\nhold 50\nwait-close within=20\nclose\nnote hello there\n")
        self.assertEqual([s.kind for s in sts],
                         ["accept", "client", "repeat", "expect-none", "hold",
                          "wait-close", "close", "note"])
        self.assertEqual((sts[0].number, sts[0].ms), (1, 500))
        rep = sts[2]
        self.assertEqual((rep.number, [s.kind for s in rep.body]), (2, ["send", "repeat"]))
        self.assertEqual(rep.body[0].chunks, [100, 72])
        self.assertEqual(rep.body[1].body[0].ms, 5)
        self.assertEqual(sts[7].note, "hello there")

    def test_bad_lines_name_their_line(self):
        cases = [
            "send 18 value0=70000", "send 18 value4=1", "send 18 body[0]=1",
            "send 18 bytes[270]=le32:1", "send 18 token=12", "send 18 token=12 34 56",
            'send 18 body[16]=gbk:"abc', "send NOPE", "send",
            "expect 18 bytes[16:18]=hex:01 02 03", "expect-raw 00 00",
            "expect-raw 00 ... 00", "send 18 bytes[16]=http://x",
            'send 18 bytes[16]=ascii:"张"', "send 18 bytes[16]=u8:256",
            "pause -1", "pause", "frobnicate", "repeat 2 {", "}",
            "send 18 within=5", "send 18 chunks=300", "send 18 stray",
            "send 18 bytes[16]=hex:ABC", "accept 1 2", "control", "control # nothing",
            "expect-hall recv", 'expect-hall ""', 'expect-hall "a" "b"', "expect-data info.vx",
            "sync now",
            'expect-data ../x "a"', 'expect-data .. "a"',
            "expect DISCARD value3=last", "expect-exact 2 seat=last", "send 2 value4=last",
            "send 2 bytes[300]=last", "send 2 bytes[20:20]=last", "send 2 value3=last 1",
        ]
        for line in cases:
            with self.subTest(line=line):
                with self.assertRaisesRegex(srv.ScenarioError, r"^line 3: "):
                    srv.parse_scenario("# a\n\n" + line + "\n")

    def test_control_sends_the_words_after_it(self):
        sts = srv.parse_scenario('control shot  login # taken\nrepeat 1 {\n control x\n}\n')
        self.assertEqual((sts[0].kind, sts[0].command), ("control", "shot login"))
        self.assertTrue(srv.uses(sts[1:], "control"))
        self.assertFalse(srv.uses(srv.parse_scenario("note control\n"), "control"))

    def test_the_client_events_outside_the_link(self):
        sts = srv.parse_scenario('expect-hall "recv 0x467" within=30000\n'
                                 'expect-data info.vx "[juNum:1]"\n')
        self.assertEqual([(st.kind, st.file, st.wanted, st.ms) for st in sts],
                         [("expect-hall", "", "recv 0x467", 30000),
                          ("expect-data", "info.vx", "[juNum:1]", None)])
        self.assertTrue(srv.uses(srv.parse_scenario('repeat 1 {\n expect-hall "x"\n}\n'),
                                 "expect-hall"))

    def test_shipped_scenarios_parse(self):
        files = sorted(SCENARIOS.glob("*.scn"))
        self.assertTrue(files)
        for path in files:
            with self.subTest(path=path.name):
                self.assertTrue(srv.parse_scenario(path.read_text(encoding="utf-8")))


def login_frame(name=b"tester", secret=b"secret", token=b"\0\0"):
    f = bytearray(272)
    f[3], f[14] = 18, 1
    f[16:16 + len(name)] = name
    f[32:32 + len(secret)] = secret
    f[260:262] = token
    return bytes(f)


def recv_frame(sock):
    buf = b""
    while len(buf) < 272:
        chunk = sock.recv(272 - len(buf))
        if not chunk:
            raise ConnectionError("server closed the link")
        buf += chunk
    return buf


def run_scenario_server(scenario, act, args, timeout):
    """Runs the server on the scenario, with args in which TMP stands for a fresh folder,
    while act(tmp) plays what the test stands in for; the exit status, standard error, the
    frame log and what act returned."""
    with tempfile.TemporaryDirectory() as tmp:
        scn, log = os.path.join(tmp, "s.scn"), os.path.join(tmp, "log")
        Path(scn).write_text(scenario, encoding="utf-8")
        proc = subprocess.Popen(
            [sys.executable, str(SERVER), "--scenario", scn, "--log", log,
             *(a.replace("TMP", tmp) for a in args)],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        got = None
        try:
            got = act(tmp)
            _, err = proc.communicate(timeout=timeout)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        text = Path(log).read_text(encoding="utf-8") if os.path.exists(log) else ""
        return proc.returncode, err, text, got


class ServerProcess(unittest.TestCase):
    def run_server(self, scenario, client, *args):
        with tempfile.TemporaryDirectory() as tmp:
            scn, port_file, log = (os.path.join(tmp, n) for n in ("s.scn", "port", "log"))
            Path(scn).write_text(scenario, encoding="utf-8")
            proc = subprocess.Popen(
                [sys.executable, str(SERVER), "--scenario", scn, "--port", "0",
                 "--port-file", port_file, "--log", log, *args],
                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            try:
                deadline = time.monotonic() + 5
                while not os.path.exists(port_file):
                    self.assertLess(time.monotonic(), deadline, "server did not start")
                    time.sleep(0.01)
                port = int(Path(port_file).read_text())
                with socket.create_connection(("127.0.0.1", port), timeout=5) as sock:
                    client(sock)
                _, err = proc.communicate(timeout=5)
            finally:
                if proc.poll() is None:
                    proc.kill()
                    proc.wait()
            return proc.returncode, err, Path(log).read_text(encoding="utf-8")

    def test_round_trip(self):
        scenario = """
accept 1
expect LOGIN bytes[16:32]=ascii:"tester" token=00 00
send LOGIN_RESULT value3=1 value1=0x1F body[16]=ascii:"http://example.invalid/ad" token=12 34
expect-exact KEEPALIVE seat=4 token=12 34
wait-close
"""
        got = {}

        def client(sock):
            keepalive = bytearray(272)
            keepalive[3] = 24
            sock.sendall(keepalive)         # skipped while the login is awaited
            frame = login_frame()
            sock.sendall(frame[:100])       # a split arrival is not a short frame
            time.sleep(0.05)
            sock.sendall(frame[100:])
            got["answer"] = recv_frame(sock)
            keepalive[6], keepalive[260:262] = 4, got["answer"][260:262]
            sock.sendall(keepalive)

        rc, err, log = self.run_server(scenario, client)
        self.assertEqual(rc, 0, err + log)
        self.assertEqual(got["answer"], frame_with(
            18, {10: "001F", 14: "0001", 16: b"http://example.invalid/ad".hex(),
                 260: "1234"}))
        self.assertIn("c1 recv CMD_LOGIN(18)", log)
        self.assertIn('"http://example.invalid/ad"', log)
        self.assertIn("scenario complete", log)

    def test_send_echoes_what_the_client_sent(self):
        scenario = """
accept 1
expect LOGIN
expect DISCARD seat=4
send DISCARD seat=4 value3=last token=12 34
expect DISCARD
send DISCARD seat=4 value3=last token=12 34
"""
        got = []

        def client(sock):
            sock.sendall(login_frame())
            for tile in ("4045", "4013"):
                sock.sendall(frame_with(2, {6: "04", 14: tile}))
                got.append(recv_frame(sock))

        rc, err, log = self.run_server(scenario, client)
        self.assertEqual(rc, 0, err + log)
        self.assertEqual([f.hex(" ") for f in got],
                         [frame_with(2, {6: "04", 14: tile, 260: "1234"}).hex(" ")
                          for tile in ("4045", "4013")])

    def test_failures_exit_non_zero(self):
        def send_login(sock):
            sock.sendall(login_frame())
            time.sleep(0.3)

        def partial(sock):
            sock.sendall(bytes(100))

        cases = [
            ('accept\nexpect LOGIN bytes[16]=ascii:"other"\n', send_login, (),
             ['line 2', 'bytes[16]: expected 6F 74 68 65 72, got 74 65 73 74 65 \"teste\"']),
            ("accept\nexpect CHAT\n", send_login, (),
             ["line 2", "instruction: expected CMD_CHAT(19), got CMD_LOGIN(18)"]),
            ("accept\nexpect LOGIN\nexpect CHAT\n", send_login, ("--timeout", "0.2"),
             ["line 3", "timed out", "CMD_CHAT(19)"]),
            ("accept\nexpect-none 1000\n", send_login, (),
             ["line 2", "unexpected frame: CMD_LOGIN(18)"]),
            ("accept\npause 20000\n", partial, (),
             ["rejected: 100 bytes at a frame boundary"]),
            ("accept\nsend DISCARD value3=last\n", send_login, (),
             ["line 2", "value3=last: no expect has matched a frame yet"]),
        ]
        for scenario, client, args, words in cases:
            with self.subTest(scenario=scenario):
                start = time.monotonic()
                rc, err, log = self.run_server(scenario, client, *args)
                self.assertEqual(rc, 1, err + log)
                # Well before the scenario's 20 s pause, with room for a loaded machine's start-up.
                self.assertLess(time.monotonic() - start, 10)
                for w in words:
                    self.assertIn(w, log)
                self.assertIn("FAIL", err)


class Linger(unittest.TestCase):
    def test_the_end_is_told_before_the_link_closes_and_the_client_closes_it(self):
        with tempfile.TemporaryDirectory() as tmp:
            scn = os.path.join(tmp, "s.scn")
            Path(scn).write_text("accept\nexpect LOGIN\n", encoding="utf-8")
            proc = subprocess.Popen(
                [sys.executable, str(SERVER), "--scenario", scn, "--log",
                 os.path.join(tmp, "log"), "--linger", "10"],
                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            try:
                port = int(proc.stdout.readline())
                with socket.create_connection(("127.0.0.1", port), timeout=5) as sock:
                    sock.sendall(login_frame())
                    self.assertEqual(proc.stdout.readline(), "scenario over\n")
                    # Still open: nothing but a close of the client's own ends it.
                    time.sleep(0.3)
                    self.assertIsNone(proc.poll())
                    sock.sendall(bytes(272))
                start = time.monotonic()
                proc.wait(timeout=5)
                self.assertLess(time.monotonic() - start, 2)
                self.assertEqual(proc.returncode, 0)
            finally:
                if proc.poll() is None:
                    proc.kill()
                proc.communicate()


class ControlStatement(unittest.TestCase):
    """`control TEXT` against a socket that a stand-in client binds late, or never."""

    def run_server(self, scenario, *args, bind=None, timeout=5):
        """CONTROL in args stands for the control socket's path, which bind(tmp, path)
        binds as the client would."""
        def act(tmp):
            return bind(tmp, os.path.join(tmp, "control")) if bind else []

        return run_scenario_server(scenario, act, [a.replace("CONTROL", "TMP/control")
                                                   for a in args], timeout)

    def test_each_text_goes_as_one_datagram_once_the_socket_is_bound(self):
        def bind_late(tmp, ctl):
            time.sleep(0.4)                 # the server waits meanwhile
            with socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM) as sock:
                sock.bind(ctl)
                sock.settimeout(5)
                return [sock.recv(4096) for _ in range(3)]

        start = time.monotonic()
        rc, err, log, got = self.run_server(
            "control shot login\nrepeat 2 {\n  control   shot   z # again\n}\n",
            "--control", "CONTROL", bind=bind_late)
        self.assertEqual(rc, 0, err + log)
        self.assertEqual(got, [b"shot login", b"shot z", b"shot z"])
        self.assertIn('control: sent "shot login"', log)
        self.assertLess(time.monotonic() - start, 3)

    def test_no_socket_fails_the_scenario(self):
        def stale(tmp, ctl):
            with socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM) as sock:
                sock.bind(ctl)              # closed at once: the file stays, nobody reads
            return []

        def symlink_to_live(tmp, ctl):
            live = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
            live.bind(os.path.join(tmp, "live"))
            os.symlink(os.path.join(tmp, "live"), ctl)
            live.settimeout(1.0)
            try:
                return [live.recv(4096)]
            except socket.timeout:
                return []
            finally:
                live.close()

        cases = [("nothing there", None), ("a stale socket", stale),
                 ("a symbolic link to a live socket", symlink_to_live)]
        for what, bind in cases:
            with self.subTest(what=what):
                rc, err, log, got = self.run_server(
                    "control shot x\n", "--control", "CONTROL", "--timeout", "0.5", bind=bind)
                self.assertEqual(rc, 1, err + log)
                self.assertIn("control: no socket at", log)
                self.assertIn("within 0.5 s", log)
                self.assertEqual(got, [])

    def test_control_without_its_option_is_a_bad_command_line(self):
        rc, err, log, _ = self.run_server("accept\nrepeat 1 {\n  control shot x\n}\n")
        self.assertEqual(rc, 2)
        self.assertIn("--control PATH", err)
        self.assertEqual(log, "", "nothing is listened on")


class ClientEvents(unittest.TestCase):
    """What the client does outside the link: the hall's lines, its shots, its hand record,
    written meanwhile by a stand-in of the client (`act`, given the folder)."""

    def run_server(self, scenario, act, *args):
        """As run_scenario_server, with the seconds the server ran for in place of act's
        result."""
        start = time.monotonic()
        rc, err, log, _ = run_scenario_server(scenario, act, args, 10)
        return rc, err, log, time.monotonic() - start

    @staticmethod
    def write_later(path, data, delay):
        """Writes data to path (appended) after a delay, in the background."""
        def write():
            time.sleep(delay)
            with open(path, "ab") as f:
                f.write(data)
        threading.Thread(target=write).start()

    def test_expect_hall_finds_the_lines_in_order_once_they_are_whole(self):
        def hall(tmp):
            lines = os.path.join(tmp, "hall")
            Path(lines).write_text("recv 0x303\n")      # before the statement: it counts
            self.write_later(lines, b"recv 0x4", 0.3)    # half a line is no line yet
            self.write_later(lines, b"67\nrecv 0x303\n", 0.6)

        rc, err, log, took = self.run_server(
            'expect-hall "recv 0x303"\nexpect-hall "recv 0x467"\nexpect-hall "recv 0x303"\n',
            hall, "--hall-lines", "TMP/hall")
        self.assertEqual(rc, 0, err + log)
        self.assertGreater(took, 0.6)
        self.assertEqual(log.count("hall: recv 0x303"), 2, log)
        self.assertIn("ok: line 2", log)

    def test_a_shot_waits_for_its_picture_and_a_picture_saved_again_and_so_does_sync(self):
        def client(tmp):
            sock = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
            sock.bind(os.path.join(tmp, "control"))

            def save():
                with sock:
                    for _ in range(3):
                        name = sock.recv(100).decode().split()[1]
                        time.sleep(0.3)
                        part = os.path.join(tmp, "part.png")
                        Path(part).write_bytes(b"picture")
                        os.replace(part, os.path.join(tmp, name + ".png"))
            threading.Thread(target=save).start()

        rc, err, log, took = self.run_server("control shot x\ncontrol shot x\nsync\n", client,
                                             "--control", "TMP/control", "--shots", "TMP")
        self.assertEqual(rc, 0, err + log)
        self.assertGreater(took, 0.9)
        self.assertEqual(log.count("shot: x.png saved"), 2, log)
        self.assertIn('control: sent "shot sync"', log)
        self.assertIn("shot: sync.png saved", log)

    def test_expect_data_waits_for_the_text_in_the_record(self):
        def client(tmp):
            self.write_later(os.path.join(tmp, "info.vx"), "[juNum:1]\n最终分".encode("gbk"),
                             0.3)

        rc, err, log, _ = self.run_server('expect-data info.vx "最终分"\n', client,
                                          "--data", "TMP")
        self.assertEqual(rc, 0, err + log)

    def test_what_never_comes_fails_in_time(self):
        def bound(tmp):
            # Bound, and read by nobody: the client takes the command and never saves.
            sock = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
            self.addCleanup(sock.close)
            sock.bind(os.path.join(tmp, "control"))
            Path(tmp, "hall").write_text("recv 0x303\n")
            self.write_later(os.path.join(tmp, "hall"), b"recv 0x467", 0.1)  # never whole

        cases = [
            ('expect-hall "recv 0x303"\nexpect-hall "recv 0x303"\n', "line 2",
             'the hall printed no line holding "recv 0x303" within 0.5 s'),
            ('expect-hall "recv 0x467"\n', "line 1", "within 0.5 s"),
            ("control shot x\n", "line 1", "the client saved no x.png within 0.5 s"),
            ('expect-data info.vx "[juNum:1]"\n', "line 1",
             'info.vx in the client\'s data folder holds no "[juNum:1]" within 0.5 s'),
        ]
        for scenario, line, words in cases:
            with self.subTest(scenario=scenario):
                rc, err, log, took = self.run_server(
                    scenario, bound, "--hall-lines", "TMP/hall", "--control", "TMP/control",
                    "--shots", "TMP", "--data", "TMP", "--timeout", "0.5")
                self.assertEqual(rc, 1, err + log)
                self.assertIn(f"FAIL: {line} ", log)
                self.assertIn(words, log)

    def test_their_statements_without_their_options_are_a_bad_command_line(self):
        cases = [('expect-hall "recv 0x467"\n', "--hall-lines FILE"),
                 ("sync\n", "--control PATH and --shots DIR"),
                 ('repeat 1 {\n  expect-data info.vx "x"\n}\n', "--data DIR")]
        for scenario, option in cases:
            with self.subTest(option=option):
                rc, err, log, _ = self.run_server(scenario, lambda tmp: None)
                self.assertEqual(rc, 2)
                self.assertIn(option, err)
                self.assertEqual(log, "", "nothing is listened on")


if __name__ == "__main__":
    unittest.main()
