"""The game mode's clicker: plays the client's seat as a person does, by clicks on the
client's window through its test control channel, so that a game tests the client's own
answers and not its hosted play or its countdown.

It takes every pong and every chow it is offered (the pong when both are), passes every
other claim with the pass button, discards by a click on a tile of its row at each turn
(which passes the turn's offer first, as the client sends it), and clicks the next-hand
button when a hand's results are out.

The click's discard must be told apart from the countdown's: the client's time-out plays
the tile at the row's right end and the referee's plays the seat's newest tile, so the
clicker clicks neither, and the driver fails the game loudly when the answer that comes
is not the one the clicks make.

The places follow from the client's layout: own row slot i at Left 19 + 48 i, Top 564,
48 x 78 (the concealed tiles from slot 4 on, three slots further for each chow and
pong); the claim buttons (chow, pong, kong, win, pass) in a row from Left 358 at Top 461,
50 apart; a chow's options in rows of two tiles of 0.8 of the standing size from the
pong button's left edge, the first level with the buttons and each next one 0.8 of a
tile higher; the next-hand button at (748, 714). On a screen smaller than 1024 x 768 the
layout is reduced by 800/1024, and the step between the claim buttons is not.
"""

from dataclasses import dataclass

from frame_codec import OP_CHI, OP_PASS, OP_PENG
from referee import OP_NAMES
from tiles import chow_partners, is_bonus, names, tile_name

FULL_SIZE = (1024, 768)
SMALL_SCALE = 800 / 1024

# The claim buttons, left to right.
CHOW_BUTTON, PONG_BUTTON, PASS_BUTTON = 0, 1, 4
BUTTON_STEP = 50            # unscaled at both sizes: the first button picture's width
CHOW_OPTION_SCALE = 0.8
FIRST_ROW_SLOT = 4
MELD_SLOTS = 3              # a chow or pong moves the row's first slot on by three


class Layout:
    """Where the client's controls stand in its window, in the pixels of a shot."""

    def __init__(self, screen):
        full = screen[0] >= FULL_SIZE[0] and screen[1] >= FULL_SIZE[1]
        self.scale = 1.0 if full else SMALL_SCALE
        s = self.scale
        # The client rounds half to even, as round() does.
        self.hand_x, self.hand_y = round(19 * s), round(564 * s)
        self.tile_w, self.tile_h = round(48 * s), round(78 * s)

    def tile(self, slot):
        """The middle of the own row's slot."""
        return (round(self.hand_x + (slot + 0.5) * self.tile_w),
                round(self.hand_y + self.tile_h / 2))

    def button(self, index):
        """A point well inside the claim button: its width is 50 scaled, its step 50."""
        s = self.scale
        return round(358 * s + BUTTON_STEP * index + 20 * s), round(461 * s + 15 * s)

    def chow_option(self, index):
        """A point of the option's first tile that the next option's row, standing over
        it, leaves uncovered."""
        s = self.scale
        w = self.tile_w * CHOW_OPTION_SCALE
        h = self.tile_h * CHOW_OPTION_SCALE
        top = 461 * s - index * h * CHOW_OPTION_SCALE
        return round(358 * s + BUTTON_STEP + w / 2), round(top + 0.6 * h)

    def next_hand(self):
        s = self.scale
        return round(748 * s), round(714 * s)


def row_order(tiles):
    """The client's sort of its row: dots, characters, bamboos, honours, each by rank."""
    return sorted(tiles, key=lambda t: (-(t >> 4), t & 15))


def row_views(concealed, drawn, restored):
    """The orders the client's row may show the concealed tiles in, left to right.
    After a draw the rest is sorted and the drawn tile stands at the end; after a claim
    (and after a discard) all of it is sorted. A row rebuilt from a snapshot, which lays
    the tiles in the order the referee holds them, the newest last, may be sorted whole or
    with its last tile left at the end as a draw leaves it."""
    if restored and len(concealed) % 3 == 2:
        return [row_order(concealed), row_order(concealed[:-1]) + concealed[-1:]]
    if drawn:
        rest = list(concealed)
        rest.remove(drawn)
        return [row_order(rest) + [drawn]]
    return [row_order(concealed)]


