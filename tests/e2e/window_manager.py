"""An X display of a case's own (Xvfb) run by a real window manager (openbox), and what a
case does and reads there from outside the client: a person's pointer through the X server
(xdotool), so that the window manager sees every click as it would a person's, and the
windows' stacking as the window manager keeps it (xprop, _NET_CLIENT_LIST_STACKING).

Windows are named by their captions. Steps, one a string:

  click A X Y         the pointer moves to X Y, pixels of the window captioned A (its
                      inside, as a shot of it shows it), and the left button is pressed and
                      released there: whichever window stands there gets it, as a person's
                      click, through the window manager
  dblclick A X Y      the same, twice in quick succession: a double click
  stacked A B ...     waits until the windows captioned A, B, ... are all shown and stand in
                      this order, bottom to top (others may stand between them)
  hidden A ...        waits until none of these windows is shown
  active A            waits until the window manager has given A the keyboard
  keyboard A          the X server's keyboard focus is in A now, not waited for: a window
                      manager gives a window the keyboard as it takes it on, before the
                      stacking shows it, so right after a `stacked` this tells whether the
                      window that came took the keyboard
  grab NAME           saves the screen as the window manager shows it, cut to its windows,
                      as NAME.png in the shots folder (tarmj_screenshot beside the client)

A step that waits gives up after WAIT_SECONDS and says what it saw last.
"""
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                                "xvfb"))
import xvfb as xvfb_display  # noqa: E402  (from the tools' folder above)

WAIT_SECONDS = 30
POLL_SECONDS = 0.1
TOOLS = ("Xvfb", "openbox", "xdotool", "xprop", "xwininfo")


class WindowManagerError(Exception):
    pass


def _ids(text):
    return [int(w, 16) for w in re.findall(r"0x[0-9a-fA-F]+", text)]


