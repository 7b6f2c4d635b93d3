"""The scenario player: parses a line-based scenario file and plays it against one or
more clients over loopback TCP, logging every 272-byte frame both ways.

A scenario is a list of statements (accept, expect, send, pause, control, repeat...);
`Server.run` plays them in order and raises `Failure` at the first expectation the
client does not meet. Besides its frames, a scenario can wait for what the client does
outside the link, as whoever runs it lets the server see: the lines the hall prints
(`expect-hall`), the pictures it saves (`control shot`; `sync` takes one only to know
that the client has caught up) and its hand record (`expect-data`).
"""

import os
import queue
import re
import socket
import stat
import threading
import time
from dataclasses import dataclass, field

from frame_codec import (FRAME_LEN, TOKEN_OFF, TAIL_OFF, BODY_START, BODY_END, KEEPALIVE,
                         INSTRUCTION_NAMES, instruction_label, hexs, text_hint,
                         describe_frame, diff_ranges, read_frames)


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
    wanted: str = ""            # expect-hall, expect-data: the text to be found
    file: str = ""              # expect-data: the file in the client's data folder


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
    elif kw == "sync":
        rest, st.ms = _split_within(args)
        if rest:
            raise ScenarioError(f"sync: unexpected {' '.join(rest)!r}")
        st.command = f"shot {SYNC_SHOT}"
    elif kw in ("accept", "wait-close"):
        rest, st.ms = _split_within(args)
        if kw == "accept" and len(rest) == 1:
            st.number = parse_int(rest[0])
        elif rest:
            raise ScenarioError(f"{kw}: unexpected {' '.join(rest)!r}")
    elif kw in ("expect-hall", "expect-data"):
        rest, st.ms = _split_within(args)
        if kw == "expect-hall" and len(rest) == 1:
            st.wanted = unquote(rest[0])
        elif kw == "expect-data" and len(rest) == 2 and re.fullmatch(r"\w[\w.-]*", rest[0]):
            st.file, st.wanted = rest[0], unquote(rest[1])
        else:
            raise ScenarioError('write: expect-hall "TEXT" or expect-data FILE "TEXT"'
                                " [within=MS]")
        if not st.wanted:
            raise ScenarioError(f"{kw}: an empty text is found anywhere")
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


def uses(statements, kind):
    """Whether a statement of this kind stands anywhere, inside repeats too."""
    return any(st.kind == kind or uses(st.body, kind) for st in statements)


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



# The picture `sync` has the client save, each time anew.
SYNC_SHOT = "sync"


def _file_stamp(path):
    """What tells one saving of a file from another: a file saved whole is a new file."""
    try:
        st = os.stat(path)
    except FileNotFoundError:
        return None
    return st.st_ino, st.st_mtime_ns, st.st_size


def send_control(path, command, wait, log, check=lambda: None):
    """One datagram to the client's control socket, once the client has bound it.
    Only a socket itself is used: a symbolic link there is waited out like a
    missing socket. `check` runs while it waits and may raise to stop it."""
    data = command.encode("utf-8")
    deadline = time.monotonic() + wait
    with socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM) as sock:
        sock.settimeout(wait)
        while True:
            check()
            try:
                if stat.S_ISSOCK(os.lstat(path).st_mode):
                    sock.sendto(data, path)
                    log.write(f'control: sent "{command}"')
                    return
            except (FileNotFoundError, ConnectionRefusedError):
                pass                # not bound yet, or left by a client that ended
            except OSError as e:
                raise Failure(f"control: cannot send to {path}: {e}") from None
            if time.monotonic() >= deadline:
                raise Failure(f"control: no socket at {path} within {wait:g} s")
            time.sleep(0.05)

# ---------------------------------------------------------------- runtime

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
        def received(frame):
            self.server.log.write(f"c{self.number} recv {describe_frame(frame, True)}")
            self.events.put(("frame", frame))

        buf = read_frames(self.sock, received)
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
    def __init__(self, listener, log, timeout, skip_keepalive=True, control_path=None,
                 hall_lines=None, shots=None, data=None):
        self.listener = listener
        self.log = log
        self.timeout = timeout
        self.skip_keepalive = skip_keepalive
        self.control_path = control_path
        self.hall_lines = hall_lines    # the file the hall's lines are written to
        self.hall_seen = 0              # lines of it up to the last expect-hall's match
        self.shots = shots              # the folder the client saves its shots in
        self.data = data                # the client's data folder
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
        elif st.kind in ("control", "sync"):
            self._control(st.command, wait)
        elif st.kind == "expect-hall":
            self._expect_hall(st, wait)
        elif st.kind == "expect-data":
            self._expect_data(st, wait)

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
        if not self.control_path:
            raise Failure("control: the server was started without --control")
        words = command.split()
        if not (self.shots and len(words) == 2 and words[0] == "shot"):
            send_control(self.control_path, command, wait, self.log, self._check_async)
            return
        # What follows a shot starts from the moment the client took it, however far
        # behind the server's sends a busy machine runs it.
        path = os.path.join(self.shots, words[1] + ".png")
        before = _file_stamp(path)
        send_control(self.control_path, command, wait, self.log, self._check_async)
        self._wait_for(lambda: _file_stamp(path) not in (None, before), wait,
                       f"control: the client saved no {words[1]}.png within {wait:g} s")
        self.log.write(f"shot: {words[1]}.png saved")

    def _wait_for(self, holds, wait, failure):
        deadline = time.monotonic() + wait
        while not holds():
            self._check_async()
            if time.monotonic() >= deadline:
                raise Failure(failure)
            time.sleep(0.05)

    def _expect_hall(self, st, wait):
        if not self.hall_lines:
            raise Failure("expect-hall: the server was started without --hall-lines")

        def printed():
            try:
                with open(self.hall_lines, encoding="utf-8", errors="replace") as f:
                    # A line still being written is not a line yet.
                    lines = f.read().split("\n")[:-1]
            except FileNotFoundError:
                return False
            for n in range(self.hall_seen, len(lines)):
                if st.wanted in lines[n]:
                    self.hall_seen = n + 1
                    self.log.write(f"hall: {lines[n]}")
                    return True
            return False

        self._wait_for(printed, wait, f'the hall printed no line holding "{st.wanted}" '
                                      f"within {wait:g} s")
        self.log.write(f"ok: line {st.lineno} ({st.text[:60]})")

    def _expect_data(self, st, wait):
        if not self.data:
            raise Failure("expect-data: the server was started without --data")
        path = os.path.join(self.data, st.file)

        def held():
            try:
                with open(path, "rb") as f:
                    return st.wanted in f.read().decode("gbk", errors="replace")
            except FileNotFoundError:
                return False

        self._wait_for(held, wait, f'{st.file} in the client\'s data folder holds no '
                                   f'"{st.wanted}" within {wait:g} s')
        self.log.write(f"ok: line {st.lineno} ({st.text[:60]})")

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
