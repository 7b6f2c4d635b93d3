#!/usr/bin/env python3
"""Tests of the computer seats' choices."""

import random
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import computer_seats as ai  # noqa: E402
from tiles import tile_code, tile_name  # noqa: E402


def tiles(text):
    return [tile_code(w) for w in text.split()]


class Choices(unittest.TestCase):
    def test_the_discard_keeps_pairs_and_runs_and_lets_isolated_honours_go_first(self):
        cases = [
            # (hand, the tiles it may discard)
            ("1万 2万 3万 5筒 5筒 东 7条 8条 中 中 2条 4条 9万 9万", {"东"}),
            ("1万 2万 3万 5筒 5筒 1条 7条 8条 中 中 5万 6万 9万 9万", {"1条"}),
            ("1万 2万 3万 5筒 5筒 5条 7条 8条 中 中 3筒 4筒 6万 6万", {"5条"}),
            # two tiles alike: either may go, as the generator draws
            ("1万 2万 3万 5筒 5筒 东 南 7条 8条 中 中 2条 3条 4条", {"东", "南"}),
        ]
        for hand, allowed in cases:
            with self.subTest(hand=hand):
                chosen = {tile_name(ai.choose_discard(tiles(hand), random.Random(s)))
                          for s in range(20)}
                self.assertEqual(chosen, allowed)

    def test_the_wild_tile_is_kept(self):
        hand = tiles("中 1万 2万 3万 5筒 5筒 7条 8条 9条 2条 3条 4条 9万 9万")
        self.assertNotEqual(ai.choose_discard(hand, random.Random(1), tile_code("中")),
                            tile_code("中"))

    def test_chow_partners_belong_to_nothing_else(self):
        cases = [
            ("2万 3万 5筒", "4万", "2万 3万"),
            ("3万 5万 5筒", "4万", "3万 5万"),
            ("5万 6万 5筒", "4万", "5万 6万"),
            ("2万 3万 3万 5筒", "4万", None),        # the 3万 make a pair
            ("8万 9万", "1万", None),                 # no run wraps
            ("2条 3条", "中", None),
        ]
        for hand, tile, want in cases:
            with self.subTest(hand=hand, tile=tile):
                got = ai.chow_partners(tiles(hand), tile_code(tile))
                self.assertEqual(got, tiles(want) if want else None)

    def test_kou_takes_bonus_tiles_then_paired_honours_up_to_the_limit(self):
        cases = [
            ("东 东 3万 5万", "东 东 3万 5万 9条", 2, "东 东"),
            ("东 花2 中 5万", "东 东 花2 中 5万", 2, "花2 东"),
            ("东 花2 中 5万", "东 花2 中 5万", 4, "花2"),
            ("东 南 西 北", "东 南 西 北", 4, ""),
        ]
        for dealt, held, limit, want in cases:
            with self.subTest(dealt=dealt, limit=limit):
                self.assertEqual(ai.kou_choice(tiles(dealt), tiles(held), limit),
                                 tiles(want) if want else [])


if __name__ == "__main__":
    unittest.main()
