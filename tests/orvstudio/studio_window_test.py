#!/usr/bin/env python3
"""The painting window under a virtual X server, driven as a person would: strokes with the
pointer, undo and redo with the keyboard. What the screen shows is compared with the engine's
own render of the page, which the studio writes on request through its command pipe (the
pipe also changes blend modes, runs an effect, saves and opens files, and answers the
recovery offer, where pointing at a widget would be fragile).

Usage: studio_window_test.py ORVSTUDIO. Exits 77 (skipped) without Xvfb, xdotool or import."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
PAGE_W, PAGE_H = 400, 300


def need(*tools):
    missing = [t for t in tools if not shutil.which(t)]
    if missing:
        print("skipped: " + ", ".join(missing) + " not installed (scripts/setup.sh installs them)")
        sys.exit(SKIP)


def start_xvfb():
    for n in range(90, 250):
        if os.path.exists(f"/tmp/.X{n}-lock") or os.path.exists(f"/tmp/.X11-unix/X{n}"):
            continue
        proc = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                return proc, f":{n}"
            if proc.poll() is not None:
                break
            time.sleep(0.05)
        proc.kill()
        proc.wait()
    print("skipped: no free display for Xvfb")
    sys.exit(SKIP)


def read_ppm(data):
    # P6 header: magic, width, height, maximum, then one whitespace byte.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    assert fields[0] == b"P6", fields[0]
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[pos + 1:pos + 1 + w * h * 3]


class Studio:
    def __init__(self, program, display, work, recovery, autosave=3600):
        self.work, self.display = work, display
        self.pipe = os.path.join(work, "control")
        self.reply = os.path.join(work, "reply")
        if not os.path.exists(self.pipe):
            os.mkfifo(self.pipe)
        open(self.reply, "w").close()
        self.seen = 0
        env = dict(os.environ, DISPLAY=display, GDK_BACKEND="x11", GSK_RENDERER="cairo", NO_AT_BRIDGE="1",
                   ORVSTUDIO_RECOVERY_DIR=recovery, XDG_DATA_HOME=os.path.join(work, "data"), GTK_A11Y="none")
        # In the sanitizer build the toolkit's own allocations kept until exit are not ours to report.
        if "ASAN_OPTIONS" in env:
            env["ASAN_OPTIONS"] += ":detect_leaks=0"
        self.proc = subprocess.Popen([program, "--autosave", str(autosave), "--control", self.pipe, "--reply", self.reply],
                                     env=env, stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "stderr"), "a"))
        self.fd = os.open(self.pipe, os.O_WRONLY)
        self.wait_for("ready")
        self.window = self.xdotool("search", "--sync", "--onlyvisible", "--name", "orvstudio$").split()[0]

    def lines(self):
        with open(self.reply) as f:
            return f.read().splitlines()

    def wait_for(self, prefix, timeout=20):
        end = time.time() + timeout
        while time.time() < end:
            lines = self.lines()
            for i in range(self.seen, len(lines)):
                if lines[i].startswith(prefix):
                    self.seen = i + 1
                    return lines[i]
            if self.proc.poll() is not None:
                raise AssertionError(f"the studio ended (status {self.proc.returncode}) waiting for '{prefix}'")
            time.sleep(0.02)
        raise AssertionError(f"no '{prefix}' from the studio; replies: {self.lines()[self.seen:]}")

    def cmd(self, line):
        name = line.split()[0]
        os.write(self.fd, (line + "\n").encode())
        answer = self.wait_for(("ok " + name, "error " + name))
        assert answer.startswith("ok"), answer
        return answer[len("ok " + name):].strip()

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.display), check=True,
                              capture_output=True, text=True).stdout

    def settle(self):
        # A round trip through the command pipe lets queued input and redraws finish.
        self.cmd("where")
        time.sleep(0.25)

    def page_on_screen(self):
        x, y, w, h = (int(v) for v in self.cmd("where").split())
        geo = self.xdotool("getwindowgeometry", self.window)
        wx, wy = (int(v) for v in geo.split("Position:")[1].split()[0].split(","))
        return wx + x, wy + y, w, h

    def page(self):
        path = os.path.join(self.work, "page.ppm")
        self.cmd("dump-page " + path)
        with open(path, "rb") as f:
            return read_ppm(f.read())

    def screen(self):
        x, y, w, h = self.page_on_screen()
        shot = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=dict(os.environ, DISPLAY=self.display),
                              check=True, capture_output=True).stdout
        sw, sh, data = read_ppm(shot)
        assert 0 <= x and x + w <= sw and 0 <= y and y + h <= sh, ("the page is not all on screen", x, y, w, h)
        rows = [data[((y + r) * sw + x) * 3:((y + r) * sw + x + w) * 3] for r in range(h)]
        return w, h, b"".join(rows)

    def stroke(self, points):
        x0, y0, _, _ = self.page_on_screen()
        (px, py), rest = points[0], points[1:]
        args = ["mousemove", str(x0 + px), str(y0 + py), "mousedown", "1"]
        for px, py in rest:
            args += ["mousemove", str(x0 + px), str(y0 + py), "sleep", "0.02"]
        self.xdotool(*args, "mouseup", "1")
        self.settle()

    def keys(self, *keys):
        x0, y0, w, h = self.page_on_screen()
        self.xdotool("mousemove", str(x0 + w // 2), str(y0 + h + 20), "key", *keys)
        self.settle()

    def stop(self, sig=signal.SIGTERM):
        self.proc.send_signal(sig)
        self.proc.wait(timeout=20)
        os.close(self.fd)


def pixel(img, x, y):
    w, _, data = img
    i = (y * w + x) * 3
    return tuple(data[i:i + 3])


def shows(studio, what):
    """The screen shows exactly the engine's render of the page."""
    studio.settle()
    page, screen = studio.page(), studio.screen()
    assert page[:2] == (PAGE_W, PAGE_H) and screen[:2] == page[:2], (page[:2], screen[:2])
    if screen[2] != page[2]:
        diff = sum(1 for i in range(0, len(page[2]), 3) if page[2][i:i + 3] != screen[2][i:i + 3])
        raise AssertionError(f"{what}: {diff} pixels on screen differ from the engine's render of the page")
    return page


