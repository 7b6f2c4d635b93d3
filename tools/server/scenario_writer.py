#!/usr/bin/env python3
"""Scenario writer for the stand-in game server: turns a readable hand into the
scenario lines that play it (hand start, deal, draws, discards, claims, with
their pauses), and checks the hand on the way.

A hand file is one statement per line; `#` starts a comment; the comment lines
at the top of the file become the top of the written scenario.

    seats own=4 right=8 opposite=1 left=2   the seat bits round the table
    dealer 8
    dice 3 4 2 5                  value0..value3 of the hand start
    multiple 2                    dice multiple, byte 18 (default 0: none)
    token 12 34                   echo token of every frame (default 00 00)
    pace 300                      pause after each frame, ms (default 300)
    pace-start 4000               pause once the client has built the wall (its
                                  0x467 to the hall), while the dice roll, ms
                                  (default 4000)
    answer-wait 30000             within= for the client's own answers (default 30000)
    watch                         the client watches the own seat's player: every
                                  turn of that seat is announced as it is played and
                                  nothing waits for the client (offer, pass, a
                                  discard `any`, kou offers and `offers N` are
                                  refused)

    deal 8  1万 1万 5万 6万 | 2条 3条 8条 5筒 | 6筒 9筒 东 北
    deal 1  ...                   twelve tiles for each of the four seats, in
                                  the order the frames carry them; `|` may mark
                                  the frames

    kou-offer 2 2                 after the deal lines: the own deal frame of
    kou-offer 2 2 1               round 2 (1..3) offers the player to set aside up
                                  to 2 of its tiles (byte 16), with the buttons of
                                  byte 17 (default 2: set aside, set nothing aside;
                                  1 adds the wind button); the offer is left to its
                                  countdown, which sends that nothing is set aside
    kou 2 2 6万 白                after the deal lines: in the own deal frame of
    kou last 8 花3                round 2 (`last`: the thirteenth frame) the server
                                  reports that seat 2 set these tiles aside; they
                                  must be dealt to it before that frame

    wild 6条                      the wild tile of the hand (instruction 14), once,
                                  among the turns
    draw 8 中                     one line per turn, in the order played
    discard 8 北                  `notice` after the tile: value0=3, the bubble
    discard 4 any                 the own seat only: the player's choice, whatever
                                  it is, echoed with `value3=last`
    chow 2 3筒 4筒                the last discard, with these two from the hand
    pong 2                        the last discard; so does `kong 2`
    concealed-kong 2 5条          four from the hand, then the replacement draw
    added-kong 2 5条              onto the seat's pong, then the replacement draw
    win 2                         on the last discard, or self-drawn
    flower 8 花3 7条              the seat lays out a bonus tile it holds (from its
                                  hand, or from its kou tiles) and draws 7条 from
                                  the tail in its place, in one frame
    reveal 5万 9条 2筒            after a win: the hands shown, one frame for the
                                  own seat and for each other seat four words a
                                  frame, as many as its concealed and kou tiles
                                  (a kou tile marked 0x08 in the high byte), read
                                  value3 first; up to five further wall tiles in
                                  the first frame's bytes 16..20
    settle 300                    after the win (and its reveal): each seat's total
                                  and result; the winner gets 300 from the
                                  discarder, or from each seat on its own draw
    offer 4 pong                  the own seat is offered claims on the last
                                  discard (chow pong kong win; the pass always)
    pass 4                        the own seat passes the offer it holds
    drawn                         the wall is used up: the hand ends drawn

    offers 8                      from here on (or from the start, among the
    offers off                    settings) the own seat is offered the pass with
                                  this countdown whenever it must discard: after
                                  its draw and its chow or pong; every own offer
                                  then counts down 8 s (15 without `offers`)

    scn control shot deal         a scenario line, copied as it stands
    scn {                         several; `repeat N {` ... `}` may stand inside
      ...
    }
    scn-click control shot x      the same, written only with --click

Tiles: 1万..9万 (characters), 1条..9条 (bamboo), 1筒..9筒 (dots), 东 南 西 北
中 发 白 (also 东风 南风 西风 北风 红中 发财 白板), and the bonus tiles 花1..花8 (the
flowers) and 花9 (the blank tile), one of each, which come only by a draw or in
a kou report and leave only by `flower`.

What the scenario shows the client: its own tiles, every seat's discards and
claims; the other seats' deal and draw frames carry 0 (with `watch`, the own
seat is the watched player's, whose tiles are shown the same way). What it waits for: every
answer of the own seat to an offer, the pass first when the player discards on
an open offer (the client passes before its discard, as its time-out does).
What the writer checks: the seats sit round the table as the relative-seat rule
puts them; the deal
gives each seat twelve tiles; no tile occurs more than four times; a seat
holds 3n+1 tiles between turns and 3n+2 when it must discard (a meld counts as
3, a kong's fourth tile is replaced by a draw), twelve only until its first
draw; draws go round the table from the dealer; a seat discards or melds only
tiles it holds; a claim takes the last discard, which no draw has filed yet; a
chow is the next seat's; an offer names claims the own seat could make, and is
answered before anyone else plays; the hand ends drawn only when all 136 tiles
have left the wall (bonus tiles aside), and nobody draws after that; a kou
report names tiles dealt to that seat and not yet set aside, a claim takes no
kou tile, a bonus tile is never discarded or melded; the reveal and the
settlement follow a win, once each, and nothing follows the settlement. An
error names the hand file's line and its turn.

    scenario_writer.py tests/scenarios/deal.hand -o tests/scenarios/deal.scn
    scenario_writer.py --splice tests/scenarios/demo.scn

`--click "X Y"` answers the own seat's last discard before the win with a
click at X Y (the player's choice, echoed as sent) instead of the countdown,
and writes the `scn-click` lines. `--any-own-discard` leaves every own discard,
every answer to a kou offer and every claim offer the hand passes to the player
(a claim taken is not granted: the hand goes on as written).
`--splice` rewrites, in place, every block of a scenario that stands between
`# scenario_writer: HAND [options]` and `# scenario_writer: end`, HAND relative
to that scenario; the options are this program's (`--frames-only` leaves out
the `scn` lines and the header, for a block inside a scenario of its own).
"""

import argparse
import shlex
import sys
import textwrap
from collections import Counter
from dataclasses import dataclass, field
from pathlib import Path

from frame_codec import (DISCARD_MARK, KOU_MARK, OP_ANGANG, OP_BUGANG, OP_CHI, OP_GANG,
                         OP_HU, OP_PASS, OP_PENG)
