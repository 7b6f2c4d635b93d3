#!/usr/bin/env python3
"""Tests of the game mode's referee, played without a link: a test client answers the
referee's waits with real frames, which the referee judges as it judges the client's."""

import copy
import random
import sys
import unittest
from collections import Counter
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import referee as rf  # noqa: E402
import scoring  # noqa: E402
from frame_codec import (CLAIM_MARK, CMD_ACTION, CMD_DISCARD, CMD_KOU, CMD_READY,  # noqa: E402
                         DISCARD_MARK, INS_ACTION_OFFER, INS_BUPAI, INS_DISCARD, INS_DRAW,
                         INS_HAND_END, INS_HAND_RESTORE, INS_LOGIN_RESULT, INS_OPERATION,
                         INS_PLAYER_DETAIL, INS_PLAYER_LEFT, INS_PLAYER_NAME,
                         INS_PLAYER_READY, INS_RECONNECT_RESULT, INS_REVEAL_HANDS,
                         INS_SEAT_RESULT, INS_TABLE_SNAPSHOT, INS_TABLE_STATE, KOU_MARK,
                         OP_ANGANG, OP_BUGANG, OP_CHI, OP_GANG, OP_HU, OP_PASS, OP_PENG,
                         instruction_of, make_frame, value_of)
from referee import TIMED_OUT, Await, Refused, Referee  # noqa: E402
from rules import WALL_POSITIONS, Rules, RulesError, parse_rules  # noqa: E402
from scoring import Meld  # noqa: E402
from tiles import SEAT_BITS, is_bonus, next_seat, tile_code  # noqa: E402

ALL_ON = Rules(kou=True, wild=True, flowers=True)


def tiles(text):
    return [tile_code(w) for w in text.split()]


class TestClient:
    """Answers like the client's time-out play (pass, then the newest tile; nothing set
    aside), or with claims=True takes every win, kong, pong and chow it is offered and
    sets aside the first tile of each deal round."""

    def __init__(self, claims=False):
        self.claims = claims

    def frame(self, ref, instr, values=(0, 0, 0, 0), body=None):
        return make_frame(instr, ref.client_bit, values, body, ref.token)

    def action(self, ref, op, tile=0, split=0, v1=0, v2=0):
        mark = CLAIM_MARK if tile else 0
        return self.frame(ref, CMD_ACTION, (op, v1, v2, tile | mark), {17: bytes([split])})

    def answer(self, ref, wait):
        seat = ref.client
        if wait.kind == "ready":
            return self.frame(ref, CMD_READY, (0, 0, 0, 1))
        if wait.kind == "kou":
            if self.claims:
                return self.frame(ref, CMD_KOU, body={8: bytes([wait.dealt[0]]),
                                                      12: bytes([1, rf.OP_KOU])})
            return self.frame(ref, CMD_KOU)
        if wait.kind == "discard":
            newest = next(t for t in reversed(seat.concealed) if not is_bonus(t))
            return self.frame(ref, CMD_DISCARD, (0, 0, 0, DISCARD_MARK | newest))
        if self.claims and wait.mask & OP_HU:
            return self.action(ref, OP_HU)
        if self.claims and wait.kind == "turn" and wait.mask & (OP_ANGANG | OP_BUGANG):
            op, tile = ref.self_kongs(seat)[0]
            need = 4 if op == OP_ANGANG else 1
            return self.action(ref, op, tile, max(0, need - seat.concealed.count(tile)))
        if self.claims and wait.kind == "claim":
            tile = wait.tile
            for op in (OP_GANG, OP_PENG):
                if wait.mask & op:
                    count = 3 if op == OP_GANG else 2
                    from_hand = min(count, seat.concealed.count(tile))
                    split = from_hand if op == OP_PENG else count - from_hand
                    return self.action(ref, op, tile, split, tile, tile)
            if wait.mask & OP_CHI:
                a, b = ref.chows(seat, tile)[0]
                marks = [KOU_MARK if p not in seat.concealed else 0 for p in (a, b)]
                return self.action(ref, OP_CHI, tile, 0, a | CLAIM_MARK | marks[0],
                                   b | CLAIM_MARK | marks[1])
        return self.action(ref, OP_PASS)


def held_count(seat):
    return sum(1 for t in seat.concealed + seat.kou if not is_bonus(t)) + 3 * len(seat.melds)


def all_tiles(ref):
    """Every tile the referee knows of: wall, hands, kou rows, melds, flowers, river."""
    out = Counter(ref.wall.tiles[ref.wall.head:ref.wall.tail]) + Counter(ref.river)
    for seat in ref.seats.values():
        out.update(seat.concealed + seat.kou + seat.flowers)
        for m in seat.melds:
            out.update(m.tiles())
    if ref.rules.wild:
        out.update([ref.wall.tiles[-1]])            # the face-up tile
    return out


def play(ref, client=None, check=None, limit=200000):
    """Plays the referee's game to its end; the frames sent, in order."""
    client = client or TestClient()
    game = ref.game()
    frames, answer = [], None
    for _ in range(limit):
        try:
            item = game.send(answer)
        except StopIteration:
            return frames
        frames += [f for f, _ in ref.outbox if f is not None]
        ref.outbox.clear()
        if check:
            check(ref, item)
        answer = None
        if isinstance(item, Await):
            answer = ref.judge(item, client.answer(ref, item))
    raise AssertionError("the game does not end")


def sent(frames, instr):
    return [f for f in frames if instruction_of(f) == instr]


