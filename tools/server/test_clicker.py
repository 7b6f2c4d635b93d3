#!/usr/bin/env python3
"""Tests of the game mode's clicker: where it clicks, and which tile of the row."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from clicker import Layout, choose_slot, row_views  # noqa: E402
from tiles import tile_code  # noqa: E402


def tiles(text):
    return [tile_code(w) for w in text.split()]


class Places(unittest.TestCase):
    def test_the_points_are_those_the_client_takes(self):
        """Points the checked-in scenarios click (own_turn.scn, own_claims*.scn,
        next_hand*.scn) or that a clicked game hit at the reduced scale."""
        full, small = Layout((1024, 768)), Layout((800, 600))
        cases = [
            (full.tile(6), (331, 603)),         # the third tile of a row without melds
            (full.tile(8), (427, 603)),
            (small.tile(7), (300, 472)),        # the first after a chow
            (full.next_hand(), (748, 714)),
            (small.next_hand(), (584, 558)),
        ]
        for got, want in cases:
            self.assertEqual(got, want)
        # The claim buttons: 50 apart from Left 358, Top 461 (279.7, 360.2 reduced), 39
        # wide when reduced.
        for layout, left, top in ((full, 358, 461), (small, 279.7, 360.2)):
            for k in range(5):
                x, y = layout.button(k)
                self.assertTrue(left + 50 * k < x < left + 50 * k + 39, (layout.scale, k, x))
                self.assertTrue(top < y < top + 55, (layout.scale, k, y))


class TheTileClicked(unittest.TestCase):
    def test_the_clicked_tile_is_never_one_the_countdown_plays(self):
        """The client's time-out discards the row's last tile, the referee's the newest;
        a row rebuilt from a snapshot may be sorted whole or with the newest at its end,
        so the clicker takes a place where both show the same tile."""
        cases = [
            # (concealed, the newest last; drawn; restored; slot, tiles it may show)
            ("1筒 5万 东 9条 3筒", "3筒", False, 0, "1筒"),
            ("5万 东 9条 3筒 1筒", "1筒", False, 0, "3筒"),
            # After a claim the row is sorted whole; the newest, 1筒, stands first.
            ("东 9条 5万 2筒 1筒", 0, False, 1, "2筒"),
            # Rebuilt: sorted whole, 1筒 stands first; with the newest at the end, the 2筒
            # pair does: its second tile is 2筒 either way.
            ("2筒 2筒 3万 4万 5万 6条 7条 8条 东 东 南 西 北 1筒", 0, True, 1, "2筒"),
            # No place shows one tile both ways: one that shows no tile the countdown
            # plays either way.
            ("2筒 9条 3万 4万 1筒", 0, True, 1, "2筒 3万"),
        ]
        for concealed, drawn, restored, slot, shown in cases:
            with self.subTest(concealed=concealed):
                held = tiles(concealed)
                views = row_views(held, tiles(drawn)[0] if drawn else 0, restored)
                self.assertEqual(choose_slot(views, held[-1]), (slot, set(tiles(shown))))

    def test_a_row_with_no_such_tile_has_no_click(self):
        held = tiles("9条 5万")
        self.assertIsNone(choose_slot(row_views(held, 0, False), held[-1]))


if __name__ == "__main__":
    unittest.main()
