#!/usr/bin/env python3
"""Tests of the tiles, seats and hand checks the scenario writer and the referee share."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import tiles as t  # noqa: E402


def codes(text):
    return [t.tile_code(w) for w in text.split()]


class Tiles(unittest.TestCase):
    def test_names_and_codes(self):
        for name, code in [("1万", 0x41), ("9条", 0x29), ("5筒", 0x85), ("东", 0x11),
                           ("白", 0x17), ("花3", 0x03), ("花9", 0x09)]:
            with self.subTest(name=name):
                self.assertEqual(t.tile_code(name), code)
                self.assertEqual(t.tile_name(code), name)
        self.assertEqual(t.tile_code("红中"), 0x15)
        for bad in ("0万", "10万", "中中", "花0", ""):
            with self.subTest(bad=bad):
                self.assertRaises(t.HandError, t.tile_code, bad)
        # a code that is no tile is named, not refused: logs name what a client sent
        self.assertEqual([t.tile_name(c) for c in (0x99, 0x18, 0x40, 0)],
                         ["tile 0x99", "tile 0x18", "tile 0x40", "tile 0x00"])

    def test_seats_sit_as_the_client_places_them(self):
        # own seat 4: left 2, opposite 1, right 8; play passes to the right
        self.assertEqual([t.relative(4, b) for b in (4, 2, 1, 8)], [0, 1, 2, 3])
        self.assertEqual([t.next_seat(b) for b in t.SEAT_BITS], [2, 4, 8, 1])
        self.assertEqual(t.deal_order(8), [8, 1, 2, 4])
        self.assertRaises(t.HandError, t.parse_seat, "3")


class HandChecks(unittest.TestCase):
    def test_claims_of_a_discard(self):
        cases = [
            # (held, kind, tile, next in turn, can)
            ("5万 5万 1条", "pong", "5万", False, True),
            ("5万 1条", "pong", "5万", False, False),
            ("5万 5万 5万", "kong", "5万", False, True),
            ("5万 5万", "kong", "5万", False, False),
            ("4万 6万", "chow", "5万", True, True),
            ("4万 6万", "chow", "5万", False, False),
            ("8万 9万", "chow", "1万", True, False),
            ("东 南", "chow", "西", True, False),
        ]
        for held, kind, tile, next_in_turn, can in cases:
            with self.subTest(held=held, kind=kind, tile=tile):
                self.assertEqual(t.can_claim(kind, codes(held), t.tile_code(tile),
                                             next_in_turn), can)

    def test_runs_partners_and_what_is_missing(self):
        self.assertEqual(t.chow_partners(codes("1万 2万 4万 5万"), t.tile_code("3万")),
                         [codes("1万 2万"), codes("2万 4万"), codes("4万 5万")])
        self.assertTrue(t.is_run(codes("7筒 9筒 8筒")))
        self.assertFalse(t.is_run(codes("7筒 8筒 9条")))
        self.assertFalse(t.is_run(codes("东 南 西")))
        self.assertEqual(t.missing(codes("1万 1万 2万"), codes("1万 1万 1万 3万")),
                         {0x41: 1, 0x43: 1})


if __name__ == "__main__":
    unittest.main()