class Wall(unittest.TestCase):
    def test_a_seeded_wall_holds_each_tile_of_the_rules_once(self):
        for rules, count in ((Rules(), 144), (Rules(flowers=False), 136)):
            for seed in (1, 2):
                with self.subTest(flowers=rules.flowers, seed=seed):
                    ref = Referee(b"tester", rules, seed, hands=1)
                    play(ref)
                    wall = ref.wall.tiles
                    self.assertEqual(len(wall), count)
                    self.assertLessEqual(len(wall), WALL_POSITIONS)
                    want = Counter(rf.wall_tiles(rules))
                    self.assertEqual(Counter(wall), want)
                    self.assertTrue(all(n == 1 for t, n in Counter(wall).items() if is_bonus(t)))
        first = [Referee(b"t", seed=s, hands=1) for s in (5, 5, 6)]
        for ref in first:
            play(ref)
        self.assertEqual(first[0].wall.tiles, first[1].wall.tiles)
        self.assertNotEqual(first[0].wall.tiles, first[2].wall.tiles)

    def test_the_wild_tile_follows_the_face_up_tile_in_its_circle(self):
        cases = [("1万", "2万"), ("9条", "1条"), ("东", "南"), ("北", "东"), ("中", "发"),
                 ("白", "中")]
        for shown, wild in cases:
            with self.subTest(shown=shown):
                self.assertEqual(rf.wild_of(tile_code(shown)), tile_code(wild))
        # the face-up tile is never a bonus tile, whatever lies at the tail
        for seed in range(30):
            ref = Referee(b"tester", Rules(wild=True), seed, hands=1)
            play(ref)
            self.assertFalse(is_bonus(ref.wall.tiles[-1]))

    def test_the_next_tiles_are_two_from_the_tail_then_three_from_the_head(self):
        wall = rf.Wall(range(1, 11))
        wall.draw(), wall.draw_tail()
        self.assertEqual(wall.next_tiles(), [9, 8, 2, 3, 4])
        while wall.left > 3:
            wall.draw()
        self.assertEqual(wall.next_tiles(), [9, 8, 7])
        wall.draw(), wall.draw(), wall.draw()
        self.assertEqual(wall.next_tiles(), [])


class WholeGames(unittest.TestCase):
    def test_the_hands_and_the_wall_always_add_up(self):
        """Whole games under several rules and clients: at every step every tile is in
        exactly one place, every seat holds 3n+1 tiles whenever a discard is open to
        claims, and every hand ends in a win or at the dead wall."""
        ends = Counter()
        for rules in (Rules(), ALL_ON, Rules(dead_wall=30), Rules(flowers=False, wild=True)):
            for seed in range(6):
                for client in (TestClient(), TestClient(claims=True)):
                    ref = Referee(b"tester", rules, seed, hands=2)
                    total = Counter(rf.wall_tiles(rules))

                    def check(ref, item):
                        if ref.wall is None:
                            return
                        self.assertEqual(all_tiles(ref), total)
                        if isinstance(item, Await) and item.kind == "claim":
                            self.assertEqual({b: held_count(s) for b, s in ref.seats.items()},
                                             {b: 13 for b in ref.seats})
                        # The win is offered exactly when the winning rule holds.
                        if isinstance(item, Await) and item.kind in ("turn", "claim"):
                            extra = [item.tile] if item.kind == "claim" else []
                            me = ref.client
                            self.assertEqual(bool(item.mask & OP_HU),
                                             scoring.forms_win(me.held() + extra, me.melds,
                                                                  ref.wild))
                    frames = play(ref, client, check)
                    self.assertEqual(ref.hands_done, 2)
                    self.assertEqual(len(sent(frames, INS_SEAT_RESULT)), 8)
                    for note in ref.notes:
                        if ": drawn," in note:
                            ends["drawn"] += 1
                            self.assertIn(f"drawn, {rules.dead_wall} tiles left", note)
                        elif " wins on " in note:
                            ends["own draw" if "own draw" in note else "discard"] += 1
        self.assertTrue(all(ends[k] for k in ("own draw", "discard")), ends)

    def test_a_hand_ends_drawn_when_the_wall_is_down_to_its_dead_tiles(self):
        for dead_wall in (0, 40):
            with self.subTest(dead_wall=dead_wall):
                for seed in range(60):
                    ref = Referee(b"tester", Rules(dead_wall=dead_wall), seed, hands=1)
                    frames = play(ref)
                    if any(": drawn," in n for n in ref.notes):
                        break
                else:
                    self.fail("no drawn hand")
                self.assertEqual(ref.wall.left, dead_wall)
                # all four totals 0, and the last draw came before the dead tiles
                totals = [f[16:24] for f in sent(frames, INS_HAND_END)]
                self.assertEqual(totals, [bytes(8)] * 4)
                self.assertEqual(sum(1 for f in frames if instruction_of(f) in
                                     (INS_DRAW, INS_BUPAI)) + 48, len(ref.wall.tiles) - dead_wall)

    def test_the_same_seed_and_the_same_moves_play_the_same_game(self):
        games = [play(Referee(b"tester", ALL_ON, 9, hands=2), TestClient(claims=True))
                 for _ in range(2)]
        self.assertEqual(games[0], games[1])
        other = play(Referee(b"tester", ALL_ON, 10, hands=2), TestClient(claims=True))
        self.assertNotEqual(games[0], other)


