#!/usr/bin/env python3
"""Stand-in game server for tarmj: plays a line-based scenario file against
one or more clients over loopback TCP, logging every 272-byte frame both ways.

Exit status: 0 the scenario ran to its end with every expectation met,
1 an expectation failed or timed out (or a client left a partial frame),
2 bad command line or scenario file.

Written from the wire format alone, independently of the client's own frame
code, so that a mistake there is caught here instead of mirrored.
"""

import argparse
import os
import queue
import re
import socket
import stat
import sys
import threading
import time
from dataclasses import dataclass, field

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


class ScenarioError(Exception):
    """A scenario line that cannot be understood."""


class Failure(Exception):
    """The client did not do what the scenario expects."""


# ---------------------------------------------------------------- numbers

def parse_int(text):
    try:
        return int(text, 0)
    except ValueError:
        raise ScenarioError(f"not a number: {text!r}") from None


def parse_instruction(text):
    num = INSTRUCTION_NAMES.get(text.upper())
    if num is None:
        num = parse_int(text)
    if not 0 <= num <= 0xFFFF:
        raise ScenarioError(f"instruction number out of range: {text}")
    return num


def instruction_label(num, from_client):
    table = CLIENT_INSTRUCTIONS if from_client else SERVER_INSTRUCTIONS
    name = table.get(num & 0xFF, "?")
    return f"{name}({num})"


def int_bytes(value, width, order, text):
    """Fixed-width integer; a negative number travels as two's complement."""
    bits = width * 8
    if not -(1 << (bits - 1)) <= value < (1 << bits):
        raise ScenarioError(f"{text}: does not fit in {bits} bits")
    return (value & ((1 << bits) - 1)).to_bytes(width, order)


# ---------------------------------------------------------------- tokens

_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", '"': '"'}


def tokenize(line):
    """Split a line at blanks outside double quotes; `#` after a blank (or
    at the start) outside quotes begins a comment.  Quotes stay in the
    token so that the value decoder can tell text from numbers."""
    tokens, cur, in_quote, i = [], "", False, 0
    while i < len(line):
        ch = line[i]
        if in_quote:
            cur += ch
            if ch == "\\" and i + 1 < len(line):
                cur += line[i + 1]
                i += 1
            elif ch == '"':
                in_quote = False
        elif ch == '"':
            cur += ch
            in_quote = True
        elif ch.isspace():
            if cur:
                tokens.append(cur)
                cur = ""
        elif ch == "#" and not cur:
            break
        else:
            cur += ch
        i += 1
    if in_quote:
        raise ScenarioError("unterminated quote")
    if cur:
        tokens.append(cur)
    return tokens


def unquote(text):
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        raise ScenarioError(f'expected a quoted text, got {text!r}')
    out, i, body = "", 0, text[1:-1]
    while i < len(body):
        ch = body[i]
        if ch == "\\":
            nxt = body[i + 1: i + 2]
            if nxt not in _ESCAPES:
                raise ScenarioError(f"unknown escape \\{nxt} in {text}")
            out += _ESCAPES[nxt]
            i += 2
        else:
            out += ch
            i += 1
    return out


def parse_hex(tokens):
    out = bytearray()
    for tok in tokens:
        if len(tok) % 2 or not re.fullmatch(r"[0-9A-Fa-f]*", tok):
            raise ScenarioError(f"bad hex bytes: {tok!r}")
        out += bytes.fromhex(tok)
    return bytes(out)


_INT_ENCODINGS = {
    "u8": (1, "little"), "le16": (2, "little"), "le32": (4, "little"),
    "le64": (8, "little"), "be16": (2, "big"), "be32": (4, "big"),
}
_TEXT_ENCODINGS = {"gbk": "gbk", "ascii": "ascii"}


