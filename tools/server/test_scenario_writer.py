#!/usr/bin/env python3
"""Tests of the scenario writer: the frames it writes, read back through the
stand-in server's own parser; the rules it holds a hand to; and the written
scenarios in tests/scenarios being those their hand files make now."""

import sys
import tempfile
import unittest
from collections import Counter
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import scenario_writer as sw  # noqa: E402
import tarmj_server as srv  # noqa: E402

SCENARIOS = HERE.parent.parent / "tests" / "scenarios"

# Own seat 4; seat 8 deals. Every seat can meld something: 8 holds three 1万,
# 1 a bamboo run, 2 a pair of 北, the own seat pairs of 东 中 发 and three 5筒.
TABLE = """\
seats own=4 right=8 opposite=1 left=2
dealer 8
dice 3 4 2 5
multiple 2
token 12 34
pace 300
pace-start 4000
"""
DEAL = """\
deal 8  1万 1万 1万 2万 | 3万 4万 5万 6万 | 7万 8万 9万 东
deal 1  1条 2条 3条 4条 | 5条 6条 7条 8条 | 9条 南 南 西
deal 2  1筒 2筒 3筒 4筒 | 6筒 6筒 7筒 8筒 | 9筒 北 北 中
deal 4  2条 3条 5筒 5筒 | 5筒 东 东 中 | 中 发 发 白
"""
OPENING = """\
draw 8 西
draw 1 白
draw 2 白
draw 4 9筒
"""
OPENING_LINES = len((TABLE + DEAL + OPENING).splitlines())


def write(turns="", table=TABLE, deal=DEAL, opening=OPENING):
    return sw.write_scenario(sw.parse_hand(table + deal + opening + turns))


def statements(scenario):
    """What the server would do: ("send" or "expect", instruction, frame), with
    ("control", text) between them; a client that sends just what is expected."""
    out, last = [], None
    for st in srv.parse_scenario(scenario):
        if st.kind == "expect":
            last = srv.build_frame(st.instr, st.patches)
            out.append((st.kind, st.instr, last))
        elif st.kind == "send":
            out.append((st.kind, st.instr, srv.build_frame(st.instr, st.patches, last)))
        elif st.kind == "control":
            out.append((st.kind, st.command))
    return out


def frames(scenario):
    return [s for s in statements(scenario) if s[0] != "control"]


def frame(instr, seat=0, values=(0, 0, 0, 0), at=None, token=b"\x12\x34"):
    f = bytearray(272)
    f[3], f[6] = instr, seat
    for i, v in enumerate(values):
        f[8 + 2 * i:10 + 2 * i] = v.to_bytes(2, "big")
    for off, byte in (at or {}).items():
        f[off] = byte
    f[260:262] = token
    return bytes(f)


def code(name):
    return sw.tile_code(name)


def to_the_wall_end(own_discard="{tile}"):
    """Turns that play TABLE + DEAL + OPENING out to the wall's end: every seat in
    turn draws what is left, in the order of the tile codes, and lets it go at once."""
    given = [t for tiles in sw.parse_hand(TABLE + DEAL + OPENING).deal.values()
             for t in tiles] + [code(t) for t in OPENING.split() if t != "draw" and
                                not t.isdigit()]
    left = Counter({0x10 * suit + rank: 4 for suit in (2, 4, 8) for rank in range(1, 10)})
    left.update({0x10 + rank: 4 for rank in range(1, 8)})
    left.subtract(given)
    wall = sorted(left.elements())
    turns = []
    for i, tile in enumerate(wall):
        seat, name = (8, 1, 2, 4)[i % 4], sw.tile_name(tile)
        discarded = own_discard.format(tile=name) if seat == 4 else name
        turns.append(f"draw {seat} {name}\ndiscard {seat} {discarded}\n")
    return "".join(turns)


DEAL_, DISCARD, HAND_START, DRAW, OFFER, OPERATION, WILD = 1, 2, 4, 5, 6, 7, 14
BUPAI, HAND_END, REVEAL, SEAT_RESULT, KOU = 8, 9, 15, 17, 1

# The opposite seat (1) wins on the left seat's 北: the writer judges the tiles a win
# takes, never the win itself.
TO_A_WIN = "draw 8 2万\ndiscard 8 2万\ndraw 1 2条\ndiscard 1 2条\ndraw 2 3万\n" \
           "discard 2 北\nwin 1\n"


def signed(v):
    return v - 0x10000 if v & 0x8000 else v


