"""The game mode's referee: one table of four, the client at one seat and three computer
seats around it. It seats the players, deals real hands from a shuffled wall, checks
every move of the client as a strict server would, plays the computer seats, scores the
hands and carries the coins from hand to hand.

The referee knows nothing of sockets or clocks. `Referee.game()` is a generator that
plays the whole game: it queues the frames for the client in `outbox` (each with the
seconds the client is expected to be blocked while it handles it), and yields what it
waits for:

- `PACE` before each move of a computer seat, so that a person can follow;
- an `Await` when the client must act; the driver answers with the `Answer` that
  `judge` made of the client's frame, or with `TIMED_OUT`, and the referee then plays
  the client's time-out move itself;
- a `Shot` where a screenshot of the client shows something worth keeping.

Frames of the client that `judge` refuses are the driver's to log; the wait goes on.
When the client's link drops, the driver holds the game where it stands and, once the
client is back, has `reconnect` queue what brings it back to the table.
"""

import random
from collections import Counter
from dataclasses import dataclass, field

import computer_seats as ai
import scoring
from frame_codec import (CMD_ACTION, CMD_DISCARD, CMD_KOU, CMD_READY,
                         DISCARD_MARK, INS_ACTION_OFFER, INS_BUPAI, INS_CHAT, INS_DEAL,
                         INS_DISCARD, INS_DRAW, INS_HAND_END, INS_HAND_START,
                         INS_LOGIN_RESULT, INS_OPERATION, INS_PLAYER_DETAIL,
                         INS_HAND_RESTORE, INS_PLAYER_LEFT, INS_PLAYER_NAME,
                         INS_PLAYER_READY, INS_RECONNECT_RESULT, INS_REVEAL_HANDS,
                         INS_SEAT_RESULT, INS_TABLE_SNAPSHOT, INS_TABLE_STATE, INS_WILD_PAI,
                         KOU_MARK, OP_ANGANG, OP_BUGANG, OP_CHI, OP_GANG, OP_HU, OP_PASS,
                         OP_PENG, instruction_of, le_int, make_frame, value_of)
from rules import FLOWERS, Rules
from scoring import Meld
from tiles import (SEAT_BITS, can_claim, chow_partners, deal_order, is_bonus, is_number,
                   missing, names, next_seat, tile_name)

OP_NAMES = {OP_PASS: "pass", OP_CHI: "chow", OP_PENG: "pong", OP_GANG: "kong",
            OP_ANGANG: "concealed kong", OP_BUGANG: "added kong", OP_HU: "win"}
OP_KOU = 121                # value(2)'s low byte of a kou request

STAKE = 100                 # the table's stake; a computer below it leaves the table
OWN_COINS = 10000           # the client's coins when it sits down
KOU_LIMITS = (4, 2, 2)      # most tiles the own deal frame of rounds 1..3 lets it set aside
KOU_BUTTONS = (1, 2, 2)     # round 1 also offers the wind declaration
HIDDEN_TILE = 0             # the other seats' draw frames carry no tile
RECONNECT_ID = 0x2A0001     # the id of the seating frame, which a reconnect request carries

# Seconds the client spends on a frame without reading the next: a frame per 50 ms
# tick at best, more while it waits blocked. Taken on the slow side: the referee uses
# them to keep the client's ring from filling and to time the client's answers.
FRAME_SECONDS = 0.1
HAND_START_SECONDS = 4.5    # the wall and the dice
DRAW_SECONDS = 0.45         # the last discard is filed after a 0.4 s wait
WIND_DRAW_SECONDS = 1.2
KOU_OFFER_SECONDS = 8       # the deal's kou offer counts 5 s, 8 s under its own caption
READY_SECONDS = 15          # the ready countdown after a sheet or a departure

# The snapshot's tile words: the kind in the first byte, the code in the second.
EXPOSED, CONCEALED = 0x20, 0x10
# The client's pictures of a restored hand: 146 round a ring, the wall's 144 slots and two
# spares.
PICTURES, WALL_SLOTS = 146, 144

PACE = object()             # a computer seat is about to move
TIMED_OUT = object()        # the client let its wait run out


@dataclass
class Await:
    kind: str               # "turn", "discard", "claim", "kou", "ready"
    seconds: float          # how long the client may take once it has read the frame
    mask: int = 0           # turn and claim: the operations offered, pass included
    tile: int = 0           # claim: the discard; turn: the tile drawn, 0 after a claim;
                            # kou: the round
    dealt: tuple = ()       # kou: the four tiles of the round
    margin: bool = True     # the driver's margin on top of the seconds
    repass: bool = False    # discard: asked again after a reconnect, so a pass comes first


@dataclass
class Shot:
    name: str


@dataclass
class Answer:
    op: object              # an operation code, "discard", "kou" or "ready"
    tile: int = 0
    tiles: list = field(default_factory=list)   # kou tiles; chow partners
    from_kou: list = field(default_factory=list)   # chow: each partner from the kou row
    split: int = 0          # frame byte 17 as sent
    values: tuple = ()      # value1..3 as sent
    wind: int = -1          # kou: the honour mask of a wind declaration


class Refused(Exception):
    """A client frame a strict server does not take: the reason."""