from tiles import (SEAT_BITS, REL_NAMES, HandError, can_claim, deal_order,
                   is_bonus, is_run, missing, next_seat, parse_seat, relative, tile_code,
                   tile_name)

DEAL_TILES = 12
DEAL_ROUNDS = 3

# What each claim is called in a hand file.
CLAIMS = {"chow": OP_CHI, "pong": OP_PENG, "kong": OP_GANG,
          "concealed-kong": OP_ANGANG, "added-kong": OP_BUGANG, "win": OP_HU}

NOTICE = 3                  # value0 of a discard that shows the notice bubble
OFFER_SECONDS = 15          # countdown of an offer made to the own seat without `offers`
WALL_TILES = 136            # four of each of the 34 tiles; the bonus tiles come besides
RATE = 10                   # the rate a drawn hand's sheet shows, per cent
BASE_STAKE = 100            # the table's stake in a seat result, in coins

MARKER = "# scenario_writer:"
REVEAL_EXTRA = 5            # further wall tiles a reveal frame carries, bytes 16..20
REPORT_PAIRS = 4            # kou report pairs of a deal frame, bytes 20.. and 21..
DEAL_ROUNDS_NAMED = ("1", "2", "3", "last")


# ---------------------------------------------------------------- numbers

def parse_number(word, what, low, high):
    try:
        val = int(word, 0)
    except ValueError:
        raise HandError(f"{what}: not a number: {word!r}") from None
    if not low <= val <= high:
        raise HandError(f"{what} must lie in {low}..{high}, not {val}")
    return val


# ---------------------------------------------------------------- the hand file

@dataclass
class Turn:
    kind: str
    seat: int
    tiles: list
    lineno: int
    text: str
    notice: bool = False
    any: bool = False           # an own discard of the player's choosing
    claims: list = field(default_factory=list)      # what an offer offers
    click: str = None           # an own discard answered by a click at "X Y"
    amount: int = 0             # what a settlement moves


@dataclass
class Hand:
    header: list = field(default_factory=list)      # leading comment lines
    seats: dict = field(default_factory=dict)       # relative seat -> seat bit
    dealer: int = 0
    dice: list = field(default_factory=list)
    multiple: int = 0
    token: bytes = b"\0\0"
    pace: int = 300
    pace_start: int = 4000
    answer_wait: int = 30000
    offers: int = None              # seconds of the own pass offers; None: none
    click: str = None               # "X Y": the own discard before the win is clicked
    own_kou_any: bool = False       # the player answers the kou offers and the passed
                                    # claim offers, whatever the answer
    deal: dict = field(default_factory=dict)        # seat bit -> twelve codes
    # The own deal frames' kou offers: round 1..3 -> (limit, buttons); the kou
    # reports: (round 1..3, or 4 for the thirteenth frame; seat; tiles; line).
    kou_offers: dict = field(default_factory=dict)
    kou_reports: list = field(default_factory=list)
    watch: bool = False             # the client watches: it never answers
    # In order: ("scn", [lines]), ("text", a comment or ""), ("deal", line number)
    # where the deal stands, ("turn", Turn), ("offers", seconds or None).
    items: list = field(default_factory=list)

    @property
    def own(self):
        return self.seats[0]

    def who(self, seat):
        return f"seat {seat} ({REL_NAMES[relative(self.own, seat)]})"


def _words(line):
    return line.split("#", 1)[0].split()


def _parse_seats(hand, args):
    names = {name: rel for rel, name in enumerate(REL_NAMES)}
    for arg in args:
        key, _, val = arg.partition("=")
        if key not in names or not val:
            raise HandError(f"seats: write own=B right=B opposite=B left=B, not {arg!r}")
        hand.seats[names[key]] = parse_seat(val)
    if sorted(hand.seats) != [0, 1, 2, 3] or sorted(hand.seats.values()) != list(SEAT_BITS):
        raise HandError("seats: name each of own, right, opposite and left once, "
                        "with the four seat bits 1, 2, 4, 8")
    for rel, bit in hand.seats.items():
        if relative(hand.own, bit) != rel:
            where = next(b for b in SEAT_BITS if relative(hand.own, b) == rel)
            raise HandError(f"seats: with own seat {hand.own} the {REL_NAMES[rel]} seat "
                            f"is {where}, not {bit}")


def _parse_deal(hand, args):
    if len(args) < 2:
        raise HandError("deal: write deal SEAT and its twelve tiles")
    seat = parse_seat(args[0])
    if seat in hand.deal:
        raise HandError(f"deal: seat {seat} is dealt twice")
    words = args[1:]
    if "|" in words:
        groups = " ".join(words).split("|")
        if any(len(g.split()) != 4 for g in groups):
            raise HandError("deal: `|` marks frames of four tiles")
        words = [w for w in words if w != "|"]
    if len(words) != DEAL_TILES:
        raise HandError(f"deal: seat {seat} gets {DEAL_TILES} tiles, not {len(words)}")
    hand.deal[seat] = [tile_code(w) for w in words]


OFFERABLE = ("chow", "pong", "kong", "win")


def _parse_turn(hand, kind, args, lineno, text):
    if kind == "drawn":
        if args:
            raise HandError("drawn takes nothing")
        return Turn(kind, 0, [], lineno, text)
    if kind == "wild":
        if len(args) != 1:
            raise HandError("wild: write wild TILE")
        return Turn(kind, 0, [tile_code(args[0])], lineno, text)
    if kind == "reveal":
        if len(args) > REVEAL_EXTRA:
            raise HandError(f"reveal: at most {REVEAL_EXTRA} further wall tiles")
        return Turn(kind, 0, [tile_code(w) for w in args], lineno, text)
    if kind == "settle":
        if len(args) != 1:
            raise HandError("settle: write settle AMOUNT")
        return Turn(kind, 0, [], lineno, text,
                    amount=parse_number(args[0], "settle", 1, 2 ** 62))
    if not args:
        raise HandError(f"{kind}: name the seat")
    seat = parse_seat(args[0])
    rest = args[1:]
    notice = False
    if kind == "discard" and rest and rest[-1] == "notice":
        notice, rest = True, rest[:-1]
    if kind == "offer":
        if not rest or any(c not in OFFERABLE for c in rest) or len(set(rest)) != len(rest):
            raise HandError(f"offer: write offer SEAT and what it may claim "
                            f"({', '.join(OFFERABLE)}), each once")
        return Turn(kind, seat, [], lineno, text, claims=rest)
    if kind == "discard" and rest == ["any"]:
        return Turn(kind, seat, [], lineno, text, notice, any=True)
    wanted = {"draw": 1, "discard": 1, "chow": 2, "concealed-kong": 1, "added-kong": 1,
              "pass": 0, "flower": 2}
    count = wanted.get(kind, 0)
    if len(rest) != count:
        shape = " ".join(["TILE"] * count)
        raise HandError(f"{kind}: write {kind} SEAT {shape}".rstrip())
    return Turn(kind, seat, [tile_code(w) for w in rest], lineno, text, notice)


