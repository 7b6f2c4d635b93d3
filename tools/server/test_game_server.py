#!/usr/bin/env python3
"""Tests of the game mode over a real loopback link: a small client that plays like the
client's time-out play and reconnects like the client, one that answers the clicker's
clicks, and the command line."""

import contextlib
import io
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from pathlib import Path
from unittest import mock
from types import SimpleNamespace

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import game_server  # noqa: E402
from frame_codec import (CLAIM_MARK, CMD_ACTION, CMD_CHAT, CMD_DISCARD, CMD_LOGIN,  # noqa: E402
                         CMD_READY, CMD_RECONNECT, FRAME_LEN, INS_ACTION_OFFER, INS_BUPAI,
                         INS_CHAT, INS_DEAL, INS_DISCARD, INS_DRAW, INS_HAND_RESTORE,
                         INS_HAND_START, INS_OPERATION, INS_PLAYER_NAME,
                         INS_RECONNECT_RESULT, INS_SEAT_RESULT, INS_TABLE_SNAPSHOT,
                         INS_TABLE_STATE, OP_PASS, OP_PENG, instruction_of, make_frame,
                         value_of)
from game_server import GameServer  # noqa: E402
from referee import Referee  # noqa: E402
from rules import Rules  # noqa: E402
from server_log import Log  # noqa: E402

SERVER = HERE / "tarmj_server.py"


