"""The game mode's link: one client over loopback TCP, driven by the referee.

It reads the client's login, then runs the referee's game: it sends the frames the
referee queues, pauses between the computer seats' moves, waits for the client's
answers and hands them to the referee to judge, logs every frame both ways and every
frame it refuses, and asks the client for screenshots through its control socket.

It keeps a model of how far behind the client is: the client takes one frame off its
ring per scheduler tick and reads nothing while it shows an animation or waits blocked,
so frames sent at once are handled over seconds. The model keeps the client's ring from
overflowing (no more than a few seconds of frames ahead) and times the client's answers
from when the client will have read the frame that asks for them, plus a wide margin: a
client late by that margin is timed out and its time-out move played for it.
"""

import queue
import socket
import threading
import time

from frame_codec import (CMD_CHAT, CMD_KEEPALIVE, CMD_LOGIN, CMD_PROPS, CMD_READY, INS_CHAT,
                         describe_frame, instruction_of, make_frame, read_frames, text_at,
                         value_of)
from referee import PACE, TIMED_OUT, Await, Refused, Referee, Shot
from scenario_player import Failure, send_control

ANSWER_MARGIN = 15.0        # seconds a client may be later than the model before it times out
AHEAD_LIMIT = 6.0           # seconds of frames the client may have waiting at most
LOGIN_WAIT = 30.0
SHOT_DELAY = 1.0            # after the client has read the frames a shot is to show
LEAVE = "leave"


class Link:
    """The client's TCP link: a reader thread turns the bytes into frames."""

    def __init__(self, sock, log):
        self.sock = sock
        self.log = log
        self.events = queue.Queue()
        self.sent = self.received = 0
        self.closed = False
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        def received(frame):
            self.received += 1
            self.log.write(f"c1 recv {describe_frame(frame, True)}")
            self.events.put(frame)

        buf = read_frames(self.sock, received)
        if buf:
            self.log.write(f"c1 {len(buf)} bytes of an unfinished frame at the close")
        self.events.put(None)

    def send(self, frame):
        self.log.write(f"c1 send {describe_frame(frame, False)}")
        try:
            self.sock.sendall(frame)
            self.sent += 1
        except OSError as e:
            self.log.write(f"c1 link broke while sending ({e})")
            self.closed = True

    def next(self, timeout):
        """The next frame, None when the link closed, or TIMED_OUT."""
        if self.closed:
            return None
        try:
            frame = self.events.get(timeout=max(0.0, timeout))
        except queue.Empty:
            return TIMED_OUT
        if frame is None:
            self.closed = True
        return frame

    def close(self):
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.sock.close()