def encode_value(tokens, default):
    """Turn the tokens of one field value into bytes.

    Each token is `enc:arg` or a bare argument that reuses the encoding in
    force (the field's default at first), so `le16:1 2 3` is three numbers
    and `hex:AA BB` two bytes."""
    out = bytearray()
    enc = default
    for tok in tokens:
        m = re.match(r"([A-Za-z][A-Za-z0-9]*):(.*)$", tok, re.S)
        name = m.group(1).lower() if m else None
        if name in _INT_ENCODINGS or name in _TEXT_ENCODINGS or name in ("hex", "zeros"):
            enc, arg = name, m.group(2)
            if arg == "":
                continue            # `hex:` followed by a blank
        elif m and not tok.startswith('"'):
            raise ScenarioError(f"unknown encoding {m.group(1)!r}")
        else:
            arg = tok
        if enc == "hex":
            out += parse_hex([arg])
        elif enc == "zeros":
            out += bytes(parse_int(arg))
        elif enc in _INT_ENCODINGS:
            width, order = _INT_ENCODINGS[enc]
            out += int_bytes(parse_int(arg), width, order, f"{enc}:{arg}")
        else:
            text = unquote(arg)
            try:
                out += text.encode(_TEXT_ENCODINGS[enc])
            except UnicodeEncodeError:
                raise ScenarioError(f"{text!r} has no {enc} form") from None
    return bytes(out)


# ---------------------------------------------------------------- fields

@dataclass
class Patch:
    """Bytes that a field puts at (send) or demands at (expect) an offset. A field
    whose value is `last` takes its bytes, when it is sent, from the frame that the
    last `expect` matched; `data` holds zeros of its width until then."""
    label: str
    offset: int
    data: bytes
    from_last: bool = False


_KEY_RE = re.compile(r"([A-Za-z_][\w-]*)(?:\[([^\]]*)\])?=(.*)$", re.S)
_HEADER_BYTES = {"type": 5, "seat": 6, "extra": 7}
_AREAS = {"bytes": (0, FRAME_LEN), "byte": (0, FRAME_LEN),
          "body": (BODY_START, BODY_END), "tail": (TAIL_OFF, FRAME_LEN)}


def group_fields(tokens):
    """Group tokens into (key, index, [value tokens]); a token that starts
    with `key=` opens a field, the tokens after it continue its value."""
    fields = []
    for tok in tokens:
        m = _KEY_RE.match(tok) if not tok.startswith('"') else None
        if m:
            rest = [m.group(3)] if m.group(3) else []
            fields.append((m.group(1).lower(), m.group(2), rest))
        elif fields:
            fields[-1][2].append(tok)
        else:
            raise ScenarioError(f"expected key=value, got {tok!r}")
    return fields


# A field's width when its value is `last`, by the kind of field.
def _width_of_last(key, index):
    if key in _HEADER_BYTES:
        return 1
    if key in ("token",) or re.fullmatch(r"value[0-3]", key):
        return 2
    if index is None:
        return 1                    # no such field: field_patch says so
    start_text, sep, end_text = index.partition(":")
    return parse_int(end_text) - parse_int(start_text) if sep else 1


def field_patch(key, index, value):
    text = f"{key}[{index}]" if index is not None else key
    if not value:
        raise ScenarioError(f"{text}= has no value")
    if value == ["last"]:
        # Checked as any other field of that width, then marked.
        patch = field_patch(key, index, [f"zeros:{max(_width_of_last(key, index), 0)}"])
        if not patch.data:
            raise ScenarioError(f"{text}: an empty range")
        return Patch(patch.label, patch.offset, patch.data, from_last=True)
    if key in _HEADER_BYTES and index is None:
        return Patch(key, _HEADER_BYTES[key], encode_value(value, "u8"))
    m = re.fullmatch(r"value([0-3])", key)
    if m and index is None:
        data = encode_value(value, "be16")
        if len(data) != 2:
            raise ScenarioError(f"{key} takes one 16-bit number")
        return Patch(key, 8 + 2 * int(m.group(1)), data)
    if key == "token" and index is None:
        data = encode_value(value, "hex")
        if len(data) != 2:
            raise ScenarioError("token takes two bytes, e.g. token=12 34")
        return Patch(key, TOKEN_OFF, data)
    if key in _AREAS and index is not None:
        lo, hi = _AREAS[key]
        data = encode_value(value, "u8")
        start_text, sep, end_text = index.partition(":")
        start = parse_int(start_text)
        end = parse_int(end_text) if sep else start + len(data)
        if sep and len(data) > end - start:
            raise ScenarioError(f"{text}: {len(data)} bytes do not fit")
        if not lo <= start < end <= hi:
            raise ScenarioError(f"{text}: outside {key} bytes {lo}..{hi - 1}")
        # A range pads with zeros, so `bytes[16:32]=ascii:"ab"` also says
        # that the rest of the range is empty.
        return Patch(text, start, data + bytes(end - start - len(data)))
    raise ScenarioError(f"unknown field {text}=")