class WrittenFrames(unittest.TestCase):
    def test_hand_start_deal_and_opening_draws(self):
        got = frames(write())
        own = [code(t) for t in "2条 3条 5筒 5筒 5筒 东 东 中 中 发 发 白".split()]
        want = [("send", HAND_START, frame(HAND_START, 8, (3, 4, 2, 5), {18: 2}))]
        for r in range(3):
            for seat in (8, 1, 2):
                want.append(("send", DEAL_, frame(DEAL_, seat)))
            want.append(("send", DEAL_, frame(DEAL_, 4, own[4 * r:4 * r + 4])))
        want.append(("send", DEAL_, frame(DEAL_, 8)))
        want += [("send", DRAW, frame(DRAW, seat)) for seat in (8, 1, 2)]
        want.append(("send", DRAW, frame(DRAW, 4, (0, 0, 0, code("9筒")))))
        self.assertEqual(len(got), len(want))
        for i, (g, w) in enumerate(zip(got, want)):
            with self.subTest(frame=i):
                self.assertEqual(g[:2], w[:2])
                self.assertEqual(g[2].hex(" "), w[2].hex(" "))

    def test_every_frame_is_followed_by_its_pause(self):
        lines = [ln for ln in write().splitlines() if ln and not ln.startswith("#")]
        pauses = [lines[i + 1] for i, ln in enumerate(lines) if ln.startswith("send")]
        # The hand start's pause counts from the wall the client built, not from the send.
        self.assertTrue(pauses[0].startswith('expect-hall "recv 0x467"'), pauses[0])
        self.assertEqual(lines[lines.index(pauses[0]) + 1], "pause 4000")
        self.assertEqual(set(pauses[1:]), {"pause 300"})
        self.assertEqual(len(pauses), 1 + 13 + 4)

    def test_turns(self):
        t = code
        own_pong = "draw 8 2万\ndiscard 8 东\npong 4\ndiscard 4 9筒\n"
        cases = [
            ("another seat's discard, with and without the notice",
             "draw 8 2万\ndiscard 8 东 notice\ndraw 1 1万\ndiscard 1 1万\n",
             [("send", DRAW, frame(DRAW, 8)),
              ("send", DISCARD, frame(DISCARD, 8, (3, 0, 0, t("东")))),
              ("send", DRAW, frame(DRAW, 1)),
              ("send", DISCARD, frame(DISCARD, 1, (0, 0, 0, t("1万"))))]),
            ("the own pong is offered, asked for and announced; the own discard is the "
             "player's, then announced",
             own_pong,
             [("send", DRAW, frame(DRAW, 8)),
              ("send", DISCARD, frame(DISCARD, 8, (0, 0, 0, t("东")))),
              ("send", OFFER, frame(OFFER, 4, (9, 0, 0, 0), {100: sw.OFFER_SECONDS})),
              ("expect", 7, frame(7, 0, (8, 0, 0, 0), token=b"\0\0")),
              ("send", OPERATION, frame(OPERATION, 4, (8, t("东"), t("东"), t("东")), {17: 2})),
              ("expect", 2, frame(2, 0, (0, 0, 0, 0x4000 | t("9筒")), token=b"\0\0")),
              ("send", DISCARD, frame(DISCARD, 4, (0, 0, 0, t("9筒"))))]),
            ("the own added kong, then its replacement draw",
             own_pong + "draw 8 4条\ndiscard 8 4条\ndraw 1 3筒\ndiscard 1 3筒\n"
             "draw 2 5条\ndiscard 2 5条\ndraw 4 东\nadded-kong 4 东\ndraw 4 7条\n",
             [("send", OFFER, frame(OFFER, 4, (65, 0, 0, 0), {100: sw.OFFER_SECONDS})),
              ("expect", 7, frame(7, 0, (64, 0, 0, 0), token=b"\0\0")),
              ("send", OPERATION, frame(OPERATION, 4, (64, t("东"), t("东"), t("东")), {17: 0})),
              ("send", DRAW, frame(DRAW, 4, (0, 0, 0, t("7条"))))]),
            ("a chow names the two partners, then the discard",
             "draw 8 2条\ndiscard 8 2条\nchow 1 3条 4条\ndiscard 1 西\n",
             [("send", OPERATION, frame(OPERATION, 1, (4, t("3条"), t("4条"), t("2条")), {17: 2})),
              ("send", DISCARD, frame(DISCARD, 1, (0, 0, 0, t("西"))))]),
            ("another seat's kong and its replacement draw, sent as 0",
             "draw 8 7条\ndiscard 8 7条\ndraw 1 1万\ndiscard 1 1万\nkong 8\ndraw 8 8条\n"
             "discard 8 8条\n",
             [("send", OPERATION, frame(OPERATION, 8, (16, t("1万"), t("1万"), t("1万")),
                                        {17: 0})),
              ("send", DRAW, frame(DRAW, 8)),
              ("send", DISCARD, frame(DISCARD, 8, (0, 0, 0, t("8条"))))]),
            ("the own concealed kong",
             "draw 8 2万\ndiscard 8 2万\ndraw 1 1筒\ndiscard 1 1筒\ndraw 2 7万\ndiscard 2 7万\n"
             "draw 4 5筒\nconcealed-kong 4 5筒\ndraw 4 3条\n",
             [("send", OFFER, frame(OFFER, 4, (33, 0, 0, 0), {100: sw.OFFER_SECONDS})),
              ("expect", 7, frame(7, 0, (32, 0, 0, 0), token=b"\0\0")),
              ("send", OPERATION, frame(OPERATION, 4, (32, t("5筒"), t("5筒"), t("5筒")),
                                        {17: 0})),
              ("send", DRAW, frame(DRAW, 4, (0, 0, 0, t("3条"))))]),
            ("a win on a discard names the discard; a self-drawn one the tile drawn",
             "draw 8 2万\ndiscard 8 2万\nwin 2\n",
             [("send", OPERATION, frame(OPERATION, 2, (128, t("2万"), t("2万"), t("2万")),
                                        {17: 0}))]),
            ("", "draw 8 3万\nwin 8\n",
             [("send", OPERATION, frame(OPERATION, 8, (128, t("3万"), t("3万"), t("3万")),
                                        {17: 0}))]),
        ]
        for what, turns, want in cases:
            with self.subTest(what=what or turns):
                got = frames(write(turns))[-len(want):]
                self.assertEqual([g[:2] for g in got], [w[:2] for w in want])
                for g, w in zip(got, want):
                    self.assertEqual(g[2].hex(" "), w[2].hex(" "))

    def test_offers_to_the_own_seat_and_its_answers(self):
        t = code
        to_own = ("draw 8 2万\ndiscard 8 2万\ndraw 1 1万\ndiscard 1 1万\n"
                  "draw 2 {tile}\ndiscard 2 {tile}\n")
        click = ("control", "click 139 603")
        cases = [
            ("the own draw is offered the pass; the player's click comes before the "
             "answers, the pass first, then the discard",
             "offers 5\n" + to_own.format(tile="2万")
             + "draw 4 3万\nscn control click 139 603\ndiscard 4 3万\n",
             [("send", DRAW, frame(DRAW, 4, (0, 0, 0, t("3万")))),
              ("send", OFFER, frame(OFFER, 4, (1, 0, 0, 0), {100: 5})), click,
              ("expect", 7, frame(7, 0, (1, 0, 0, 0), token=b"\0\0")),
              ("expect", 2, frame(2, 0, (0, 0, 0, 0x4000 | t("3万")), token=b"\0\0")),
              ("send", DISCARD, frame(DISCARD, 4, (0, 0, 0, t("3万"))))]),
            ("an offer on another seat's discard, passed; the next own draw is offered",
             "offers 2\n" + to_own.format(tile="东")
             + "offer 4 pong\nscn control click 139 603\npass 4\ndraw 4 3万\n",
             [("send", DISCARD, frame(DISCARD, 2, (0, 0, 0, t("东")))),
              ("send", OFFER, frame(OFFER, 4, (9, 0, 0, 0), {100: 2})), click,
              ("expect", 7, frame(7, 0, (1, 0, 0, 0), token=b"\0\0")),
              ("send", DRAW, frame(DRAW, 4, (0, 0, 0, t("3万")))),
              ("send", OFFER, frame(OFFER, 4, (1, 0, 0, 0), {100: 2}))]),
            ("the pong answers the offer, whose discard is offered in turn; the player's "
             "choice of discard is echoed as the client sent it",
             "offers 5\n" + to_own.format(tile="东") + "offer 4 pong\npong 4\ndiscard 4 any\n",
             [("send", OFFER, frame(OFFER, 4, (9, 0, 0, 0), {100: 5})),
              ("expect", 7, frame(7, 0, (8, 0, 0, 0), token=b"\0\0")),
              ("send", OPERATION, frame(OPERATION, 4, (8, t("东"), t("东"), t("东")), {17: 2})),
              ("send", OFFER, frame(OFFER, 4, (1, 0, 0, 0), {100: 5})),
              ("expect", 7, frame(7, 0, (1, 0, 0, 0), token=b"\0\0")),
              ("expect", 2, frame(2, 0, (0, 0, 0, 0x4000), token=b"\0\0")),
              ("send", DISCARD, frame(DISCARD, 4, (0, 0, 0, 0x4000)))]),
            ("a chow, offered on the left seat's discard",
             to_own.format(tile="4条") + "offer 4 chow\nchow 4 2条 3条\n",
             [("send", OFFER, frame(OFFER, 4, (5, 0, 0, 0), {100: sw.OFFER_SECONDS})),
              ("expect", 7, frame(7, 0, (4, 0, 0, 0), token=b"\0\0")),
              ("send", OPERATION, frame(OPERATION, 4, (4, t("2条"), t("3条"), t("4条")),
                                        {17: 2}))]),
            ("a concealed kong after the own draw joins the offer of that draw",
             "offers 5\n" + to_own.format(tile="2万")
             + "draw 4 5筒\nconcealed-kong 4 5筒\ndraw 4 3万\n",
             [("send", DRAW, frame(DRAW, 4, (0, 0, 0, t("5筒")))),
              ("send", OFFER, frame(OFFER, 4, (33, 0, 0, 0), {100: 5})),
              ("expect", 7, frame(7, 0, (32, 0, 0, 0), token=b"\0\0")),
              ("send", OPERATION, frame(OPERATION, 4, (32, t("5筒"), t("5筒"), t("5筒")),
                                        {17: 0})),
              ("send", DRAW, frame(DRAW, 4, (0, 0, 0, t("3万")))),
              ("send", OFFER, frame(OFFER, 4, (1, 0, 0, 0), {100: 5}))]),
            ("offers off again: the discard alone",
             "offers 5\noffers off\n" + to_own.format(tile="2万") + "draw 4 3万\ndiscard 4 3万\n",
             [("send", DRAW, frame(DRAW, 4, (0, 0, 0, t("3万")))),
              ("expect", 2, frame(2, 0, (0, 0, 0, 0x4000 | t("3万")), token=b"\0\0")),
              ("send", DISCARD, frame(DISCARD, 4, (0, 0, 0, t("3万"))))]),
        ]
        for what, turns, want in cases:
            with self.subTest(what=what):
                got = statements(write(turns))[-len(want):]
                self.assertEqual([g[:2] for g in got], [w[:2] for w in want])
                for g, w in zip(got, want):
                    self.assertEqual(g[-1].hex(" ") if g[0] != "control" else g[1],
                                     w[-1].hex(" ") if w[0] != "control" else w[1])

    def test_offers_from_the_start_leave_the_opening_alone(self):
        """The own thirteenth tile owes no discard: nothing is offered for it."""
        self.assertEqual(frames(write(table=TABLE + "offers 5\n")), frames(write()))

    def test_a_hand_played_to_the_wall_end_ends_drawn(self):
        got = frames(write(to_the_wall_end() + "drawn\n", table=TABLE + "offers 2\n"))
        draws = [g for g in got if g[1] == DRAW]
        self.assertEqual(len(draws), sw.WALL_TILES - 4 * 12)
        self.assertEqual(len([g for g in got if g[1] == OFFER]), sum(
            1 for g in draws[4:] if g[2][6] == 4), "one offer for each own draw after the deal")
        want = [("send", 9, frame(9, seat, (0, 1, 0, 0), {26: sw.RATE})) for seat in (1, 2, 4, 8)]
        want += [("send", 17, frame(17, seat, (0, sw.BASE_STAKE, 0, 1))) for seat in (1, 2, 4, 8)]
        self.assertEqual([(g[0], g[1], g[2].hex(" ")) for g in got[-8:]],
                         [(w[0], w[1], w[2].hex(" ")) for w in want])

    def test_own_answers_wait_as_long_as_the_hand_says(self):
        text = write("draw 8 2万\ndiscard 8 东\npong 4\ndiscard 4 9筒\n",
                     table=TABLE + "answer-wait 45000\n")
        waits = [ln for ln in text.splitlines() if ln.startswith("expect ")]
        self.assertEqual(len(waits), 2)
        self.assertTrue(all("within=45000" in ln for ln in waits))

    def test_the_wild_tile_is_named_among_the_turns(self):
        got = frames(write("wild 6条\ndraw 8 2万\ndiscard 8 2万\n"))
        self.assertEqual(got[-3], ("send", WILD, frame(WILD, 0, (0, 0, code("6条"), 0))))
        self.assertEqual([g[1] for g in got[-2:]], [DRAW, DISCARD])

    def test_a_watched_seat_plays_without_waiting_for_the_client(self):
        """The own seat's discards and claims are announced as played; the other
        seats' tiles still travel as 0."""
        t = code
        turns = ("draw 8 2万\ndiscard 8 东\npong 4\ndiscard 4 9筒\ndraw 8 7条\n"
                 "discard 8 7条\ndraw 1 5筒\ndiscard 1 5筒\nkong 4\ndraw 4 3万\n"
                 "discard 4 3万\ndraw 8 3条\nwin 8\n")
        text = write(turns, table=TABLE + "watch\n")
        # Nothing waits for the client's answers: only for the wall it builds.
        self.assertEqual([ln.split()[0] for ln in text.splitlines() if ln.startswith("expect")],
                         ["expect-hall"])
        got = frames(text)
        self.assertNotIn(OFFER, [g[1] for g in got])
        want = [("send", OPERATION, frame(OPERATION, 4, (8, t("东"), t("东"), t("东")), {17: 2})),
                ("send", DISCARD, frame(DISCARD, 4, (0, 0, 0, t("9筒")))),
                ("send", DRAW, frame(DRAW, 8)),
                ("send", DISCARD, frame(DISCARD, 8, (0, 0, 0, t("7条")))),
                ("send", DRAW, frame(DRAW, 1)),
                ("send", DISCARD, frame(DISCARD, 1, (0, 0, 0, t("5筒")))),
                ("send", OPERATION, frame(OPERATION, 4, (16, t("5筒"), t("5筒"), t("5筒")),
                                          {17: 0})),
                ("send", DRAW, frame(DRAW, 4, (0, 0, 0, t("3万")))),
                ("send", DISCARD, frame(DISCARD, 4, (0, 0, 0, t("3万")))),
                ("send", DRAW, frame(DRAW, 8)),
                ("send", OPERATION, frame(OPERATION, 8, (128, t("3条"), t("3条"), t("3条")),
                                          {17: 0}))]
        self.assertEqual([(g[1], g[2].hex(" ")) for g in got[-len(want):]],
                         [(w[1], w[2].hex(" ")) for w in want])
        # The deal and the opening are those of a player's table.
        self.assertEqual(got[:18], frames(write()))

    def test_scn_lines_keep_their_place_and_frames_only_drops_them(self):
        hand = sw.parse_hand(
            "# a hand\n\n" + TABLE + "scn {\n    accept\n    repeat 2 {\n        pause 1\n"
            "    }\n}\n" + DEAL + OPENING + "scn note the end\n")
        full = sw.write_scenario(hand).splitlines()
        self.assertEqual(full[0], "# a hand")
        first_frame = next(i for i, ln in enumerate(full) if ln.startswith("send"))
        self.assertEqual(full[first_frame - 4:first_frame],
                         ["accept", "repeat 2 {", "    pause 1", "}"])
        self.assertEqual(full[-1], "note the end")
        bare = sw.write_scenario(hand, frames_only=True)
        self.assertNotIn("accept", bare)
        self.assertNotIn("note", bare)
        self.assertNotIn("# a hand", bare)
        self.assertEqual(frames(bare), frames("\n".join(full)))