class GameServer:
    def __init__(self, listener, log, rules, seed=0, hands=None, pace=0.8, countdown=15,
                 control=None, accept_wait=120.0, answer_margin=ANSWER_MARGIN, model_scale=1.0):
        self.listener = listener
        self.log = log
        self.rules = rules
        self.seed = seed
        self.hands = hands
        self.pace = pace
        self.countdown = countdown
        self.control = control
        self.accept_wait = accept_wait
        # Tests of the link drive it with a client that is never behind (scale 0) and
        # time it out at once.
        self.answer_margin = answer_margin
        self.model_scale = model_scale
        self.link = None
        self.referee = None
        self.refused = 0
        self.client_at = 0.0        # when the client will have read everything sent
        self.left = False           # the client left the table or closed its link

    # ------------------------------------------------------------ the run

    def run(self):
        """Plays the game; the exit status: 0, or 1 when a frame was refused or a hand
        did not finish."""
        self.listener.settimeout(self.accept_wait)
        try:
            sock, addr = self.listener.accept()
        except socket.timeout:
            self.log.write(f"FAIL: no client connected within {self.accept_wait:g} s")
            return self.game_over(1)
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.log.write(f"c1 connected from {addr[0]}:{addr[1]}")
        self.link = Link(sock, self.log)
        try:
            return self.play()
        finally:
            self.link.close()

    def play(self):
        login = self.login()
        if login is None:
            return self.game_over(1)
        key = text_at(login, 16, 32)
        self.referee = Referee(key, self.rules, self.seed, self.hands, self.countdown)
        game = self.referee.game()
        answer = None
        try:
            while not self.left:
                item = game.send(answer)
                self.flush()
                answer = None
                if item is PACE:
                    self.idle(self.pace)
                elif isinstance(item, Shot):
                    self.shot(item.name)
                elif isinstance(item, Await):
                    answer = self.wait_for(item)
        except StopIteration:
            pass
        self.flush()
        ref = self.referee
        unfinished = ref.in_hand or (self.hands is not None and ref.hands_done < self.hands)
        if unfinished:
            self.log.write(f"hand {ref.hand_no} did not finish")
        return self.game_over(1 if self.refused or unfinished else 0)

    def game_over(self, status):
        hands = self.referee.hands_done if self.referee else 0
        if self.link:
            self.log.write(f"frames: {self.link.sent} to the client, "
                           f"{self.link.received} from it")
        line = f"game over: hands {hands}, refused {self.refused}"
        self.log.write(line)
        print(line, flush=True)
        return status

    def login(self):
        deadline = time.monotonic() + LOGIN_WAIT
        while True:
            frame = self.link.next(deadline - time.monotonic())
            if frame is None or frame is TIMED_OUT:
                self.log.write("FAIL: no login frame")
                return None
            if instruction_of(frame) == CMD_LOGIN and frame[14] == 1:
                return frame
            if instruction_of(frame) != CMD_KEEPALIVE:
                self.refuse(frame, "the login frame comes first")

    # ------------------------------------------------------------ sending

    def flush(self):
        ref = self.referee
        ref.notes.clear()
        while ref.outbox:
            frame, seconds = ref.outbox.pop(0)
            if frame is None:
                self.log.write(f"referee: {seconds}")
                continue
            # No more than a few seconds of frames wait in the client's ring.
            while self.client_at - time.monotonic() > AHEAD_LIMIT and not self.left:
                self.handle_until(time.monotonic() + 0.05)
            self.link.send(frame)
            self.client_at = max(time.monotonic(), self.client_at) + seconds * self.model_scale

    def shot(self, name):
        if not self.control:
            return
        self.idle(max(0.0, self.client_at - time.monotonic()) + SHOT_DELAY)
        try:
            send_control(self.control, f"shot {name}", 5.0, self.log)
        except Failure as e:
            self.log.write(f"no shot {name}: {e}")

    # ------------------------------------------------------------ the client's frames

    def idle(self, seconds):
        self.handle_until(time.monotonic() + seconds)

    def handle_until(self, deadline):
        """Takes the client's frames until the deadline: nothing is expected of it."""
        while not self.left:
            frame = self.link.next(deadline - time.monotonic())
            if frame is TIMED_OUT:
                return
            if not self.housekeeping(frame):
                self.refuse(frame, "out of turn")

    def wait_for(self, wait):
        deadline = (max(time.monotonic(), self.client_at) + wait.seconds * self.model_scale
                    + (self.answer_margin if wait.margin else 0))
        while not self.left:
            frame = self.link.next(deadline - time.monotonic())
            if frame is TIMED_OUT:
                return TIMED_OUT
            if not (wait.kind == "ready" and instruction_of(frame) == CMD_READY) \
                    and self.housekeeping(frame):
                continue
            try:
                return self.referee.judge(wait, frame)
            except Refused as e:
                self.refuse(frame, str(e))
        return TIMED_OUT

    def housekeeping(self, frame):
        """Frames the client may send at any time: True when the frame was one."""
        if frame is None:
            self.log.write("c1 closed by client")
            self.left = True
            return True
        instr = instruction_of(frame)
        if instr in (CMD_KEEPALIVE, CMD_PROPS):
            return True
        if instr == CMD_READY and value_of(frame, 3) == 0:
            self.log.write("the client leaves the table")
            self.left = True
            return True
        if instr == CMD_READY and not self.referee_in_hand():
            return True         # a ready repeated between hands changes nothing
        if instr == CMD_CHAT:
            # Everyone at the table reads it, the writer too, under the writer's seat,
            # whatever the frame's seat byte says; the computer seats say nothing back.
            ref = self.referee
            values = tuple(value_of(frame, i) for i in range(4))
            self.link.send(make_frame(INS_CHAT, ref.client_bit, values, {16: frame[16:216]},
                                      ref.token))
            return True
        return False

    def referee_in_hand(self):
        return self.referee is not None and self.referee.in_hand

    def refuse(self, frame, reason):
        self.refused += 1
        self.log.write(f"refused: {reason}: {describe_frame(frame, True)}")