def frame_patches(tokens, options=()):
    """Frame fields of a send/expect line, plus the named options."""
    patches, opts = [], {}
    for key, index, value in group_fields(tokens):
        if key in options and index is None:
            opts[key] = " ".join(value)
        else:
            patches.append(field_patch(key, index, value))
    return patches, opts


def build_frame(instr, patches, last=None):
    """The frame a send writes; `last` is the frame the last expect matched, which
    the fields valued `last` copy from."""
    frame = bytearray(FRAME_LEN)
    frame[2], frame[3] = instr >> 8, instr & 0xFF
    for p in patches:
        data = p.data
        if p.from_last:
            if last is None:
                raise Failure(f"{p.label}=last: no expect has matched a frame yet")
            data = last[p.offset:p.offset + len(p.data)]
        frame[p.offset:p.offset + len(data)] = data
    return bytes(frame)


def parse_raw(tokens):
    """272 bytes in hex; `...` fills the rest of the frame with zeros."""
    data, fill = bytearray(), False
    for i, tok in enumerate(tokens):
        if tok == "...":
            if i != len(tokens) - 1:
                raise ScenarioError("`...` must come last")
            fill = True
        else:
            data += parse_hex([tok])
    if len(data) > FRAME_LEN or (len(data) < FRAME_LEN and not fill):
        raise ScenarioError(f"raw frame has {len(data)} bytes, not {FRAME_LEN}"
                            " (end with ... to fill with zeros)")
    return bytes(data + bytes(FRAME_LEN - len(data)))


# ---------------------------------------------------------------- display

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


def check_patches(frame, patches):
    problems = []
    for p in patches:
        got = frame[p.offset:p.offset + len(p.data)]
        if got != p.data:
            msg = f"{p.label}: expected {hexs(p.data)}, got {hexs(got)}"
            if p.label.startswith("value"):
                msg += (f" ({int.from_bytes(p.data, 'big')} vs"
                        f" {int.from_bytes(got, 'big')})")
            else:
                hint = text_hint(got.rstrip(b"\0"))
                if hint:
                    msg += f' "{hint}"'
            problems.append(msg)
    return problems


def check_exact(frame, want):
    problems = []
    for lo, hi in diff_ranges(want, frame):
        problems.append(f"bytes[{lo}:{hi}]: expected {hexs(want[lo:hi])},"
                        f" got {hexs(frame[lo:hi])}")
    return problems


# ---------------------------------------------------------------- scenario

@dataclass
class Stmt:
    kind: str
    lineno: int
    text: str
    instr: int = 0
    patches: list = field(default_factory=list)
    frame: bytes = b""          # expect-exact / expect-raw / send-raw
    ms: int = 0                 # pause, hold, expect-none, within=
    number: int = 0             # accept N, client N, repeat N
    chunks: list = field(default_factory=list)
    body: list = field(default_factory=list)
    note: str = ""
    command: str = ""           # control


def _ms(text, what):
    val = parse_int(text)
    if val < 0:
        raise ScenarioError(f"{what} must not be negative")
    return val


