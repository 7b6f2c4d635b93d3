#!/usr/bin/env python3
"""Runs one end-to-end case: the stand-in game server playing a scenario (or refereeing a
game, with --game), the stand-in hall, and the real client (offscreen, on a screen of the
given size), optionally through a real SOCKS5 proxy.

The client is started with its test control channel (TARMJ_TEST_CONTROL) at a path the
server's `control` statements send to, and saves its shots into --shots
(TARMJ_TEST_SHOTS); the hall passes its environment on to the client. The server sees what
the client does outside the link, so that a scenario waits on the client rather than on a
time since it sent: the hall's lines as the hall prints them (its `expect-hall`), the shots
(a `control shot` waits for its picture) and the data folder (its `expect-data`).

With --web-page a web server on the loopback (tools/server/page_server.py) serves a page of
one colour, and its port takes the place of @WEB_PORT@ in the scenario before the stand-in
server reads it; run as root, the client then gets QTWEBENGINE_DISABLE_SANDBOX=1, without
which the web engine refuses to start as root.

With --window-manager the client runs instead on an X display of its own of the screen's
size (Xvfb) under a real window manager (openbox), and --wm-step runs steps from outside
the client there, in order, once --wm-steps-after is met: real clicks, and waits for the
window manager's stacking (tests/e2e/window_manager.py lists them); --wm-steps-then posts
an order to the client when they have run, held or not.

The case passes when the server met every expectation of its scenario, the hall saw
every expected line, every expected shot was saved at the screen's size, every step
outside the client held, and the client is still running (or has ended, with
--client-ends; or was killed, with --kill-client-on).
"""
import argparse
import glob
import json
import os
import re
import queue
import shlex
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import struct
import threading
import time
import zlib

from window_manager import Display, WindowManagerError


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def alive(pid):
    """True while the process runs; a zombie left to a parent that does not reap it
    counts as ended."""
    try:
        os.kill(pid, 0)
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(") ", 1)[1][0] != "Z"
    except (ProcessLookupError, OSError):
        return False


def screen_size(text):
    m = re.fullmatch(r"(\d+)x(\d+)", text)
    if not m or int(m.group(1)) <= 0 or int(m.group(2)) <= 0:
        raise argparse.ArgumentTypeError(f"not a screen size WxH: {text!r}")
    return int(m.group(1)), int(m.group(2))


def png_size(path):
    """(width, height) from a PNG's header; None when the file is no PNG."""
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def retake_shot(control, name):
    """Asks the client for the shot NAME again through its control socket."""
    try:
        with socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM) as sock:
            sock.sendto(f"shot {name}".encode(), control)
    except OSError:
        pass


def png_pixel(path, x, y):
    """The (r, g, b) of a pixel of an 8-bit RGB or RGBA PNG as Qt saves one."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, head = 8, b"", None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", data[pos + 8:pos + 21])
        elif kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + n]
        pos += 12 + n
    width, height, depth, kind, _, _, interlace = head
    if depth != 8 or interlace or kind not in (2, 6) or not (0 <= x < width and 0 <= y < height):
        return None
    bpp = 3 if kind == 2 else 4
    stride = width * bpp
    raw = zlib.decompress(idat)
    prev = bytearray(stride)
    for row in range(y + 1):
        at = row * (stride + 1)
        kind_of_filter, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind_of_filter == 1:
                line[i] = (line[i] + a) & 255
            elif kind_of_filter == 2:
                line[i] = (line[i] + b) & 255
            elif kind_of_filter == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind_of_filter == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
    return tuple(prev[x * bpp:x * bpp + 3])


def offscreen_platform(work, size):
    """The offscreen platform with one screen of the given size: the client chooses its
    layout's scale by the screen (1024x768 full, smaller reduced)."""
    config = os.path.join(work, "screen.json")
    with open(config, "w") as f:
        json.dump({"screens": [{"name": "e2e", "x": 0, "y": 0,
                                "width": size[0], "height": size[1]}]}, f)
    if ":" in config:   # Qt splits the platform's options at colons
        raise SystemExit(f"the temporary folder {work} has a colon in its path")
    return f"offscreen:configfile={config}"