def _deal_round(word):
    if word not in DEAL_ROUNDS_NAMED:
        raise HandError(f"name the deal round 1, 2, 3 or last, not {word!r}")
    return DEAL_ROUNDS_NAMED.index(word) + 1


def _parse_kou(hand, kw, args, lineno):
    if kw == "kou-offer":
        if len(args) not in (2, 3):
            raise HandError("kou-offer: write kou-offer ROUND LIMIT [BUTTONS]")
        rnd = _deal_round(args[0])
        if rnd > DEAL_ROUNDS:
            raise HandError("kou-offer: only the own deal frames of rounds 1..3 make offers")
        if rnd in hand.kou_offers:
            raise HandError(f"kou-offer: round {rnd} is offered twice")
        buttons = parse_number(args[2], "kou-offer buttons", 0, 255) if len(args) == 3 else 2
        hand.kou_offers[rnd] = (parse_number(args[1], "kou-offer limit", 1, 4), buttons)
        return
    if len(args) < 3:
        raise HandError("kou: write kou ROUND SEAT TILE...")
    rnd, seat = _deal_round(args[0]), parse_seat(args[1])
    if not hand.seats:
        raise HandError("kou: name the seats first")
    if seat == hand.own:
        raise HandError("kou: the own seat's kou tiles are the player's choice, not a report")
    reports = [r for r in hand.kou_reports if r[0] == rnd]
    if any(r[1] == seat for r in reports):
        raise HandError(f"kou: seat {seat} is reported twice in one frame")
    hand.kou_reports.append((rnd, seat, [tile_code(w) for w in args[2:]], lineno))


def _offers(words):
    if words == ["off"]:
        return None
    return parse_number(words[0], "offers", 0, 255)


def _token(args):
    return bytes(parse_number("0x" + a.removeprefix("0x"), "a token byte", 0, 255) for a in args)


# Setting: (number of values, what it does with them).
SETTINGS = {
    "seats": (4, _parse_seats),
    "dealer": (1, lambda h, a: setattr(h, "dealer", parse_seat(a[0]))),
    "dice": (4, lambda h, a: setattr(h, "dice", [parse_number(d, "a die", 1, 6) for d in a])),
    "multiple": (1, lambda h, a: setattr(h, "multiple", parse_number(a[0], "multiple", 0, 255))),
    "token": (2, lambda h, a: setattr(h, "token", _token(a))),
    "pace": (1, lambda h, a: setattr(h, "pace", parse_number(a[0], "pace", 0, 600000))),
    "pace-start": (1, lambda h, a: setattr(h, "pace_start",
                                           parse_number(a[0], "pace-start", 0, 600000))),
    "answer-wait": (1, lambda h, a: setattr(h, "answer_wait",
                                            parse_number(a[0], "answer-wait", 0, 600000))),
    "offers": (1, lambda h, a: setattr(h, "offers", _offers(a))),
    "watch": (0, lambda h, a: setattr(h, "watch", True)),
}


def _refuse_answers(hand):
    """A watching client answers nothing: what would wait for its answer is refused."""
    def refuse(what, lineno=None):
        where = f"line {lineno}: " if lineno else ""
        raise HandError(f"{where}{what}: a watching client answers nothing")
    if hand.offers is not None:
        refuse("offers")
    if hand.kou_offers:
        refuse("kou-offer")
    for kind, item in hand.items:
        if kind == "offers" and item is not None:
            refuse("offers")
        if kind == "turn" and (item.kind in ("offer", "pass") or item.any):
            refuse(item.text.split()[0] if not item.any else "discard any", item.lineno)


def parse_hand(text):
    hand = Hand()
    at_top = True
    block = None                    # an open `scn {`: its lines, brace depth, first line, kind
    for lineno, line in enumerate(text.splitlines(), 1):
        stripped = line.strip()
        if block is not None:
            if stripped == "}":
                block[1] -= 1
                if block[1] == 0:
                    hand.items.append((block[3],
                                       textwrap.dedent("\n".join(block[0])).split("\n")))
                    block = None
                    continue
            elif _words(line)[-1:] == ["{"]:
                block[1] += 1
            block[0].append(line.rstrip())
            continue
        if at_top and stripped.startswith("#"):
            hand.header.append(stripped)
            continue
        at_top = False
        words = _words(line)
        if not words:
            # Comments and blank lines among the deal and the turns keep their place
            # in the scenario; those among the settings have nowhere to go.
            if hand.items:
                hand.items.append(("text", stripped))
            continue
        kw, args = words[0], words[1:]
        try:
            if kw in ("scn", "scn-click"):
                rest = stripped[len(kw):].strip()
                if rest == "{":
                    block = [[], 1, lineno, kw]
                elif rest:
                    hand.items.append((kw, [rest]))
                else:
                    raise HandError(f"{kw}: write {kw} LINE, or {kw} {{ and the lines")
            elif kw == "deal":
                if hand.deal and hand.items[-1][0] != "deal":
                    raise HandError("deal: the four deal lines stand together, before the turns")
                if not hand.deal:
                    hand.items.append(("deal", lineno))
                _parse_deal(hand, args)
            elif kw in ("kou", "kou-offer"):
                if len(hand.deal) != 4 or any(k == "turn" for k, _ in hand.items):
                    raise HandError(f"{kw}: after the four deal lines, before the first turn")
                _parse_kou(hand, kw, args, lineno)
            elif kw == "offers" and hand.deal:
                if len(args) != 1:
                    raise HandError("offers takes 1 value")
                hand.items.append(("offers", _offers(args)))
            elif kw in ("draw", "discard", "offer", "pass", "drawn", "flower", "reveal",
                        "settle", "wild") or kw in CLAIMS:
                if len(hand.deal) != 4:
                    raise HandError(f"{kw}: deal all four seats before the first turn")
                hand.items.append(("turn", _parse_turn(hand, kw, args, lineno, stripped)))
            elif kw in SETTINGS:
                if hand.deal:
                    raise HandError(f"{kw}: settings come before the deal")
                count, apply = SETTINGS[kw]
                if len(args) != count:
                    raise HandError(f"{kw} takes {count} value{'s' if count > 1 else ''}"
                                    if count else f"{kw} takes nothing")
                apply(hand, args)
            else:
                raise HandError(f"unknown statement {kw!r}")
        except HandError as e:
            raise HandError(f"line {lineno}: {e}") from None
    if block is not None:
        raise HandError(f"line {block[2]}: scn {{ without its closing }}")
    if hand.watch:
        _refuse_answers(hand)
    missing = [k for k, ok in (("seats", hand.seats), ("dealer", hand.dealer),
                               ("dice", hand.dice), ("deal", len(hand.deal) == 4)) if not ok]
    if missing:
        raise HandError(f"the hand needs {', '.join(missing)}")
    return hand


