#!/usr/bin/env python3
"""Tests of the game mode's winning rule and scoring table."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import scoring  # noqa: E402
from tiles import tile_code  # noqa: E402
from scoring import Meld, Win  # noqa: E402


def tiles(text):
    return [tile_code(w) for w in text.split()]


def meld(kind, name, claimed=True):
    t = tile_code(name)
    return Meld(kind, t, t if claimed and kind != "concealed-kong" else 0)


PONGS = [meld("pong", "南"), meld("pong", "西"), meld("pong", "北")]


class WinningRule(unittest.TestCase):
    CASES = [
        # (concealed and winning tiles, melds, wild, wins)
        ("1万 1万 1万 2万 3万 4万 5万 6万 7万 8万 9万 9万 9万 9万", [], None, True),
        ("1万 1万 1万 2万 3万 4万 5万 6万 7万 8万 9万 9万 9万 5筒", [], None, False),
        ("2条 3条 4条 5筒 5筒", [meld("chow", "1万"), meld("pong", "东"), meld("kong", "中")],
         None, True),
        # honours make no runs; a run does not wrap from 9 to 1
        ("东 南 西 5筒 5筒", PONGS, None, False),
        ("8条 9条 1条 5筒 5筒", PONGS, None, False),
        # seven pairs are no win here
        ("1万 1万 3万 3万 5筒 5筒 7筒 7筒 东 东 中 中 白 白", [], None, False),
        # a tile short or one over
        ("2条 3条 4条 5筒", PONGS, None, False),
        ("2条 3条 4条 5筒 5筒 5筒", PONGS, None, False),
        # bonus tiles never count
        ("2条 3条 4条 5筒 5筒 花3", PONGS, None, True),
        # the wild tile stands for any tile: in a run, a pong, the pair, or two of a run
        ("2条 中 4条 5筒 5筒", PONGS, tile_code("中"), True),
        ("2条 3条 4条 5筒 中", PONGS, tile_code("中"), True),
        ("7万 中 中 5筒 5筒", PONGS, tile_code("中"), True),
        ("9万 8万 中 5筒 5筒", PONGS, tile_code("中"), True),
        ("中 中 中 中 中", [meld("pong", "南"), meld("pong", "西"), meld("pong", "北")],
         tile_code("中"), True),
        ("1万 4万 中 5筒 5筒", PONGS, tile_code("中"), False),
        # without the wild tile on, the same tile is only itself
        ("2条 中 4条 5筒 5筒", PONGS, None, False),
    ]

    def test_four_sets_and_a_pair(self):
        for text, melds, wild, wins in self.CASES:
            with self.subTest(tiles=text, melds=len(melds), wild=wild):
                self.assertEqual(scoring.forms_win(tiles(text), melds, wild), wins)


class Score(unittest.TestCase):
    def test_patterns_points_and_times(self):
        honour_pongs = [meld("pong", "东"), meld("pong", "南"), meld("pong", "西")]
        cases = [
            # (win, patterns, points, times)
            (Win(tiles("1万 2万 3万 5筒 5筒 7条 8条 9条 2万 3万 4万 东 东 东"), [], False),
             ["concealed"], 140, 1),
            (Win(tiles("2条 3条 4条 5筒 5筒"), [meld("chow", "1万"), meld("pong", "东"),
                                               meld("pong", "北")], False),
             [], 40, 1),
            (Win(tiles("1万 1万 1万 2万 3万 4万 5万 6万 7万 8万 9万 9万 9万 9万"), [], True),
             ["concealed", "one-suit"], 440, 2),
            (Win(tiles("2万 3万 4万 中 中"), honour_pongs, False),
             ["mixed-suit"], 140, 1),
            (Win(tiles("北 北 北 中 中"), honour_pongs, False),
             ["honours", "all-pongs"], 1140, 1),
            (Win(tiles("5条 5条 5条 9万 9万"), [meld("pong", "1筒"), meld("pong", "2万"),
                                               meld("concealed-kong", "东", False)], True,
                 kong_draw=True),
             ["all-pongs"], 180, 4),
            # flowers, tiles set aside, and every kind of kong
            (Win(tiles("2条 3条 4条 5筒 5筒"), [meld("kong", "1万"), meld("added-kong", "东"),
                                               meld("concealed-kong", "中", False)], False,
                 flowers=2, kou=3),
             [], 40 + 40 + 60 + 20 + 20 + 40, 1),
            # wild tiles are not judged for the suit patterns
            (Win(tiles("2万 中 4万 5万 5万"), [meld("pong", "1万"), meld("pong", "9万"),
                                               meld("chow", "6万")], False, wild=tile_code("中")),
             ["one-suit"], 340, 1),
        ]
        for win, patterns, points, times in cases:
            with self.subTest(tiles=win.tiles, melds=[m.kind for m in win.melds]):
                s = scoring.score(win)
                self.assertEqual(sorted(s.patterns), sorted(patterns))
                self.assertEqual((s.points, s.times, s.won), (points, times, points * times))

    def test_the_discarder_pays_with_the_penalty_or_everyone_pays_a_self_drawn_win(self):
        seats = (1, 2, 4, 8)
        self.assertEqual(scoring.settle(seats, 4, 2, 100), {1: 0, 2: -150, 4: 150, 8: 0})
        self.assertEqual(scoring.settle(seats, 4, None, 100),
                         {1: -100, 2: -100, 4: 300, 8: -100})


if __name__ == "__main__":
    unittest.main()
