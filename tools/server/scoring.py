"""What wins a hand in the game mode, and what a win is worth.

The winning rule
----------------
A seat wins when its concealed tiles and its free kou tiles (the tiles it set aside
during the deal and has not used in a meld), with the winning tile, make the sets its
laid melds leave to make, and a pair: four sets and a pair in all, a chow, pong or kong
laid on the table counting as one set. A set is three of a kind or a run of three ranks
of one number suit; honours make no runs. Bonus tiles never count: they are laid out and
replaced as they come. With the wild tile on, every copy of the hand's wild tile in those
tiles stands for any tile. Seven pairs and the other special hands are not wins here.

The score
---------
The winner's points, each a line the client's score sheet writes from the result:

    底胡   the win itself                                 40
    门清   concealed hand: no claimed meld (a concealed kong is no claim)       100
    清一色 one number suit, no honours                    300
    混一色 one number suit and honours                    100
    碰碰胡 all pongs: no run in the hand or on the table  100
    风一色 honours only                                   1000
    毛毛   each flower the winner laid out                20
    扣     each tile the winner set aside during the deal 20
    杠     each kong of the winner: of a discard 20, added to a pong 20, concealed 40
    屁胡   the sheet's word for a win with none of the patterns above (no points)

Wild tiles take no part in judging the suit patterns. The points are multiplied by 4
when the winner drew the winning tile as a kong's replacement (杠滋), otherwise by 2
when it drew it at all (self-drawn, 提溜). A win on a discard is paid by the discarder
alone, with 50 more for having discarded it (点炮); a self-drawn win is paid in full by
each of the three others. The amounts are coins; each seat's total is carried from
hand to hand. A drawn hand moves nothing.
"""

from collections import Counter
from dataclasses import dataclass, field

from tiles import HONOURS_SUIT, NUMBER_SUITS, is_bonus, is_number, suit_of

BASE_POINTS = 40
PATTERN_POINTS = {"concealed": 100, "one-suit": 300, "mixed-suit": 100, "all-pongs": 100,
                  "honours": 1000}
FLOWER_POINTS = 20
KOU_POINTS = 20
KONG_POINTS = {"kong": 20, "added-kong": 20, "concealed-kong": 40}
SELF_DRAWN_TIMES, KONG_DRAW_TIMES = 2, 4
DISCARD_PENALTY = 50

# The kinds of a laid meld, and the ones that are claims of another seat's tile.
MELD_KINDS = ("chow", "pong", "kong", "concealed-kong", "added-kong")
CLAIMED_KINDS = ("chow", "pong", "kong", "added-kong")


@dataclass
class Meld:
    kind: str           # one of MELD_KINDS
    tile: int           # the tile of a pong or kong; the lowest of a chow's run
    claimed: int = 0    # the tile taken from another seat's discard, 0 for none

    def tiles(self):
        if self.kind == "chow":
            return [self.tile, self.tile + 1, self.tile + 2]
        return [self.tile] * (3 if self.kind == "pong" else 4)


def _sets(counts, wilds, need_pair, pongs_only):
    """Whether the counted tiles and `wilds` wild tiles split into sets of three and,
    with need_pair, one pair. The smallest tile left must belong to a pair, a pong or
    a run that starts with it (a wild standing for the ranks below is the same set as
    one standing for the ranks above)."""
    tile = min((t for t, n in counts.items() if n), default=None)
    if tile is None:
        if need_pair:
            return wilds >= 2 and (wilds - 2) % 3 == 0
        return wilds % 3 == 0
    tries = []
    if need_pair:
        tries += [({tile: 2}, 0, False), ({tile: 1}, 1, False)]
    tries += [({tile: 3}, 0, need_pair), ({tile: 2}, 1, need_pair), ({tile: 1}, 2, need_pair)]
    if not pongs_only and is_number(tile):
        rank = tile & 15
        if rank <= 7:
            tries.append(({tile: 1, tile + 1: 1, tile + 2: 1}, 0, need_pair))
            tries.append(({tile: 1, tile + 2: 1}, 1, need_pair))
        if rank <= 8:
            tries.append(({tile: 1, tile + 1: 1}, 1, need_pair))
    for use, wild_used, pair_left in tries:
        if wild_used > wilds or any(counts[t] < n for t, n in use.items()):
            continue
        counts.subtract(use)
        ok = _sets(counts, wilds - wild_used, pair_left, pongs_only)
        counts.update(use)
        if ok:
            return True
    return False


def forms_win(tiles, melds, wild=None, pongs_only=False):
    """The winning rule: `tiles` (concealed, free kou and the winning tile; no bonus
    tile) make the sets the melds leave to make, and a pair."""
    tiles = [t for t in tiles if not is_bonus(t)]
    if len(tiles) != 3 * (4 - len(melds)) + 2:
        return False
    wilds = sum(1 for t in tiles if wild and t == wild)
    counts = Counter(t for t in tiles if not (wild and t == wild))
    return _sets(counts, wilds, True, pongs_only)


@dataclass
class Win:
    """What the referee knows of a won hand, for its score."""
    tiles: list                 # concealed and free kou tiles with the winning tile
    melds: list                 # the winner's laid melds
    self_drawn: bool
    kong_draw: bool = False     # the winning tile was a kong's replacement draw
    flowers: int = 0            # flowers the winner laid out
    kou: int = 0                # tiles the winner set aside during the deal
    wild: int = None


@dataclass
class Score:
    patterns: list = field(default_factory=list)   # names from PATTERN_POINTS
    points: int = 0
    times: int = 1
    won: int = 0                # what one payer pays, before the discard penalty


def patterns_of(win):
    melds = win.melds
    shown = [t for m in melds for t in m.tiles()] + list(win.tiles)
    judged = [t for t in shown if not (win.wild and t == win.wild)]
    suits = {suit_of(t) for t in judged}
    numbers = suits & set(NUMBER_SUITS)
    found = []
    if not any(m.kind in CLAIMED_KINDS for m in melds):
        found.append("concealed")
    if judged and suits == {HONOURS_SUIT}:
        found.append("honours")
    elif len(numbers) == 1 and HONOURS_SUIT not in suits:
        found.append("one-suit")
    elif len(numbers) == 1:
        found.append("mixed-suit")
    if all(m.kind != "chow" for m in melds) and \
            forms_win(win.tiles, melds, win.wild, pongs_only=True):
        found.append("all-pongs")
    return found


def score(win):
    s = Score(patterns=patterns_of(win))
    s.points = (BASE_POINTS + sum(PATTERN_POINTS[p] for p in s.patterns)
                + FLOWER_POINTS * win.flowers + KOU_POINTS * win.kou
                + sum(KONG_POINTS.get(m.kind, 0) for m in win.melds))
    s.times = KONG_DRAW_TIMES if win.kong_draw else SELF_DRAWN_TIMES if win.self_drawn else 1
    s.won = s.points * s.times
    return s


def settle(seats, winner, discarder, won):
    """Each seat's coins for the hand: the discarder pays the win and the penalty, or
    each other seat pays the win; the winner gets what they pay."""
    totals = {s: 0 for s in seats}
    payers = [discarder] if discarder is not None else [s for s in seats if s != winner]
    for p in payers:
        totals[p] = -(won + (DISCARD_PENALTY if discarder is not None else 0))
        totals[winner] -= totals[p]
    return totals