# ---------------------------------------------------------------- playing it through

class Table:
    """What each seat holds while the turns are played, so that each turn can be
    checked against the tiles and the hand-size rule."""

    def __init__(self, hand):
        self.hand = hand
        self.concealed = {seat: list(tiles) for seat, tiles in hand.deal.items()}
        self.melds = {seat: [] for seat in SEAT_BITS}     # [kind, tile]
        self.kou = {seat: [] for seat in SEAT_BITS}       # tiles set aside, not yet laid out
        self.seen = Counter()
        for r in range(DEAL_ROUNDS):            # in the order dealt
            for seat in deal_order(hand.dealer):
                self.take(seat, hand.deal[seat][4 * r:4 * r + 4])
        for rnd, seat, tiles, lineno in sorted(hand.kou_reports, key=lambda r: r[0]):
            try:
                self.set_aside(rnd, seat, tiles)
            except HandError as e:
                raise HandError(f"line {lineno} (kou): {e}") from None
        for seat in SEAT_BITS:
            bonus = [t for t in self.concealed[seat] if is_bonus(t)]
            if bonus:
                raise HandError(f"{self.hand.who(seat)} is dealt {tile_name(bonus[0])}: a bonus "
                                "tile dealt is set aside in a kou report")
        self.winner = None                  # (seat, discarder or None) once a win is made
        self.revealed = False
        self.settled = False
        self.to_draw = hand.dealer          # None while some seat must act first
        self.replacement = None             # the seat that owes a kong's replacement draw
        self.last_discard = None            # (seat, tile) until a draw files it or a claim takes it
        self.over = False
        # Tiles that left a hand unseen (the player's own choice of discard): which
        # tiles the hand still holds is known only as far as what it could hold.
        self.unseen_gone = {seat: 0 for seat in SEAT_BITS}
        self.offer = None                   # the mask of the offer the own seat holds
        self.wild = None                    # the wild tile once named
        self.offered = False                # the last turn made the own seat an offer

    def take(self, seat, tiles):
        self.seen.update(tiles)
        for t in tiles:
            if is_bonus(t) and self.seen[t] > 1:
                raise HandError(f"a second {tile_name(t)} comes to {self.hand.who(seat)}")
            if self.seen[t] > 4:
                raise HandError(f"a fifth {tile_name(t)} comes to {self.hand.who(seat)}")

    def count(self, seat):
        return (len(self.concealed[seat]) - self.unseen_gone[seat] + len(self.kou[seat])
                + 3 * len(self.melds[seat]))

    def wall_left(self):
        return WALL_TILES - sum(n for t, n in self.seen.items() if not is_bonus(t))

    def set_aside(self, rnd, seat, tiles):
        """A kou report in the own deal frame of round rnd (4: the thirteenth frame):
        the tiles must have been dealt to the seat before that frame."""
        order = deal_order(self.hand.dealer)
        dealt = DEAL_TILES if rnd > DEAL_ROUNDS else 4 * (rnd - 1) + (
            4 if order.index(seat) < order.index(self.hand.own) else 0)
        have = Counter(self.hand.deal[seat][:dealt])
        have.subtract(Counter(self.hand.deal[seat]) - Counter(self.concealed[seat]))
        for t, n in Counter(tiles).items():
            if have[t] < n:
                raise HandError(f"{self.hand.who(seat)} has not been dealt "
                                f"{'another ' if self.kou[seat] else ''}{tile_name(t)} by then")
        for t in tiles:
            self.concealed[seat].remove(t)
        self.kou[seat] += tiles

    def must_discard(self):
        return [s for s in SEAT_BITS if self.count(s) % 3 == 2]

    def remove(self, seat, tiles):
        for t in missing(self.concealed[seat], tiles):
            have, n = self.concealed[seat].count(t), tiles.count(t)
            owned = f"{have} " if have else "no "
            raise HandError(f"{self.hand.who(seat)} holds {owned}{tile_name(t)}"
                            + (f", it needs {n}" if n > 1 else ""))
        for t in tiles:
            self.concealed[seat].remove(t)

    def claimed(self, seat, kind):
        if self.last_discard is None:
            raise HandError(f"there is no discard to {kind}: a draw has filed it, "
                            "or there was none")
        discarder, tile = self.last_discard
        if discarder == seat:
            raise HandError(f"{self.hand.who(seat)} cannot {kind} its own discard")
        if tile is None:
            raise HandError(f"the discard of {self.hand.who(discarder)} is the player's "
                            f"choice, unknown here: it cannot be claimed")
        self.holds(seat, "3n+1")
        return discarder, tile

    def can_claim(self, seat, kind, discarder, tile):
        """Whether the seat holds what that claim of the tile takes (a win is not
        judged)."""
        return can_claim(kind, self.concealed[seat], tile, seat == next_seat(discarder))

    def answers(self, seat, op):
        """The own seat answers its open offer with op; an offer without it is refused."""
        if self.offer is not None and not self.offer & op:
            raise HandError(f"the offer {self.hand.who(seat)} holds (mask {self.offer}) "
                            f"has no {next(k for k, v in CLAIMS.items() if v == op)}")
        self.offer = None

    def holds(self, seat, shape):
        n = self.count(seat)
        if (n % 3 == 2) != (shape == "3n+2"):
            raise HandError(f"{self.hand.who(seat)} holds {n} tiles; "
                            f"that turn needs {shape}")

    def play(self, turn, offers=None, following=None):
        """Apply one turn. Returns the tiles its frame names: a claim's with the
        discard it takes, a win's with the winning tile. With `offers` (seconds) the
        own seat is offered the pass whenever it must discard; `following` is the
        next turn, whose own claim after a draw joins that offer."""
        if turn.kind in ("reveal", "settle"):
            return self.after_win(turn)
        if self.over:
            raise HandError("the hand is over")
        if turn.kind == "wild":
            if self.wild is not None:
                raise HandError(f"the wild tile is {tile_name(self.wild)} already")
            if is_bonus(turn.tiles[0]):
                raise HandError("a bonus tile is never the wild tile")
            self.wild = turn.tiles[0]
            return turn.tiles
        self.offered = False
        own = self.hand.own
        if self.offer is not None and (turn.seat != own or turn.kind in ("draw", "offer")):
            raise HandError(f"{self.hand.who(own)} holds an offer: answer it first "
                            f"(pass {own}, a claim or a discard)")
        if turn.kind == "drawn":
            left = self.wall_left()
            if left:
                raise HandError(f"the wall still holds {left} tile{'s' if left > 1 else ''}: "
                                "a hand ends drawn when the last has been drawn")
            waiting = self.must_discard()
            if waiting:
                raise HandError(f"{self.hand.who(waiting[0])} must discard first")
            self.over = True
            return []
        seat, who = turn.seat, self.hand.who(turn.seat)
        if seat != own and turn.kind in ("offer", "pass"):
            raise HandError(f"only the own seat's {turn.kind} is written, not {who}'s")
        if seat != own and turn.any:
            raise HandError(f"only the own seat's discard is the player's choice, not {who}'s")
        if turn.kind == "offer":
            discarder, tile = self.claimed(seat, "be offered")
            for kind in turn.claims:
                if not self.can_claim(seat, kind, discarder, tile):
                    raise HandError(f"{who} cannot {kind} {tile_name(tile)}")
            self.offer = OP_PASS | sum(CLAIMS[k] for k in turn.claims)
            self.offered = True
            return [tile]
        if turn.kind == "pass":
            if self.offer is None:
                raise HandError(f"{who} holds no offer to pass")
            self.offer = None
            return []
        if turn.kind == "draw":
            if not self.wall_left():
                raise HandError("the wall is empty")
            if self.replacement is not None and seat != self.replacement:
                raise HandError(f"{self.hand.who(self.replacement)} draws the kong's "
                                "replacement first")
            # Twelve tiles before a seat's first draw, 3n+1 after: either way nobody
            # draws while some seat holds 3n+2 and owes a discard.
            waiting = self.must_discard()
            if waiting:
                raise HandError(f"{self.hand.who(waiting[0])} holds "
                                f"{self.count(waiting[0])} tiles and must discard first")
            if self.replacement is None and seat != self.to_draw:
                raise HandError(f"it is {self.hand.who(self.to_draw)}'s draw, not {who}'s")
            self.take(seat, turn.tiles)
            self.concealed[seat] += turn.tiles
            self.last_discard = None
            self.replacement = None
            self.to_draw = next_seat(seat) if self.count(seat) % 3 == 1 else None
            # A bonus tile drawn is laid out first: the offer waits for its replacement.
            if not is_bonus(turn.tiles[0]):
                self.offer_discard(seat, offers, following)
            return turn.tiles
        if turn.kind == "flower":
            bonus, tile = turn.tiles
            if not is_bonus(bonus):
                raise HandError(f"{tile_name(bonus)} is not a bonus tile")
            if is_bonus(tile):
                raise HandError("the replacement is laid out in turn: write it as a draw")
            self.holds(seat, "3n+2")
            if not self.wall_left():
                raise HandError("the wall is empty")
            if bonus in self.concealed[seat]:
                self.concealed[seat].remove(bonus)
                from_kou = False
            elif bonus in self.kou[seat]:
                self.kou[seat].remove(bonus)
                from_kou = True
            else:
                raise HandError(f"{who} holds no {tile_name(bonus)}")
            self.take(seat, [tile])
            self.concealed[seat].append(tile)
            self.offer_discard(seat, offers, following)
            return [bonus, tile, from_kou]
        if turn.kind == "discard":
            self.holds(seat, "3n+2")
            self.offer = None
            if turn.tiles and is_bonus(turn.tiles[0]):
                raise HandError(f"{tile_name(turn.tiles[0])} is laid out with `flower`, "
                                "not discarded")
            if turn.any:
                self.unseen_gone[seat] += 1
                self.last_discard = (seat, None)
            else:
                self.remove(seat, turn.tiles)
                self.last_discard = (seat, turn.tiles[0])
            self.to_draw = next_seat(seat)
            return turn.tiles
        if seat == own:
            self.answers(seat, CLAIMS[turn.kind])
        if any(is_bonus(t) for t in turn.tiles):
            raise HandError("a bonus tile is never melded")
        if turn.kind in ("chow", "pong", "kong"):
            discarder, tile = self.claimed(seat, turn.kind)
            if turn.kind == "chow":
                if seat != next_seat(discarder):
                    raise HandError(f"only {self.hand.who(next_seat(discarder))} may chow "
                                    f"the discard of {self.hand.who(discarder)}")
                if not is_run(turn.tiles + [tile]):
                    raise HandError(f"{' '.join(tile_name(t) for t in turn.tiles)} and "
                                    f"{tile_name(tile)} are not a run of one suit")
                self.remove(seat, turn.tiles)
            else:
                self.remove(seat, [tile] * (2 if turn.kind == "pong" else 3))
            self.melds[seat].append([turn.kind, tile])
            self.last_discard = None
            self.to_draw = None
            if turn.kind == "kong":
                self.replacement = seat
            elif seat == own and offers is not None:
                self.offer, self.offered = OP_PASS, True    # the discard it now owes
            return turn.tiles + [tile] if turn.kind == "chow" else [tile]
        if turn.kind == "concealed-kong":
            self.holds(seat, "3n+2")
            self.remove(seat, turn.tiles * 4)
            self.melds[seat].append(["concealed-kong", turn.tiles[0]])
            self.replacement = seat
            return turn.tiles
        if turn.kind == "added-kong":
            self.holds(seat, "3n+2")
            tile = turn.tiles[0]
            pong = next((m for m in self.melds[seat] if m == ["pong", tile]), None)
            if pong is None:
                raise HandError(f"{who} has no pong of {tile_name(tile)} to add to")
            self.remove(seat, [tile])
            pong[0] = "added-kong"
            self.replacement = seat
            return turn.tiles
        # A win: self-drawn on the tile just drawn, or on the last discard.
        if self.count(seat) % 3 == 2:
            tile = self.concealed[seat][-1]
            self.winner = (seat, None)
        else:
            discarder, tile = self.claimed(seat, "win on")
            self.winner = (seat, discarder)
        self.over = True
        return [tile]

    def offer_discard(self, seat, offers, following):
        """With `offers`, the own seat that must discard is offered the pass, and the
        claim of its own that follows."""
        if seat != self.hand.own or offers is None or self.count(seat) % 3 != 2:
            return
        self.offer, self.offered = OP_PASS, True
        if following is not None and following.seat == seat \
                and following.kind in ("concealed-kong", "added-kong", "win"):
            self.offer |= CLAIMS[following.kind]

    def after_win(self, turn):
        """The reveal: each seat's words, the own seat's first; the settlement: each
        seat's total."""
        if self.winner is None:
            raise HandError(f"{turn.kind} follows a win")
        if self.settled:
            raise HandError("the hand is settled")
        if turn.kind == "settle":
            self.settled = True
            winner, discarder = self.winner
            payers = [discarder] if discarder else [s for s in SEAT_BITS if s != winner]
            return {s: (turn.amount * len(payers) if s == winner
                        else -turn.amount if s in payers else 0) for s in SEAT_BITS}
        if self.revealed:
            raise HandError("the hands are revealed once")
        self.revealed = True
        extra = Counter(turn.tiles)
        for t, n in extra.items():
            if self.seen[t] + n > (1 if is_bonus(t) else 4):
                raise HandError(f"no {tile_name(t)} is left in the wall")
        words = {self.hand.own: []}
        for seat in SEAT_BITS:
            if seat != self.hand.own:
                words[seat] = list(self.concealed[seat]) + [KOU_MARK | t for t in self.kou[seat]]
        return words