class Seated(unittest.TestCase):
    """A referee with the table seated and a hand under way, and the client's hand set
    by the test."""

    def setUp(self):
        self.ref = Referee(b"tester", seed=4, hands=1)
        self.ref.seat_table()
        self.ref.wall = rf.Wall(rf.wall_tiles(Rules()))
        self.ref.outbox.clear()
        self.me = self.ref.client_bit
        self.right = next_seat(self.me)
        self.opposite = next_seat(self.right)
        self.left = next_seat(self.opposite)

    def hold(self, bit, text, kou="", melds=()):
        seat = self.ref.seats[bit]
        seat.concealed, seat.kou, seat.melds = tiles(text), tiles(kou), list(melds)
        seat.kou_all = list(seat.kou)

    def drive(self, gen, answers=()):
        """Runs one of the referee's generators; the client answers in turn with the
        frames given (None: it lets the wait run out). Returns the result and frames."""
        answers, answer = list(answers), None
        try:
            while True:
                item = gen.send(answer)
                answer = None
                if isinstance(item, Await):
                    frame = answers.pop(0)
                    answer = TIMED_OUT if frame is None else self.ref.judge(item, frame)
        except StopIteration as stop:
            frames = [f for f, _ in self.ref.outbox if f is not None]
            self.ref.outbox.clear()
            return stop.value, frames


class Claims(Seated):
    def action(self, op, tile=0, split=0, v1=0, v2=0):
        return TestClient().action(self.ref, op, tile, split, v1, v2)

    def test_a_win_goes_first_then_a_pong_or_kong_then_the_chow(self):
        pongs = [Meld("pong", t, t) for t in tiles("东 南 西")]
        five = tile_code("5万")
        cases = [
            # (hands of me, right, opposite, left; the client's answer; the claim made)
            (("4万 6万 1条 2条", "5万 5万 9条 9条 9条 1筒 1筒 1筒 2筒 2筒 2筒 3筒 6筒",
              "1万 1万 1万 2万 3万 4万 6万 7万 8万 9万 9万 9万 5万", ""),
             self.action(OP_CHI, five, 0, tile_code("4万") | CLAIM_MARK,
                         tile_code("6万") | CLAIM_MARK),
             ("opposite", OP_HU)),
            (("4万 6万 1条 2条", "5万 5万 9条 9条 9条 1筒 1筒 1筒 2筒 2筒 2筒 3筒 6筒", "", ""),
             self.action(OP_CHI, five, 0, tile_code("4万") | CLAIM_MARK,
                         tile_code("6万") | CLAIM_MARK),
             ("right", OP_PENG)),
            (("4万 6万 1条 2条", "9条 1筒", "", ""),
             self.action(OP_CHI, five, 0, tile_code("4万") | CLAIM_MARK,
                         tile_code("6万") | CLAIM_MARK),
             ("me", OP_CHI)),
            # the client's win beats a pong; two wins: the first from the discarder
            (("3万 4万 5筒 5筒", "5万 5万 9条", "", ""), self.action(OP_HU), ("me", OP_HU)),
            (("3万 4万 5筒 5筒", "", "5万 5万 5万 2万 3万 4万 6万 7万 8万 9万 9万 9万 1筒", ""),
             self.action(OP_HU), ("me", OP_HU)),
            # a pass leaves the discard to the others
            (("5万 5万 1条", "", "", "9条 1筒"), self.action(OP_PASS), None),
        ]
        for hands, answer, want in cases:
            with self.subTest(hands=hands):
                self.setUp()
                order = (self.me, self.right, self.opposite, self.left)
                for bit, text in zip(order, hands):
                    self.hold(bit, text, melds=pongs if bit == self.me else ())
                # The left seat discards, so the client may chow.
                self.ref.river = [five]
                claim, frames = self.drive(self.ref.claims(self.left, five), [answer])
                names = dict(zip(order, ("me", "right", "opposite", "left")))
                self.assertEqual(claim and (names[claim[0]], claim[1]), want)
                offers = sent(frames, INS_ACTION_OFFER)
                self.assertEqual(len(offers), 1)
                ops = sent(frames, INS_OPERATION)
                self.assertEqual(len(ops), 1 if want else 0)
                if want:
                    self.assertEqual((ops[0][6], value_of(ops[0], 0)),
                                     (order[list(names.values()).index(want[0])], want[1]))

    def test_only_the_next_seat_may_chow_and_a_pong_s_byte_17_counts_hand_partners(self):
        five = tile_code("5万")
        self.hold(self.me, "4万 6万 5万 5筒", kou="5万")
        self.ref.river = [five]
        self.assertEqual(self.ref.claim_options(self.me, self.opposite, five), OP_PENG)
        self.assertEqual(self.ref.claim_options(self.me, self.left, five), OP_PENG | OP_CHI)
        # one partner from the hand, one set aside: byte 17 says 1
        claim, frames = self.drive(self.ref.claims(self.left, five),
                                   [self.action(OP_PENG, five, 1, five, five)])
        self.assertEqual(claim, (self.me, OP_PENG))
        (op,) = sent(frames, INS_OPERATION)
        self.assertEqual((value_of(op, 0), op[17]), (OP_PENG, 1))
        self.assertEqual((self.ref.client.concealed, self.ref.client.kou),
                         (tiles("4万 6万 5筒"), []))