class KouFlowersRevealAndSettlement(unittest.TestCase):
    def test_kou_offers_and_reports_ride_in_the_deal_frames(self):
        deal = DEAL.replace("9筒 北 北 中", "9筒 北 北 花2")
        kou = "kou-offer 1 2\nkou-offer 3 1 1\nkou 2 2 3筒 4筒\nkou last 2 花2\nkou last 8 1万\n"
        got = statements(write(deal=deal + kou))
        deals = [g for g in got if g[0] == "expect" or g[1] == DEAL_]
        own = [i for i, g in enumerate(deals) if g[:2] == ("send", DEAL_) and g[2][6] == 4]
        self.assertEqual([(deals[i][2][16], deals[i][2][17]) for i in own], [(2, 2), (0, 0), (1, 1)])
        self.assertEqual(deals[own[1]][2][20:24], bytes([2, 2, 0, 0]), "left set two aside")
        self.assertEqual(deals[own[0]][2][20:22], bytes(2))
        # Each offer is left to the countdown, which answers that nothing is set aside.
        for i in (own[0], own[2]):
            self.assertEqual(deals[i + 1][:2], ("expect", KOU))
            self.assertEqual(deals[i + 1][2][6:16], bytes([4]) + bytes(9))
        self.assertEqual(deals[own[1] + 1][:2], ("send", DEAL_))
        last = deals[-1][2]
        self.assertEqual(last[20:36], bytes([2, 1, 8, 1]) + bytes(12))
        # Left to the player, any answer will do.
        with tempfile.TemporaryDirectory() as tmp:
            path = Path(tmp) / "h.hand"
            path.write_text(TABLE + deal + kou + OPENING, encoding="utf-8")
            waits = [ln for ln in sw.scenario_from_file(path, any_own_discard=True).splitlines()
                     if ln.startswith("expect KOU")]
        self.assertEqual([ln.split("#")[0].split() for ln in waits],
                         [["expect", "KOU", "seat=4", "within=30000"]] * 2)

    def test_kou_tiles_count_in_the_hand_and_are_revealed_marked(self):
        text = write(TO_A_WIN + "reveal\n", deal=DEAL + "kou 2 2 1筒 2筒\n")
        reveal = [g[2] for g in frames(text) if g[1] == REVEAL]
        seats = [f[6] for f in reveal]
        # Own first; then 13 concealed words for each other seat but the left one's 11
        # and its two kou tiles: four frames each.
        self.assertEqual(seats, [4] + [1] * 4 + [2] * 4 + [8] * 4)
        left = [signed(int.from_bytes(f[8 + 2 * i:10 + 2 * i], "big"))
                for f in reveal if f[6] == 2 for i in (3, 2, 1, 0)]
        self.assertEqual(len([w for w in left if w]), 13)
        self.assertEqual(left[11:13], [0x0800 | code("1筒"), 0x0800 | code("2筒")])
        self.assertEqual(left[13:], [0, 0, 0])
        self.assertEqual(reveal[0][8:21], bytes(13), "the own frame shows nothing")

    def test_the_first_reveal_frame_carries_the_walls_next_tiles(self):
        text = write(TO_A_WIN + "reveal 5万 9条 花1\n")
        first = next(g[2] for g in frames(text) if g[1] == REVEAL)
        self.assertEqual(first[16:21], bytes([code("5万"), code("9条"), 1, 0, 0]))

    def test_a_flower_is_laid_out_from_the_hand_or_the_kou_row_and_replaced(self):
        t = code
        deal = DEAL.replace("9万 东", "9万 花4")
        cases = [
            ("another seat's flower from its hand, replaced with a tile sent as 0",
             DEAL, "draw 8 花3\nflower 8 花3 7条\ndiscard 8 7条\n",
             [("send", DRAW, frame(DRAW, 8)),
              ("send", BUPAI, frame(BUPAI, 8, at={8: 8, 13: 3})),
              ("send", DISCARD, frame(DISCARD, 8, (0, 0, 0, t("7条"))))]),
            ("a flower set aside in the deal, laid out of the kou row",
             deal + "kou last 8 花4\n", "draw 8 2万\nflower 8 花4 7条\ndiscard 8 7条\n",
             [("send", DRAW, frame(DRAW, 8)),
              ("send", BUPAI, frame(BUPAI, 8, at={8: 8, 12: 8, 13: 4})),
              ("send", DISCARD, frame(DISCARD, 8, (0, 0, 0, t("7条"))))]),
        ]
        for what, d, turns, want in cases:
            with self.subTest(what=what):
                got = frames(write(turns, deal=d))[-len(want):]
                self.assertEqual([(g[0], g[1], g[2].hex(" ")) for g in got],
                                 [(w[0], w[1], w[2].hex(" ")) for w in want])
        # The own replacement shows; the offer of the discard waits for it.
        own = ("offers 5\ndraw 8 2万\ndiscard 8 2万\ndraw 1 1万\ndiscard 1 1万\ndraw 2 2万\n"
               "discard 2 2万\ndraw 4 花5\nflower 4 花5 3万\n")
        got = statements(write(own))[-3:]
        self.assertEqual([(g[0], g[1], g[2].hex(" ")) for g in got],
                         [(w[0], w[1], w[2].hex(" ")) for w in (
                             ("send", DRAW, frame(DRAW, 4, (0, 0, 0, 5))),
                             ("send", BUPAI, frame(BUPAI, 4, (0, 0, 0, t("3万")), {8: 4, 13: 5})),
                             ("send", OFFER, frame(OFFER, 4, (1, 0, 0, 0), {100: 5})))])

    def test_the_settlement_pays_the_winner(self):
        def totals(turns):
            got = frames(write(turns + "settle 300\n"))[-8:]
            ends = {g[2][6]: int.from_bytes(g[2][16:24], "little", signed=True) for g in got[:4]}
            results = {g[2][6]: (int.from_bytes(g[2][36:44], "little"), g[2][44],
                                 int.from_bytes(g[2][78:86], "little")) for g in got[4:]}
            self.assertEqual([g[1] for g in got], [HAND_END] * 4 + [SEAT_RESULT] * 4)
            self.assertTrue(all(g[2][10:12] == sw.BASE_STAKE.to_bytes(2, "big")
                                and g[2][15] == 1 for g in got[4:]))
            return ends, results
        ends, results = totals(TO_A_WIN + "reveal\n")
        self.assertEqual(ends, {1: 300, 2: -300, 4: 0, 8: 0})
        self.assertEqual(results[2], (300, 2, 300))
        self.assertEqual(results[1], (300, 1, 300))
        ends, _ = totals("draw 8 3万\nwin 8\n")
        self.assertEqual(ends, {8: 900, 1: -300, 2: -300, 4: -300})

    def test_a_click_answers_the_last_own_discard_before_the_win(self):
        turns = ("draw 8 2万\ndiscard 8 2万\ndraw 1 1万\ndiscard 1 1万\ndraw 2 2万\n"
                 "discard 2 2万\ndraw 4 3万\ndiscard 4 3万\ndraw 8 4万\ndiscard 8 4万\n"
                 "draw 1 5万\ndiscard 1 5万\ndraw 2 6万\ndiscard 2 6万\ndraw 4 7万\n"
                 "discard 4 7万\ndraw 8 8万\nwin 8\n")
        with tempfile.TemporaryDirectory() as tmp:
            path = Path(tmp) / "h.hand"
            path.write_text(TABLE + "offers 2\n" + DEAL + OPENING + turns
                            + "scn-click control shot clicked\nscn {\n    hold 1\n}\n",
                            encoding="utf-8")
            text = sw.scenario_from_file(path, click="139 603")
            unclicked = sw.scenario_from_file(path)
            self.assertRaises(sw.HandError, sw.scenario_from_file, path, click="139")
        self.assertEqual(text.splitlines()[-2:], ["control shot clicked", "hold 1"])
        self.assertNotIn("control", unclicked)
        got = statements(text)
        clicks = [i for i, g in enumerate(got) if g[0] == "control"]
        self.assertEqual([got[i][1] for i in clicks], ["click 139 603", "shot clicked"])
        after = got[clicks[0] + 1:clicks[0] + 4]
        self.assertEqual([(g[0], g[1], g[2].hex(" ")) for g in after],
                         [(w[0], w[1], w[2].hex(" ")) for w in (
                             ("expect", 7, frame(7, 0, (1, 0, 0, 0), token=b"\0\0")),
                             ("expect", 2, frame(2, 0, (0, 0, 0, 0x4000), token=b"\0\0")),
                             ("send", DISCARD, frame(DISCARD, 4, (0, 0, 0, 0x4000))))])
        self.assertEqual(got[clicks[0] - 1][1], OFFER, "the click answers the last own offer")
        self.assertEqual(got[clicks[0] - 2][2][14:16], bytes([0, code("7万")]))