# ---------------------------------------------------------------- writing it

class Writer:
    def __init__(self, hand, source, frames_only):
        self.hand = hand
        self.source = source
        self.frames_only = frames_only
        self.lines = []
        self.offers = hand.offers

    def frame(self, instr, fields, comment, pause=None, awaited=None):
        """A frame sent; then what the client does about it, when a line awaits that, and
        the pause."""
        token = " ".join(f"{b:02X}" for b in self.hand.token)
        self.lines.append(f"send {instr} {' '.join(fields)} token={token}  # {comment}")
        if awaited:
            self.lines.append(awaited)
        self.lines.append(f"pause {self.hand.pace if pause is None else pause}")

    def expect(self, instr, fields, comment):
        self.lines.append(f"expect {instr} {' '.join(fields)} within={self.hand.answer_wait}"
                          f"  # {comment}")

    def side(self, seat):
        return REL_NAMES[relative(self.hand.own, seat)]

    def hand_start(self):
        h = self.hand
        order = deal_order(h.dealer)
        # The pause is the dice's, counted from the wall however long a busy machine takes
        # to build it.
        self.frame("HAND_START", [f"seat={h.dealer}"]
                   + [f"value{i}={d}" for i, d in enumerate(h.dice)]
                   + [f"bytes[18]={h.multiple}"],
                   f"dealer {h.dealer} ({self.side(h.dealer)})", pause=h.pace_start,
                   awaited='expect-hall "recv 0x467"  # the wall is built, the dice roll')
        for r in range(DEAL_ROUNDS):
            for seat in order:
                tiles = h.deal[seat][4 * r:4 * r + 4]
                names = " ".join(tile_name(t) for t in tiles)
                if seat == h.own:
                    offer = h.kou_offers.get(r + 1)
                    fields, said = self.kou_fields(r + 1)
                    if offer:
                        fields = [f"bytes[16]={offer[0]}", f"bytes[17]={offer[1]}"] + fields
                        said.insert(0, f"may set {offer[0]} aside")
                    self.frame("DEAL", [f"seat={seat}"]
                               + [f"value{i}=0x{t:02X}" for i, t in enumerate(tiles)] + fields,
                               f"own: {names}" + "".join(f"; {x}" for x in said))
                    if offer and h.own_kou_any:
                        self.expect("KOU", [f"seat={seat}"], "the player's answer, whatever it is")
                    elif offer:
                        self.expect("KOU", [f"seat={seat}"] + [f"value{i}=0" for i in range(4)],
                                    "the countdown sets nothing aside")
                else:
                    self.frame("DEAL", [f"seat={seat}"], f"{self.side(seat)}: {names}, sent as 0")
        # The thirteenth frame deals nothing: it reports what each seat set aside.
        fields, said = self.kou_fields(DEAL_ROUNDS + 1)
        none = "no more tiles set aside" if h.kou_reports else "no seat set tiles aside"
        self.frame("DEAL", [f"seat={h.dealer}", "bytes[20:36]=0"] + fields,
                   "the last deal frame: " + ("; ".join(said) or none))

    def kou_fields(self, rnd):
        """The report pairs of a deal frame, and what they say."""
        fields, said = [], []
        reports = [r for r in self.hand.kou_reports if r[0] == rnd]
        for k, (_, seat, tiles, _) in enumerate(reports):
            fields += [f"bytes[{20 + 2 * k}]={seat}", f"bytes[{21 + 2 * k}]={len(tiles)}"]
            said.append(f"{self.side(seat)} set {' '.join(tile_name(t) for t in tiles)} aside")
        return fields, said

    def offer(self, mask, comment):
        seconds = OFFER_SECONDS if self.offers is None else self.offers
        self.frame("ACTION_OFFER", [f"seat={self.hand.own}", f"value0={mask}",
                                    f"bytes[100]={seconds}"], comment)

    def turn(self, turn, shown, held, made):
        """The lines of one turn; `held` is the offer the own seat held before it,
        `made` the one the turn made it (None: none)."""
        if turn.kind == "drawn":
            self.drawn()
            return
        if turn.kind == "reveal":
            self.reveal(turn, shown)
            return
        if turn.kind == "settle":
            self.settle(shown)
            return
        if turn.kind == "wild":
            self.frame("WILD_PAI", [f"value2=0x{shown[0]:02X}"],
                       f"the wild tile is {tile_name(shown[0])}")
            return
        h = self.hand
        seat, own, side = turn.seat, turn.seat == h.own, self.side(turn.seat)
        names = " ".join(tile_name(t) for t in shown)
        if turn.kind == "offer":
            self.offer(made, f"own: may {' or '.join(turn.claims)} {names}, or pass")
        elif turn.kind == "pass":
            if h.own_kou_any:
                # Left to a person, who may take the claim: the server does not grant it and
                # the hand goes on as written.
                self.expect("ACTION", [], "the player passes, or claims: the hand goes on")
            else:
                self.expect("ACTION", [f"value0={OP_PASS}"], "the player passes")
        elif turn.kind == "draw":
            if own:
                self.frame("DRAW", [f"seat={seat}", f"value3=0x{shown[0]:02X}"],
                           f"own draws {names}")
            else:
                self.frame("DRAW", [f"seat={seat}", "value3=0"], f"{side} draws {names}, sent as 0")
        elif turn.kind == "discard":
            self.discard(turn, shown, held)
        elif turn.kind == "flower":
            bonus, tile, from_kou = shown
            where = "its kou row" if from_kou else "its hand"
            self.frame("BUPAI", [f"seat={seat}", f"value3=0x{tile:02X}" if own else "value3=0",
                                 f"bytes[8]={seat}"] + (["bytes[12]=8"] if from_kou else [])
                       + [f"bytes[13]={bonus & 15}"],
                       f"{side}: {tile_name(bonus)} out of {where}, {tile_name(tile)} in"
                       + ("" if own else ", sent as 0"))
        else:
            self.claim(turn, shown, held)
        if made is not None and turn.kind != "offer":
            claims = [k for k, v in CLAIMS.items() if made & v]
            self.offer(made, "own: " + (f"may {' or '.join(claims)}, or " if claims else "")
                       + "pass; a discard is due")

    def discard(self, turn, shown, held):
        seat, own, side = turn.seat, turn.seat == self.hand.own, self.side(turn.seat)
        notice = [f"value0={NOTICE}"] if turn.notice else []
        also = ", with the notice" if notice else ""
        if turn.click:
            # A person's pause; the client holds the click until it has taken the offer.
            self.lines += ["pause 1500", f"control click {turn.click}"]
        if own and held is not None:
            self.expect("ACTION", [f"value0={OP_PASS}"], "the player passes the offer first")
        if turn.any:
            # Only the marker is known of a tile the player chooses; the echo repeats it.
            self.expect("DISCARD", [f"bytes[14]=0x{DISCARD_MARK >> 8:02X}"],
                        "the player discards a tile of the player's choice")
            self.frame("DISCARD", [f"seat={seat}"] + notice + ["value3=last"],
                       f"own discards that tile{also}")
            return
        names = " ".join(tile_name(t) for t in shown)
        if own and not self.hand.watch:
            self.expect("DISCARD", [f"value3=0x{shown[0] | DISCARD_MARK:04X}"],
                        f"the player discards {names}")
        self.frame("DISCARD", [f"seat={seat}"] + notice + [f"value3=0x{shown[0]:02X}"],
                   f"{side} discards {names}{also}")

    def drawn(self):
        # All four totals 0 make the hand drawn; the results then carry the stake.
        for seat in SEAT_BITS:
            self.frame("HAND_END", [f"seat={seat}", "value1=1", f"body[26]={RATE}"],
                       f"{self.side(seat)}: total 0, the hand is drawn")
        for seat in SEAT_BITS:
            self.frame("SEAT_RESULT", [f"seat={seat}", f"value1={BASE_STAKE}", "value3=1"],
                       f"{self.side(seat)}: stake {BASE_STAKE} coins")

    def reveal(self, turn, words):
        """The own seat's frame first, with the further wall tiles; then each other
        seat's words four to a frame, the first word read in value3."""
        h = self.hand
        extra = [f"bytes[16:{16 + REVEAL_EXTRA}]=" + " ".join(f"0x{t:02X}" for t in turn.tiles)] \
            if turn.tiles else []
        self.frame("REVEAL_HANDS", [f"seat={h.own}"] + extra,
                   "own: nothing to show" + (f"; the wall's next tiles "
                                             f"{' '.join(tile_name(t) for t in turn.tiles)}"
                                             if turn.tiles else ""))
        for seat in SEAT_BITS:
            if seat == h.own:
                continue
            ws = words[seat]
            for k in range(0, len(ws), 4):
                part = ws[k:k + 4] + [0] * (4 - len(ws[k:k + 4]))
                names = " ".join(("kou " if w & KOU_MARK else "") + tile_name(w & 255)
                                 for w in ws[k:k + 4])
                self.frame("REVEAL_HANDS", [f"seat={seat}"]
                           + [f"value{3 - i}=0x{w:04X}" for i, w in enumerate(part)],
                           f"{self.side(seat)} shows {names}")

    def settle(self, totals):
        for seat in SEAT_BITS:
            self.frame("HAND_END", [f"seat={seat}", "value1=1", f"body[16]=le64:{totals[seat]}",
                                    f"body[26]={RATE}"],
                       f"{self.side(seat)}: total {totals[seat]}")
        # The final amount in rows 22..29 (bytes 36..43) with its sign in row 30
        # (1 up, 2 down), and the subtotal in bytes 78..85.
        for seat in SEAT_BITS:
            amount = abs(totals[seat])
            sign = 2 if totals[seat] < 0 else 1
            self.frame("SEAT_RESULT", [f"seat={seat}", f"value1={BASE_STAKE}", "value3=1",
                                       f"body[36]=le64:{amount}", f"body[44]={sign}",
                                       f"body[78]=le64:{amount}"],
                       f"{self.side(seat)}: stake {BASE_STAKE} coins, final {totals[seat]}")

    def claim(self, turn, shown, held):
        seat, own, side = turn.seat, turn.seat == self.hand.own, self.side(turn.seat)
        names = " ".join(tile_name(t) for t in shown)
        op = CLAIMS[turn.kind]
        if own and not self.hand.watch:
            if held is None:
                self.offer(op | OP_PASS, f"own: may {turn.kind}")
            self.expect("ACTION", [f"value0={op}"], f"the player asks to {turn.kind}")
        # A chow names its two partners, then the discard; the others their tile three
        # times. Byte 17: partners from the hand for a chow or pong, kou tiles for a kong.
        values = shown if turn.kind == "chow" else shown * 3
        split = 2 if op in (OP_CHI, OP_PENG) else 0
        self.frame("OPERATION", [f"seat={seat}", f"value0={op}"]
                   + [f"value{i + 1}=0x{t:02X}" for i, t in enumerate(values)]
                   + [f"bytes[17]={split}"], f"{side}: {turn.kind} {names}")

    def write(self):
        if not self.frames_only:
            self.lines += self.hand.header
            self.lines += [f"# Written by tools/server/scenario_writer.py from {self.source}: "
                           "change that file, then", "# write this one again.", ""]
        table = None
        turns = [item for kind, item in self.hand.items if kind == "turn"]
        following = dict(zip(map(id, turns), turns[1:]))
        for kind, item in self.hand.items:
            if kind == "offers":
                self.offers = item
            elif kind in ("scn", "scn-click"):
                if not self.frames_only and (kind == "scn" or self.hand.click):
                    self.lines += item
            elif kind == "text":
                if item or self.lines and self.lines[-1]:
                    self.lines.append(item)
            elif kind == "deal":
                try:
                    table = Table(self.hand)
                except HandError as e:
                    raise HandError(f"line {item} (the deal): {e}") from None
                self.hand_start()
            else:
                held = table.offer
                try:
                    shown = table.play(item, self.offers, following.get(id(item)))
                except HandError as e:
                    raise HandError(f"line {item.lineno} ({item.text}): {e}") from None
                self.turn(item, shown, held, table.offer if table.offered else None)
        return "\n".join(self.lines) + "\n"