class Display:
    def __init__(self, work, size, binaries):
        self.work = work
        self.size = size
        self.binaries = binaries
        self.procs = []
        self.env = None

    # ---------------------------------------------------------------- start and end

    def start(self):
        """Xvfb on a display it picks itself (-displayfd: no clash with other runs), then
        openbox, with no configuration of the user's; returns once openbox manages the
        screen. The client is started after, so that its first window is managed too."""
        missing = [t for t in TOOLS if not shutil.which(t)]
        if missing:
            raise WindowManagerError("missing " + ", ".join(missing) +
                                     " (scripts/deps installs them)")
        with open(os.path.join(self.work, "xvfb.log"), "w") as log:
            xvfb, display = xvfb_display.start(self.size, log)
        self.procs.append(xvfb)
        if display is None:
            raise WindowManagerError("Xvfb did not start: see " +
                                     os.path.join(self.work, "xvfb.log"))
        # Qt's programs run here (the screenshot) draw on this display, whatever the case's.
        self.env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                        XDG_CONFIG_HOME=os.path.join(self.work, "xdg"),
                        XDG_CACHE_HOME=os.path.join(self.work, "xdg"))
        self.env.pop("WAYLAND_DISPLAY", None)
        log = open(os.path.join(self.work, "openbox.log"), "w")
        self.procs.append(subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                           stdout=log, stderr=log))
        log.close()
        if not self._wait(lambda: self._root("_NET_SUPPORTING_WM_CHECK")[1]):
            raise WindowManagerError("openbox did not take the screen: see " +
                                     os.path.join(self.work, "openbox.log"))

    def client_env(self, env):
        """The client's environment: the xcb platform on this display."""
        env = dict(env, QT_QPA_PLATFORM=self.env["QT_QPA_PLATFORM"], DISPLAY=self.env["DISPLAY"])
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def stop(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
        for p in self.procs:
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()

    # ---------------------------------------------------------------- reading

    def _run(self, *cmd):
        r = subprocess.run(cmd, env=self.env, capture_output=True, text=True)
        return r.stdout if r.returncode == 0 else ""

    def _root(self, prop):
        out = self._run("xprop", "-root", "-notype", prop)
        return out, _ids(out.split(":", 1)[1]) if ":" in out else []

    def stacking(self):
        """The managed windows, bottom first."""
        return self._root("_NET_CLIENT_LIST_STACKING")[1]

    def caption(self, window):
        out = self._run("xprop", "-id", hex(window), "-notype", "-f", "_NET_WM_NAME", "8x",
                        "_NET_WM_NAME")
        values = re.findall(r"0x([0-9a-fA-F]{1,2})\b", out.split("=", 1)[1]) if "=" in out else []
        return bytes(int(v, 16) for v in values).decode("utf-8", "replace")

    def named(self, stack):
        """Each managed window's caption, in stacking order."""
        return [(w, self.caption(w)) for w in stack]

    def window(self, caption):
        found = [w for w, c in self.named(self.stacking()) if c == caption]
        if len(found) != 1:
            raise WindowManagerError(f"{len(found)} windows shown are captioned {caption}")
        return found[0]

    def origin(self, window):
        out = self._run("xwininfo", "-id", hex(window))
        x = re.search(r"Absolute upper-left X:\s+(-?\d+)", out)
        y = re.search(r"Absolute upper-left Y:\s+(-?\d+)", out)
        if not (x and y):
            raise WindowManagerError(f"no position for window {hex(window)}")
        return int(x.group(1)), int(y.group(1))

    def _wait(self, holds):
        end = time.time() + WAIT_SECONDS
        while True:
            if holds():
                return True
            if time.time() > end:
                return False
            time.sleep(POLL_SECONDS)

    # ---------------------------------------------------------------- steps

    def run_step(self, step, shots):
        """Runs one step; None when it held, else what went wrong."""
        words = step.split()
        if not words:
            return "an empty step"
        verb, args = words[0], words[1:]
        try:
            if verb in ("click", "dblclick") and len(args) == 3:
                x, y = (int(a) for a in args[1:])
                left, top = self.origin(self.window(args[0]))
                repeat = ["--repeat", "2", "--delay", "50"] if verb == "dblclick" else []
                subprocess.run(["xdotool", "mousemove", "--sync", str(left + x), str(top + y),
                                "click", *repeat, "1"], env=self.env, check=True)
                return None
            if verb == "stacked" and args:
                return self._wait_for(step, lambda seen: _in_order(seen, args))
            if verb == "hidden" and args:
                return self._wait_for(step, lambda seen: not any(c in args for _, c in seen))
            if verb == "active" and len(args) == 1:
                def active(seen):
                    ids = self._root("_NET_ACTIVE_WINDOW")[1]
                    return bool(ids) and any(w == ids[0] and c == args[0] for w, c in seen)
                return self._wait_for(step, active)
            if verb == "keyboard" and len(args) == 1:
                focus = self._run("xdotool", "getwindowfocus").strip()
                if focus.isdigit() and int(focus) == self.window(args[0]):
                    return None
                return f"{step}: the keyboard is in window {focus or '?'}"
            if verb == "grab" and len(args) == 1:
                path = os.path.join(shots, args[0] + ".png")
                os.makedirs(shots, exist_ok=True)
                subprocess.run([os.path.join(self.binaries, "tarmj_screenshot"), path],
                               env=self.env, check=True, capture_output=True)
                print(f"grab: {path}")
                return None
        except (subprocess.CalledProcessError, WindowManagerError, OSError) as e:
            return f"{step}: {e}"
        return f"not a step: {step!r}"

    def _wait_for(self, step, holds):
        seen = []

        def check():
            nonlocal seen
            seen = self.named(self.stacking())
            return holds(seen)

        if self._wait(check):
            return None
        return (f"{step}: not so within {WAIT_SECONDS} s; the stacking, bottom first: " +
                ", ".join(f"{c or '?'} ({hex(w)})" for w, c in seen))


def _in_order(seen, captions):
    """Every caption shown once, and in this order bottom to top."""
    at = []
    for c in captions:
        places = [i for i, (_, shown) in enumerate(seen) if shown == c]
        if len(places) != 1:
            return False
        at.append(places[0])
    return at == sorted(at) and len(set(at)) == len(at)
