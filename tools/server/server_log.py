"""The servers' log: one line per event, seconds since the start first, written whole
from any thread."""

import sys
import threading
import time


class Log:
    def __init__(self, stream):
        self.stream = stream
        self.lock = threading.Lock()
        self.t0 = time.monotonic()

    def write(self, text):
        with self.lock:
            self.stream.write(f"{time.monotonic() - self.t0:8.3f} {text}\n")
            self.stream.flush()

    def close(self):
        """Closes a log file; standard error stays open."""
        if self.stream not in (sys.stderr, sys.stdout):
            self.stream.close()