def _chunks(text):
    sizes = [parse_int(t) for t in text.split(",") if t]
    if not sizes or any(s <= 0 for s in sizes) or sum(sizes) > FRAME_LEN:
        raise ScenarioError(f"chunks={text}: positive sizes, {FRAME_LEN} in all at most")
    return sizes


def _split_within(tokens):
    rest, within = [], None
    for tok in tokens:
        if tok.lower().startswith("within="):
            within = _ms(tok[7:], "within")
        else:
            rest.append(tok)
    return rest, within


def parse_statement(tokens, lineno, text):
    kw, args = tokens[0].lower(), tokens[1:]
    st = Stmt(kw, lineno, text)
    if kw in ("expect", "expect-exact", "send"):
        if not args:
            raise ScenarioError(f"{kw} needs an instruction name or number")
        st.instr = parse_instruction(args[0])
        opts = ("within",) if kw != "send" else ("chunks",)
        st.patches, o = frame_patches(args[1:], opts)
        st.ms = _ms(o["within"], "within") if "within" in o else None
        if "chunks" in o:
            st.chunks = _chunks(o["chunks"])
        if kw != "send" and any(p.from_last for p in st.patches):
            raise ScenarioError("`last` is a value for send only")
        if kw == "expect-exact":
            st.frame = build_frame(st.instr, st.patches)
    elif kw in ("expect-raw", "send-raw"):
        rest, st.ms = _split_within(args)
        if kw == "send-raw":
            if st.ms is not None:
                raise ScenarioError("send-raw takes no within=")
            chunk_toks = [t for t in rest if t.lower().startswith("chunks=")]
            rest = [t for t in rest if t not in chunk_toks]
            if chunk_toks:
                st.chunks = _chunks(chunk_toks[-1][7:])
        st.frame = parse_raw(rest)
    elif kw in ("accept", "wait-close"):
        rest, st.ms = _split_within(args)
        if kw == "accept" and len(rest) == 1:
            st.number = parse_int(rest[0])
        elif rest:
            raise ScenarioError(f"{kw}: unexpected {' '.join(rest)!r}")
    elif kw in ("pause", "hold", "expect-none"):
        if len(args) != 1:
            raise ScenarioError(f"{kw} takes one time in milliseconds")
        st.ms = _ms(args[0], kw)
    elif kw == "client":
        if len(args) != 1:
            raise ScenarioError("client takes one client number")
        st.number = parse_int(args[0])
    elif kw == "close":
        if args:
            raise ScenarioError("close takes nothing")
    elif kw == "note":
        st.note = " ".join(args)
    elif kw == "control":
        if not args:
            raise ScenarioError("control needs a command to send")
        st.command = " ".join(args)
        st.ms = None                # waits as long as an expect does
    else:
        raise ScenarioError(f"unknown statement {tokens[0]!r}")
    return st


def _joined_lines(text):
    """(first line number, line) with `\\`-ended lines joined to the next,
    so that a long raw frame can be written over several lines."""
    pending, start = "", None
    for lineno, line in enumerate(text.splitlines(), 1):
        if start is None:
            start = lineno
        if line.rstrip().endswith("\\"):
            pending += line.rstrip()[:-1] + " "
            continue
        yield start, pending + line
        pending, start = "", None
    if start is not None:
        yield start, pending


def uses_control(statements):
    return any(st.kind == "control" or uses_control(st.body) for st in statements)


def parse_scenario(text):
    """Scenario text to a list of statements; `repeat N {` ... `}` nests."""
    root = []
    stack = [(root, None)]
    for lineno, line in _joined_lines(text):
        try:
            tokens = tokenize(line)
            if not tokens:
                continue
            if tokens[0].lower() == "repeat":
                if len(tokens) != 3 or tokens[2] != "{":
                    raise ScenarioError("write: repeat N {")
                st = Stmt("repeat", lineno, line.strip(), number=parse_int(tokens[1]))
                if st.number < 0:
                    raise ScenarioError("repeat count must not be negative")
                stack[-1][0].append(st)
                stack.append((st.body, lineno))
            elif tokens == ["}"]:
                if len(stack) == 1:
                    raise ScenarioError("} without repeat")
                stack.pop()
            else:
                stack[-1][0].append(parse_statement(tokens, lineno, line.strip()))
        except ScenarioError as e:
            raise ScenarioError(f"line {lineno}: {e}") from None
    if len(stack) > 1:
        raise ScenarioError(f"line {stack[-1][1]}: repeat without closing }}")
    return root


