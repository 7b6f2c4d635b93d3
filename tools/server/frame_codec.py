"""The 272-byte frame both ways: its layout, the instruction numbers and names of each
direction, the one-line description the logs use, and small builders and readers for
code that writes frames field by field.

Written from the wire format alone, independently of the client's own frame code, so
that a mistake there is caught here instead of mirrored.
"""

FRAME_LEN = 272
TOKEN_OFF = 260
TAIL_OFF = 262
BODY_START, BODY_END = 16, 260
KEEPALIVE = 24

# Instruction numbers by direction. The two directions share some numbers
# with different meanings, so the log names a frame by where it came from.
CLIENT_INSTRUCTIONS = {
    1: "CMD_KOU",
    2: "CMD_DISCARD",
    7: "CMD_ACTION",
    16: "CMD_READY",        # value(3)=1 ready; value(3)=0 is the leave frame
    18: "CMD_LOGIN",
    19: "CMD_CHAT",
    24: "CMD_KEEPALIVE",
    28: "CMD_RECONNECT",
    45: "CMD_PROPS",
}
CLIENT_ALIASES = {"CMD_LEAVE": 16}

SERVER_INSTRUCTIONS = {
    1: "INS_DEAL",
    2: "INS_DISCARD",
    3: "INS_PLAYER_NAME",
    4: "INS_HAND_START",
    5: "INS_DRAW",
    6: "INS_ACTION_OFFER",
    7: "INS_OPERATION",
    8: "INS_BUPAI",
    9: "INS_HAND_END",
    14: "INS_WILD_PAI",
    15: "INS_REVEAL_HANDS",
    16: "INS_TABLE_STATE",
    17: "INS_SEAT_RESULT",
    18: "INS_LOGIN_RESULT",
    19: "INS_CHAT",
    20: "INS_PLAYER_DETAIL",
    21: "INS_PLAYER_LEFT",
    22: "INS_QUIT_NOTICE",
    23: "INS_PLAYER_READY",
    29: "INS_RECONNECT_RESULT",
    40: "INS_TABLE_SNAPSHOT",
    41: "INS_HAND_RESTORE",
    44: "INS_PROP_MSG",
    45: "INS_PROP_ACTION",
    46: "INS_PROP_SETTLE",
    91: "INS_OWN_COINS",
    92: "INS_PLAYER_COINS",
}


def _build_name_table():
    names = {}

    def add(name, num):
        if names.setdefault(name, num) != num:
            raise AssertionError(f"instruction name {name} is ambiguous")

    full = [(n, k) for k, n in CLIENT_INSTRUCTIONS.items()]
    full += list(CLIENT_ALIASES.items())
    full += [(n, k) for k, n in SERVER_INSTRUCTIONS.items()]
    for name, num in full:
        add(name, num)
        add(name.split("_", 1)[1], num)     # LOGIN, KEEPALIVE, LOGIN_RESULT...
    return names


INSTRUCTION_NAMES = _build_name_table()


def instruction_label(num, from_client):
    table = CLIENT_INSTRUCTIONS if from_client else SERVER_INSTRUCTIONS
    name = table.get(num & 0xFF, "?")
    return f"{name}({num})"



def hexs(data):
    return " ".join(f"{b:02X}" for b in data)


def text_hint(data):
    try:
        text = bytes(data).decode("gbk")
    except UnicodeDecodeError:
        return None
    return text if text.isprintable() else None


def nonzero_runs(data, base):
    runs, start = [], None
    for i, b in enumerate(list(data) + [0]):
        if b and start is None:
            start = i
        elif not b and start is not None:
            runs.append((base + start, bytes(data[start:i])))
            start = None
    return runs


def describe_frame(frame, from_client):
    """One log line's worth: header, non-zero body runs with their text."""
    instr = frame[2] << 8 | frame[3]
    vals = [frame[8 + 2 * i] << 8 | frame[9 + 2 * i] for i in range(4)]
    label = instruction_label(instr, from_client)
    if from_client and instr == 16:
        label = ("CMD_LEAVE" if vals[3] == 0 else "CMD_READY") + "(16)"
    parts = [label, f"type={frame[5]}", f"seat={frame[6]}",
             f"extra={frame[7]}", "values=" + ",".join(map(str, vals))]
    odd = [(i, frame[i]) for i in (0, 1, 4) if frame[i]]
    if odd:
        parts.append("odd-header=" + ",".join(f"[{i}]={b:02X}" for i, b in odd))
    runs = nonzero_runs(frame[BODY_START:BODY_END], BODY_START)
    if runs:
        shown = []
        for off, data in runs:
            hint = text_hint(data)
            shown.append(f"@{off}: {hexs(data)}" + (f' "{hint}"' if hint else ""))
        parts.append("body{" + " | ".join(shown) + "}")
    parts.append(f"token={hexs(frame[TOKEN_OFF:TAIL_OFF])}")
    tail = frame[TAIL_OFF:]
    if any(tail):
        rid = int.from_bytes(frame[268:272], "little")
        parts.append(f"tail={hexs(tail)} (id {rid})")
    else:
        parts.append("tail=0")
    return " ".join(parts)