@dataclass
class Seat:
    bit: int
    player: ai.Player
    concealed: list = field(default_factory=list)   # incl. bonus tiles not yet laid out
    kou: list = field(default_factory=list)         # set aside and free for a meld
    kou_all: list = field(default_factory=list)     # every tile set aside but the bonus
                                                    # tiles laid out since
    melds: list = field(default_factory=list)
    flowers: list = field(default_factory=list)     # bonus tiles laid out

    @property
    def computer(self):
        return self.player.computer

    def held(self):
        """The tiles a meld or a win may use: concealed and free kou tiles."""
        return self.concealed + self.kou

    def reset(self):
        self.concealed, self.kou, self.kou_all, self.melds, self.flowers = [], [], [], [], []


def seat_index(bit):
    return SEAT_BITS.index(bit)


def restored_head(dealer, d0, d1):
    """The wall's head the client rebuilds a hand from: by the dealer's seat as the client
    counts it (0 its own, then left, opposite, right) and the first two dice."""
    return (((dealer + 13 - d0) % 4) * 17 + d0 + d1) * 2 % PICTURES


def restored_wall(head, slots, tail_count):
    """The tiles a restored hand's wall holds to the client: the wall slots (no spare
    picture) from the one after the slots it laid from the head to its tail, which starts
    144 slots after the head and moves by the tail count (by one more when it is odd, three
    fewer when even)."""
    first = (head + slots) % PICTURES
    tail = (head + WALL_SLOTS + tail_count + (1 if tail_count % 2 else -3)) % PICTURES
    count = (tail - first) % PICTURES + 1
    return sum((first + k) % PICTURES < WALL_SLOTS for k in range(count))


class Wall:
    """The shuffled tiles; draws from the head, replacements from the tail."""

    def __init__(self, tiles):
        self.tiles = list(tiles)
        self.head, self.tail = 0, len(self.tiles)

    @property
    def left(self):
        return self.tail - self.head

    def draw(self):
        self.head += 1
        return self.tiles[self.head - 1]

    def draw_tail(self):
        self.tail -= 1
        return self.tiles[self.tail]

    def next_tiles(self):
        """What would have come: two from the tail, then three from the head, as far as
        the wall holds them."""
        left = self.tiles[self.head:self.tail]
        tail = left[::-1][:2]
        head = left[:max(0, min(3, len(left) - len(tail)))]
        return tail + head


def wall_tiles(rules):
    tiles = [suit * 16 + rank for suit in (2, 4, 8) for rank in range(1, 10)]
    tiles += [0x10 + rank for rank in range(1, 8)]
    wall = tiles * 4
    if rules.flowers:
        wall += list(range(1, FLOWERS + 1))
    return wall


def wild_of(indicator):
    """The wild tile that the face-up tile names: the next rank of its suit, the winds
    and the dragons each in their own circle."""
    rank = indicator & 15
    if is_number(indicator):
        return indicator - rank + rank % 9 + 1
    if rank <= 4:
        return 0x10 + rank % 4 + 1
    return 0x10 + 5 + (rank - 5 + 1) % 3


def level_text(coins):
    return "新手" if coins < 2000 else "熟手" if coins < 5000 else "高手" if coins < 20000 \
        else "大师"


