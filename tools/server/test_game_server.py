#!/usr/bin/env python3
"""Tests of the game mode over a real loopback link: a small client that plays like the
client's time-out play, and the command line."""

import contextlib
import io
import socket
import subprocess
import sys
import tempfile
import threading
import unittest
from pathlib import Path
from types import SimpleNamespace

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from frame_codec import (CMD_ACTION, CMD_CHAT, CMD_DISCARD, CMD_LOGIN, CMD_READY,  # noqa: E402
                         FRAME_LEN, INS_ACTION_OFFER, INS_BUPAI, INS_CHAT, INS_DEAL,
                         INS_DISCARD, INS_DRAW, INS_HAND_START, INS_PLAYER_NAME,
                         INS_SEAT_RESULT, instruction_of, make_frame, value_of)
from game_server import GameServer  # noqa: E402
from referee import Referee  # noqa: E402
from rules import Rules  # noqa: E402
from server_log import Log  # noqa: E402

SERVER = HERE / "tarmj_server.py"


class TimeOutClient(threading.Thread):
    """Logs in as "tester", keeps its hand from the frames and answers each offer with a
    pass and, when it holds 3n+2 tiles, its newest tile. `mistake` makes it misbehave:
    "bad-discard" sends a tile it does not hold before its first real discard, "silent"
    leaves its first offer unanswered, "leave" leaves the table at its first offer."""

    def __init__(self, port, mistake=None):
        super().__init__(daemon=True)
        self.sock = socket.create_connection(("127.0.0.1", port))
        self.mistake = mistake
        self.hand, self.seat, self.token = [], None, b"\0\0"
        self.results = 0

    def send(self, instr, values=(0, 0, 0, 0), body=None):
        self.sock.sendall(make_frame(instr, self.seat or 0, values, body, self.token))

    def run(self):
        with self.sock:
            self.send(CMD_LOGIN, body={14: b"\x01", 16: b"tester", 32: b"secret"})
            buf = b""
            while True:
                try:
                    data = self.sock.recv(65536)
                except OSError:
                    return
                if not data:
                    return
                buf += data
                while len(buf) >= FRAME_LEN:
                    frame, buf = buf[:FRAME_LEN], buf[FRAME_LEN:]
                    self.token = frame[260:262]
                    if self.take(frame) == "stop":
                        return

    def take(self, frame):
        instr, seat = instruction_of(frame), frame[6]
        own = seat == self.seat
        if instr == INS_PLAYER_NAME and frame[16:32].rstrip(b"\0") == b"tester":
            self.seat = seat
        elif instr == INS_HAND_START:
            self.hand = []
        elif instr == INS_DEAL and own and any(frame[8:16]):
            self.hand += [value_of(frame, i) for i in range(4)]
        elif instr in (INS_DRAW, INS_BUPAI) and own:
            if instr == INS_BUPAI and frame[13] in self.hand and frame[12] != 8:
                self.hand.remove(frame[13])
            self.hand.append(value_of(frame, 3))
        elif instr == INS_DISCARD and own and value_of(frame, 3) in self.hand:
            self.hand.remove(value_of(frame, 3))
        elif instr == INS_SEAT_RESULT:
            self.results += 1
            if self.results % 4 == 0:
                self.send(CMD_READY, (0, 0, 0, 1))
        elif instr == INS_ACTION_OFFER and own:
            mistake, self.mistake = self.mistake, None
            if mistake == "silent":
                return
            if mistake == "leave":
                self.sock.sendall(make_frame(CMD_READY, self.seat))
                return "stop"
            self.send(CMD_ACTION, (1, 0, 0, 0))
            if len(self.hand) % 3 == 2:
                if mistake == "bad-discard":
                    self.send(CMD_DISCARD, (0, 0, 0, 0x4000 | 0x99))
                self.send(CMD_DISCARD, (0, 0, 0, 0x4000 | self.hand[-1]))
            elif mistake:
                self.mistake = mistake


