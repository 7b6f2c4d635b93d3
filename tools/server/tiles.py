"""Tiles, seats and the checks of what a hand holds, as the scenario writer and the game
mode's referee both use them.

Tile codes are suit x 16 + rank: suit 1 the honours (east, south, west, north, red,
green, white), 2 bamboo, 4 characters, 8 dots, 0 the bonus tiles (the flowers 1..8 and
the blank tile 9). Their names in hand files and logs: 1万..9万, 1条..9条, 1筒..9筒, 东 南
西 北 中 发 白, 花1..花9. Seats travel as the bits 1, 2, 4, 8; play passes from bit u to 2u,
8 wrapping to 1, which the client draws as its right-hand seat.
"""

from collections import Counter

SEAT_BITS = (1, 2, 4, 8)
REL_NAMES = ("own", "left", "opposite", "right")

HONOURS_SUIT = 1
NUMBER_SUITS = (2, 4, 8)
SUITS = {"条": 2, "万": 4, "筒": 8}
HONOURS = ("东", "南", "西", "北", "中", "发", "白")
HONOUR_ALIASES = {"东风": 1, "南风": 2, "西风": 3, "北风": 4, "红中": 5, "发财": 6, "白板": 7}
BONUS = "花"                 # 花1..花8 the flowers, 花9 the blank tile


class HandError(Exception):
    """A tile, a seat or a hand that breaks a rule."""


# ---------------------------------------------------------------- tiles

def tile_code(word):
    if word in HONOURS:
        return 0x10 + HONOURS.index(word) + 1
    if word in HONOUR_ALIASES:
        return 0x10 + HONOUR_ALIASES[word]
    if len(word) == 2 and word[0] in "123456789" and word[1] in SUITS:
        return SUITS[word[1]] * 16 + int(word[0])
    if len(word) == 2 and word[0] == BONUS and word[1] in "123456789":
        return int(word[1])
    raise HandError(f"not a tile: {word!r} (1万..9万, 1条..9条, 1筒..9筒, 东 南 西 北 中 发 白, "
                    f"{BONUS}1..{BONUS}9)")


def tile_name(code):
    """The tile's name; a code that is no tile is named by its number."""
    suit, rank = code >> 4, code & 15
    if suit == 0 and 1 <= rank <= 9:
        return f"{BONUS}{rank}"
    if suit == HONOURS_SUIT and 1 <= rank <= len(HONOURS):
        return HONOURS[rank - 1]
    if suit in NUMBER_SUITS and 1 <= rank <= 9:
        return f"{rank}{next(k for k, v in SUITS.items() if v == suit)}"
    return f"tile {code:#04x}"


def names(tiles):
    return " ".join(tile_name(t) for t in tiles)


def suit_of(tile):
    return tile >> 4


def is_bonus(code):
    return code >> 4 == 0


def is_number(tile):
    return suit_of(tile) in NUMBER_SUITS


# ---------------------------------------------------------------- seats

def seat_index(bit):
    return SEAT_BITS.index(bit)


def relative(own, seat):
    """0 own, 1 left, 2 opposite, 3 right: where the client draws that seat."""
    return (seat_index(own) - seat_index(seat) + 4) & 3


def next_seat(seat):
    """Play passes to the right: the next higher seat bit, 8 wrapping to 1."""
    return SEAT_BITS[(seat_index(seat) + 1) % 4]


def deal_order(dealer):
    order = [dealer]
    while len(order) < 4:
        order.append(next_seat(order[-1]))
    return order


def parse_seat(word):
    try:
        bit = int(word, 0)
    except ValueError:
        bit = None
    if bit not in SEAT_BITS:
        raise HandError(f"not a seat: {word!r} (seat bits 1, 2, 4, 8)")
    return bit


# ---------------------------------------------------------------- what a hand holds

def missing(held, tiles):
    """The tiles of `tiles` that `held` does not hold, as many times as they lack."""
    return Counter(tiles) - Counter(held)


def is_run(tiles):
    """Three tiles of one number suit in a row of ranks."""
    run = sorted(tiles)
    return len(run) == 3 and is_number(run[0]) and len({suit_of(t) for t in run}) == 1 \
        and [t - run[0] for t in run] == [0, 1, 2]


def chow_partners(held, tile):
    """Each pair of held tiles that makes a run with the tile: below, around, above."""
    if not is_number(tile):
        return []
    rank = tile & 15
    pairs = []
    for low in (rank - 2, rank - 1, rank):
        if 1 <= low and low + 2 <= 9:
            partners = [tile - rank + r for r in range(low, low + 3) if r != rank]
            if not missing(held, partners):
                pairs.append(partners)
    return pairs


def can_claim(kind, held, tile, next_in_turn):
    """Whether the held tiles make that claim of a discard: a pong of two, a kong of three,
    a chow of a run, by the next seat in turn only. A win is not judged here."""
    if kind == "pong":
        return held.count(tile) >= 2
    if kind == "kong":
        return held.count(tile) >= 3
    if kind == "chow":
        return next_in_turn and bool(chow_partners(held, tile))
    return True