class Turns(Seated):
    def test_offers_name_what_the_client_may_do_and_a_time_out_plays_for_it(self):
        me = self.ref.client
        pong = Meld("pong", tile_code("9条"), tile_code("9条"))
        cases = [
            # (hand, melds, how it came to act, the offer's mask)
            ("1万 2万 4万 5筒", [], "draw", OP_PASS),
            ("1万 1万 1万 1万 5筒", [], "draw", OP_PASS | OP_ANGANG),
            ("9条 2万 3万 5筒 7筒", [pong], "draw", OP_PASS | OP_BUGANG),
            ("2万 3万 4万 5筒 5筒", [pong] * 3, "draw", OP_PASS | OP_HU),
            ("2万 3万 4万 5筒 5筒", [pong] * 3, "claimed", OP_PASS),
        ]
        for hand, melds, how, mask in cases:
            with self.subTest(hand=hand, how=how):
                self.hold(self.me, hand, melds=melds)
                result, frames = self.drive(self.ref.turn(self.me, how), [None])
                (offer,) = sent(frames, INS_ACTION_OFFER)
                self.assertEqual((value_of(offer, 0), offer[100]), (mask, 15))
                # Nothing answered: the newest tile goes, announced as the client's discard.
                (discard,) = sent(frames, INS_DISCARD)
                self.assertEqual(result, ("discard", self.me, tiles(hand)[-1]))
                self.assertEqual(value_of(discard, 3), tiles(hand)[-1])
                self.assertEqual(me.concealed, tiles(hand)[:-1])

    def test_an_own_kong_is_followed_by_the_replacement_draw_and_a_new_offer(self):
        self.hold(self.me, "1万 1万 1万 1万 2条 3条 4条 6筒 7筒 8筒 东 东 5筒 9筒")
        self.ref.wall = rf.Wall(tiles("2万 3万 4万 7条"))
        client = TestClient()
        kong = client.action(self.ref, OP_ANGANG, tile_code("1万"), 0)
        result, frames = self.drive(self.ref.turn(self.me, "draw"), [kong])
        self.assertEqual(result, ("kong",))
        (op,) = sent(frames, INS_OPERATION)
        self.assertEqual((value_of(op, 0), value_of(op, 3), op[17]), (OP_ANGANG, 0x41, 0))
        _, frames = self.drive(self.ref.draw(self.me, tail=True))
        (draw,) = sent(frames, INS_DRAW)
        self.assertEqual(value_of(draw, 3), tile_code("7条"))
        result, frames = self.drive(self.ref.turn(self.me, "replacement"),
                                    [client.action(self.ref, OP_PASS),
                                     client.frame(self.ref, CMD_DISCARD,
                                                  (0, 0, 0, 0x4000 | tile_code("9筒")))])
        self.assertEqual(result, ("discard", self.me, tile_code("9筒")))
        self.assertEqual(len(sent(frames, INS_ACTION_OFFER)), 1)

    def test_bonus_tiles_are_laid_out_and_replaced_from_the_tail(self):
        self.hold(self.me, "花2 1万", kou="花5 东")
        self.ref.wall = rf.Wall(tiles("2万 3万 4万 7条 花1 9条"))
        _, frames = self.drive(self.ref.draw(self.me))
        bupai = sent(frames, INS_BUPAI)
        # flower 2 from the hand for 9条, the flower set aside (byte 12 = 8) for flower
        # 1, which goes out again for 7条
        self.assertEqual([(f[8], f[12], f[13], value_of(f, 3)) for f in bupai],
                         [(self.me, 0, 2, 0x29), (self.me, 8, 5, 0x01),
                          (self.me, 0, 1, 0x27)])
        self.assertEqual(sorted(self.ref.client.flowers), [1, 2, 5])
        self.assertEqual((self.ref.client.concealed, self.ref.client.kou),
                         (tiles("1万 2万 9条 7条"), tiles("东")))

    def test_a_bonus_tile_the_wall_s_end_leaves_set_aside_is_revealed_with_the_kou(self):
        self.hold(self.right, "1万 2万", kou="花4 东")
        self.ref.wall = rf.Wall(tiles("3万"))
        result, _ = self.drive(self.ref.draw(self.right))
        self.assertFalse(result)
        self.ref.reveal()
        words = [value_of(f, i) for f, _ in self.ref.outbox if f and f[6] == self.right
                 for i in (3, 2, 1, 0)]
        self.assertEqual(words[:5], tiles("1万 2万 3万") + [KOU_MARK | t
                                                           for t in tiles("花4 东")])

    def test_another_seat_s_draw_and_bonus_frames_hide_its_tiles(self):
        self.hold(self.right, "花2 1万")
        self.ref.wall = rf.Wall(tiles("2万 3万"))
        _, frames = self.drive(self.ref.draw(self.right))
        self.assertEqual([value_of(f, 3) for f in frames], [0, 0])
        self.assertEqual(frames[1][13], 2)


class OwnWins(Seated):
    def test_a_self_drawn_win_and_a_win_on_a_kong_s_replacement(self):
        pongs = [Meld("pong", t, t) for t in tiles("东 南 西")]
        for how, kong_draw in (("draw", False), ("replacement", True)):
            with self.subTest(how=how):
                self.hold(self.me, "2万 3万 4万 5筒 5筒", melds=pongs)
                self.ref.drawn_tile = tile_code("5筒")
                result, frames = self.drive(self.ref.turn(self.me, how),
                                            [TestClient().action(self.ref, OP_HU)])
                self.assertEqual(result, ("win", self.me, None, tile_code("5筒"), kong_draw))
                (op,) = sent(frames, INS_OPERATION)
                self.assertEqual((value_of(op, 0), value_of(op, 3)), (OP_HU, 0x85))