def choose_slot(views, newest):
    """The slot to click, and the tiles it may show: the leftmost whose tile is neither
    one the countdown plays (the row's last, the newest) nor differs between the views,
    else the leftmost that shows no such tile in any view; None when there is none."""
    timeouts = {view[-1] for view in views} | {newest}
    shown = [{view[i] for view in views} for i in range(len(views[0]) - 1)]
    for agreed in (True, False):
        for slot, tiles in enumerate(shown):
            if not tiles & timeouts and (len(tiles) == 1 or not agreed):
                return slot, tiles
    return None


@dataclass
class Plan:
    """What the clicker clicks for a wait, and the answer the clicks make."""
    what: str               # for the log
    clicks: list            # (x, y) in order; none for the discard that a turn's click makes
    op: object              # the answer's operation: "discard", an op code or "ready"
    tiles: frozenset = frozenset()      # discard: the tiles the clicked slot may show
    partners: tuple = ()    # chow: the partners of the option clicked
    at: float = None        # the driver's: when to click next, None when no more
    first: float = None     # the driver's: when it clicked first


def op_name(op):
    return OP_NAMES.get(op, op)


class Clicker:
    def __init__(self, screen):
        self.layout = Layout(screen)
        self.discard_due = None     # the turn's plan once its pass is in

    def plan(self, wait, referee, restored=False):
        """The clicks for the wait; None when it takes none."""
        if wait.kind == "turn" or (wait.kind == "discard" and wait.repass):
            return self.plan_turn(wait, referee, restored)
        if wait.kind == "discard":
            # The turn's click made it: the pass came first.
            due, self.discard_due = self.discard_due, None
            return due and Plan(due.what, [], "discard", due.tiles)
        if wait.kind == "claim":
            return self.plan_claim(wait, referee)
        if wait.kind == "ready":
            return Plan("go on to the next hand", [self.layout.next_hand()], "ready")
        return None

    def plan_turn(self, wait, referee, restored):
        seat = referee.client
        concealed = [t for t in seat.concealed if not is_bonus(t)]
        drawn = wait.tile if wait.kind == "turn" else 0
        views = row_views(concealed, drawn, restored)
        chosen = choose_slot(views, concealed[-1])
        if chosen is None:
            return None
        slot, tiles = chosen
        first = FIRST_ROW_SLOT + MELD_SLOTS * sum(m.kind in ("chow", "pong")
                                                    for m in seat.melds)
        return Plan(f"discard {' or '.join(tile_name(t) for t in sorted(tiles))} "
                    f"(row place {slot + 1})", [self.layout.tile(first + slot)], "discard",
                    frozenset(tiles))

    def plan_claim(self, wait, referee):
        button = self.layout.button
        tile = tile_name(wait.tile)
        if wait.mask & OP_PENG:
            return Plan(f"pong {tile}", [button(PONG_BUTTON)], OP_PENG)
        if wait.mask & OP_CHI:
            options = chow_partners(referee.client.held(), wait.tile)
            clicks = [button(CHOW_BUTTON)]
            if len(options) > 1:
                clicks.append(self.layout.chow_option(0))
            return Plan(f"chow {tile} with {names(options[0])}", clicks, OP_CHI,
                        partners=tuple(options[0]))
        return Plan(f"pass {tile}", [button(PASS_BUTTON)], OP_PASS)

    def check(self, plan, answer):
        """Why the answer is not the one the clicks make, or None when it is."""
        if plan.op == "discard" and answer.op == OP_PASS:
            self.discard_due = plan
            return None
        if plan.op == "discard":
            if answer.op == "discard" and answer.tile in plan.tiles:
                return None
            got = tile_name(answer.tile) if answer.op == "discard" else op_name(answer.op)
            return f"the click to {plan.what} played {got}"
        if answer.op == plan.op and (plan.op != OP_CHI
                                     or sorted(answer.tiles) == sorted(plan.partners)):
            return None
        got = op_name(answer.op) + (f" with {names(answer.tiles)}" if answer.op == OP_CHI else "")
        return f"the clicks to {plan.what} answered {got}"
