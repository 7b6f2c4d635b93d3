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

A link that drops holds the game where it stands: nothing is played and nothing times
out until the client reconnects on the same listener, and the referee brings it back to
the table. With cut moments (--cut) the server drops the link itself, to show that a game
plays on through it.

With a clicker (--clicks) the client's seat is played by clicks on its window, sent
through its control socket (clicker.py says which). A click goes once the model has the
client showing what it clicks, and again every few seconds while the client has sent no
answer: a click that comes too early meets no offer and does nothing, so the clicks hold
however far behind the model the client is. The one click that cannot be taken back is
one on the table of before a reconnect, answering the offer made again before the
snapshot (its answer carries the old token and is dropped as stale): after a reconnect
in a hand the first click waits a wider margin, and a stale answer to a click fails the
game. So does any answer that is not the one the clicks make (the countdown's move), and
a ready that comes only when the client's ready countdown would send it.
"""

import queue
import socket
import threading
import time

from clicker import Clicker
from frame_codec import (CMD_ACTION, CMD_CHAT, CMD_DISCARD, CMD_KEEPALIVE, CMD_KOU, CMD_LOGIN,
                         CMD_PROPS, CMD_READY, CMD_RECONNECT, INS_CHAT, INS_DISCARD,
                         INS_RECONNECT_RESULT, OP_PASS, TOKEN_OFF, describe_frame,
                         instruction_of, make_frame, read_frames, text_at, value_of)
from referee import (OP_NAMES, PACE, RECONNECT_ID, TIMED_OUT, Await, Refused, Referee,
                     Shot)
from scenario_player import Failure, send_control

ANSWER_MARGIN = 15.0        # seconds a client may be later than the model before it times out
AHEAD_LIMIT = 6.0           # seconds of frames the client may have waiting at most
LOGIN_WAIT = 30.0
SHOT_DELAY = 1.0            # after the client has read the frames a shot is to show
LEAVE = "leave"
RECONNECT_WAIT = 75.0       # the client tries again every 3 s and gives up after about 64 s
CUT_WAIT = 5.0              # for the client to close its end of a link the server cut
CLICK_MARGIN = 0.5          # after the model has the client showing what is clicked
RESTORED_CLICK_MARGIN = 2.0     # the same after a reconnect in a hand: see above
CLICK_AGAIN = 2.0           # a click that met nothing yet is sent again after this
CLICK_STEP = 0.3            # between the clicks of one answer (a chow's button and option)
# A ready later than this after the first click on the next-hand button is the ready
# countdown's (15 s from the sheet, which the first click comes after).
READY_BY_CLICK = 8.0

# The moments a cut may come at: the client's claim of a discard, by its operation, has
# come in and is not announced yet; a claim offer or the turn has been offered to it; its
# discard has been announced; another seat's turn runs; the results are out.
CUT_MOMENTS = ("chow", "pong", "kong", "win", "offer", "turn", "discard", "others", "between")


class Link:
    """One TCP link of the client: a reader thread turns the bytes into frames."""

    def __init__(self, sock, log, name):
        self.sock = sock
        self.log = log
        self.name = name
        self.events = queue.Queue()
        self.sent = self.received = 0
        self.closed = False
        self.ended = threading.Event()      # the client closed its end
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        def received(frame):
            self.received += 1
            self.log.write(f"{self.name} recv {describe_frame(frame, True)}")
            self.events.put(frame)

        buf = read_frames(self.sock, received)
        if buf:
            self.log.write(f"{self.name} {len(buf)} bytes of an unfinished frame at the close")
        self.events.put(None)
        self.ended.set()

    @property
    def down(self):
        return self.closed or self.ended.is_set()

    def send(self, frame):
        self.log.write(f"{self.name} send {describe_frame(frame, False)}")
        try:
            self.sock.sendall(frame)
            self.sent += 1
        except OSError as e:
            self.log.write(f"{self.name} link broke while sending ({e})")
            self.closed = True

    def next(self, timeout):
        """The next frame, None when the link closed, or TIMED_OUT. The frames that came
        before a close are still read."""
        if self.closed and self.events.empty():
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
        self.closed = True

    def cut(self):
        """Drops the link as a lost connection would: the client reads every frame sent
        before the close, then closes its end (closing ours at once could reset the
        connection over frames it has not read)."""
        try:
            self.sock.shutdown(socket.SHUT_WR)
        except OSError:
            pass
        self.ended.wait(CUT_WAIT)
        self.close()


class GameServer:
    def __init__(self, listener, log, rules, seed=0, hands=None, pace=0.8, countdown=15,
                 control=None, accept_wait=120.0, answer_margin=ANSWER_MARGIN, model_scale=1.0,
                 cuts=(), reconnect_wait=RECONNECT_WAIT, clicks=None):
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
        self.cuts = list(cuts)      # the cut moments still to come, each taken once
        self.reconnect_wait = reconnect_wait
        self.link = None
        self.links = 0
        self.frames_before = [0, 0]     # sent and received on the client's earlier links
        self.key = None             # the client's user name, which its reconnect carries
        self.referee = None
        self.refused = 0
        self.client_at = 0.0        # when the client will have read everything sent
        self.left = False           # the client left the table or did not come back
        self.missed = []            # frames not sent while the link was down
        self.old_tokens = set()     # the tokens of before each reconnect
        self.cut_due = None         # a cut moment that comes with the next item
        # The clicker for a window laid out for that screen size, or None: the client
        # answers by itself (hosted, or its countdown).
        self.clicker = Clicker(clicks) if clicks else None
        self.plan = None            # the clicks of the running wait
        self.missed_clicks = 0      # answers that were not the ones clicked
        self.reconnects = 0
        self.back_token = None      # after a reconnect in a hand, until the client uses it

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
        self.link = self.new_link(sock, addr)
        try:
            return self.play()
        finally:
            self.link.close()

    def new_link(self, sock, addr):
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.links += 1
        name = f"c{self.links}"
        self.log.write(f"{name} connected from {addr[0]}:{addr[1]}")
        return Link(sock, self.log, name)

    def play(self):
        login = self.login()
        if login is None:
            return self.game_over(1)
        self.key = text_at(login, 16, 32)
        self.referee = Referee(self.key, self.rules, self.seed, self.hands, self.countdown)
        game = self.referee.game()
        answer = None
        try:
            while not self.left:
                item = game.send(answer)
                self.flush()
                answer = None
                self.cut_at(item)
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
        if self.cuts:
            self.log.write(f"cut moments the game never came to: {', '.join(self.cuts)}")
        unfinished = ref.in_hand or (self.hands is not None and ref.hands_done < self.hands)
        if unfinished:
            self.log.write(f"hand {ref.hand_no} did not finish")
        failed = self.refused or self.missed_clicks or unfinished
        return self.game_over(1 if failed else 0)

    def game_over(self, status):
        hands = self.referee.hands_done if self.referee else 0
        if self.link:
            sent, received = self.frames_before
            self.log.write(f"frames: {sent + self.link.sent} to the client, "
                           f"{received + self.link.received} from it")
        line = f"game over: hands {hands}, refused {self.refused}"
        if self.clicker:
            line += f", clicks missed {self.missed_clicks}"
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
            while self.client_at - time.monotonic() > AHEAD_LIMIT and not self.link.down:
                self.handle_until(time.monotonic() + 0.05)
            if self.link.down:
                self.missed.append((frame, seconds))
                continue
            self.link.send(frame)
            self.client_at = max(time.monotonic(), self.client_at) + seconds * self.model_scale

    def shot(self, name, wait=True):
        if not self.control:
            return
        if wait:
            self.idle(max(0.0, self.client_at - time.monotonic()) + SHOT_DELAY)
        try:
            send_control(self.control, f"shot {name}", 5.0, self.log)
        except Failure as e:
            self.log.write(f"no shot {name}: {e}")

    # ------------------------------------------------------------ the client's frames

    def idle(self, seconds):
        self.handle_until(time.monotonic() + seconds)
        if self.link.down and not self.left:
            self.handle_until(time.monotonic())     # what came before the close
            self.come_back()

    def handle_until(self, deadline):
        """Takes the client's frames until the deadline, or until the link drops: nothing
        is expected of it."""
        while not self.left:
            frame = self.link.next(deadline - time.monotonic())
            if frame is TIMED_OUT or frame is None:
                return
            self.seen(frame)
            if not self.stale(frame) and not self.housekeeping(frame):
                self.refuse(frame, "out of turn")

    def answer_deadline(self, wait):
        return (max(time.monotonic(), self.client_at) + wait.seconds * self.model_scale
                + (self.answer_margin if wait.margin else 0))

    def wait_for(self, wait):
        deadline = self.answer_deadline(wait)
        self.plan_clicks(wait)
        try:
            return self.wait_for_answer(wait, deadline)
        finally:
            self.plan = None

    def wait_for_answer(self, wait, deadline):
        while not self.left:
            plan = self.plan
            until = deadline if plan is None or plan.at is None else min(deadline, plan.at)
            frame = self.link.next(until - time.monotonic())
            if frame is TIMED_OUT:
                if time.monotonic() < deadline:
                    if plan is not None and plan.at is not None \
                            and time.monotonic() >= plan.at:
                        self.click()
                    continue
                if plan is not None:
                    self.missed_click(f"no answer to the clicks to {plan.what}")
                return TIMED_OUT
            if frame is None:
                # The wait holds, with no time-out, until the client is back; its answer
                # is timed from the offer made again.
                ends = self.come_back(wait)
                if ends is not None:
                    return ends
                deadline = self.answer_deadline(wait)
                self.plan_clicks(wait, restored=True)
                continue
            self.seen(frame)
            if self.stale(frame):
                if plan is not None and plan.first is not None:
                    self.missed_click(f"the click to {plan.what} came before the client "
                                      "had the restored table: it answered the old one")
                continue
            if not (wait.kind == "ready" and instruction_of(frame) == CMD_READY) \
                    and self.housekeeping(frame):
                continue
            if plan is not None:
                plan.at = None      # the client answers: no more clicks
            try:
                answer = self.referee.judge(wait, frame)
            except Refused as e:
                self.refuse(frame, str(e))
                continue
            if answer is None:
                continue
            if plan is not None:
                self.check_clicks(plan, answer)
            if wait.kind == "claim" and answer.op != OP_PASS and not self.link.down \
                    and self.take_cut(OP_NAMES[answer.op]):
                # The claim is in; the client comes back to the table it was made at, and
                # is told of it there.
                self.cut(OP_NAMES[answer.op])
                self.come_back()
            elif answer.op == "discard":
                self.cut_due = "discard"
            return answer
        return TIMED_OUT

    # ------------------------------------------------------------ the clicker

    def plan_clicks(self, wait, restored=False):
        """The clicker's plan for the wait, its first click timed once the model has the
        client showing the offer."""
        if self.clicker is None or self.link.down:
            self.plan = None
            return
        self.plan = self.clicker.plan(wait, self.referee, restored)
        if self.plan is None and wait.kind == "turn":
            self.log.write("clicker: no tile to click that the countdown would not play")
        if self.plan is not None and self.plan.clicks:
            margin = RESTORED_CLICK_MARGIN if self.back_token else CLICK_MARGIN
            self.plan.at = max(time.monotonic(), self.client_at) + margin

    def click(self):
        plan = self.plan
        now = time.monotonic()
        plan.at = now + CLICK_AGAIN
        if self.link.down:
            return
        if plan.first is None:
            plan.first = now
            if self.back_token:
                # The rebuilt table as the first click after the reconnect finds it.
                self.shot(f"game_restored_{self.reconnects}", wait=False)
        self.log.write(f"clicker: {plan.what}")
        for k, (x, y) in enumerate(plan.clicks):
            if k:
                time.sleep(CLICK_STEP)      # what the client sends meanwhile stays queued
            try:
                send_control(self.control, f"click {x} {y}", 5.0, self.log)
            except Failure as e:
                self.missed_click(f"no click to {plan.what}: {e}")
                plan.at = None
                return

    def check_clicks(self, plan, answer):
        wrong = self.clicker.check(plan, answer)
        late = plan.op == "ready" and (plan.first is None
                                       or time.monotonic() - plan.first > READY_BY_CLICK)
        if late and not wrong:
            wrong = f"the clicks to {plan.what} sent no ready: the countdown's came"
        if wrong:
            self.missed_click(wrong)

    def missed_click(self, why):
        self.missed_clicks += 1
        self.log.write(f"missed click: {why}")

    def seen(self, frame):
        """Notes the client's first frame under the token of its reconnect in a hand: it
        answers on the restored table."""
        if self.back_token is None or bytes(frame[TOKEN_OFF:TOKEN_OFF + 2]) != self.back_token:
            return
        self.back_token = None
        self.log.write(f"the client answers on the restored table (reconnect {self.reconnects})")

    def housekeeping(self, frame):
        """Frames the client may send at any time: True when the frame was one."""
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

    def stale(self, frame):
        """An answer the client wrote before it was back at the table, under a token of
        before the reconnect: it answers the old table, and is dropped."""
        if instruction_of(frame) not in (CMD_ACTION, CMD_DISCARD, CMD_KOU) \
                or bytes(frame[TOKEN_OFF:TOKEN_OFF + 2]) not in self.old_tokens:
            return False
        self.log.write(f"stale, from before the reconnect: {describe_frame(frame, True)}")
        return True

    def referee_in_hand(self):
        return self.referee is not None and self.referee.in_hand

    def refuse(self, frame, reason):
        self.refused += 1
        self.log.write(f"refused: {reason}: {describe_frame(frame, True)}")

    # ------------------------------------------------------------ a lost link

    def take_cut(self, moment):
        if moment not in self.cuts:
            return False
        self.cuts.remove(moment)
        return True

    def cut_at(self, item):
        """Drops the link at a cut moment the game has come to with this item (a link
        already down waits for the next time the moment comes)."""
        moment, self.cut_due = self.cut_due, None
        if self.link.down:
            return
        if moment is None or moment not in self.cuts:
            if isinstance(item, Await):
                moment = {"claim": "offer", "turn": "turn", "ready": "between"}.get(item.kind)
            elif item is PACE and self.referee.in_hand and self.referee.own_discards:
                moment = "others"
        if moment is not None and self.take_cut(moment):
            self.cut(moment)

    def cut(self, moment):
        self.log.write(f"cut: the server drops the client's link at the {moment} moment")
        self.link.cut()

    def come_back(self, wait=None):
        """The link is lost: the game holds, playing nothing for the client, until it
        reconnects (for reconnect_wait seconds at most); then the referee brings it back
        to the table, asking again what the wait asked. The answer the wait ends with
        there, or None."""
        self.log.write(f"{self.link.name} link lost: the game holds until the client "
                       "reconnects")
        self.link.close()
        link = self.accept_reconnect()
        if link is None:
            self.log.write(f"the client did not reconnect within {self.reconnect_wait:g} s")
            self.left = True
            return None
        self.frames_before[0] += self.link.sent
        self.frames_before[1] += self.link.received
        self.link = link
        self.client_at = time.monotonic()
        ref = self.referee
        missed, self.missed = self.missed, []
        self.old_tokens.add(bytes(ref.token))
        seen = not any(instruction_of(f) == INS_DISCARD for f, _ in missed)
        ends = ref.reconnect(wait, seen)
        self.reconnects += 1
        self.back_token = bytes(ref.token) if ref.in_hand else None
        self.flush()
        if missed and ref.in_hand:
            # The snapshot holds what they changed at the table.
            self.log.write(f"{len(missed)} frames not sent while the link was down")
        elif missed:
            ref.outbox += missed
            self.flush()
        return ends

    def accept_reconnect(self):
        """The client's new link, once its reconnect request has come; None when none came
        in time. Another connection is turned away."""
        deadline = time.monotonic() + self.reconnect_wait
        while time.monotonic() < deadline:
            self.listener.settimeout(max(0.01, deadline - time.monotonic()))
            try:
                sock, addr = self.listener.accept()
            except socket.timeout:
                return None
            link = self.new_link(sock, addr)
            reason = self.reconnect_refusal(link)
            if reason is None:
                return link
            self.log.write(f"{link.name} turned away: {reason}")
            link.close()
        return None

    def reconnect_refusal(self, link):
        """Why the link is no reconnect of the client, or None when it is. What the client
        sends before its request (its send ring, once connected) is passed over."""
        deadline = time.monotonic() + LOGIN_WAIT
        while True:
            frame = link.next(deadline - time.monotonic())
            if frame is None or frame is TIMED_OUT:
                return "no reconnect request"
            if instruction_of(frame) == CMD_LOGIN:
                return "a login: the table is taken"
            if instruction_of(frame) != CMD_RECONNECT:
                continue
            rid = int.from_bytes(frame[268:272], "little")
            if text_at(frame, 16, 32) != self.key or rid != RECONNECT_ID:
                link.send(make_frame(INS_RECONNECT_RESULT, token=self.referee.token))
                return f"a reconnect request of another player or table (id {rid})"
            return None