class RefusedFrames(Seated):
    def test_every_kind_of_refused_frame(self):
        c = TestClient()
        ref = self.ref
        five = tile_code("5万")
        turn = Await("turn", 15, OP_PASS | OP_ANGANG)
        claim = Await("claim", 15, OP_PASS | OP_PENG, five)
        discard = Await("discard", 15)
        kou1 = Await("kou", 8, tile=1, dealt=tuple(tiles("东 南 西 北")))
        kou2 = Await("kou", 8, tile=2, dealt=tuple(tiles("东 东 3万 5筒")))
        hu = OP_HU
        cases = [
            (discard, c.frame(ref, CMD_DISCARD, (0, 0, 0, 0x4000 | tile_code("9筒"))),
             "does not hold"),
            (discard, c.frame(ref, CMD_DISCARD, (0, 0, 0, tile_code("1万"))), "marker"),
            (discard, c.frame(ref, CMD_DISCARD, (0, 0, 0, 0x4000 | 3)), "bonus tile"),
            (turn, c.frame(ref, CMD_DISCARD, (0, 0, 0, 0x4000 | tile_code("1万"))),
             "before the offer is answered"),
            (turn, c.action(ref, hu), "not offered"),
            (turn, c.action(ref, OP_ANGANG, tile_code("3条")), "no such kong"),
            (turn, c.action(ref, OP_ANGANG, tile_code("1万"), 2), "does not hold"),
            (turn, c.action(ref, 2), "operation 2"),
            (turn, c.frame(ref, CMD_READY, (0, 0, 0, 1)), "waits for the turn"),
            (claim, c.action(ref, OP_CHI, five), "not offered"),
            (claim, c.action(ref, OP_PENG, tile_code("6万"), 2), "the discard is 5万"),
            (claim, c.action(ref, OP_PENG, five, 0, five, five), "does not hold"),
            (Await("claim", 15, OP_PASS | OP_CHI, five),
             c.action(ref, OP_CHI, five, 0, 0x2000 | tile_code("4万"),
                      0x2000 | tile_code("7万")), "no run"),
            (Await("claim", 15, OP_PASS | OP_CHI, five),
             c.action(ref, OP_CHI, five, 0, 0x2000 | tile_code("4万"),
                      0x2800 | tile_code("6万")), "not where the frame says"),
            (discard, c.action(ref, OP_PASS), "waits for the discard"),
            (kou2, c.frame(ref, CMD_KOU, body={8: tiles("东 南"), 12: bytes([2, 121])}),
             "not among the round's tiles"),
            (kou2, c.frame(ref, CMD_KOU, body={8: tiles("东 东 3万"), 12: bytes([3, 121])}),
             "up to 2"),
            (kou2, c.frame(ref, CMD_KOU, body={8: tiles("东 东 3万 5筒"), 12: bytes([4, 3])}),
             "not offered in round 2"),
            (kou1, c.frame(ref, CMD_KOU, body={8: tiles("东 南 西 中"), 12: bytes([4, 3])}),
             "wind declaration"),
            (turn, make_frame(CMD_ACTION, self.right, (OP_PASS, 0, 0, 0)), "not the client's"),
            (turn, make_frame(CMD_ACTION, 0x10 | self.me, (OP_PASS, 0, 0, 0)),
             "not the client's"),
        ]
        self.hold(self.me, "1万 1万 1万 1万 4万 6万 5万 5筒 花3")
        for wait, frame, reason in cases:
            with self.subTest(wait=wait.kind, reason=reason):
                with self.assertRaises(Refused) as cm:
                    ref.judge(wait, frame)
                self.assertIn(reason, str(cm.exception))
        # and what each wait takes
        self.assertEqual(ref.judge(turn, c.action(ref, OP_ANGANG, tile_code("1万"), 0)).op,
                         OP_ANGANG)
        self.assertEqual(ref.judge(kou1, c.frame(ref, CMD_KOU,
                                                 body={8: tiles("南 东 北 西"),
                                                       12: bytes([4, 3])})).wind, 3)
        self.assertEqual(ref.judge(kou2, c.frame(ref, CMD_KOU)).tiles, [])

    def test_frames_of_any_bytes_are_taken_or_refused_never_more(self):
        rng = random.Random(7)
        waits = [Await("turn", 15, 0xFF), Await("claim", 15, 0xFF, tile_code("5万")),
                 Await("discard", 15), Await("ready", 15),
                 Await("kou", 8, tile=1, dealt=tuple(tiles("东 南 西 北"))),
                 Await("kou", 8, tile=3, dealt=tuple(tiles("东 东 3万 5筒")))]
        # the tiles of both deal rounds among them, as the deal puts them there
        self.hold(self.me, "1万 1万 1万 1万 4万 6万 5万 5筒 花3 东 东 南 西 北 3万",
                  kou="5万 东", melds=[Meld("pong", tile_code("4万"), tile_code("4万"))])
        words = tiles("1万 4万 5万 6万 5筒 东 南 西 北 3万") + [3, 0, 0x99]
        marks = (0, CLAIM_MARK, CLAIM_MARK | KOU_MARK, DISCARD_MARK, 0xFF00)
        for _ in range(20000):
            wait = rng.choice(waits)
            frame = bytearray(rng.randbytes(272) if rng.random() < 0.1 else bytes(272))
            frame[2], frame[3] = 0, rng.choice((1, 2, 7, 7, 16, 19, 24, rng.randrange(256)))
            frame[6] = self.me if rng.random() < 0.95 else rng.randrange(256)
            values = [rng.choice((1, 4, 8, 16, 32, 64, 128, rng.randrange(256)))]
            values += [rng.choice(words[:4]) | rng.choice(marks[:3]) for _ in range(2)]
            values.append(rng.choice(words[:3] + [rng.choice(words)]) | rng.choice(marks))
            frame[8:16] = b"".join(v.to_bytes(2, "big") for v in values)
            frame[17] = rng.choice((0, 1, 2, 3, 4, rng.randrange(256)))
            if frame[3] == CMD_KOU:
                frame[8:12] = bytes(rng.choice(list(wait.dealt or words) + [0])
                                    for _ in range(4))
                frame[12:14] = bytes([rng.randrange(5), rng.choice((121, 121, 3, 0))])
            try:
                answer = self.ref.judge(wait, bytes(frame))
            except Refused:
                continue
            # What was taken can be played: the seat's tiles only move.
            ref = copy.deepcopy(self.ref)
            before = Counter(ref.client.held())
            for m in ref.client.melds:
                before.update(m.tiles())
            if answer.op in (OP_CHI, OP_PENG, OP_GANG):
                ref.river = [wait.tile]
                ref.make_claim(self.me, answer.op, wait.tile, answer)
                before[wait.tile] += 1
            elif answer.op in (OP_ANGANG, OP_BUGANG):
                ref.make_self_kong(ref.client, answer.op, answer.tile, answer.split)
            elif answer.op == "discard":
                ref.discard(self.me, answer.tile)
                before[answer.tile] -= 1
            elif answer.op == "kou":
                ref.set_aside(ref.client, answer.tiles)
            after = Counter(ref.client.held())
            for m in ref.client.melds:
                after.update(m.tiles())
            self.assertEqual(+after, +before, (wait.kind, answer))


