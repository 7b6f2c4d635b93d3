"""The game mode's rules file: one setting a line, `NAME VALUE`, `#` to the end of a
line a comment, blank lines ignored.

    kou on|off          the own deal frames offer tiles to set aside (default off)
    wild on|off         a wild tile is turned up each hand and stands for any tile in a
                        winning hand (default off)
    flowers on|off      the eight flowers are in the wall, laid out and replaced when
                        drawn (default on)
    dead-wall N         tiles left in the wall when the hand ends drawn (default 0)

An unknown name or value is refused with its line named.
"""

from dataclasses import dataclass

WALL_TILES = 136            # four of each of the 34 tiles
FLOWERS = 8                 # the bonus tiles 1..8 (the blank tile 9 is not in this set)
WALL_POSITIONS = 144        # the client builds a wall of this many tiles


class RulesError(Exception):
    """A rules file that cannot be read."""


@dataclass(frozen=True)
class Rules:
    kou: bool = False
    wild: bool = False
    flowers: bool = True
    dead_wall: int = 0


_SWITCHES = {"on": True, "off": False}


def parse_rules(text):
    settings = {}
    names = {"kou": "kou", "wild": "wild", "flowers": "flowers", "dead-wall": "dead_wall"}
    for lineno, line in enumerate(text.splitlines(), 1):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        if len(words) != 2 or words[0] not in names:
            raise RulesError(f"line {lineno}: {line.strip()!r}: write one of "
                             "kou on|off, wild on|off, flowers on|off, dead-wall N")
        name, value = words
        if name == "dead-wall":
            if not value.isdigit() or int(value) > WALL_TILES - 4 * 13:
                raise RulesError(f"line {lineno}: dead-wall takes a number of tiles, "
                                 f"0..{WALL_TILES - 4 * 13}, not {value!r}")
            settings["dead_wall"] = int(value)
        elif value in _SWITCHES:
            settings[names[name]] = _SWITCHES[value]
        else:
            raise RulesError(f"line {lineno}: {name} is on or off, not {value!r}")
    return Rules(**settings)


def read_rules(path):
    """The rules of a file; without a file, the defaults."""
    if path is None:
        return Rules()
    try:
        with open(path, encoding="utf-8") as f:
            return parse_rules(f.read())
    except OSError as e:
        raise RulesError(str(e)) from None