class TimeOutClient(threading.Thread):
    """Logs in as "tester", keeps its hand from the frames and answers each offer with a
    pass and, when it holds 3n+2 tiles, its newest tile; with `claims` it takes every pong
    it is offered. When its link drops it reconnects as the client does and takes its hand
    from the snapshot; `returns` keeps what it got after each reconnect. `mistake` makes it
    misbehave at its first offer: "bad-discard" sends a tile it does not hold before its
    first real discard, "silent" leaves it unanswered, "leave" leaves the table; "drop"
    drops its link (and comes back after `away` seconds), "stale" does too with its answer
    still to send, which it sends once it is back; "stranger" comes back as another player
    first; "vanish" drops its link and never comes back."""

    def __init__(self, port, mistake=None, claims=False, away=0.0):
        super().__init__(daemon=True)
        self.port = port
        self.sock = socket.create_connection(("127.0.0.1", port))
        self.mistake, self.claims, self.away = mistake, claims, away
        self.hand, self.seat, self.token = [], None, b"\0\0"
        self.reconnect_id = 0
        self.results = 0
        self.discarded = 0          # the last discard on the table
        self.returns = []           # for each reconnect, the frames received since
        self.unsent = []            # "stale": the answer written while the link was down

    def frame(self, instr, values=(0, 0, 0, 0), body=None):
        return make_frame(instr, self.seat or 0, values, body, self.token)

    def send(self, instr, values=(0, 0, 0, 0), body=None):
        self.sock.sendall(self.frame(instr, values, body))

    def login(self, sock, instr=CMD_LOGIN, user=b"tester"):
        """The login frame, or the reconnect request made of it."""
        rid = self.reconnect_id if instr == CMD_RECONNECT else 0
        sock.sendall(make_frame(instr, body={14: b"\x01", 16: user, 32: b"secret"},
                                token=self.token if rid else b"\0\0",
                                tail={268: rid.to_bytes(4, "little")}))

    def run(self):
        self.login(self.sock)
        while self.serve_link() == "dropped":
            time.sleep(self.away)
            try:
                if self.mistake == "stranger":
                    self.mistake = None
                    with socket.create_connection(("127.0.0.1", self.port)) as other:
                        self.login(other, CMD_RECONNECT, b"other")
                        other.recv(FRAME_LEN)       # the refusal
                self.sock = socket.create_connection(("127.0.0.1", self.port))
            except OSError:
                return                  # nobody listens: the game is over
            self.login(self.sock, CMD_RECONNECT)
            self.returns.append([])
            for frame in self.unsent:
                self.sock.sendall(frame)
            self.unsent = []

    def serve_link(self):
        """Takes the server's frames until the link drops ("dropped") or the client is
        done ("stop")."""
        buf = b""
        with self.sock:
            while True:
                try:
                    data = self.sock.recv(65536)
                except OSError:
                    data = b""
                if not data:
                    return "dropped"
                buf += data
                while len(buf) >= FRAME_LEN:
                    frame, buf = buf[:FRAME_LEN], buf[FRAME_LEN:]
                    if instruction_of(frame) != INS_RECONNECT_RESULT:
                        self.token = frame[260:262]
                    result = self.take(frame)
                    if result:
                        return result

    def take(self, frame):
        instr, seat = instruction_of(frame), frame[6]
        own = seat == self.seat
        if self.returns:
            self.returns[-1].append(frame)
        if instr == INS_RECONNECT_RESULT and frame[15] != 1:
            return "refused"
        if instr == INS_PLAYER_NAME and frame[16:32].rstrip(b"\0") == b"tester":
            self.seat = seat
        elif instr == INS_TABLE_STATE and value_of(frame, 3) == 2:
            self.reconnect_id = int.from_bytes(frame[268:272], "little")
        elif instr == INS_HAND_START:
            self.hand = []
        elif instr == INS_TABLE_SNAPSHOT and own:
            self.hand = [frame[17 + 2 * i] for i in range(24) if frame[16 + 2 * i] == 0x10]
        elif instr == INS_DEAL and own and any(frame[8:16]):
            self.hand += [value_of(frame, i) for i in range(4)]
        elif instr in (INS_DRAW, INS_BUPAI) and own:
            if instr == INS_BUPAI and frame[13] in self.hand and frame[12] != 8:
                self.hand.remove(frame[13])
            self.hand.append(value_of(frame, 3))
        elif instr == INS_DISCARD:
            self.discarded = value_of(frame, 3)
            if own and self.discarded in self.hand:
                self.hand.remove(self.discarded)
        elif instr == INS_OPERATION and own and value_of(frame, 0) == OP_PENG:
            for _ in range(2):
                self.hand.remove(value_of(frame, 3) & 0xFF)
        elif instr == INS_SEAT_RESULT:
            self.results += 1
            if self.results % 4 == 0:
                self.send(CMD_READY, (0, 0, 0, 1))
        elif instr == INS_ACTION_OFFER and own:
            return self.answer(value_of(frame, 0))
        return None

    def answer(self, mask):
        mistake, self.mistake = self.mistake, None
        if mistake in ("drop", "stale", "stranger", "vanish"):
            if mistake == "stale":
                self.unsent = [self.frame(CMD_ACTION, (OP_PASS, 0, 0, 0))]
            self.mistake = "stranger" if mistake == "stranger" else None
            return "stop" if mistake == "vanish" else "dropped"
        if mistake == "silent":
            return None
        if mistake == "leave":
            self.sock.sendall(make_frame(CMD_READY, self.seat))
            return "stop"
        if self.claims and mask & OP_PENG:
            tile = CLAIM_MARK | self.discarded
            self.send(CMD_ACTION, (OP_PENG, tile, tile, tile), {17: b"\x02"})
            return None
        self.send(CMD_ACTION, (OP_PASS, 0, 0, 0))
        if len(self.hand) % 3 == 2:
            if mistake == "bad-discard":
                self.send(CMD_DISCARD, (0, 0, 0, 0x4000 | 0x99))
            self.send(CMD_DISCARD, (0, 0, 0, 0x4000 | self.hand[-1]))
        elif mistake:
            self.mistake = mistake
        return None