def diff_ranges(want, got, base=0):
    """Offsets where two byte strings differ, grouped into runs."""
    out, start = [], None
    for i in range(len(want) + 1):
        differs = i < len(want) and want[i] != got[i]
        if differs and start is None:
            start = i
        elif not differs and start is not None:
            out.append((base + start, base + i))
            start = None
    return out



# The numbers the referee writes and reads, by their names in the tables above.
CMD_KOU, CMD_DISCARD, CMD_ACTION, CMD_READY, CMD_LOGIN = 1, 2, 7, 16, 18
CMD_CHAT, CMD_KEEPALIVE, CMD_RECONNECT, CMD_PROPS = 19, 24, 28, 45
INS_DEAL, INS_DISCARD, INS_PLAYER_NAME, INS_HAND_START, INS_DRAW = 1, 2, 3, 4, 5
INS_ACTION_OFFER, INS_OPERATION, INS_BUPAI, INS_HAND_END, INS_WILD_PAI = 6, 7, 8, 9, 14
INS_REVEAL_HANDS, INS_TABLE_STATE, INS_SEAT_RESULT, INS_LOGIN_RESULT = 15, 16, 17, 18
INS_CHAT, INS_PLAYER_DETAIL, INS_PLAYER_LEFT, INS_PLAYER_READY = 19, 20, 21, 23
INS_RECONNECT_RESULT, INS_TABLE_SNAPSHOT, INS_HAND_RESTORE = 29, 40, 41

VALUE_OFF = 8               # value0..value3, 16-bit big-endian each

# Operation codes: an operation's value0 both ways, and the bits of an offer's mask.
OP_PASS, OP_CHI, OP_PENG, OP_GANG, OP_ANGANG, OP_BUGANG, OP_HU = 1, 4, 8, 16, 32, 64, 128
# Marks on tile values: the client's discard, a tile of a claim, and a tile from the kou
# row (8 in the low nibble of the high byte, in a claim and in a revealed hand).
DISCARD_MARK, CLAIM_MARK, KOU_MARK = 0x4000, 0x2000, 0x0800


def read_frames(sock, on_frame):
    """Hands each whole frame the socket delivers to on_frame until the link closes or
    breaks; returns the bytes of an unfinished frame left at the close."""
    buf = bytearray()
    while True:
        try:
            data = sock.recv(65536)
        except OSError:
            data = b""
        if not data:
            return bytes(buf)
        buf += data
        while len(buf) >= FRAME_LEN:
            frame = bytes(buf[:FRAME_LEN])
            del buf[:FRAME_LEN]
            on_frame(frame)


def make_frame(instr, seat=0, values=(0, 0, 0, 0), body=None, token=b"\0\0",
               kind=0, extra=0, tail=None):
    """A whole frame from its fields: the instruction in bytes 2-3, type, seat and
    extra in 5-7, the four values (a negative one as two's complement), `body` as
    {offset: bytes} anywhere in the frame, the token and `tail` as {offset: bytes}."""
    frame = bytearray(FRAME_LEN)
    frame[2], frame[3] = (instr >> 8) & 0xFF, instr & 0xFF
    frame[5], frame[6], frame[7] = kind, seat, extra
    for i, v in enumerate(values):
        frame[VALUE_OFF + 2 * i:VALUE_OFF + 2 * i + 2] = (v & 0xFFFF).to_bytes(2, "big")
    for area in (body or {}), (tail or {}):
        for off, data in area.items():
            if not 0 <= off <= off + len(data) <= FRAME_LEN:
                raise ValueError(f"{len(data)} bytes at {off} do not fit a frame")
            frame[off:off + len(data)] = data
    frame[TOKEN_OFF:TAIL_OFF] = token
    return bytes(frame)


def instruction_of(frame):
    return frame[2] << 8 | frame[3]


def value_of(frame, i):
    """value0..value3 as the unsigned 16-bit big-endian number on the wire."""
    return int.from_bytes(frame[VALUE_OFF + 2 * i:VALUE_OFF + 2 * i + 2], "big")


def le_int(value, width):
    """A body number: little-endian, a negative one as two's complement."""
    return (value & ((1 << 8 * width) - 1)).to_bytes(width, "little")


def text_at(frame, start, end):
    """The bytes of a text field up to its first zero byte."""
    data = frame[start:end]
    return bytes(data.split(b"\0", 1)[0])