def near(a, b, tolerance=2):
    """Same size and every channel within the tolerance: layer files hold 8 bits a channel, the
    engine's layers 16, so a reopened page may differ in the last bit of a blended edge."""
    return a[:2] == b[:2] and all(abs(x - y) <= tolerance for x, y in zip(a[2], b[2]))


def main():
    program = sys.argv[1]
    need("Xvfb", "xdotool", "import")
    xvfb, display = start_xvfb()
    work = tempfile.mkdtemp(prefix="orvstudio-test-")
    recovery = os.path.join(work, "recovery")
    try:
        s = Studio(program, display, work, recovery)
        s.cmd(f"new {PAGE_W} {PAGE_H}")
        s.cmd("zoom-one")
        blank = shows(s, "a new page")
        assert pixel(blank, 200, 150) == (255, 255, 255)

        # A stroke drawn with the pointer lands where it was drawn, on screen and on the page.
        s.stroke([(60, 150), (120, 150), (200, 152), (280, 150), (340, 150)])
        painted = shows(s, "after a stroke")
        for x in (60, 120, 200, 280, 340):
            assert max(pixel(painted, x, 150)) < 64, (x, pixel(painted, x, 150))
        assert pixel(painted, 200, 60) == (255, 255, 255)
        assert pixel(painted, 30, 150) == (255, 255, 255)

        # Undo and redo from the keyboard.
        s.keys("ctrl+z")
        assert shows(s, "after undo") == blank
        s.keys("ctrl+shift+z")
        assert shows(s, "after redo") == painted

        # A blend-mode change shows: black in Screen mode over white leaves white.
        s.cmd("layer-mode 1 Screen")
        screened = shows(s, "after the blend-mode change")
        assert pixel(screened, 200, 150) == (255, 255, 255)
        s.cmd("layer-mode 1 Normal")
        assert shows(s, "back to Normal") == painted

        # An effect from the menu's catalogue applies to the current layer and undoes as one step.
        s.cmd("select-layer 0")
        s.cmd("effect Negative")
        inverted = shows(s, "after the effect")
        assert pixel(inverted, 200, 60) == (0, 0, 0), pixel(inverted, 200, 60)
        s.keys("ctrl+z")
        assert shows(s, "after undoing the effect") == painted

        # A layered OpenRaster round trip keeps the layers and the picture.
        s.cmd("add-layer")
        s.cmd("layer-mode 2 Multiply")
        s.stroke([(100, 60), (300, 240)])
        layered = shows(s, "three layers")
        layers = s.cmd("layers")
        assert layers.startswith("3 "), layers
        ora = os.path.join(work, "page.ora")
        s.cmd("save " + ora)
        s.cmd("new 200 100")
        s.cmd("open " + ora)
        s.cmd("zoom-one")
        assert s.cmd("layers") == layers
        assert near(shows(s, "the page opened again"), layered)

        # A studio ended by the system copies its unsaved page and offers it at the next start...
        s.stroke([(50, 50), (350, 250)])
        crossed = shows(s, "a stroke before the end")
        s.stop(signal.SIGTERM)
        s = Studio(program, display, work, recovery, autosave=1)
        s.wait_for("recovery offered")
        s.cmd("answer-recovery yes")
        s.wait_for("recovered")
        s.cmd("zoom-one")
        assert near(shows(s, "the page recovered after the end"), crossed)

        # ... and so does one that is killed outright, from its last timed copy.
        s.stroke([(50, 250), (350, 50)])
        crossed_twice = shows(s, "a stroke before the crash")
        time.sleep(2.5)  # at least one timed copy
        s.stop(signal.SIGKILL)
        s = Studio(program, display, work, recovery)
        s.wait_for("recovery offered")
        s.cmd("answer-recovery yes")
        s.wait_for("recovered")
        s.cmd("zoom-one")
        assert near(shows(s, "the page recovered after the crash"), crossed_twice)
        s.cmd("quit")  # quitting on purpose (from the pipe: without asking) drops the copy
        s.proc.wait(timeout=20)
        assert not os.path.exists(os.path.join(recovery, "recovery.ora"))
        print("orvstudio window: all checks passed")
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