def write_scenario(hand, source="the hand file", frames_only=False):
    return Writer(hand, source, frames_only).write()


KEEP = object()


def scenario_from_file(path, pace=None, pace_start=None, frames_only=False, offers=KEEP,
                       any_own_discard=False, click=None):
    """The scenario of a hand file, with the pace, the start value of `offers` (seconds
    or None), with any_own_discard every own discard left to the player, and with
    click ("X Y") the last own discard before the win answered by that click."""
    path = Path(path)
    try:
        hand = parse_hand(path.read_text(encoding="utf-8"))
    except HandError as e:
        raise HandError(f"{path.name}: {e}") from None
    if pace is not None:
        hand.pace = pace
    if pace_start is not None:
        hand.pace_start = pace_start
    if offers is not KEEP:
        hand.offers = offers
    if any_own_discard:
        hand.own_kou_any = True
        for kind, turn in hand.items:
            if kind == "turn" and turn.kind == "discard" and turn.seat == hand.own:
                turn.any, turn.tiles = True, []
    if click is not None:
        if len(click.split()) != 2 or not all(w.isdigit() for w in click.split()):
            raise HandError(f"--click: write the pixel as \"X Y\", not {click!r}")
        turns = [t for kind, t in hand.items if kind == "turn"]
        win = next((i for i, t in enumerate(turns) if t.kind == "win"), len(turns))
        own = [t for t in turns[:win] if t.kind == "discard" and t.seat == hand.own]
        if not own:
            raise HandError(f"{path.name}: no own discard to click")
        own[-1].any, own[-1].tiles, own[-1].click = True, [], click
        hand.click = click
    try:
        if hand.watch:
            _refuse_answers(hand)
        return write_scenario(hand, path.name, frames_only)
    except HandError as e:
        raise HandError(f"{path.name}: {e}") from None