def snapshot_words(frame):
    """The (kind, code) words of a snapshot frame."""
    return [(frame[16 + 2 * i], frame[17 + 2 * i]) for i in range(24) if frame[16 + 2 * i]]


class Reconnects(Seated):
    def lay_table(self):
        """A hand under way: melds, a kou row, rivers; the slots a snapshot of it takes."""
        ref = self.ref
        ref.in_hand = True
        ref.dealer, ref.dice = self.right, (3, 4, 2, 5)
        ref.wild, ref.indicator = tile_code("6条"), tile_code("5条")
        self.hold(self.me, "1万 2万 3万 5筒 6筒 7筒 8条 8条", kou="中 北",
                  melds=[Meld("pong", tile_code("9筒"), tile_code("9筒"))])
        self.hold(self.right, "1条 2条 3条 4条 5条 6条",
                  melds=[Meld("chow", tile_code("3万"), tile_code("4万")),
                         Meld("concealed-kong", tile_code("东"))])
        self.hold(self.opposite, "1筒 2筒 3筒 4筒 5筒 6筒 7筒 8筒 9筒 1条 2条 3条", kou="西")
        self.hold(self.left, "7万 7万 7万 8万 8万 8万 9万 9万 9万 白 白 白 发 发")
        ref.rivers = Counter({self.left: 3, self.opposite: 2, self.right: 1})
        return 13 + 13 + 13 + 14 + 1 + 6

    def test_the_snapshot_lays_the_table_as_it_stands(self):
        ref = self.ref
        slots = self.lay_table()
        ref.wall = rf.Wall(range(142 - slots))
        ref.snapshot()
        restore, *seats = [f for f, _ in ref.outbox if f is not None]
        self.assertEqual((instruction_of(restore), restore[6]), (INS_HAND_RESTORE, self.right))
        self.assertEqual([value_of(restore, i) for i in range(4)],
                         [3, 4, tile_code("6条"), tile_code("5条")])
        self.assertEqual([(instruction_of(f), f[6]) for f in seats],
                         [(INS_TABLE_SNAPSHOT, bit) for bit in SEAT_BITS])
        frames = {f[6]: f for f in seats}
        # Exposed the melds, concealed the rest: the own codes (its kou tiles among them,
        # as the referee now holds them too), the others' hidden.
        want = {
            self.me: [(0x20, tile_code("9筒"))] * 3
            + [(0x10, t) for t in tiles("1万 2万 3万 5筒 6筒 7筒 8条 8条 中 北")],
            self.right: [(0x20, t) for t in tiles("3万 4万 5万 东 东 东 东")] + [(0x10, 0)] * 6,
            self.opposite: [(0x10, 0)] * 13,
            self.left: [(0x10, 0)] * 14,
        }
        for bit, words in want.items():
            with self.subTest(seat=bit):
                frame = frames[bit]
                self.assertEqual(snapshot_words(frame), words)
                # 82 tiles left: the tail count 2 (see the next test).
                self.assertEqual((frame[7], value_of(frame, 1), value_of(frame, 3)),
                                 (ref.rivers[bit], slots, 2))
        self.assertEqual((ref.client.concealed[-2:], ref.client.kou), (tiles("中 北"), []))

    def test_the_tail_count_makes_the_client_s_wall_hold_the_tiles_left(self):
        # The dealer sits right of the client (3 as the client counts) with 3 and 4: the head
        # is ((3 + 13 - 3) % 4 * 17 + 7) * 2 = 48; the tail starts at 46. The table lays 60
        # slots, so the wall runs from 108 on: to 143 and on from 0, 84 slots in all. The
        # tail moves round the 146 pictures: 145 counts as -1, 126 as -20.
        for left, tail in ((84, 4), (83, 145), (82, 2), (80, 0), (60, 126)):
            with self.subTest(left=left):
                self.setUp()
                slots = self.lay_table()
                self.ref.wall = rf.Wall(range(left))
                self.ref.snapshot()
                self.assertEqual({value_of(f, 3) for f, _ in self.ref.outbox[1:] if f}, {tail})

    def test_a_reconnect_asks_again_what_the_wait_asked(self):
        five = tile_code("5万")
        restored = [INS_HAND_RESTORE] + [INS_TABLE_SNAPSHOT] * 4
        cases = [
            # (the wait, seen: the client had the discard; the instructions sent, the masks
            # of the offers among them, the answer the wait ends with)
            (Await("turn", 4, OP_PASS | OP_HU), True,
             [INS_RECONNECT_RESULT, INS_ACTION_OFFER] + restored + [INS_ACTION_OFFER],
             OP_PASS | OP_HU, None),
            (Await("claim", 4, OP_PASS | OP_PENG, five), True,
             [INS_RECONNECT_RESULT, INS_ACTION_OFFER] + restored + [INS_ACTION_OFFER],
             OP_PASS | OP_PENG, None),
            (Await("discard", 2), True,
             [INS_RECONNECT_RESULT, INS_ACTION_OFFER] + restored + [INS_ACTION_OFFER],
             OP_PASS, None),
            (Await("claim", 4, OP_PASS | OP_PENG, five), False,
             [INS_RECONNECT_RESULT] + restored, None, OP_PASS),
            (Await("kou", 8, tile=2, dealt=tuple(tiles("东 东 3万 5筒"))), True,
             [INS_RECONNECT_RESULT] + restored, None, "kou"),
            (None, True, [INS_RECONNECT_RESULT] + restored, None, None),
            (Await("ready", 15), True, [INS_RECONNECT_RESULT], None, None),
        ]
        for wait, seen, instrs, mask, ends in cases:
            with self.subTest(wait=wait and wait.kind, seen=seen):
                self.setUp()
                ref = self.ref
                self.lay_table()
                ref.in_hand = wait is None or wait.kind != "ready"
                old = ref.token
                answer = ref.reconnect(wait, seen)
                frames = [f for f, _ in ref.outbox if f is not None]
                self.assertEqual([instruction_of(f) for f in frames], instrs)
                self.assertEqual(frames[0][15], 1)
                offers = [f for f in frames if instruction_of(f) == INS_ACTION_OFFER]
                self.assertEqual({value_of(f, 0) for f in offers}, {mask} if mask else set())
                # The offer made again after the snapshot is the one frame under a new token.
                self.assertNotEqual(ref.token, old)
                self.assertEqual([bytes(f[260:262]) == ref.token for f in frames],
                                 [False] * (len(frames) - 1) + [bool(offers)])
                self.assertEqual(answer and answer.op, ends)

    def test_games_with_a_reconnect_at_every_wait_play_to_their_end(self):
        """At every wait the client drops and comes back. Each snapshot accounts for every
        tile out of the wall, gives the client its own tiles, and the game goes on with the
        client's answers under the new token (a discard asked again after its pass)."""
        for rules in (Rules(), ALL_ON):
            for client in (TestClient(), TestClient(claims=True)):
                with self.subTest(rules=rules, claims=client.claims):
                    ref = Referee(b"tester", rules, 5, hands=2)
                    game, answer = ref.game(), None
                    while True:
                        try:
                            item = game.send(answer)
                        except StopIteration:
                            break
                        ref.outbox.clear()
                        answer = None
                        if not isinstance(item, Await):
                            continue
                        answer = ref.reconnect(item)
                        frames = [f for f, _ in ref.outbox if f is not None]
                        ref.outbox.clear()
                        if ref.in_hand:
                            self.check_snapshot(ref, frames)
                        if answer is not None:
                            continue
                        if item.repass:
                            self.assertIsNone(ref.judge(item, client.action(ref, OP_PASS)))
                        answer = ref.judge(item, client.answer(ref, item))
                    self.assertEqual(ref.hands_done, 2)

    def check_snapshot(self, ref, frames):
        seats = {f[6]: f for f in frames if instruction_of(f) == INS_TABLE_SNAPSHOT}
        slots = value_of(seats[1], 1)
        # Bonus tiles have no word: neither those laid out nor those the deal left in a
        # hand or a kou row.
        bonus = sum(len(s.flowers) + sum(map(is_bonus, s.concealed + s.kou))
                    for s in ref.seats.values())
        out = len(ref.wall.tiles) - ref.wall.left - (1 if ref.rules.wild else 0)
        self.assertEqual(slots - 1 + bonus, out)
        self.assertEqual(sum(f[7] for f in seats.values()), len(ref.river))
        own = [code for kind, code in snapshot_words(seats[ref.client_bit]) if kind == 0x10]
        self.assertEqual(own, [t for t in ref.client.concealed if not is_bonus(t)])