class Checks(unittest.TestCase):
    def assertRefused(self, text, *words):
        with self.assertRaises(sw.HandError) as cm:
            sw.write_scenario(sw.parse_hand(text))
        for w in words:
            self.assertIn(w, str(cm.exception))

    def test_turns_that_break_the_rules(self):
        n = OPENING_LINES + 1        # the first turn after the opening draws
        cases = [
            ("discard 8 东", "seat 8 (right) holds 13 tiles; that turn needs 3n+2"),
            ("draw 1 1万", "it is seat 8 (right)'s draw, not seat 1 (opposite)'s"),
            ("draw 8 2万\ndraw 1 1万", f"line {n + 1} (draw 1 1万)",
             "seat 8 (right) holds 14 tiles and must discard first"),
            ("draw 8 2万\ndiscard 8 南", f"line {n + 1} (discard 8 南)",
             "seat 8 (right) holds no 南"),
            ("draw 8 2万\ndiscard 8 2万\ndraw 2 1万", "it is seat 1 (opposite)'s draw"),
            ("draw 8 白\ndiscard 8 白\ndraw 1 白", "a fifth 白 comes to seat 1 (opposite)"),
            ("draw 8 2万\ndiscard 8 东\nchow 2 2万 3万", "only seat 1 (opposite) may chow"),
            ("draw 8 2条\ndiscard 8 2条\nchow 1 5条 6条", "not a run of one suit"),
            ("draw 8 2万\ndiscard 8 西\nchow 1 南 北", "not a run of one suit"),
            ("draw 8 2万\ndiscard 8 9万\npong 1", "seat 1 (opposite) holds no 9万, it needs 2"),
            ("draw 8 2万\ndiscard 8 1万\nkong 2", "holds no 1万, it needs 3"),
            ("draw 8 2万\ndiscard 8 东\npong 8", "cannot pong its own discard"),
            ("draw 8 2万\ndiscard 8 东\ndraw 1 1万\npong 4", "no discard to pong"),
            ("draw 8 2万\ndiscard 8 东\npong 4\ndraw 8 2条",
             "seat 4 (own) holds 14 tiles and must discard first"),
            ("draw 8 2万\nconcealed-kong 8 1万", "holds 3 1万, it needs 4"),
            ("draw 8 2万\nadded-kong 8 2万", "has no pong of 2万"),
            ("draw 8 2万\ndiscard 8 2万\ndraw 1 1万\ndiscard 1 1万\nkong 8\ndraw 1 2万",
             "seat 8 (right) draws the kong's replacement first"),
            ("draw 8 2万\nwin 8\ndraw 1 1万", "the hand is over"),
            ("draw 8 2万\ndiscard 8 东\noffer 8 pong", "only the own seat's offer"),
            ("draw 8 2万\ndiscard 8 9万\noffer 4 pong", "seat 4 (own) cannot pong 9万"),
            ("draw 8 2条\ndiscard 8 2条\noffer 4 chow", "seat 4 (own) cannot chow 2条"),
            ("draw 8 2万\ndiscard 8 东\noffer 4 kong", "cannot kong 东"),
            ("draw 8 2万\noffer 4 pong", "no discard to be offered"),
            ("draw 8 2万\ndiscard 8 东\ndraw 1 1万\npass 4", "holds no offer to pass"),
            ("draw 8 2万\ndiscard 8 东\noffer 4 pong\ndraw 1 1万",
             "seat 4 (own) holds an offer: answer it first"),
            ("draw 8 2万\ndiscard 8 东\noffer 4 pong\nkong 4", "(mask 9) has no kong"),
            ("draw 8 2万\ndiscard 8 2万\ndrawn", "the wall still holds 83 tiles"),
            ("draw 8 2万\ndiscard 8 any", "only the own seat's discard is the player's choice"),
            ("draw 8 2万\ndiscard 8 2万\ndraw 1 1万\ndiscard 1 1万\ndraw 2 2万\n"
             "discard 2 2万\ndraw 4 3万\ndiscard 4 any\npong 8", "it cannot be claimed"),
            ("draw 8 花1\ndiscard 8 花1", "laid out with `flower`, not discarded"),
            ("draw 8 花1\nflower 8 花1 花2", "write it as a draw"),
            ("draw 8 2万\nflower 8 花1 3万", "seat 8 (right) holds no 花1"),
            ("draw 8 2万\nflower 8 2万 3万", "2万 is not a bonus tile"),
            ("draw 8 花1\nflower 8 花1 3万\ndiscard 8 3万\ndraw 1 花1", "a second 花1"),
            ("draw 8 2万\ndiscard 8 2万\nflower 1 花1 3万", "holds 13 tiles; that turn needs 3n+2"),
            ("reveal", "reveal follows a win"),
            ("draw 8 2万\nwin 8\nreveal\nreveal", "revealed once"),
            ("draw 8 2万\nwin 8\nsettle 1\nreveal", "the hand is settled"),
            ("draw 8 2万\nwin 8\nsettle 1\ndraw 1 1万", "the hand is over"),
            ("draw 8 2万\nwin 8\nreveal 1万 1万", "no 1万 is left in the wall"),
            ("wild 6条\ndraw 8 2万\nwild 7条", "the wild tile is 6条 already"),
            ("wild 花1", "a bonus tile is never the wild tile"),
            ("draw 8 2万\nwin 8\nwild 6条", "the hand is over"),
        ]
        for case in cases:
            turns, words = case[0], case[1:]
            with self.subTest(turns=turns):
                self.assertRefused(TABLE + DEAL + OPENING + turns + "\n", *words)

    def test_a_watching_client_is_never_asked_to_answer(self):
        watch = TABLE + "watch\n"
        to_own = "draw 8 2万\ndiscard 8 东\n"
        own_turn = "draw 1 1万\ndiscard 1 1万\ndraw 2 1筒\ndiscard 2 1筒\ndraw 4 3万\n"
        cases = [
            (watch + DEAL + OPENING + to_own + "offer 4 pong\n", "line 19: offer"),
            (watch + DEAL + OPENING + to_own + "pass 4\n", "line 19: pass"),
            (watch + DEAL + OPENING + to_own + own_turn + "discard 4 any\n",
             "line 24: discard any"),
            (watch + "offers 5\n" + DEAL + OPENING, "offers"),
            (watch + DEAL + "offers 5\n" + OPENING, "offers"),
            (watch + DEAL + "kou-offer 1 2\n" + OPENING, "kou-offer"),
        ]
        for text, where in cases:
            with self.subTest(where=where, text=text[-40:]):
                with self.assertRaises(sw.HandError) as cm:
                    sw.parse_hand(text)
                self.assertIn(where + ": a watching client answers nothing", str(cm.exception))
        # Options that leave answers to the player are refused the same way.
        with tempfile.TemporaryDirectory() as d:
            path = Path(d) / "watched.hand"
            path.write_text(watch + DEAL + OPENING + to_own + own_turn + "discard 4 3万\n",
                            encoding="utf-8")
            sw.scenario_from_file(path)
            for options in ({"offers": 5}, {"click": "139 603"}):
                with self.subTest(options=options):
                    with self.assertRaises(sw.HandError) as cm:
                        sw.scenario_from_file(path, **options)
                    self.assertIn("a watching client answers nothing", str(cm.exception))
        self.assertRaises(sw.HandError, sw.parse_hand, TABLE + "watch 1\n" + DEAL)

    def test_the_wall_ends_the_hand(self):
        whole = TABLE + DEAL + OPENING + to_the_wall_end()
        last_discard = whole.rstrip("\n").rsplit("\n", 1)[0] + "\n"
        self.assertRefused(last_discard + "drawn\n", "seat 4 (own) must discard first")
        self.assertRefused(whole + "draw 8 东\n", "the wall is empty")
        self.assertRefused(whole + "drawn\ndraw 8 东\n", "the hand is over")

    def test_kou_reports_name_tiles_dealt_by_their_frame(self):
        cases = [
            ("kou 1 2 6筒", "seat 2 (left) has not been dealt 6筒 by then"),
            ("kou 2 2 1筒 9筒", "has not been dealt 9筒 by then"),
            ("kou 2 8 1万\nkou 3 8 1万 1万 1万", "has not been dealt another 1万"),
            ("kou 2 1 9条", "line 12 (kou)"),
        ]
        for kou, *words in cases:
            with self.subTest(kou=kou):
                self.assertRefused(TABLE + DEAL + kou + "\n" + OPENING, *words)
        self.assertRefused(TABLE + DEAL.replace("9筒 北 北 中", "9筒 北 北 花2") + OPENING,
                           "seat 2 (left) is dealt 花2", "set aside in a kou report")
        # Seat 8 deals first: its round-one tiles are out before the own frame of round one.
        write(deal=DEAL + "kou 1 8 1万\nkou 1 1 1条\n")

    def test_the_deal_and_the_opening_draws_hold_to_the_rules_too(self):
        self.assertRefused(TABLE + DEAL.replace("deal 1  1条 2条", "deal 1  1万 1万") + OPENING,
                           "line 8 (the deal): a fifth 1万 comes to seat 1 (opposite)")
        self.assertRefused(TABLE + DEAL + "draw 1 1万\n", "it is seat 8 (right)'s draw")
        self.assertRefused(TABLE + DEAL + OPENING + "draw 8 2万\ndiscard 8 2万\ndraw 1 1万\n"
                           "discard 1 1万\ndraw 2 1万\n", "a fifth 1万")

    def test_hand_files_that_do_not_parse(self):
        table = TABLE.splitlines(keepends=True)
        cases = [
            (TABLE.replace("right=8 opposite=1 left=2", "right=2 opposite=1 left=8"),
             "line 1:", "the right seat is 8, not 2"),
            (TABLE.replace("own=4", "own=2"), "line 1:", "name each of own"),
            (TABLE.replace("dice 3 4 2 5", "dice 3 4 2 7"), "line 3:", "a die must lie in 1..6"),
            (TABLE.replace("dice 3 4 2 5", "dice 3 4 2"), "line 3:", "dice takes 4 values"),
            (TABLE.replace("dealer 8", "dealer 3"), "line 2:", "not a seat: '3'"),
            ("".join(table[1:]) + DEAL, "the hand needs seats"),
            (TABLE + DEAL.replace("2万 | 3万 4万 5万 6万 | 7万 8万 9万 东", "2万 3万 4万 5万 6万 7万 8万 9万"),
             "line 8:", "seat 8 gets 12 tiles, not 11"),
            (TABLE + DEAL.replace("9万 东", "9万 10万"), "line 8:", "not a tile: '10万'"),
            (TABLE + DEAL.replace("| 7万", "7万 |"), "line 8:", "`|` marks frames of four"),
            (TABLE + DEAL.replace("deal 4 ", "deal 8 "), "line 11:", "seat 8 is dealt twice"),
            (TABLE + DEAL.replace("deal 4", "scn pause 1\ndeal 4"), "line 12:",
             "stand together"),
            (TABLE + "".join(DEAL.splitlines(keepends=True)[:3]) + "draw 8 2万\n",
             "line 11:", "deal all four seats"),
            (TABLE + DEAL + "pace 100\n", "line 12:", "settings come before the deal"),
            (TABLE + DEAL + "draw 8\n", "line 12:", "write draw SEAT TILE"),
            (TABLE + DEAL + "chow 1 3条\n", "line 12:", "write chow SEAT TILE TILE"),
            (TABLE + DEAL + "deal-again 8\n", "line 12:", "unknown statement"),
            (TABLE + "scn {\n  pause 1\n" + DEAL, "line 8:", "without its closing"),
            (TABLE + DEAL + "offer 4\n", "line 12:", "offer: write offer SEAT"),
            (TABLE + DEAL + "offer 4 steal\n", "line 12:", "offer: write offer SEAT"),
            (TABLE + DEAL + "offer 4 pong pong\n", "line 12:", "each once"),
            (TABLE + DEAL + "pass 4 东\n", "line 12:", "write pass SEAT"),
            (TABLE + DEAL + "drawn 4\n", "line 12:", "drawn takes nothing"),
            (TABLE + DEAL + "offers\n", "line 12:", "offers takes 1 value"),
            (TABLE.replace("pace 300", "offers soon"), "line 6:", "offers: not a number"),
            (TABLE + DEAL + OPENING + "kou 1 2 1筒\n", "line 16:", "before the first turn"),
            (TABLE + DEAL + "kou 1 4 2条\n", "line 12:", "the player's choice"),
            (TABLE + DEAL + "kou 4 2 1筒\n", "line 12:", "1, 2, 3 or last"),
            (TABLE + DEAL + "kou 1 2\n", "line 12:", "write kou ROUND SEAT TILE"),
            (TABLE + DEAL + "kou 2 2 1筒\nkou 2 2 2筒\n", "line 13:", "reported twice"),
            (TABLE + DEAL + "kou-offer last 2\n", "line 12:", "rounds 1..3"),
            (TABLE + DEAL + "kou-offer 1 5\n", "line 12:", "limit must lie in 1..4"),
            (TABLE + DEAL + "kou-offer 1 2\nkou-offer 1 1\n", "line 13:", "offered twice"),
            (TABLE + DEAL + "reveal 1万 1万 1万 1万 1万 1万\n", "line 12:", "at most 5"),
            (TABLE + DEAL + "settle\n", "line 12:", "write settle AMOUNT"),
        ]
        for case in cases:
            text, words = case[0], case[1:]
            with self.subTest(words=words):
                with self.assertRaises(sw.HandError) as cm:
                    sw.parse_hand(text)
                for w in words:
                    self.assertIn(w, str(cm.exception))

    def test_tile_names(self):
        cases = [("1万", 0x41), ("9筒", 0x89), ("5条", 0x25), ("东", 0x11), ("白", 0x17),
                 ("红中", 0x15), ("北风", 0x14), ("发财", 0x16)]
        for name, value in cases:
            with self.subTest(name=name):
                self.assertEqual(sw.tile_code(name), value)
                self.assertEqual(sw.tile_code(sw.tile_name(value)), value)
        for name, value in (("花1", 0x01), ("花9", 0x09)):
            with self.subTest(name=name):
                self.assertEqual(sw.tile_code(name), value)
                self.assertEqual(sw.tile_name(value), name)
        for bad in ("0万", "5", "万5", "春", "1z", "花0", "花"):
            with self.subTest(bad=bad):
                self.assertRaises(sw.HandError, sw.tile_code, bad)