def serve(hands, mistake=None, rules=Rules(dead_wall=60)):
    """Plays a game at full speed against the test client: (exit status, log, output)."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    log_text = io.StringIO()
    out = io.StringIO()
    server = GameServer(listener, Log(log_text), rules, seed=2, hands=hands, pace=0,
                        countdown=2, answer_margin=0.3, model_scale=0, accept_wait=10)
    client = TimeOutClient(listener.getsockname()[1], mistake)
    client.start()
    with contextlib.redirect_stdout(out):
        status = server.run()
    listener.close()
    client.join(5)
    return status, log_text.getvalue(), out.getvalue()


class GameOverALink(unittest.TestCase):
    def test_a_game_played_through_ends_with_its_count(self):
        status, log, out = serve(2)
        self.assertEqual(status, 0, log[-3000:])
        self.assertEqual(out.strip(), "game over: hands 2, refused 0")
        self.assertRegex(log, r"frames: \d+ to the client, \d+ from it")
        self.assertNotIn("refused:", log)

    def test_refused_frames_are_logged_and_fail_the_game(self):
        cases = [
            ("bad-discard", "refused: discard of tile 0x99, which the seat does not hold"),
            ("silent", "referee: client timed out on its turn offer"),
        ]
        for mistake, line in cases:
            with self.subTest(mistake=mistake):
                status, log, out = serve(1, mistake)
                self.assertIn(line, log)
                if mistake == "silent":
                    # The seat kept its turn until the time-out; the server played it.
                    self.assertIn("discarded for it", log)
                    self.assertEqual((status, out.strip()), (0, "game over: hands 1, refused 0"))
                else:
                    self.assertEqual((status, out.strip()), (1, "game over: hands 1, refused 1"))

    def test_a_client_that_leaves_in_a_hand_leaves_it_unfinished(self):
        status, log, out = serve(None, "leave")
        self.assertEqual(status, 1)
        self.assertIn("the client leaves the table", log)
        self.assertIn("hand 1 did not finish", log)
        self.assertEqual(out.strip(), "game over: hands 0, refused 0")

    def test_a_chat_line_is_echoed_under_the_client_s_own_seat(self):
        server = GameServer(None, Log(io.StringIO()), Rules())
        server.referee = Referee(b"tester", seed=1)
        server.referee.seat_table()
        echoed = []
        server.link = SimpleNamespace(send=echoed.append)
        me = server.referee.client_bit
        for seat in (me, 0, 15, 0x10 | me, 9 - me % 8):
            with self.subTest(seat=seat):
                self.assertTrue(server.housekeeping(
                    make_frame(CMD_CHAT, seat, body={16: "大家好".encode("gbk")})))
                self.assertEqual((instruction_of(echoed[-1]), echoed[-1][6]), (INS_CHAT, me))


class CommandLine(unittest.TestCase):
    def run_server(self, *args):
        return subprocess.run([sys.executable, str(SERVER), *args], capture_output=True,
                              text=True, timeout=20)

    def test_bad_command_lines_and_rules_files_are_refused(self):
        with tempfile.NamedTemporaryFile("w", suffix=".rules", delete=False) as f:
            f.write("kou on\nwild sometimes\n")
        cases = [
            (["--game", "--rules", f.name], "line 2: wild is on or off"),
            (["--game", "--rules", "/nonexistent/x.rules"], "No such file"),
            (["--scenario", "x.scn", "--hands", "2"], "--hands go with --game"),
            (["--game", "--hands", "0"], "0 is below 1"),
            (["--game", "--countdown", "300"], "at most 255"),
            (["--game", "--scenario", "x.scn"], "not allowed with"),
            (["--game", "--linger", "5"], "--linger goes with --scenario"),
        ]
        for args, words in cases:
            with self.subTest(args=args):
                done = self.run_server(*args)
                self.assertEqual(done.returncode, 2)
                self.assertIn(words, done.stderr)
        Path(f.name).unlink()


if __name__ == "__main__":
    unittest.main()