class HandEnds(unittest.TestCase):
    def test_the_reveal_then_the_four_totals_then_the_four_results(self):
        for seed in range(4):
            ref = Referee(b"tester", ALL_ON, seed, hands=1)
            dealers = []
            frames = play(ref, TestClient(claims=True),
                          lambda ref, item: dealers.append(ref.dealer) if ref.in_hand else None)
            dealer = dealers[-1]
            kinds = [instruction_of(f) for f in frames]
            first = kinds.index(INS_REVEAL_HANDS)
            tail = kinds[first:]
            reveals = tail.count(INS_REVEAL_HANDS)
            self.assertEqual(tail[reveals:reveals + 8], [INS_HAND_END] * 4 + [INS_SEAT_RESULT] * 4)
            own = frames[first]
            self.assertEqual(own[6], ref.client_bit)
            self.assertEqual(list(own[16:21]) + [], ref.wall.next_tiles()
                             + [0] * (5 - len(ref.wall.next_tiles())))
            # Each other seat: its concealed tiles, then every tile it set aside, marked,
            # four a frame read from value3 down.
            for bit, seat in ref.seats.items():
                if bit == ref.client_bit:
                    continue
                words = []
                for f in frames[first:first + reveals]:
                    if f[6] == bit:
                        words += [value_of(f, i) for i in (3, 2, 1, 0)]
                want = seat.concealed + [KOU_MARK | t for t in seat.kou_all]
                self.assertEqual(words[:len(want)], want)
                self.assertFalse(any(words[len(want):]))
                self.assertLess(len(words) - len(want), 4)
            results = sent(frames, INS_HAND_END)
            totals = [int.from_bytes(f[16:24], "little", signed=True) for f in results]
            self.assertEqual(sum(totals), 0)
            for f, total in zip(sent(frames, INS_SEAT_RESULT), totals):
                self.assertEqual(int.from_bytes(f[36:44], "little"), abs(total))
                self.assertEqual(f[44], 2 if total < 0 else 1)
                self.assertEqual(f[31], 1 if f[6] == dealer else 0)

    def test_the_sheet_rows_name_the_winner_s_patterns(self):
        ref = Referee(b"tester", seed=1, hands=1)
        ref.seat_table()
        win = scoring.Win(tiles("北 北 北 中 中"), [Meld("pong", t, t) for t in
                                                      tiles("东 南 西")], True, flowers=2)
        rows = ref.result_rows(8, None, win, scoring.score(win))
        self.assertEqual(rows[8], {5: 0x82, 8: 2, 9: 0, 12: 2, 19: 0})
        plain = scoring.Win(tiles("2条 3条 4条 5筒 5筒"),
                               [Meld("chow", 0x41, 0x41), Meld("pong", 0x11, 0x11),
                                Meld("pong", 0x14, 0x14)], False)
        rows = ref.result_rows(8, 2, plain, scoring.score(plain))
        self.assertEqual((rows[8][5], rows[8][8], rows[2]), (0x40, 1, {14: 1}))


