#!/usr/bin/env python3
"""A web server on the loopback for the client's web panels: /panel.html is a page of one
colour (#e628a0) and nothing else, /panel.html.gamead (the address the client makes of it for
the seat-change panel) one of another colour (#28a0e6); every other path is "404 Not Found".

A scenario names the page as http://127.0.0.1:@WEB_PORT@/panel.html in its login answer;
tests/e2e/run_e2e.py (--web-page) and scripts/run start this server and put its port in
place of @WEB_PORT@ before the stand-in game server reads the scenario.

    tools/server/page_server.py --port-file PATH

Serves until it is ended; the port is written to PATH (whole, atomically) once it listens.
"""
import argparse
import http.server
import os
import sys

PAGES = {path: ("<html><body style='margin:0;background:%s'></body></html>" % colour).encode()
         for path, colour in (("/panel.html", "#e628a0"), ("/panel.html.gamead", "#28a0e6"))}
PLACEHOLDER = "@WEB_PORT@"


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        found = self.path in PAGES
        body = PAGES[self.path] if found else b"<html><body>not found</body></html>"
        self.send_response(200 if found else 404)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port-file", required=True)
    args = ap.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    part = args.port_file + ".part"
    with open(part, "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(part, args.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
