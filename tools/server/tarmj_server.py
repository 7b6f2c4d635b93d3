#!/usr/bin/env python3
"""Stand-in game server for tarmj: plays a line-based scenario file against one or more
clients over loopback TCP (--scenario), or referees real games against one client with
three computer seats (--game), logging every 272-byte frame both ways.

Exit status with --scenario: 0 the scenario ran to its end with every expectation met,
1 an expectation failed or timed out (or a client left a partial frame). With --game:
0 the game ended (after --hands hands, or when the client left between hands), 1 a frame
of the client was refused or a hand did not finish. Both: 2 bad command line, scenario
or rules file.

The modules beside this one: frame_codec (the frame and the instruction names),
scenario_player (scenario files and their runtime), server_log (the log), game_server
(the game mode's link), referee (the game), computer_seats, scoring and rules.
"""

import argparse
import os
import random
import socket
import sys

from frame_codec import describe_frame  # noqa: F401  (the tests reach it from here)
from scenario_player import (Failure, ScenarioError, Server, build_frame,  # noqa: F401
                             check_exact, check_patches, parse_instruction,
                             parse_scenario, uses)
from game_server import CUT_MOMENTS, GameServer
from rules import RulesError, read_rules
from server_log import Log


def listen(port, port_file, log, what):
    """A loopback listener; the chosen port goes to standard output and, written whole,
    to the port file. None (after a message) when the port cannot be had."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        listener.bind(("127.0.0.1", port))
    except OSError as e:
        print(f"tarmj_server: cannot listen on port {port}: {e}", file=sys.stderr)
        listener.close()
        return None
    listener.listen(8)
    port = listener.getsockname()[1]
    log.write(f"listening on 127.0.0.1:{port}, {what}")
    print(port, flush=True)
    if port_file:
        tmp = port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write(f"{port}\n")
        os.replace(tmp, port_file)     # readers never see half a number
    return listener


def open_log(args):
    """The log: the --log file, or standard error."""
    return Log(open(args.log, "w", encoding="utf-8") if args.log else sys.stderr)


def run_scenario(args):
    try:
        with open(args.scenario, encoding="utf-8") as f:
            statements = parse_scenario(f.read())
    except (OSError, ScenarioError) as e:
        print(f"tarmj_server: {args.scenario}: {e}", file=sys.stderr)
        return 2
    needs = (("control", args.control, "--control PATH"),
             ("sync", args.control and args.shots, "--control PATH and --shots DIR"),
             ("expect-hall", args.hall_lines, "--hall-lines FILE"),
             ("expect-data", args.data, "--data DIR"))
    for kind, given, option in needs:
        if uses(statements, kind) and not given:
            print(f"tarmj_server: {args.scenario}: {kind} statements need {option}",
                  file=sys.stderr)
            return 2
    log = open_log(args)
    listener = listen(args.port, args.port_file, log, f"scenario {args.scenario}")
    if listener is None:
        log.close()
        return 2
    server = Server(listener, log, args.timeout, not args.no_skip_keepalive, args.control,
                    args.hall_lines, args.shots, args.data)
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
        log.close()
    return status


def run_game(args):
    try:
        rules = read_rules(args.rules)
    except RulesError as e:
        print(f"tarmj_server: {args.rules}: {e}", file=sys.stderr)
        return 2
    seed = args.seed if args.seed is not None else random.randrange(1 << 31)
    log = open_log(args)
    listener = listen(args.port, args.port_file, log,
                      f"game: seed {seed}, hands {args.hands or 'until the client leaves'}, "
                      f"{rules}")
    if listener is None:
        log.close()
        return 2
    server = GameServer(listener, log, rules, seed, args.hands, args.pace / 1000.0,
                        args.countdown, args.control, cuts=args.cut or (), clicks=args.clicks)
    try:
        status = server.run()
    except KeyboardInterrupt:
        log.write("interrupted")
        status = 130
    finally:
        listener.close()
        log.close()
    return status


def _at_least(low):
    def number(text):
        try:
            value = int(text, 0)
        except ValueError:
            raise argparse.ArgumentTypeError(f"not a number: {text!r}") from None
        if value < low:
            raise argparse.ArgumentTypeError(f"{value} is below {low}")
        return value
    return number


def _screen(text):
    """WxH, at most 1024 x 768: a larger screen frames the window, which the clicker does
    not know."""
    parts = text.split("x")
    if len(parts) != 2 or not all(p.isdigit() and int(p) > 0 for p in parts):
        raise argparse.ArgumentTypeError(f"not a screen size WxH: {text!r}")
    size = int(parts[0]), int(parts[1])
    if size[0] > 1024 or size[1] > 768:
        raise argparse.ArgumentTypeError(f"{text} is larger than 1024x768")
    return size


GAME_OPTIONS = ("seed", "hands", "rules", "pace", "countdown", "cut", "clicks")


def arguments(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    mode = ap.add_mutually_exclusive_group(required=True)
    mode.add_argument("--scenario", help="scenario file to play")
    mode.add_argument("--game", action="store_true",
                      help="referee real games: the client and three computer seats")
    ap.add_argument("--seed", type=int, help="game: the seed of the walls and the computer "
                    "seats' play (default: a random one, logged)")
    ap.add_argument("--hands", type=_at_least(1),
                    help="game: hands to play (default: until the client leaves)")
    ap.add_argument("--rules", metavar="FILE", help="game: the rules file (see rules.py)")
    ap.add_argument("--pace", type=_at_least(0), metavar="MS",
                    help="game: pause before each move of a computer seat (default 800)")
    ap.add_argument("--countdown", type=_at_least(1), metavar="S",
                    help="game: seconds of every offer to the client (default 15)")
    ap.add_argument("--cut", action="append", choices=CUT_MOMENTS, metavar="MOMENT",
                    help="game: drop the client's link the first time the game comes to "
                         f"this moment (one of {', '.join(CUT_MOMENTS)}; repeatable)")
    ap.add_argument("--clicks", type=_screen, metavar="WxH",
                    help="game: play the client's seat by clicks on its window, laid out "
                         "for a screen of that size (1024x768 full, smaller reduced), "
                         "through --control")
    ap.add_argument("--port", type=int, default=0, help="loopback port; 0 picks a free one")
    ap.add_argument("--port-file", help="write the port number to this file once listening")
    ap.add_argument("--log", help="frame log file (default: standard error)")
    ap.add_argument("--timeout", type=float, default=10.0,
                    help="seconds each accept/expect/wait-close waits (default 10)")
    ap.add_argument("--no-skip-keepalive", action="store_true",
                    help="keep-alive frames count like any other frame")
    ap.add_argument("--control", metavar="PATH",
                    help="the client's control socket: control statements of a scenario; "
                         "the game's screenshots")
    ap.add_argument("--hall-lines", metavar="FILE",
                    help="scenario: the file to which whoever runs the hall writes each line "
                         "it prints, as it prints it, for expect-hall statements")
    ap.add_argument("--shots", metavar="DIR",
                    help="scenario: the folder the client saves its shots in; a `control shot "
                         "NAME` then waits until NAME.png is saved")
    ap.add_argument("--data", metavar="DIR",
                    help="scenario: the client's data folder (TARMJ_DATA_DIR), for expect-data "
                         "statements")
    ap.add_argument("--linger", type=float, default=0, metavar="S",
                    help="when the scenario has run out, say 'scenario over' on standard "
                         "output and keep the links open until their clients close them, "
                         "at most S seconds")
    args = ap.parse_args(argv)
    if args.scenario:
        given = [f"--{o}" for o in GAME_OPTIONS if getattr(args, o) is not None]
        if given:
            ap.error(f"{', '.join(given)} go with --game, not --scenario")
    else:
        given = [f"--{o.replace('_', '-')}" for o in ("linger", "hall_lines", "shots", "data")
                 if getattr(args, o)]
        if given:
            ap.error(f"{', '.join(given)} {'goes' if len(given) == 1 else 'go'} with "
                     "--scenario, not --game")
        if args.clicks and not args.control:
            ap.error("--clicks needs --control")
    if args.countdown is not None and args.countdown > 255:
        ap.error("--countdown: at most 255 seconds")
    args.pace = 800 if args.pace is None else args.pace
    args.countdown = 15 if args.countdown is None else args.countdown
    return args


def main(argv=None):
    args = arguments(argv)
    return run_game(args) if args.game else run_scenario(args)


if __name__ == "__main__":
    sys.exit(main())