class Seating(unittest.TestCase):
    def test_the_login_answer_the_seats_and_the_ready_reports_name_the_player_keys(self):
        ref = Referee(b"tester", seed=3, hands=2, countdown=2)
        frames = play(ref)
        (login,) = sent(frames, INS_LOGIN_RESULT)
        self.assertEqual((value_of(login, 3), login[11], login[9]), (1, 2, 0))
        keys = {bit: seat.player.key for bit, seat in ref.seats.items()}
        names = sent(frames, INS_PLAYER_NAME)
        self.assertEqual({f[6]: f[16:32].rstrip(b"\0") for f in names}, keys)
        details = sent(frames, INS_PLAYER_DETAIL)
        self.assertEqual([f[6] for f in details], [15, 0, 0, 0, 1, 2, 4, 8])
        self.assertEqual(details[0][168:184].rstrip(b"\0"), b"tester")
        self.assertTrue(all(f[255] for f in details))       # no props plug-in
        ready = sent(frames, INS_PLAYER_READY)
        self.assertEqual(sorted(f[16:32].rstrip(b"\0") for f in ready), sorted(keys.values()))

    def test_a_computer_seat_out_of_coins_leaves_and_a_new_one_sits_down(self):
        ref = Referee(b"tester", seed=3, hands=2)
        broke, margins = [], []
        game = ref.game()
        answer, frames = None, []
        client = TestClient()
        while True:
            try:
                item = game.send(answer)
            except StopIteration:
                break
            answer = None
            if isinstance(item, rf.Shot) and not broke:
                bit = next(b for b, s in ref.seats.items() if s.computer)
                broke.append((bit, ref.seats[bit].player.key))
                ref.seats[bit].player.coins = rf.STAKE - 1
                ref.outbox.clear()
            frames += [f for f, _ in ref.outbox if f is not None]
            ref.outbox.clear()
            if isinstance(item, Await):
                if item.kind == "ready":
                    margins.append(item.margin)
                answer = ref.judge(item, client.answer(ref, item))
        # The newcomer resets the client's table, whose ready countdown then sends
        # nothing: the next hand starts in the 15 s the client announces.
        self.assertEqual(margins, [False, True])
        (bit, key), = broke
        (gone,) = [f for f in sent(frames, INS_TABLE_STATE) if value_of(f, 3) == 3]
        self.assertEqual(gone[6], 15 - bit)
        (left,) = sent(frames, INS_PLAYER_LEFT)
        self.assertEqual(left[16:32].rstrip(b"\0"), key)
        start = frames.index(left)
        newcomer = frames[start + 1]
        self.assertEqual((instruction_of(newcomer), newcomer[6]), (INS_PLAYER_DETAIL, 0))
        self.assertNotEqual(ref.seats[bit].player.key, key)
        self.assertEqual(newcomer[168:184].rstrip(b"\0"), ref.seats[bit].player.key)
        after = [instruction_of(f) for f in frames[start + 2:start + 10]]
        self.assertEqual(after, [INS_PLAYER_NAME] * 4 + [INS_PLAYER_DETAIL] * 4)


class RulesFile(unittest.TestCase):
    def test_settings_and_refusals(self):
        self.assertEqual(parse_rules("# all on\nkou on\nwild on  # and\n\nflowers off\n"
                                     "dead-wall 14\n"),
                         Rules(kou=True, wild=True, flowers=False, dead_wall=14))
        self.assertEqual(parse_rules(""), Rules())
        for text, words in [("kou maybe", "line 1: kou is on or off"),
                            ("kou on\nspeed 3", "line 2: 'speed 3'"),
                            ("dead-wall -1", "dead-wall takes a number"),
                            ("dead-wall 85", "0..84"),
                            ("wild", "line 1"), ("flowers on off", "line 1")]:
            with self.subTest(text=text):
                with self.assertRaises(RulesError) as cm:
                    parse_rules(text)
                self.assertIn(words, str(cm.exception))


if __name__ == "__main__":
    unittest.main()