# ---------------------------------------------------------------- splicing

def _offers_option(text):
    try:
        return _offers([text])
    except HandError as e:
        raise argparse.ArgumentTypeError(str(e)) from None


def _arguments(argv):
    ap = argparse.ArgumentParser(prog="scenario_writer.py", description=__doc__.split("\n\n")[0])
    ap.add_argument("hand", nargs="?", help="the hand file")
    ap.add_argument("-o", "--output", help="scenario to write (default: standard output)")
    ap.add_argument("--pace", type=int, help="pause after each frame, ms (the hand's own otherwise)")
    ap.add_argument("--pace-start", type=int, help="pause after the hand start, ms")
    ap.add_argument("--frames-only", action="store_true",
                    help="leave out the header and the hand file's scn lines")
    ap.add_argument("--offers", metavar="SECONDS|off", default=KEEP, type=_offers_option,
                    help="the own seat's pass offers from the start (the hand's own otherwise)")
    ap.add_argument("--any-own-discard", action="store_true",
                    help="every own discard is the player's choice, echoed as sent, and "
                         "so is every answer to a kou offer")
    ap.add_argument("--click", metavar="\"X Y\"",
                    help="the own seat's last discard before the win is a click at X Y")
    ap.add_argument("--splice", nargs="+", metavar="SCENARIO",
                    help="rewrite the marked blocks of these scenarios in place")
    return ap, ap.parse_args(argv)