# Every wait below that a client must meet is an outer bound only: each ends as soon as the
# client has done what is awaited, and a busy machine may run the client several times
# slower than a quiet one.
START_S = 60            # a program of ours to start listening
SETTLE_S = 30           # what is asked of the client to show once its scenario is over
EXPECT_S = 60           # each wait of a scenario that names no time of its own


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tarmj", required=True)
    ap.add_argument("--hall", required=True)
    ap.add_argument("--server", required=True, help="tools/server/tarmj_server.py")
    mode = ap.add_mutually_exclusive_group(required=True)
    mode.add_argument("--scenario")
    mode.add_argument("--game", metavar="OPTIONS",
                      help="referee a game instead: the server's game options, in one word")
    ap.add_argument("--expect-hall", action="append", default=[],
                    help="a line the hall must print (substring)")
    ap.add_argument("--expect-hall-count", action="append", default=[], metavar="TEXT=N",
                    help="the hall must print at least N lines containing TEXT (a line that "
                         "start-up prints too, such as the hall's restore, is then told apart)")
    ap.add_argument("--order", action="append", default=[],
                    help="TRIGGER=>MSG: when a hall line contains TRIGGER (for log:TEXT, "
                         "when the server's log holds TEXT), post MSG to the client")
    ap.add_argument("--order-each", action="append", default=[], metavar="TRIGGER=>MSG",
                    help="as --order, but every time a hall line contains TRIGGER")
    ap.add_argument("--expect-log", action="append", default=[], metavar="TEXT",
                    help="the server's log holds TEXT")
    ap.add_argument("--client-ends", action="store_true",
                    help="the client must end (within 30 s after the scenario)")
    ap.add_argument("--expect-error", action="append", default=[], metavar="TEXT",
                    help="a line the client (or the hall) must write on standard error "
                         "(substring)")
    ap.add_argument("--kill-hall-on", metavar="TRIGGER",
                    help="kill the hall (not the client) when one of its lines contains TRIGGER")
    ap.add_argument("--kill-client-on", metavar="TRIGGER",
                    help="kill the client with SIGKILL when a hall line contains TRIGGER (for "
                         "log:TEXT, when the server's log holds TEXT); the client must have "
                         "been killed, and orders to the hall stop then")
    ap.add_argument("--proxy", choices=["microsocks"], help="run through a real proxy")
    ap.add_argument("--timeout", type=float, default=120,
                    help="the whole scenario's bound, in seconds")
    ap.add_argument("--screen", type=screen_size, default="800x600", metavar="WxH",
                    help="the offscreen screen's size (default 800x600: the reduced layout)")
    ap.add_argument("--shots", help="where the client saves its shots (default: "
                                    "screens/e2e/<scenario> beside the client)")
    ap.add_argument("--expect-shot", action="append", default=[], metavar="NAME",
                    help="the client must have saved NAME.png at the screen's size")
    ap.add_argument("--shot-size", type=screen_size, metavar="WxH",
                    help="the shots' size when the window, on a larger screen, is smaller "
                         "than it (default: the screen's)")
    ap.add_argument("--expect-colour", action="append", default=[], metavar="NAME:X,Y=RRGGBB",
                    help="the shot NAME.png shows about that colour at X,Y")
    ap.add_argument("--expect-painted", action="append", default=[],
                    metavar="NAME:X,Y=RRGGBB",
                    help="as --expect-colour, for what a web page paints in its own time (its "
                         "engine runs apart from the client): while the shot shows another "
                         "colour and the client runs, it is taken again, for up to 60 s")
    ap.add_argument("--web-page", action="store_true",
                    help="serve a page of one colour on the loopback, its port in place of "
                         "@WEB_PORT@ in the scenario")
    ap.add_argument("--expect-no-library", action="append", default=[], metavar="NAME",
                    help="no library whose path holds NAME is in the running client")
    ap.add_argument("--env", action="append", default=[], metavar="NAME=VALUE",
                    help="an environment variable for the client (through the hall)")
    ap.add_argument("--expect-data", action="append", default=[], metavar="FILE:TEXT",
                    help="FILE in the client's data folder, read as GBK, must hold TEXT")
    ap.add_argument("--expect-no-data", action="append", default=[], metavar="FILE",
                    help="FILE must not be in the client's data folder at the end")
    ap.add_argument("--props-log-expect", action="append", default=[], metavar="TEXT",
                    help="a line of the sample props plug-in's log (TARMJ_PROPS_LOG) must hold "
                         "TEXT, each on a later line than the one before")
    ap.add_argument("--window-manager", action="store_true",
                    help="run the client under openbox on an Xvfb of the screen's size")
    ap.add_argument("--wm-steps-after", metavar="TRIGGER",
                    help="start the --wm-step steps when a hall line contains TRIGGER (for "
                         "log:TEXT, when the server's log holds TEXT)")
    ap.add_argument("--wm-step", action="append", default=[], metavar="STEP",
                    help="a step outside the client under the window manager, run in order")
    ap.add_argument("--wm-steps-then", metavar="MSG",
                    help="post MSG to the client once the steps have run")
    ap.add_argument("hall_args", nargs="*", help="options for the hall (after --)")
    args = ap.parse_args()
    if (args.wm_step or args.wm_steps_after or args.wm_steps_then) and not (
            args.window_manager and args.wm_step and args.wm_steps_after):
        ap.error("--wm-step, --wm-steps-after and --wm-steps-then go with --window-manager, "
                 "and the first two together")

    shots = args.shots or os.path.join(
        os.path.dirname(os.path.abspath(args.tarmj)), "screens", "e2e",
        os.path.splitext(os.path.basename(args.scenario or "game"))[0])
    # A shot left by an earlier run must not pass for this one's.
    for old in glob.glob(os.path.join(glob.escape(shots), "*.png")):
        os.remove(old)

    work = tempfile.mkdtemp(prefix="tarmj-e2e-")
    procs = []
    hall_lines = []
    error_lines = []
    lines_q = queue.Queue()
    failures = []
    client_pid = None
    display = None
    client_killed = False
    try:
        if args.window_manager:
            display = Display(work, args.screen, os.path.dirname(os.path.abspath(args.tarmj)))
            try:
                display.start()
            except WindowManagerError as e:
                print(f"the window manager's display: {e}", file=sys.stderr)
                return 1
        port_file = os.path.join(work, "port")
        server_log = os.path.join(work, "server.log")
        control = os.path.join(work, "control")
        scenario = args.scenario
        if args.web_page:
            page_port_file = os.path.join(work, "web_port")
            procs.append(subprocess.Popen(
                [sys.executable, os.path.join(os.path.dirname(args.server), "page_server.py"),
                 "--port-file", page_port_file]))
            deadline = time.time() + START_S
            while not os.path.exists(page_port_file):
                if time.time() > deadline or procs[-1].poll() is not None:
                    print("the web page server did not start", file=sys.stderr)
                    return 1
                time.sleep(0.05)
            with open(args.scenario, encoding="utf-8") as f:
                text = f.read().replace("@WEB_PORT@", open(page_port_file).read().strip())
            scenario = os.path.join(work, os.path.basename(args.scenario))
            with open(scenario, "w", encoding="utf-8") as f:
                f.write(text)
        # Each case its own data folder: runs side by side never share a hand record file.
        data = os.path.join(work, "data")
        os.mkdir(data, 0o700)
        hall_file = os.path.join(work, "hall.lines")
        if args.scenario:
            mode = ["--scenario", scenario, "--hall-lines", hall_file, "--shots", shots,
                    "--data", data, "--timeout", str(EXPECT_S)]
        else:
            mode = ["--game", *shlex.split(args.game)]
        server = subprocess.Popen(
            [sys.executable, args.server, *mode, "--port-file", port_file,
             "--log", server_log, "--control", control])
        procs.append(server)
        deadline = time.time() + START_S
        while not (os.path.exists(port_file) and open(port_file).read().strip()):
            if time.time() > deadline or server.poll() is not None:
                print("the stand-in server did not start", file=sys.stderr)
                return 1
            time.sleep(0.05)
        port = int(open(port_file).read().strip())

        hall_cmd = [args.hall, "--client", args.tarmj, "--link-dir", os.path.join(work, "link"),
                    "--port", str(port)]
        if args.proxy == "microsocks":
            proxy_port = free_port()
            proxy = subprocess.Popen(["microsocks", "-i", "127.0.0.1", "-p", str(proxy_port),
                                      "-u", "proxyuser", "-P", "proxypass"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            procs.append(proxy)
            for _ in range(100):
                try:
                    socket.create_connection(("127.0.0.1", proxy_port), timeout=0.2).close()
                    break
                except OSError:
                    time.sleep(0.05)
            hall_cmd += ["--proxy", f"127.0.0.1:{proxy_port}", "--proxy-user", "proxyuser",
                         "--proxy-pass", "proxypass"]
        hall_cmd += args.hall_args

        env = dict(os.environ, QT_QPA_PLATFORM=offscreen_platform(work, args.screen),
                   TARMJ_TEST_CONTROL=control, TARMJ_TEST_SHOTS=shots)
        if display:
            env = display.client_env(env)
        env["TARMJ_DATA_DIR"] = data
        if args.web_page and os.geteuid() == 0:
            env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        props_log = os.path.join(work, "props.log")
        env["TARMJ_PROPS_LOG"] = props_log
        for pair in args.env:
            name, value = pair.split("=", 1)
            env[name] = value
        # The client writes its standard error where the hall does.
        hall = subprocess.Popen(hall_cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True, errors="replace", env=env,
                                start_new_session=True)
        procs.append(hall)

        def read_hall():
            # The server's expect-hall reads the file: each line whole, as soon as printed.
            with open(hall_file, "w", encoding="utf-8") as seen:
                for line in hall.stdout:
                    seen.write(line)
                    seen.flush()
                    lines_q.put(line.rstrip("\n"))
            lines_q.put(None)

        def read_errors():
            for line in hall.stderr:
                error_lines.append(line.rstrip("\n"))
                print("stderr:", line, end="", file=sys.stderr, flush=True)

        threading.Thread(target=read_hall, daemon=True).start()
        error_reader = threading.Thread(target=read_errors, daemon=True)
        error_reader.start()

        orders = []
        for o in args.order:
            trigger, msg = o.split("=>", 1)
            orders.append([trigger, msg, False])
        each = [o.split("=>", 1) for o in args.order_each]

        deadline = time.time() + args.timeout
        hall_done = False

        def server_log_text():
            try:
                with open(server_log, encoding="utf-8", errors="replace") as f:
                    return f.read()
            except FileNotFoundError:
                return ""

        posting = threading.Lock()

        def post(msg):
            # The hall ends with its client: nothing is ordered once the client is killed.
            if client_killed:
                return
            with posting:
                hall.stdin.write(msg + "\n")
                hall.stdin.flush()

        def run_steps():
            for step in args.wm_step:
                print("wm step:", step, flush=True)
                wrong = display.run_step(step, shots)
                if wrong:
                    # The steps after it would start from a state nobody meant.
                    failures.append(wrong)
                    break
            if args.wm_steps_then:
                try:
                    post(args.wm_steps_then)
                except (OSError, ValueError):   # the hall is gone: its own failure says so
                    pass

        steps = threading.Thread(target=run_steps, daemon=True)

        def steps_due(line):
            trigger = args.wm_steps_after
            if not trigger or steps.ident is not None:
                return False
            if trigger.startswith("log:"):
                return trigger[4:] in server_log_text()
            return line is not None and trigger in line

        def kill_client_on(text, from_log):
            nonlocal client_killed
            trigger = args.kill_client_on
            if client_killed or client_pid is None or not trigger:
                return
            if trigger.startswith("log:") != from_log or trigger[4 if from_log else 0:] not in text:
                return
            os.kill(client_pid, signal.SIGKILL)
            client_killed = True
            print("client killed")

        while server.poll() is None and time.time() < deadline:
            for o in orders:
                if not o[2] and o[0].startswith("log:") and o[0][4:] in server_log_text():
                    o[2] = True
                    post(o[1])
            if steps_due(None):
                steps.start()
            if args.kill_client_on:
                kill_client_on(server_log_text(), True)
            try:
                line = lines_q.get(timeout=0.05)
            except queue.Empty:
                continue
            if line is None:
                hall_done = True
                continue
            hall_lines.append(line)
            print("hall:", line)
            if line.startswith("started "):
                client_pid = int(line.split()[1])
            if args.kill_hall_on and args.kill_hall_on in line and hall.poll() is None:
                hall.kill()
            kill_client_on(line, False)
            for o in orders:
                if not o[2] and not o[0].startswith("log:") and o[0] in line:
                    o[2] = True
                    post(o[1])
            for trigger, msg in each:
                if trigger in line:
                    post(msg)
            if steps_due(line):
                steps.start()
        if args.wm_steps_after:
            if steps.ident is None:
                failures.append("the steps under the window manager never started")
            else:
                steps.join()
        if server.poll() is None:
            failures.append("the scenario did not finish in time")
        elif server.returncode != 0:
            failures.append(f"the stand-in server failed (exit {server.returncode})")

        def hall_expectations_met():
            return all(any(want in l for l in hall_lines) for want in args.expect_hall) and all(
                sum(text in l for l in hall_lines) >= int(count)
                for text, count in (pair.rsplit("=", 1) for pair in args.expect_hall_count))

        # Let the hall report what came last: what the case expects of it, however late the
        # client sends it, and whatever else comes soon after the scenario.
        end = time.time() + 1.5
        settled = time.time() + SETTLE_S
        while not hall_done and (time.time() < end or
                                 (time.time() < settled and not hall_expectations_met())):
            try:
                line = lines_q.get(timeout=0.1)
            except queue.Empty:
                continue
            if line is None:
                hall_done = True
                continue
            hall_lines.append(line)
            print("hall:", line)

        for want in args.expect_hall:
            if not any(want in l for l in hall_lines):
                failures.append(f"the hall never printed {want!r}")
        for pair in args.expect_hall_count:
            text, count = pair.rsplit("=", 1)
            seen = sum(text in l for l in hall_lines)
            if seen < int(count):
                failures.append(f"the hall printed {text!r} {seen} times, not {count}")
        if args.expect_log:
            logged = server_log_text()
            for want in args.expect_log:
                if want not in logged:
                    failures.append(f"the server's log does not hold {want!r}")
        for name in args.expect_shot:
            path = os.path.join(shots, name + ".png")
            # The client saves a shot from its event loop, after the server sent for it.
            end = time.time() + SETTLE_S
            while not os.path.exists(path) and time.time() < end:
                time.sleep(0.1)
            if not os.path.exists(path):
                failures.append(f"no shot {path}")
                continue
            size = png_size(path)
            print(f"shot: {path} {size[0]}x{size[1]}" if size else f"shot: {path} (no PNG)")
            if size != (args.shot_size or args.screen):
                failures.append(f"{path} is {size}, not {args.shot_size or args.screen}")
        for want, settles in [(w, False) for w in args.expect_colour] + \
                [(w, True) for w in args.expect_painted]:
            name, rest = want.split(":", 1)
            point, colour = rest.split("=", 1)
            x, y = (int(v) for v in point.split(","))
            path = os.path.join(shots, name + ".png")
            expected = tuple(int(colour.lstrip("#")[i:i + 2], 16) for i in (0, 2, 4))

            def shows():
                got = png_pixel(path, x, y) if os.path.exists(path) else None
                ok = got is not None and sum(abs(g - e) for g, e in zip(got, expected)) <= 12
                return ok, got

            ok, got = shows()
            end = time.time() + 60
            while settles and not ok and time.time() < end and client_pid is not None \
                    and alive(client_pid):
                # The page is painted when its engine gets round to it: the shot again.
                taken = os.path.getmtime(path) if os.path.exists(path) else 0
                retake_shot(control, name)
                wait_end = time.time() + 5
                while time.time() < wait_end and (not os.path.exists(path)
                                                   or os.path.getmtime(path) == taken):
                    time.sleep(0.1)
                ok, got = shows()
                if not ok:
                    time.sleep(0.5)
            if not ok:
                failures.append(f"{name}.png at {x},{y} shows {got}, not {expected}")
        if client_pid is not None and alive(client_pid):
            try:
                with open(f"/proc/{client_pid}/maps") as f:
                    maps = f.read()
            except OSError:
                maps = ""
            for name in args.expect_no_library:
                if name in maps:
                    failures.append(f"{name} is loaded in the client")
        for want in args.expect_data:
            name, text = want.split(":", 1)
            path = os.path.join(data, name)
            # The client writes from its event loop, after the frame that asked for it.
            held = ""
            end = time.time() + SETTLE_S
            while time.time() < end:
                if os.path.exists(path):
                    with open(path, "rb") as f:
                        held = f.read().decode("gbk", errors="replace")
                    if text in held:
                        break
                time.sleep(0.1)
            if text not in held:
                failures.append(f"{name} in the data folder does not hold {text!r}")
        for name in args.expect_no_data:
            path = os.path.join(data, name)
            end = time.time() + SETTLE_S
            while os.path.exists(path) and time.time() < end:
                time.sleep(0.1)
            if os.path.exists(path):
                failures.append(f"{name} is still in the data folder")
        if args.props_log_expect:
            lines = []
            if os.path.exists(props_log):
                with open(props_log, encoding="utf-8", errors="replace") as f:
                    lines = f.read().splitlines()
            at = 0
            for want in args.props_log_expect:
                found = next((i for i in range(at, len(lines)) if want in lines[i]), None)
                if found is None:
                    failures.append(f"the props log has no {want!r} after line {at}")
                    break
                at = found + 1
            print("---- props log (without idle polls) ----")
            print("\n".join(l for l in lines
                            if l not in ("CheckSendBuff 0", "GetScoreInfo 0")) or "(none)")
        if client_pid is None:
            failures.append("the hall never started the client")
        elif args.kill_client_on:
            if not client_killed:
                failures.append(f"the client was never killed: no {args.kill_client_on!r}")
        elif args.client_ends:
            end = time.time() + 30
            while alive(client_pid) and time.time() < end:
                time.sleep(0.1)
            if alive(client_pid):
                failures.append("the client should have ended")
        elif not alive(client_pid):
            failures.append("the client ended")
        if args.expect_error:
            # Every writer of the pipe is gone once the client and the hall have ended.
            error_reader.join(timeout=5 if hall.poll() is not None else 0.5)
        for want in args.expect_error:
            if not any(want in l for l in error_lines):
                failures.append(f"nothing on standard error said {want!r}")

        print("---- server log ----")
        print(open(server_log).read() if os.path.exists(server_log) else "(none)")
    finally:
        if client_pid and alive(client_pid):
            os.kill(client_pid, signal.SIGKILL)
        for p in reversed(procs):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM) if p is procs[-1] else p.terminate()
                except (ProcessLookupError, PermissionError):
                    p.terminate()
        for p in procs:
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()
        if display:
            display.stop()
        shutil.rmtree(work, ignore_errors=True)

    for f in failures:
        print("FAIL:", f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