class CheckedIn(unittest.TestCase):
    def test_written_scenarios_are_those_their_hands_make(self):
        hands = sorted(SCENARIOS.glob("*.hand"))
        self.assertTrue(hands)
        for hand in hands:
            with self.subTest(hand=hand.name):
                scn = hand.with_suffix(".scn")
                self.assertEqual(scn.read_text(encoding="utf-8"),
                                 sw.scenario_from_file(hand),
                                 f"write it again: {Path(sys.argv[0]).parent}/scenario_writer.py "
                                 f"{hand} -o {scn}")

    def test_spliced_blocks_are_current(self):
        spliced = [p for p in sorted(SCENARIOS.glob("*.scn"))
                   if sw.MARKER in p.read_text(encoding="utf-8")]
        self.assertTrue(spliced)
        for path in spliced:
            with self.subTest(scenario=path.name):
                text = path.read_text(encoding="utf-8")
                self.assertEqual(sw.splice(text, path.parent), text,
                                 f"write it again: scenario_writer.py --splice {path}")

    def test_the_deal_opening(self):
        """The shape the end-to-end case and its screenshot rely on."""
        sends = [s for s in frames((SCENARIOS / "deal.scn").read_text(encoding="utf-8"))
                 if s[0] == "send" and s[1] not in (3, 18, 20)]
        kinds = [(s[1], s[2][6]) for s in sends]
        self.assertEqual(kinds, [(HAND_START, 8)] + [(DEAL_, s) for s in (8, 1, 2, 4) * 3]
                         + [(DEAL_, 8)] + [(DRAW, s) for s in (8, 1, 2, 4, 8)]
                         + [(DISCARD, 8), (DRAW, 1), (DISCARD, 1), (DRAW, 2), (DISCARD, 2),
                            (DRAW, 4)])
        own_deal = [s[2][8:16] for s in sends if s[1] == DEAL_ and s[2][6] == 4]
        for values in own_deal:
            codes = values[1::2]
            self.assertTrue(all(codes), "four real codes in each own deal frame")
            in_hand_order = sorted(codes, key=lambda c: (-(c >> 4), c & 15))
            self.assertNotEqual(list(codes), in_hand_order, "dealt unsorted")
        self.assertEqual(sends[-4][2][9], 3, "the opposite seat's discard shows the notice")
        self.assertEqual(sends[13][2][20:36], bytes(16))