class Referee:
    def __init__(self, client_key, rules=Rules(), seed=0, hands=None, countdown=15, walls=None):
        self.rules = rules
        self.walls = iter(walls) if walls is not None else None    # tests stack the walls
        self.hands = hands
        self.countdown = countdown
        self.offer_seconds = countdown if countdown >= 2 else 8
        self.wall_rng = random.Random(f"{seed}:wall")
        self.play_rng = random.Random(f"{seed}:play")
        self.outbox = []                # (frame, seconds the client spends on it), or
                                        # (None, a line for the log)
        self.notes = []                 # every line for the log
        self.token = bytes([0x10 + seed % 0xE0, 0x42])
        self.seats = {}
        self.client_key = client_key
        self.client_bit = None
        self.next_profile = 0
        self.dealer = None
        self.hand_no = 0
        self.hands_done = 0
        self.wall = None
        self.wild = None
        self.drawn_tile = None          # the last tile drawn, a self-drawn win's tile
        self.river = []                 # the discards nobody claimed
        self.rivers = Counter()         # of them, how many lie before each seat
        self.discarder = None           # the seat of the last discard
        self.dice = (0, 0, 0, 0)
        self.indicator = 0              # the face-up tile that names the wild tile
        self.own_discards = 0           # the client's discards in this hand
        self.in_hand = False            # from the hand start until its results are out

    # ------------------------------------------------------------ frames

    def send(self, instr, seat=0, values=(0, 0, 0, 0), body=None, tail=None, seconds=0.0,
             extra=0):
        frame = make_frame(instr, seat, values, body, self.token, extra=extra, tail=tail)
        self.outbox.append((frame, FRAME_SECONDS + seconds))

    def note(self, text):
        """A line for the log, in its place among the frames; `notes` keeps them all."""
        self.notes.append(text)
        self.outbox.append((None, text))

    @property
    def client(self):
        return self.seats[self.client_bit]

    def shown(self, seat, tile):
        """A tile in a frame about the seat: the client sees only its own."""
        return tile if seat == self.client_bit else HIDDEN_TILE

    def detail_frame(self, seat, player):
        body = {16: player.nick.encode("gbk")[:31], 48: player.face.encode(), 64: bytes([player.sex]),
                96: le_int(player.coins, 8), 112: level_text(player.coins).encode("gbk"),
                152: le_int(1, 4), 160: le_int(player.wins, 4),
                164: le_int(player.losses, 4), 168: player.key[:15],
                184: level_text(player.coins).encode("gbk"), 210: b"00",
                218: b"10" if player.sex else b"20",
                # The props plug-in stays off: the game mode speaks no props frames.
                255: b"\x01"}
        self.send(INS_PLAYER_DETAIL, seat, body=body)

    def chat(self, seat, phrase=None, line=None):
        nick = self.seats[seat].player.nick
        if phrase is not None:
            text, values = ai.PHRASES[phrase], (1, 0, 97, phrase)
        else:
            text, values = line, (0, 0, 0, 0)
        self.send(INS_CHAT, seat, values, {16: f"{nick}说道: {text}".encode("gbk")[:200]})

    # ------------------------------------------------------------ seating

    def seat_table(self):
        """The login answer, the players coming to the table, the wind draw."""
        rng = self.play_rng
        # Countdown seconds in value1's low four bits; no boss key after time-outs
        # (byte 9 is 0), or the client hides itself after a few and plays blind.
        self.send(INS_LOGIN_RESULT, values=(0, min(self.countdown, 15), 0, 1))
        own = ai.Player(self.client_key.decode("gbk", "replace"), self.client_key, "m2", 1,
                        OWN_COINS, computer=False)
        self.detail_frame(15, own)
        others = [self.new_computer() for _ in range(3)]
        for player in others:
            self.detail_frame(0, player)
        # The wind draw: where the client sits and who deals first.
        self.client_bit = rng.choice(SEAT_BITS)
        self.seats = {self.client_bit: Seat(self.client_bit, own)}
        for bit in SEAT_BITS:
            if bit != self.client_bit:
                self.seats[bit] = Seat(bit, others.pop(0))
        self.dealer = rng.choice(SEAT_BITS)
        self.note(f"seated: client at seat {self.client_bit}, dealer {self.dealer}; "
                  + ", ".join(f"{b} {s.player.key.decode()}" for b, s in self.seats.items()))
        self.announce_seats()
        greeter = rng.choice([b for b in SEAT_BITS if b != self.client_bit])
        self.chat(greeter, phrase=1)

    def announce_seats(self):
        for bit in SEAT_BITS:
            self.send(INS_PLAYER_NAME, bit, body={16: self.seats[bit].player.key[:15]})
        for bit in SEAT_BITS:
            self.detail_frame(bit, self.seats[bit].player)
        self.outbox[-1] = (self.outbox[-1][0], self.outbox[-1][1] + WIND_DRAW_SECONDS)
        self.send(INS_TABLE_STATE, self.dealer, values=(0, 0, 0, 2),
                  tail={268: le_int(RECONNECT_ID, 4)})

    def new_computer(self):
        """The next computer player whose key nobody at the table has, the client included:
        the client tells the seats apart by their keys."""
        seated = {s.player.key for s in self.seats.values()} | {self.client_key[:15]}
        while True:
            player = ai.new_player(self.next_profile, self.play_rng)
            self.next_profile += 1
            if player.key not in seated:
                return player

    # ------------------------------------------------------------ the game

    def game(self):
        self.seat_table()
        while self.hands is None or self.hands_done < self.hands:
            yield from self.play_hand()
            self.hands_done += 1
            last = self.hands is not None and self.hands_done >= self.hands
            yield from self.between_hands(last)

    def between_hands(self, last):
        """The client's ready, then the others'. The computer seats report theirs only after
        the client: with all three others ready the client resets its table for the next
        hand, and after that reset its ready countdown sends nothing. A newcomer resets it
        too, and the client then says that the game starts within 15 s: so it does, unless
        the player is ready sooner."""
        newcomers = not last and self.replace_broke_players()
        answer = yield Await("ready", READY_SECONDS, margin=not newcomers)
        if answer is TIMED_OUT:
            self.note("the next hand starts" if newcomers
                      else "the client sent no ready: the next hand starts without it")
        if last:
            return
        for bit in SEAT_BITS:
            self.send(INS_PLAYER_READY, values=(0, 0, 0, 1),
                      body={16: self.seats[bit].player.key[:15]})

    def replace_broke_players(self):
        """Computer players out of coins leave and others sit down: True when any did."""
        broke = [b for b, s in self.seats.items() if s.computer and s.player.coins < STAKE]
        if not broke:
            return False
        staying = sum(b for b in SEAT_BITS if b not in broke)
        self.send(INS_TABLE_STATE, staying, values=(0, 0, 0, 3))
        for bit in broke:
            gone = self.seats[bit].player
            self.send(INS_PLAYER_LEFT, body={16: gone.key[:15]})
            player = self.new_computer()
            self.seats[bit] = Seat(bit, player)
            self.note(f"{gone.key.decode()} is out of coins ({gone.coins}); "
                      f"{player.key.decode()} sits down at seat {bit}")
            self.detail_frame(0, player)
        self.announce_seats()
        return True

    # ------------------------------------------------------------ a hand

    def play_hand(self):
        """One hand from the hand start to the results."""
        self.hand_no += 1
        self.own_discards = 0
        self.in_hand = True
        tiles = wall_tiles(self.rules)
        self.wall_rng.shuffle(tiles)
        if self.walls is not None:
            tiles = next(self.walls)
        self.wall = Wall(tiles)
        self.river = []
        self.rivers = Counter()
        for seat in self.seats.values():
            seat.reset()
        dice = [self.play_rng.randint(1, 6) for _ in range(4)]
        self.dice = tuple(dice)
        self.note(f"hand {self.hand_no}: dealer {self.dealer}, dice {dice}")
        self.send(INS_HAND_START, self.dealer, tuple(dice), {18: b"\0"},
                  seconds=HAND_START_SECONDS)
        self.wild = None
        self.indicator = 0
        if self.rules.wild:
            # The face-up tile is the tail's last tile that is no bonus tile.
            tiles = self.wall.tiles
            last = max(i for i, t in enumerate(tiles) if not is_bonus(t))
            tiles[last], tiles[-1] = tiles[-1], tiles[last]
            indicator = self.indicator = self.wall.draw_tail()
            self.wild = wild_of(indicator)
            self.send(INS_WILD_PAI, values=(0, 0, self.wild, indicator))
            self.note(f"wild tile {tile_name(self.wild)}, shown {tile_name(indicator)}")
        yield from self.deal()
        outcome = yield from self.play()
        yield from self.end_hand(outcome)

    def deal(self):
        order = deal_order(self.dealer)
        reports = []
        for rnd in range(3):
            for bit in order:
                seat = self.seats[bit]
                dealt = [self.wall.draw() for _ in range(4)]
                seat.concealed += dealt
                if bit != self.client_bit:
                    self.send(INS_DEAL, bit)
                    if self.rules.kou:
                        chosen = ai.kou_choice(dealt, seat.concealed, KOU_LIMITS[rnd])
                        if chosen:
                            self.set_aside(seat, chosen)
                            reports.append((bit, len(chosen)))
                    continue
                body = self.report_body(reports)
                reports = []
                if self.rules.kou:
                    body.update({16: bytes([KOU_LIMITS[rnd]]), 17: bytes([KOU_BUTTONS[rnd]])})
                self.send(INS_DEAL, bit, tuple(dealt), body)
                if self.rules.kou:
                    answer = yield Await("kou", KOU_OFFER_SECONDS, tile=rnd + 1,
                                         dealt=tuple(dealt))
                    if answer is not TIMED_OUT and answer.tiles:
                        self.set_aside(seat, answer.tiles)
                        self.note(f"client sets aside {names(answer.tiles)}"
                                  + (" (winds)" if answer.wind >= 0 else ""))
        # The thirteenth frame deals nothing: it reports the last tiles set aside.
        self.send(INS_DEAL, self.dealer, body=self.report_body(reports))

    def report_body(self, reports):
        body = {}
        for k, (bit, count) in enumerate(reports[:4]):
            body[20 + 2 * k] = bytes([bit, count])
        return body

    def set_aside(self, seat, tiles):
        for t in tiles:
            seat.concealed.remove(t)
        seat.kou += tiles
        seat.kou_all += tiles

    def play(self):
        """Draws, discards and claims until a win or the wall's end: the outcome."""
        # Everyone's thirteenth tile, from the dealer round.
        for bit in deal_order(self.dealer):
            if not (yield from self.draw(bit)):
                return ("drawn",)
        actor, how = self.dealer, "draw"
        while True:
            if how in ("draw", "replacement"):
                if not (yield from self.draw(actor, tail=how == "replacement")):
                    return ("drawn",)
            result = yield from self.turn(actor, how)
            if result[0] == "win":
                return result
            if result[0] == "kong":
                how = "replacement"
                continue
            _, discarder, tile = result
            claim = yield from self.claims(discarder, tile)
            if claim is None:
                actor, how = next_seat(discarder), "draw"
            elif claim[1] == OP_HU:
                return ("win", claim[0], discarder, tile, False)
            else:
                actor = claim[0]
                how = "replacement" if claim[1] == OP_GANG else "claimed"

    def draw(self, bit, tail=False):
        """One tile from the wall, then every bonus tile the seat holds laid out and
        replaced. False when the wall is down to its dead tiles first."""
        seat = self.seats[bit]
        if seat.computer:
            yield PACE
        if self.wall.left <= self.rules.dead_wall:
            return False
        tile = self.wall.draw_tail() if tail else self.wall.draw()
        seat.concealed.append(tile)
        self.drawn_tile = tile
        self.send(INS_DRAW, bit, (0, 0, 0, self.shown(bit, tile)), seconds=DRAW_SECONDS)
        while True:
            bonus = next((t for t in seat.concealed if is_bonus(t)), None)
            from_kou = bonus is None
            if from_kou:
                bonus = next((t for t in seat.kou if is_bonus(t)), None)
            if bonus is None:
                return True
            if self.wall.left <= self.rules.dead_wall:
                return False
            (seat.kou if from_kou else seat.concealed).remove(bonus)
            if from_kou:
                seat.kou_all.remove(bonus)
            seat.flowers.append(bonus)
            tile = self.wall.draw_tail()
            seat.concealed.append(tile)
            self.drawn_tile = tile
            body = {8: bytes([bit]), 13: bytes([bonus & 15])}
            if from_kou:
                body[12] = b"\x08"
            self.send(INS_BUPAI, bit, (0, 0, 0, self.shown(bit, tile)), body,
                      seconds=DRAW_SECONDS)

    # ------------------------------------------------------------ turns

    def self_kongs(self, seat):
        """(op, tile) of each kong the seat may make on its turn; the wild tile makes none."""
        counts = Counter(seat.held())
        kongs = [(OP_ANGANG, t) for t, n in sorted(counts.items())
                 if n == 4 and t != self.wild]
        kongs += [(OP_BUGANG, m.tile) for m in seat.melds
                  if m.kind == "pong" and counts[m.tile] and m.tile != self.wild]
        return kongs

    def wins_with(self, seat, tile=None):
        tiles = seat.held() + ([tile] if tile is not None else [])
        return scoring.forms_win(tiles, seat.melds, self.wild)

    def turn(self, bit, how):
        """The seat that drew (or claimed) acts: ("win", seat, None, tile, kong_draw),
        ("kong",) or ("discard", seat, tile)."""
        seat = self.seats[bit]
        may_win = how != "claimed" and self.wins_with(seat)
        kongs = self.self_kongs(seat) if how != "claimed" else []
        if seat.computer:
            yield PACE
            if may_win:
                return self.self_drawn(bit, how)
            if kongs:
                op, tile = kongs[0]
                self.make_self_kong(seat, op, tile)
                return ("kong",)
            tile = ai.choose_discard([t for t in seat.concealed if not is_bonus(t)],
                                     self.play_rng, self.wild)
            return self.discard(bit, tile)
        mask = OP_PASS | (OP_HU if may_win else 0)
        for op, _ in kongs:
            mask |= op
        drawn = self.drawn_tile if how != "claimed" else 0
        answer = yield from self.offer(Await("turn", 2 * self.offer_seconds, mask, drawn))
        if answer is not TIMED_OUT and answer.op == OP_HU:
            return self.self_drawn(bit, how)
        if answer is not TIMED_OUT and answer.op in (OP_ANGANG, OP_BUGANG):
            self.make_self_kong(seat, answer.op, answer.tile, answer.split)
            return ("kong",)
        if answer is not TIMED_OUT:
            answer = yield Await("discard", self.offer_seconds)
        if answer is TIMED_OUT:
            # The time-out move: the newest tile goes.
            tile = next(t for t in reversed(seat.concealed) if not is_bonus(t))
            self.note(f"client timed out: {tile_name(tile)} discarded for it")
        else:
            tile = answer.tile
        result = self.discard(bit, tile)
        self.own_discards += 1
        if self.own_discards == 3:
            yield Shot(f"game_play_{self.hand_no}")
        return result

    def ask(self, wait, mask=None):
        """The offer of what the wait asks (of the mask given instead)."""
        mask = wait.mask if mask is None else mask
        self.send(INS_ACTION_OFFER, self.client_bit, (mask, 0, 0, 0),
                  {100: bytes([min(self.countdown, 255)])})

    def offer(self, wait):
        self.ask(wait)
        answer = yield wait
        if answer is TIMED_OUT:
            self.note(f"client timed out on its {wait.kind} offer (mask {wait.mask})")
        return answer

    def discard(self, bit, tile):
        seat = self.seats[bit]
        seat.concealed.remove(tile)
        self.river.append(tile)
        self.rivers[bit] += 1
        self.discarder = bit
        self.send(INS_DISCARD, bit, (0, 0, 0, tile), seconds=0.05)
        if seat.computer and self.play_rng.random() < 0.02:
            self.chat(bit, line=self.play_rng.choice(ai.LINES))
        return ("discard", bit, tile)

    def self_drawn(self, bit, how):
        tile = self.drawn_tile
        self.announce(bit, OP_HU, (tile, tile, tile))
        return ("win", bit, None, tile, how == "replacement")

    def make_self_kong(self, seat, op, tile, kou_used=None):
        if op == OP_ANGANG:
            kou_used = self.take(seat, tile, 4, kou_used)
            seat.melds.append(Meld("concealed-kong", tile))
        else:
            kou_used = self.take(seat, tile, 1, kou_used)
            meld = next(m for m in seat.melds if m.kind == "pong" and m.tile == tile)
            meld.kind = "added-kong"
        self.announce(seat.bit, op, (tile, tile, tile), kou_used)

    def take(self, seat, tile, count, kou_used=None):
        """Takes count copies of the tile out of the seat's held tiles: kou_used of them
        from the kou row (for a computer: from the hand first). The number from the kou
        row."""
        if kou_used is None:
            kou_used = max(0, count - seat.concealed.count(tile))
        for _ in range(kou_used):
            seat.kou.remove(tile)
        for _ in range(count - kou_used):
            seat.concealed.remove(tile)
        return kou_used

    def announce(self, bit, op, values, split=0):
        self.send(INS_OPERATION, bit, (op,) + tuple(values), {17: bytes([split])})
        self.note(f"seat {bit} {OP_NAMES[op]} {tile_name(values[2] & 0xFF)}")

    # ------------------------------------------------------------ claims

    def claim_options(self, bit, discarder, tile):
        """The claims the seat may make on the discard; the wild tile takes only a win."""
        seat = self.seats[bit]
        ops = OP_HU if self.wins_with(seat, tile) else 0
        if tile != self.wild:
            held = [t for t in seat.held() if t != self.wild]
            for kind, op in (("kong", OP_GANG), ("pong", OP_PENG), ("chow", OP_CHI)):
                if can_claim(kind, held, tile, bit == next_seat(discarder)):
                    ops |= op
        return ops

    def chows(self, seat, tile):
        """The partner pairs that make a run with the tile from the seat's held tiles."""
        if tile == self.wild:
            return []
        return chow_partners([t for t in seat.held() if t != self.wild], tile)

    def claims(self, discarder, tile):
        """Every seat that may claim the discard is asked (the client by an offer); the
        win goes first, in play order from the discarder, then a pong or kong, then the
        chow. The claim made: (seat, op), or None."""
        order = [next_seat(discarder)]
        while len(order) < 3:
            order.append(next_seat(order[-1]))
        wanted = {}
        for bit in order:
            ops = self.claim_options(bit, discarder, tile)
            if not ops:
                continue
            seat = self.seats[bit]
            if seat.computer:
                if ops & OP_HU:
                    wanted[bit] = (OP_HU, None)
                elif ops & OP_GANG:
                    wanted[bit] = (OP_GANG, None)
                elif ops & OP_PENG:
                    wanted[bit] = (OP_PENG, None)
                elif ops & OP_CHI:
                    partners = ai.chow_partners(seat.concealed, tile, self.wild)
                    if partners:
                        wanted[bit] = (OP_CHI, None)
                continue
            answer = yield from self.offer(Await("claim", 2 * self.offer_seconds,
                                                 OP_PASS | ops, tile))
            if answer is not TIMED_OUT and answer.op != OP_PASS:
                wanted[bit] = (answer.op, answer)
        for ops in ((OP_HU,), (OP_PENG, OP_GANG), (OP_CHI,)):
            bit = next((b for b in order if b in wanted and wanted[b][0] in ops), None)
            if bit is not None:
                op, answer = wanted[bit]
                if self.seats[bit].computer:
                    yield PACE
                self.make_claim(bit, op, tile, answer)
                return (bit, op)
        return None

    def make_claim(self, bit, op, tile, answer=None):
        seat = self.seats[bit]
        if op != OP_HU:
            self.river.pop()
            self.rivers[self.discarder] -= 1
        if op == OP_HU:
            self.announce(bit, OP_HU, (tile, tile, tile))
            return
        if op == OP_CHI:
            if answer is not None:
                partners, from_kou = answer.tiles, answer.from_kou
                values = answer.values
            else:
                partners = ai.chow_partners(seat.concealed, tile, self.wild) \
                    or self.chows(seat, tile)[0]
                from_kou = [p not in seat.concealed for p in partners]
                values = tuple(p | (KOU_MARK if k else 0) for p, k in zip(partners, from_kou)) \
                    + (tile,)
            for p, k in zip(partners, from_kou):
                (seat.kou if k else seat.concealed).remove(p)
            seat.melds.append(Meld("chow", min(partners + [tile]), tile))
            self.announce(bit, OP_CHI, values, from_kou.count(False))
            return
        count = 2 if op == OP_PENG else 3
        if answer is not None:
            from_hand = answer.split if op == OP_PENG else count - answer.split
            kou_used = self.take(seat, tile, count, count - from_hand)
        else:
            kou_used = self.take(seat, tile, count)
        seat.melds.append(Meld("pong" if op == OP_PENG else "kong", tile, tile))
        # Byte 17: a pong's partners from the hand, a kong's tiles from the kou row.
        self.announce(bit, op, (tile, tile, tile),
                      count - kou_used if op == OP_PENG else kou_used)

    # ------------------------------------------------------------ the client's frames

    def judge(self, wait, frame):
        """The client's frame as the answer to the wait, or Refused with the reason; None
        when the frame is taken and the wait goes on (the pass before a discard asked
        again)."""
        instr = instruction_of(frame)
        # The whole byte: a seat nibble with anything above it is no seat of this table.
        if frame[6] != self.client_bit and wait.kind != "ready":
            raise Refused(f"seat {frame[6]} is not the client's seat {self.client_bit}")
        if wait.kind == "ready":
            if instr == CMD_READY and value_of(frame, 3) == 1:
                return Answer("ready")
        elif wait.kind == "discard":
            if instr == CMD_DISCARD:
                return self.judge_discard(frame)
            if instr == CMD_ACTION and wait.repass and value_of(frame, 0) == OP_PASS:
                wait.repass = False
                return None
        elif wait.kind == "kou":
            if instr == CMD_KOU:
                return self.judge_kou(wait, frame)
        elif instr == CMD_ACTION:
            return self.judge_action(wait, frame)
        elif instr == CMD_DISCARD:
            raise Refused("a discard before the offer is answered")
        raise Refused(f"instruction {instr} while the referee waits for the {wait.kind}")

    def judge_discard(self, frame):
        value = value_of(frame, 3)
        tile = value & 0xFF
        if value & 0xFF00 != DISCARD_MARK:
            raise Refused(f"discard value {value:#06x} without its marker")
        if tile not in self.client.concealed:
            raise Refused(f"discard of {tile_name(tile)}, which the seat does not hold")
        if is_bonus(tile):
            raise Refused(f"discard of the bonus tile {tile_name(tile)}")
        return Answer("discard", tile)

    def judge_action(self, wait, frame):
        op = value_of(frame, 0)
        values = tuple(value_of(frame, i) for i in (1, 2, 3))
        split = frame[17]
        if op not in OP_NAMES:
            raise Refused(f"operation {op}")
        if not wait.mask & op or op in ((OP_ANGANG, OP_BUGANG) if wait.kind == "claim"
                                        else (OP_CHI, OP_PENG, OP_GANG)):
            raise Refused(f"{OP_NAMES[op]} was not offered (mask {wait.mask})")
        seat = self.client
        if op in (OP_PASS, OP_HU):
            return Answer(op)
        tile = values[2] & 0xFF
        if wait.kind == "claim" and tile != wait.tile:
            raise Refused(f"{OP_NAMES[op]} of {tile_name(tile)}, the discard is "
                          f"{tile_name(wait.tile)}")
        if op == OP_CHI:
            partners = [v & 0xFF for v in values[:2]]
            from_kou = [(v >> 8) & 15 == 8 for v in values[:2]]
            if sorted(partners + [tile]) not in [sorted(p + [tile]) for p in self.chows(seat, tile)]:
                raise Refused(f"chow of {tile_name(tile)} with {names(partners)}: no run")
            if missing(seat.concealed, [p for p, k in zip(partners, from_kou) if not k]) \
                    or missing(seat.kou, [p for p, k in zip(partners, from_kou) if k]):
                raise Refused(f"chow partners {names(partners)} are not where the frame "
                              "says they are")
            return Answer(op, tile, partners, from_kou, split, values)
        if op in (OP_PENG, OP_GANG):
            count = 2 if op == OP_PENG else 3
            from_hand = split if op == OP_PENG else count - split
            if not 0 <= from_hand <= count or seat.concealed.count(tile) < from_hand \
                    or seat.kou.count(tile) < count - from_hand:
                raise Refused(f"{OP_NAMES[op]} of {tile_name(tile)} (byte 17 = {split}): "
                              "the seat does not hold the tiles")
            return Answer(op, tile, split=split, values=values)
        # The own kongs: the tile must make one of the kongs offered.
        if (op, tile) not in self.self_kongs(seat):
            raise Refused(f"{OP_NAMES[op]} of {tile_name(tile)}: no such kong")
        count = 4 if op == OP_ANGANG else 1
        if not 0 <= split <= count or seat.kou.count(tile) < split \
                or seat.concealed.count(tile) < count - split:
            raise Refused(f"{OP_NAMES[op]} of {tile_name(tile)} (byte 17 = {split}): "
                          "the seat does not hold the tiles")
        return Answer(op, tile, split=split, values=values)

    def judge_kou(self, wait, frame):
        t = list(frame[8:12])
        count, kind = frame[12], frame[13]
        if not any(frame[8:16]):
            return Answer("kou")
        dealt = Counter(wait.dealt)
        if kind == OP_KOU:
            tiles = [x for x in t if x]
            if count != len(tiles) or not 1 <= count <= KOU_LIMITS[wait.tile - 1]:
                raise Refused(f"kou of {count} tiles ({names(tiles)}) in round {wait.tile}, "
                              f"up to {KOU_LIMITS[wait.tile - 1]}")
            if Counter(tiles) - dealt:
                raise Refused(f"kou of {names(tiles)}: not among the round's tiles "
                              f"{names(wait.dealt)}")
            return Answer("kou", tiles=tiles)
        if count == 4 and KOU_BUTTONS[wait.tile - 1] == 1:
            if Counter(t) != dealt:
                raise Refused(f"wind declaration of {names(t)}: the round dealt "
                              f"{names(wait.dealt)}")
            return Answer("kou", tiles=t, wind=kind)
        raise Refused(f"kou request {count}/{kind} not offered in round {wait.tile}")

    # ------------------------------------------------------------ a reconnect

    def reconnect(self, wait=None, seen=True):
        """Brings the client back after a lost link: the reconnect answer, and in a hand
        the restore and the snapshot of the table, then the offer it was waiting on (the
        wait) asked again. Every frame after it carries a new token: what the client wrote
        before it was back (answers to its old table, still in its send ring) carries an
        old one. The answer the wait ends with here, or None: a kou offer went with the
        restored table (nothing set aside), and a claim the client never saw the discard
        of (seen False) is passed for it, its countdown never having run."""
        self.send(INS_RECONNECT_RESULT, values=(0, 0, 0, 1))
        ends = None
        if wait is not None and wait.kind == "kou":
            ends = Answer("kou")
        elif wait is not None and wait.kind == "claim" and not seen:
            ends = Answer(OP_PASS)
        again = wait is not None and ends is None and wait.kind in ("turn", "claim", "discard")
        # A discard still to come is asked for with the pass, which is taken before it.
        mask = OP_PASS if again and wait.kind == "discard" else None
        if mask:
            wait.repass = True
        if self.in_hand:
            if again:
                # Once under the old token before the restore: it restarts the client's
                # countdown of the offer, which would otherwise run out on the restored
                # table (playing a tile off it) before the offer comes again.
                self.ask(wait, mask)
            self.snapshot()
        self.token = bytes([self.token[0], (self.token[1] + 1) & 0xFF])
        if again:
            self.ask(wait, mask)
        if ends is not None:
            self.note(f"the client's {wait.kind} offer ends with the reconnect: "
                      + ("nothing set aside" if wait.kind == "kou" else "a pass"))
        return ends

    def snapshot(self):
        """The running hand as the client rebuilds it: the hand restore (the dealer, the
        first two dice, the wild tile and the face-up tile), then a frame per seat with
        the discards lying before it (extra), the slots the client lays the table in
        (value1: every tile of the hands and melds, one for the face-up tile, every
        discard), the tail count (value3) and the seat's tiles: its melds exposed, the rest
        concealed, with their codes for the client's own seat only."""
        d = self.dice
        self.send(INS_HAND_RESTORE, self.dealer, (d[0], d[1], self.wild or 0, self.indicator))
        # A snapshot has no word for a tile set aside: from here on the client holds its
        # kou tiles as concealed ones, and so does the referee.
        client = self.client
        client.concealed += client.kou
        client.kou = []
        words = {}
        for bit, seat in self.seats.items():
            words[bit] = [(EXPOSED, t) for m in seat.melds for t in m.tiles()]
            words[bit] += [(CONCEALED, self.shown(bit, t)) for t in seat.concealed + seat.kou
                           if not is_bonus(t)]
        slots = sum(map(len, words.values())) + 1 + sum(self.rivers.values())
        head = restored_head(seat_index(self.client_bit) - seat_index(self.dealer), d[0], d[1])
        # The tail count (the client reads its low byte) whose wall holds the tiles left,
        # the smallest of those that do.
        tail = min(range(256),
                   key=lambda n: (abs(restored_wall(head, slots, n) - self.wall.left), n))
        for bit in SEAT_BITS:
            body = {16: bytes(b for word in words[bit] for b in word)}
            self.send(INS_TABLE_SNAPSHOT, bit, (0, slots, 0, tail), body,
                      extra=self.rivers[bit])
        self.note(f"hand {self.hand_no} restored for the client: {slots} slots, "
                  f"rivers {dict(+self.rivers)}, {self.wall.left} tiles in the wall")

    # ------------------------------------------------------------ the hand's end

    def end_hand(self, outcome):
        winner = discarder = None
        totals = {b: 0 for b in SEAT_BITS}
        rows = {b: {} for b in SEAT_BITS}
        if outcome[0] == "win":
            _, winner, discarder, tile, kong_draw = outcome
            seat = self.seats[winner]
            tiles = seat.held() + ([tile] if discarder is not None else [])
            win = scoring.Win(tiles, seat.melds, discarder is None, kong_draw,
                              len(seat.flowers), sum(not is_bonus(t) for t in seat.kou_all),
                              self.wild)
            result = scoring.score(win)
            totals = scoring.settle(SEAT_BITS, winner, discarder, result.won)
            rows = self.result_rows(winner, discarder, win, result)
            self.note(f"hand {self.hand_no}: seat {winner} wins on "
                      + (f"the discard of seat {discarder}" if discarder is not None
                         else "its own draw")
                      + f": {', '.join(result.patterns) or 'plain'}, {result.points} points "
                      f"x{result.times}; totals {totals}")
        else:
            self.note(f"hand {self.hand_no}: drawn, {self.wall.left} tiles left in the wall")
        self.reveal()
        for bit in SEAT_BITS:
            self.seats[bit].player.coins += totals[bit]
            if totals[bit] > 0:
                self.seats[bit].player.wins += 1
            elif totals[bit] < 0:
                self.seats[bit].player.losses += 1
        for bit in SEAT_BITS:
            self.send(INS_HAND_END, bit, (0, 1, 0, 0),
                      {16: le_int(totals[bit], 8), 26: b"\0", 27: "赢家抽水".encode("gbk")})
        for bit in SEAT_BITS:
            body = {14 + row: bytes([value]) for row, value in rows[bit].items()}
            if bit == self.dealer:
                body[14 + 17] = b"\x01"
            body.update({36: le_int(abs(totals[bit]), 8), 44: bytes([2 if totals[bit] < 0 else 1]),
                         45: level_text(self.seats[bit].player.coins).encode("gbk"),
                         78: le_int(abs(totals[bit]), 8)})
            self.send(INS_SEAT_RESULT, bit, (0, STAKE, 0, 1), body)
        self.in_hand = False
        yield Shot(f"game_sheet_{self.hand_no}")
        if winner is not None:
            others = [b for b in SEAT_BITS if b != winner and self.seats[b].computer]
            for bit, phrase in ai.chat_after_win(winner, others, self.play_rng):
                if self.seats[bit].computer:
                    self.chat(bit, phrase=phrase)
        # The dealer deals again after its own win and after a drawn hand.
        if winner is not None and winner != self.dealer:
            self.dealer = next_seat(self.dealer)

    def result_rows(self, winner, discarder, win, result):
        """The sheet's rows of each seat (row r is frame byte r + 14)."""
        b = (8 if "honours" in result.patterns else 0) | \
            (2 if "concealed" in result.patterns else 0)
        c = (8 if "one-suit" in result.patterns else 0) | \
            (4 if "mixed-suit" in result.patterns else 0) | \
            (2 if "all-pongs" in result.patterns else 0)
        if not b and not c:
            b = 4                       # the plain win, 屁胡
        rows = {bit: {} for bit in SEAT_BITS}
        rows[winner] = {5: b << 4 | c, 8: 1 if discarder is not None else 2, 9: win.kou,
                        12: win.flowers, 19: 1 if win.kong_draw else 0}
        if discarder is not None:
            rows[discarder][14] = 1
        return rows

    def reveal(self):
        """Every other seat's concealed and kou tiles; the first frame, the own seat's,
        carries what the wall would have given next. The kou tiles are all those set
        aside, those since used in melds too, and a bonus tile the wall's end left there:
        the client counts every tile reported set aside less the bonus tiles laid out."""
        extra = self.wall.next_tiles()
        self.send(INS_REVEAL_HANDS, self.client_bit, body={16: bytes(extra)})
        for bit in SEAT_BITS:
            if bit == self.client_bit:
                continue
            seat = self.seats[bit]
            words = seat.concealed + [KOU_MARK | t for t in seat.kou_all]
            for k in range(0, len(words), 4):
                part = words[k:k + 4] + [0] * (4 - len(words[k:k + 4]))
                self.send(INS_REVEAL_HANDS, bit, tuple(reversed(part)))

