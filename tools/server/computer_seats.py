"""The game mode's three computer seats: who they are, and a simple, reasonable play.

They keep pairs and runs and discard the tile that helps least, isolated honours first,
then isolated terminals; they take every win and every kong, pong a tile they hold two
of, chow only with partners that belong to nothing else, and set aside during the deal
the bonus tiles and the paired honours the deal brings them. Every choice is a function of the tiles and of the
random generator the referee hands in, which is seeded: the same seed and the same moves
of the client play the same game.
"""

from collections import Counter
from dataclasses import dataclass

from tiles import HONOURS_SUIT, is_bonus, is_number, suit_of


@dataclass
class Player:
    nick: str           # shown on the table, GBK on the wire
    key: bytes          # the player key: one byte per character
    face: str           # avatar code, m1..m10 or w1..w10
    sex: int            # 1 male, 0 female
    coins: int
    computer: bool = True
    wins: int = 0
    losses: int = 0


# Computer players, in the order they come to the table; a seat that runs out of coins
# is taken by the next one not seated.
PROFILES = [
    ("安娜", b"ann", "w3", 0), ("Bob", b"bob", "m10", 1), ("小翠", b"cui", "w5", 0),
    ("老王", b"wang", "m4", 1), ("阿明", b"ming", "m7", 1), ("丽丽", b"lili", "w8", 0),
    ("大刘", b"liu", "m2", 1), ("Cy", b"cy", "w1", 0), ("胖虎", b"hu", "m9", 1),
]
START_COINS = (800, 3000)           # a computer player's coins, drawn in this range

# The voice phrases every seat's voice set speaks, by number (the client plays
# "d<number>.wav" for a phrase frame), and a few free lines.
PHRASES = {1: "大家好！", 2: "快点出牌吧。", 3: "这牌打得好！", 4: "运气真不错。",
           6: "别着急，慢慢来。", 7: "再来一局！", 8: "谢谢大家。"}
LINES = ("这把牌不好打啊", "看我的！", "今天手气不错", "听牌了吗？")


def new_player(index, rng):
    nick, key, face, sex = PROFILES[index % len(PROFILES)]
    return Player(nick, key, face, sex, rng.randrange(*START_COINS))


def _usefulness(tile, counts):
    """How much a tile holds the hand together: its copies, and for a number tile its
    neighbours one and two ranks away."""
    value = 4 * (counts[tile] - 1)
    if is_number(tile):
        rank = tile & 15
        for step, weight in ((1, 2), (2, 1)):
            for sign in (-1, 1):
                if 1 <= rank + sign * step <= 9 and counts[tile + sign * step]:
                    value += weight
    return value


def _edge(tile):
    """Honours go first, then terminals, then the ranks next to them, then the middle."""
    if suit_of(tile) == HONOURS_SUIT:
        return 0
    return min(tile & 15, 10 - (tile & 15))


def choose_discard(concealed, rng, wild=None):
    """The tile to discard from the concealed tiles (no bonus tile among them)."""
    counts = Counter(concealed)
    candidates = [t for t in counts if not is_bonus(t) and t != wild] or list(counts)
    best = min((_usefulness(t, counts), _edge(t)) for t in candidates)
    return rng.choice(sorted(t for t in candidates
                             if (_usefulness(t, counts), _edge(t)) == best))


def chow_partners(concealed, tile, wild=None):
    """The two partners of a chow of the tile that belong to no pair, or None."""
    if not is_number(tile) or tile == wild:
        return None
    counts = Counter(concealed)
    rank = tile & 15
    for low in (rank - 2, rank - 1, rank):
        if low < 1 or low + 2 > 9:
            continue
        partners = [tile - rank + r for r in range(low, low + 3) if r != rank]
        if all(counts[p] == 1 and p != wild for p in partners):
            return partners
    return None


def kou_choice(dealt, held, limit):
    """The tiles of the four just dealt to set aside, up to the limit: bonus tiles, then
    honours the seat holds two or more of (they would be kept anyway)."""
    counts = Counter(held)
    chosen = [t for t in dealt if is_bonus(t)]
    chosen += sorted(t for t in dealt if suit_of(t) == HONOURS_SUIT and counts[t] >= 2)
    return chosen[:limit]


def chat_after_win(winner, others, rng):
    """Now and then a word after a won hand: (seat, phrase number)."""
    said = []
    if rng.random() < 0.5:
        said.append((winner, 8))
    if others and rng.random() < 0.3:
        said.append((rng.choice(others), rng.choice((3, 4))))
    return said