def splice(text, base):
    """The scenario text with each marked block written afresh from its hand."""
    out, block = [], None           # block: (line number, the marker's arguments)
    for lineno, line in enumerate(text.splitlines(), 1):
        if not line.startswith(MARKER):
            if block is None:
                out.append(line)
            continue
        words = shlex.split(line[len(MARKER):])
        if words == ["end"]:
            if block is None:
                raise HandError(f"line {lineno}: an end marker without its block")
            args = block[1]
            out.append(scenario_from_file(base / args.hand, args.pace, args.pace_start,
                                          args.frames_only, args.offers,
                                          args.any_own_discard, args.click).rstrip("\n"))
            out.append(line)
            block = None
            continue
        if block is not None:
            raise HandError(f"line {lineno}: the block of line {block[0]} is not ended")
        try:
            _, args = _arguments(words)
        except SystemExit:
            args = None
        if args is None or not args.hand or args.splice or args.output:
            raise HandError(f"line {lineno}: the marker names a hand file and options only")
        out.append(line)
        block = (lineno, args)
    if block is not None:
        raise HandError(f"line {block[0]}: {MARKER} end is missing")
    return "\n".join(out) + "\n"


def main(argv=None):
    ap, args = _arguments(argv)
    try:
        if args.splice:
            for name in args.splice:
                path = Path(name)
                text = path.read_text(encoding="utf-8")
                try:
                    new = splice(text, path.parent)
                except HandError as e:
                    raise HandError(f"{path.name}: {e}") from None
                if new != text:
                    path.write_text(new, encoding="utf-8")
            return 0
        if not args.hand:
            ap.error("name a hand file, or --splice")
        text = scenario_from_file(args.hand, args.pace, args.pace_start, args.frames_only,
                                  args.offers, args.any_own_discard, args.click)
    except (HandError, OSError) as e:
        print(f"scenario_writer: {e}", file=sys.stderr)
        return 1
    if args.output:
        Path(args.output).write_text(text, encoding="utf-8")
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