# ---------------------------------------------------------------- runtime

class Log:
    def __init__(self, stream):
        self.stream = stream
        self.lock = threading.Lock()
        self.t0 = time.monotonic()

    def write(self, text):
        with self.lock:
            self.stream.write(f"{time.monotonic() - self.t0:8.3f} {text}\n")
            self.stream.flush()


class Client:
    def __init__(self, number, sock, server):
        self.number = number
        self.sock = sock
        self.events = queue.Queue()
        self.closed = False             # the client ended the link
        self.dropped = False            # the server ended the link
        self.server = server
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        buf = bytearray()
        while True:
            try:
                data = self.sock.recv(65536)
            except OSError:
                data = b""
            if not data:
                break
            buf += data
            while len(buf) >= FRAME_LEN:
                frame = bytes(buf[:FRAME_LEN])
                del buf[:FRAME_LEN]
                self.server.log.write(f"c{self.number} recv {describe_frame(frame, True)}")
                self.events.put(("frame", frame))
        if self.dropped:
            if buf:
                self.server.log.write(f"c{self.number} {len(buf)} bytes pending when the server closed")
        else:
            self.server.log.write(f"c{self.number} closed by client")
            if buf:
                self.server.log.write(f"c{self.number} rejected: {len(buf)} bytes at a frame boundary")
                self.server.fail_async(f"client {self.number} rejected: {len(buf)}"
                                       " bytes at a frame boundary")
        self.closed = True
        self.events.put(("closed", len(buf)))

    def send(self, frame, chunks=()):
        self.server.log.write(f"c{self.number} send {describe_frame(frame, False)}"
                              + (f" in chunks {','.join(map(str, chunks))}" if chunks else ""))
        try:
            if not chunks:
                self.sock.sendall(frame)
                return
            pos = 0
            for size in list(chunks) + [FRAME_LEN - sum(chunks)]:
                if size:
                    self.sock.sendall(frame[pos:pos + size])
                    pos += size
                    time.sleep(0.05)    # apart, so they arrive as separate reads
        except OSError as e:
            raise Failure(f"client {self.number}: link broke while sending ({e})") from None

    def drop(self):
        self.dropped = True
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.sock.close()