class ClickedClient(TimeOutClient):
    """Answers nothing by itself: each click on its control socket answers the server's
    open wait as the clicker means it (a client the clicks reach, whatever they hit)."""

    def __init__(self, port, server, control):
        super().__init__(port)
        self.server, self.control = server, control
        self.answered = None
        threading.Thread(target=self.read_clicks, daemon=True).start()

    def answer(self, mask):
        return None

    def take(self, frame):
        if instruction_of(frame) == INS_SEAT_RESULT:
            return None         # no ready but the clicked one
        return super().take(frame)

    def read_clicks(self):
        while True:
            if self.control.recv(256).startswith(b"click"):
                self.clicked(self.server.plan)

    def clicked(self, plan):
        if plan is None or plan is self.answered:
            return
        self.answered = plan
        if plan.op == "discard":
            self.send(CMD_ACTION, (OP_PASS, 0, 0, 0))
            self.send(CMD_DISCARD, (0, 0, 0, 0x4000 | min(plan.tiles)))
        elif plan.op == "ready":
            self.send(CMD_READY, (0, 0, 0, 1))
        elif plan.op == OP_PASS:
            self.send(CMD_ACTION, (OP_PASS, 0, 0, 0))
        else:
            tile = CLAIM_MARK | self.discarded
            partners = [CLAIM_MARK | p for p in plan.partners] or [tile, tile]
            self.send(CMD_ACTION, (plan.op, *partners, tile), {17: b"\x02"})