class Splice(unittest.TestCase):
    def test_splice_rewrites_only_the_marked_block(self):
        with tempfile.TemporaryDirectory() as tmp:
            tmp = Path(tmp)
            (tmp / "h.hand").write_text(TABLE + DEAL + OPENING, encoding="utf-8")
            before = "accept\n# keep me\n"
            after = "hold 5\n"
            scn = tmp / "s.scn"
            scn.write_text(before + "# scenario_writer: h.hand --frames-only --pace 900\n"
                           "send DRAW stale\n# scenario_writer: end\n" + after, encoding="utf-8")
            self.assertEqual(sw.main(["--splice", str(scn)]), 0)
            text = scn.read_text(encoding="utf-8")
            self.assertTrue(text.startswith(before))
            self.assertTrue(text.endswith("# scenario_writer: end\n" + after))
            self.assertNotIn("stale", text)
            self.assertIn("pause 900", text)
            self.assertEqual(len([s for s in frames(text) if s[0] == "send"]), 1 + 13 + 4)

    def test_a_marker_may_leave_the_own_discards_to_the_player(self):
        turns = ("draw 8 2万\ndiscard 8 2万\ndraw 1 1万\ndiscard 1 1万\ndraw 2 2万\n"
                 "discard 2 2万\ndraw 4 3万\ndiscard 4 3万\n")
        with tempfile.TemporaryDirectory() as tmp:
            tmp = Path(tmp)
            (tmp / "h.hand").write_text(TABLE + DEAL + OPENING + turns, encoding="utf-8")
            text = ("# scenario_writer: h.hand --frames-only --offers 3 --any-own-discard\n"
                    "# scenario_writer: end\n")
            got = frames(sw.splice(text, tmp))[-4:]
        self.assertEqual([(g[0], g[1], g[2].hex(" ")) for g in got],
                         [(w[0], w[1], w[2].hex(" ")) for w in (
                             ("send", OFFER, frame(OFFER, 4, (1, 0, 0, 0), {100: 3})),
                             ("expect", 7, frame(7, 0, (1, 0, 0, 0), token=b"\0\0")),
                             ("expect", 2, frame(2, 0, (0, 0, 0, 0x4000), token=b"\0\0")),
                             ("send", DISCARD, frame(DISCARD, 4, (0, 0, 0, 0x4000))))])

    def test_a_claim_offer_the_hand_passes_takes_any_answer_from_the_player(self):
        turns = "draw 8 2万\ndiscard 8 东\noffer 4 pong\npass 4\n"
        with tempfile.TemporaryDirectory() as tmp:
            path = Path(tmp) / "h.hand"
            path.write_text(TABLE + DEAL + OPENING + turns, encoding="utf-8")
            answers = [[ln.split("#")[0].split() for ln in text.splitlines()
                        if ln.startswith("expect ACTION")]
                       for text in (sw.scenario_from_file(path),
                                    sw.scenario_from_file(path, any_own_discard=True))]
        self.assertEqual(answers, [[["expect", "ACTION", "value0=1", "within=30000"]],
                                   [["expect", "ACTION", "within=30000"]]])

    def test_broken_markers(self):
        cases = [
            ("# scenario_writer: h.hand\nsend 1\n", "end is missing"),
            ("# scenario_writer: end\n", "without its block"),
            ("# scenario_writer: h.hand\n# scenario_writer: h.hand\n", "is not ended"),
            ("# scenario_writer: h.hand -o x.scn\n# scenario_writer: end\n", "options only"),
            ("# scenario_writer: h.hand --offers soon\n# scenario_writer: end\n", "options only"),
        ]
        for text, words in cases:
            with self.subTest(text=text):
                with self.assertRaisesRegex(sw.HandError, words):
                    sw.splice(text, Path("."))


if __name__ == "__main__":
    unittest.main()