class Server:
    def __init__(self, listener, log, timeout, skip_keepalive=True, control_path=None):
        self.listener = listener
        self.log = log
        self.timeout = timeout
        self.skip_keepalive = skip_keepalive
        self.control_path = control_path
        self.clients = {}
        self.current = None
        self.async_failure = None
        self.last_matched = None        # the frame the last expect matched, for `last`

    def fail_async(self, msg):
        if self.async_failure is None:
            self.async_failure = msg

    def _check_async(self):
        if self.async_failure:
            raise Failure(self.async_failure)

    def _client(self):
        if self.current is None:
            raise Failure("no client: use accept first")
        return self.current

    def _next_event(self, client, deadline):
        """The client's next event, or None at the deadline; a partial frame
        left by any client stops the wait at once."""
        while True:
            self._check_async()
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            try:
                return client.events.get(timeout=min(left, 0.05))
            except queue.Empty:
                pass

    def run(self, statements):
        for st in statements:
            if st.kind == "repeat":
                for _ in range(st.number):
                    self.run(st.body)
                continue
            try:
                self.execute(st)
            except Failure as e:
                raise Failure(f"line {st.lineno} ({st.text}): {e}") from None
            self._check_async()

    def execute(self, st):
        wait = self.timeout if st.ms is None else st.ms / 1000.0
        if st.kind == "accept":
            self.listener.settimeout(wait)
            try:
                sock, addr = self.listener.accept()
            except socket.timeout:
                raise Failure(f"no client connected within {wait:g} s") from None
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            number = len(self.clients) + 1
            if st.number and st.number != number:
                raise Failure(f"expected client {st.number}, this is client {number}")
            self.log.write(f"c{number} connected from {addr[0]}:{addr[1]}")
            self.current = self.clients[number] = Client(number, sock, self)
        elif st.kind == "client":
            if st.number not in self.clients:
                raise Failure(f"there is no client {st.number}")
            self.current = self.clients[st.number]
        elif st.kind in ("expect", "expect-exact", "expect-raw"):
            self._expect(st, wait)
        elif st.kind == "expect-none":
            self._expect_none(st.ms / 1000.0)
        elif st.kind in ("send", "send-raw"):
            frame = st.frame or build_frame(st.instr, st.patches, self.last_matched)
            self._client().send(frame, st.chunks)
        elif st.kind == "pause":
            deadline = time.monotonic() + st.ms / 1000.0
            while time.monotonic() < deadline:
                self._check_async()
                time.sleep(min(0.05, max(0.0, deadline - time.monotonic())))
        elif st.kind == "hold":
            self._hold(st.ms / 1000.0)
        elif st.kind == "close":
            client = self._client()
            self.log.write(f"c{client.number} closed by server")
            client.drop()
        elif st.kind == "wait-close":
            self._wait_close(wait)
        elif st.kind == "note":
            self.log.write(f"note: {st.note}")
        elif st.kind == "control":
            self._control(st.command, wait)

    def _expect(self, st, wait):
        client = self._client()
        want = st.frame[2] << 8 | st.frame[3] if st.kind == "expect-raw" else st.instr
        skip = self.skip_keepalive and want != KEEPALIVE
        deadline = time.monotonic() + wait
        while True:
            ev = self._next_event(client, deadline)
            if ev is None:
                raise Failure(f"timed out after {wait:g} s waiting for "
                              f"{instruction_label(want, True)} from client {client.number}")
            kind, frame = ev
            if kind == "closed":
                raise Failure(f"client {client.number} closed the link while "
                              f"{instruction_label(want, True)} was expected")
            got = frame[2] << 8 | frame[3]
            if skip and got == KEEPALIVE:
                continue
            break
        if st.kind == "expect":
            problems = [] if got == want else [
                f"instruction: expected {instruction_label(want, True)},"
                f" got {instruction_label(got, True)}"]
            problems += check_patches(frame, st.patches)
        else:
            problems = check_exact(frame, st.frame)
        if problems:
            raise Failure("frame does not match:\n    " + "\n    ".join(problems)
                          + f"\n  received: {describe_frame(frame, True)}")
        self.last_matched = frame
        self.log.write(f"ok: line {st.lineno} ({st.text[:60]})")

    def _expect_none(self, wait):
        client = self._client()
        deadline = time.monotonic() + wait
        while True:
            ev = self._next_event(client, deadline)
            if ev is None or ev[0] == "closed":
                return
            frame = ev[1]
            if self.skip_keepalive and frame[3] == KEEPALIVE and frame[2] == 0:
                continue
            raise Failure(f"unexpected frame: {describe_frame(frame, True)}")

    def _hold(self, wait):
        client = self._client()
        deadline = time.monotonic() + wait
        while not client.closed:
            ev = self._next_event(client, deadline)
            if ev is None or ev[0] == "closed":
                return

    def _wait_close(self, wait):
        client = self._client()
        deadline = time.monotonic() + wait
        while True:
            ev = self._next_event(client, deadline)
            if ev is None:
                raise Failure(f"client {client.number} did not close within {wait:g} s")
            if ev[0] == "closed":
                return
            frame = ev[1]
            if self.skip_keepalive and frame[3] == KEEPALIVE and frame[2] == 0:
                continue
            raise Failure(f"frame instead of close: {describe_frame(frame, True)}")

    def _control(self, command, wait):
        """One datagram to the client's control socket, once the client has bound it.
        Only a socket itself is used: a symbolic link there is waited out like a
        missing socket."""
        path = self.control_path
        if not path:
            raise Failure("control: the server was started without --control")
        data = command.encode("utf-8")
        deadline = time.monotonic() + wait
        with socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM) as sock:
            sock.settimeout(wait)
            while True:
                self._check_async()
                try:
                    if stat.S_ISSOCK(os.lstat(path).st_mode):
                        sock.sendto(data, path)
                        self.log.write(f'control: sent "{command}"')
                        return
                except (FileNotFoundError, ConnectionRefusedError):
                    pass                # not bound yet, or left by a client that ended
                except OSError as e:
                    raise Failure(f"control: cannot send to {path}: {e}") from None
                if time.monotonic() >= deadline:
                    raise Failure(f"control: no socket at {path} within {wait:g} s")
                time.sleep(0.05)

    def linger(self, wait):
        """Keeps the links open until every client has closed its own, at most wait
        seconds."""
        deadline = time.monotonic() + wait
        while time.monotonic() < deadline and any(
                not c.closed and not c.dropped for c in self.clients.values()):
            time.sleep(0.05)

    def shutdown(self):
        for client in self.clients.values():
            if not client.closed and not client.dropped:
                client.drop()


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--scenario", required=True, help="scenario file to play")
    ap.add_argument("--port", type=int, default=0, help="loopback port; 0 picks a free one")
    ap.add_argument("--port-file", help="write the port number to this file once listening")
    ap.add_argument("--log", help="frame log file (default: standard error)")
    ap.add_argument("--timeout", type=float, default=10.0,
                    help="seconds each accept/expect/wait-close waits (default 10)")
    ap.add_argument("--no-skip-keepalive", action="store_true",
                    help="keep-alive frames count like any other frame")
    ap.add_argument("--control", metavar="PATH",
                    help="the client's control socket, for the control statement")
    ap.add_argument("--linger", type=float, default=0, metavar="S",
                    help="when the scenario has run out, say 'scenario over' on standard "
                         "output and keep the links open until their clients close them, "
                         "at most S seconds")
    args = ap.parse_args(argv)

    try:
        with open(args.scenario, encoding="utf-8") as f:
            statements = parse_scenario(f.read())
    except (OSError, ScenarioError) as e:
        print(f"tarmj_server: {args.scenario}: {e}", file=sys.stderr)
        return 2
    if uses_control(statements) and not args.control:
        print(f"tarmj_server: {args.scenario}: control statements need --control PATH",
              file=sys.stderr)
        return 2

    log_stream = open(args.log, "w", encoding="utf-8") if args.log else sys.stderr
    log = Log(log_stream)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        listener.bind(("127.0.0.1", args.port))
    except OSError as e:
        print(f"tarmj_server: cannot listen on port {args.port}: {e}", file=sys.stderr)
        return 2
    listener.listen(8)
    port = listener.getsockname()[1]
    log.write(f"listening on 127.0.0.1:{port}, scenario {args.scenario}")
    print(port, flush=True)
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write(f"{port}\n")
        os.replace(tmp, args.port_file)     # readers never see half a number

    server = Server(listener, log, args.timeout, not args.no_skip_keepalive, args.control)
    status = 0
    try:
        try:
            server.run(statements)
            log.write("scenario complete")
        except Failure as e:
            log.write(f"FAIL: {e}")
            if args.log:
                print(f"tarmj_server: FAIL: {e}", file=sys.stderr)
            status = 1
        if args.linger > 0:
            # Whoever runs the client can now ask it to leave, so that it never takes the
            # server's close for a lost link.
            print("scenario over", flush=True)
            server.linger(args.linger)
    except KeyboardInterrupt:
        log.write("interrupted")
        status = 130
    finally:
        server.shutdown()
        listener.close()
        if args.log:
            log_stream.close()
    return status


if __name__ == "__main__":
    sys.exit(main())