def serve(hands, mistake=None, rules=Rules(dead_wall=60), cuts=(), claims=False, away=0.0,
          reconnect_wait=10, clicks=None):
    """Plays a game at full speed against the test client: (exit status, log, output,
    client). With clicks the server clicks through a control socket, to a ClickedClient
    (clicks="answered") or to a TimeOutClient that answers by itself ("ignored")."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    log_text = io.StringIO()
    out = io.StringIO()
    work = tempfile.TemporaryDirectory()
    path = os.path.join(work.name, "control")
    control = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
    control.bind(path)
    # Without clicks no control socket: the shots would wait for the client.
    server = GameServer(listener, Log(log_text), rules, seed=2, hands=hands, pace=0,
                        countdown=2, control=path if clicks else None, answer_margin=0.3,
                        model_scale=0, accept_wait=10, cuts=cuts,
                        reconnect_wait=reconnect_wait, clicks=(1024, 768) if clicks else None)
    port = listener.getsockname()[1]
    if clicks == "answered":
        client = ClickedClient(port, server, control)
    else:
        client = TimeOutClient(port, mistake, claims, away)
    client.start()
    with contextlib.redirect_stdout(out), \
            mock.patch.multiple(game_server, CLICK_MARGIN=0.02, RESTORED_CLICK_MARGIN=0.05,
                                CLICK_STEP=0.01, SHOT_DELAY=0):
        status = server.run()
    listener.close()
    client.join(5)
    control.close()
    work.cleanup()
    return status, log_text.getvalue(), out.getvalue(), client


class GameOverALink(unittest.TestCase):
    def test_a_game_played_through_ends_with_its_count(self):
        status, log, out, _ = serve(2)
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
                status, log, out, _ = serve(1, mistake)
                self.assertIn(line, log)
                if mistake == "silent":
                    # The seat kept its turn until the time-out; the server played it.
                    self.assertIn("discarded for it", log)
                    self.assertEqual((status, out.strip()), (0, "game over: hands 1, refused 0"))
                else:
                    self.assertEqual((status, out.strip()), (1, "game over: hands 1, refused 1"))

    def test_a_client_that_leaves_in_a_hand_leaves_it_unfinished(self):
        cases = [("leave", "the client leaves the table"),
                 ("vanish", "the client did not reconnect within 0.5 s")]
        for mistake, line in cases:
            with self.subTest(mistake=mistake):
                status, log, out, _ = serve(None, mistake, reconnect_wait=0.5)
                self.assertEqual(status, 1)
                self.assertIn(line, log)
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


class Reconnects(unittest.TestCase):
    def check_over(self, status, log, out, hands):
        self.assertEqual((status, out.strip()), (0, f"game over: hands {hands}, refused 0"),
                         log[-4000:])

    def test_a_client_that_drops_its_link_comes_back_to_the_hand_it_left(self):
        """Its turn waits for it, however long it stays away, and is asked again once it
        has the restore and the snapshot (it takes its hand from its own seat's frame):
        the old countdown restarted before them, the answer that counts after them. What
        it wrote before it was back is dropped; a stranger's reconnect is turned away."""
        cases = [
            # (mistake, seconds away, a line of the log)
            ("drop", 0.0, "c1 link lost: the game holds until the client reconnects"),
            ("drop", 1.0, "restored for the client"),
            ("stale", 0.0, "stale, from before the reconnect: CMD_ACTION(7)"),
            ("stranger", 0.0, "c2 turned away: a reconnect request of another player"),
        ]
        for mistake, away, line in cases:
            with self.subTest(mistake=mistake, away=away):
                status, log, out, client = serve(1, mistake, away=away)
                self.check_over(status, log, out, 1)
                self.assertIn(line, log)
                self.assertNotIn("timed out", log)
                back = client.returns[0]
                self.assertEqual([instruction_of(f) for f in back[:8]],
                                 [INS_RECONNECT_RESULT, INS_ACTION_OFFER, INS_HAND_RESTORE]
                                 + [INS_TABLE_SNAPSHOT] * 4 + [INS_ACTION_OFFER])
                self.assertEqual(back[1][8:16], back[7][8:16])
                self.assertNotEqual(back[2][260:262], back[7][260:262])

    def test_the_server_cuts_the_link_at_the_moments_asked_and_the_game_plays_on(self):
        cases = [(("turn", "discard", "others", "offer", "between"), False), (("pong",), True)]
        for cuts, claims in cases:
            with self.subTest(cuts=cuts):
                status, log, out, client = serve(2, cuts=cuts, claims=claims)
                self.check_over(status, log, out, 2)
                for moment in cuts:
                    self.assertIn(f"cut: the server drops the client's link at the {moment} "
                                  "moment", log)
                self.assertNotIn("never came", log)
                self.assertGreaterEqual(len(client.returns), len(cuts))
        # The pong came in before the cut; it is announced after the snapshot.
        back = client.returns[0]
        self.assertEqual([instruction_of(f) for f in back[:7]],
                         [INS_RECONNECT_RESULT, INS_HAND_RESTORE] + [INS_TABLE_SNAPSHOT] * 4
                         + [INS_OPERATION])
        self.assertEqual((back[6][6], value_of(back[6], 0)), (client.seat, OP_PENG))


class Clicks(unittest.TestCase):
    def test_a_client_the_clicks_reach_plays_the_game_through_its_reconnects(self):
        status, log, out, _ = serve(2, cuts=("turn", "chow", "pong"), clicks="answered")
        self.assertEqual((status, out.strip()),
                         (0, "game over: hands 2, refused 0, clicks missed 0"), log[-4000:])
        for moment in ("turn", "chow", "pong"):
            self.assertIn(f"the client's link at the {moment} moment", log)
        for n in (1, 2, 3):
            self.assertIn(f"the client answers on the restored table (reconnect {n})", log)
        self.assertIn("clicker: chow", log)
        self.assertIn("clicker: go on to the next hand", log)

    def test_answers_the_clicks_did_not_make_fail_the_game(self):
        """The time-out client answers every offer at once, by itself: the pass and its
        newest tile, which the clicker never clicks."""
        status, log, out, _ = serve(1, clicks="ignored")
        self.assertEqual(status, 1)
        self.assertRegex(log, r"missed click: the click to discard .* played ")
        self.assertRegex(out, r"game over: hands 1, refused 0, clicks missed [1-9]")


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
            (["--game", "--cut", "sometime"], "invalid choice: 'sometime'"),
            (["--scenario", "x.scn", "--cut", "turn"], "--cut go with --game"),
            (["--game", "--clicks", "1024x768"], "--clicks needs --control"),
            (["--game", "--clicks", "1280x1024", "--control", "c"], "larger than 1024x768"),
        ]
        for args, words in cases:
            with self.subTest(args=args):
                done = self.run_server(*args)
                self.assertEqual(done.returncode, 2)
                self.assertIn(words, done.stderr)
        Path(f.name).unlink()


if __name__ == "__main__":
    unittest.main()
