"""A virtual X display of a program's own (Xvfb), for the demo, the end-to-end cases and the
benchmarks. Xvfb picks a free display itself and writes its number once it is ready
(-displayfd), so that runs side by side never clash over a display number."""
import os
import subprocess
import time


def start(size, log=subprocess.DEVNULL, wait=15):
    """Xvfb with one screen of size (width, height) at 24 bits, its output to log. Returns
    (process, display), display being ":N"; display is None when Xvfb did not come up
    within wait seconds, and the process has then been ended."""
    read_end, write_end = os.pipe()
    proc = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{size[0]}x{size[1]}x24",
         "-nolisten", "tcp"], pass_fds=(write_end,), stdout=log, stderr=log)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + wait
    with os.fdopen(read_end, "rb") as pipe:
        while time.monotonic() < deadline and not number.endswith(b"\n"):
            chunk = pipe.read(16)   # ends at Xvfb's newline or when Xvfb exits
            if not chunk:
                break
            number += chunk
    if not number.strip().isdigit():
        proc.kill()
        proc.wait()
        return proc, None
    return proc, ":" + number.decode().strip()
