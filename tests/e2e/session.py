"""A conversation with the real program for end-to-end tests.

The program runs offscreen with `--script -`: it reads its input script from a pipe as the test
writes it, and a headless run that has nothing left to do waits for the next line. The test asks
for a scene dump, finds what to tap in it, and sends the next input:

    with Session(program, resources, data_dir, size=(720, 1280)) as s:
        s.wait(240)                              # let the splash pass
        scene = s.dump()
        button = scene.one(type="QXButton", name="setting")
        s.tap(button)
        s.wait(30)
        assert s.dump().find(type="SettingPopup")

Frames are stepped at the fixed 1/60 s, so a conversation replays exactly. Every input goes at
the session's next frame (`frame`), which then advances: a tap takes one frame, `wait(n)` n
frames, a drag its steps. Lines are collected and written in one piece when the test needs an
answer (dump, screenshot, quit), so the program always has the whole batch before it runs it.
"""

import json
import os
import subprocess
import tempfile
import time

FRAME = 1 / 60


class SessionError(Exception):
    pass


class Dump:
    """One scene dump: {"frame", "scene", "transition", "window", "nodes"}."""

    def __init__(self, data):
        self.data = data
        self.frame = data["frame"]
        self.scene = data["scene"]
        self.transition = data["transition"]
        self.window = data["window"]
        self.nodes = data["nodes"]

    def find(self, type=None, name=None, text=None, tag=None, texture=None, visible=True,
             info=None, parent=None):
        """Nodes matching every given field. `info` is a dict of facts that must all match;
        `texture` matches the end of the resource path; `visible=None` takes hidden ones too;
        `parent` is a node (or id) whose subtree they must be in."""
        root = None if parent is None else (parent["id"] if isinstance(parent, dict) else parent)
        found = []
        for node in self.nodes:
            if type is not None and node["type"] != type:
                continue
            if name is not None and node["name"] != name:
                continue
            if text is not None and node["text"] != text:
                continue
            if tag is not None and node["tag"] != tag:
                continue
            if texture is not None and not node["texture"].endswith(texture):
                continue
            if visible is not None and node["visible"] != visible:
                continue
            if info and any(node["info"].get(k) != v for k, v in info.items()):
                continue
            if root is not None and not self.is_inside(node, root):
                continue
            found.append(node)
        return found

    def one(self, **criteria):
        """The single node matching; an error naming the criteria otherwise."""
        found = self.find(**criteria)
        if len(found) != 1:
            raise SessionError(f"expected one node with {criteria}, found {len(found)} "
                               f"in the dump of frame {self.frame} ({self.scene})")
        return found[0]

    def node(self, node_id):
        return self.nodes[node_id]

    def parent_of(self, node):
        return None if node["parent"] < 0 else self.nodes[node["parent"]]

    def is_inside(self, node, ancestor_id):
        while node is not None:
            if node["id"] == ancestor_id:
                return True
            node = self.parent_of(node)
        return False

    def children(self, node):
        return [n for n in self.nodes if n["parent"] == node["id"]]


def centre(target):
    """A node's box centre, or an (x, y) pair as it is."""
    if isinstance(target, dict):
        x, y, w, h = target["box"]
        return (x + w / 2, y + h / 2)
    return tuple(target)


class Session:
    def __init__(self, program, resources, data_dir, size=(720, 1280), args=(), env=None,
                 timeout=120):
        self.program = program
        self.work = tempfile.mkdtemp(prefix="tessaroam-session-")
        self.timeout = timeout
        self.frame = 0
        self.batch = []
        self.dumps = 0
        self.stderr_path = os.path.join(self.work, "stderr.txt")
        environment = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        if env:
            environment.update(env)
        # No size: the window the program chooses (the remembered one); no resources: the ones
        # the program finds from its own location (an installed program).
        command = [program, "--headless", "--script", "-"]
        if size:
            command += ["--size", f"{size[0]}x{size[1]}"]
        if resources:
            command += ["--resources", resources]
        if data_dir:
            command += ["--data-dir", data_dir]
        command += list(args)
        # Without adverts unless a session asks for them: a balloon or an interstitial would
        # cover what the other sessions play (the advert session sets its own).
        if "--ads" not in args:
            command += ["--ads", "fill=0"]
        self.stderr = open(self.stderr_path, "w")
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                        stderr=self.stderr, env=environment, text=True)

    # ---- input, at the session's next frame -------------------------------------------------
    def at(self, line, frames=0):
        """A raw script step at the next frame; the session then moves on by `frames`."""
        self.batch.append(f"at {self.frame} {line}")
        self.frame += frames

    def tap(self, target):
        x, y = centre(target)
        self.at(f"tap {x:.2f} {y:.2f}", frames=1)

    def down(self, target):
        x, y = centre(target)
        self.at(f"down {x:.2f} {y:.2f}", frames=1)

    def move(self, target):
        x, y = centre(target)
        self.at(f"move {x:.2f} {y:.2f}", frames=1)

    def up(self, target):
        x, y = centre(target)
        self.at(f"up {x:.2f} {y:.2f}", frames=1)

    def drag(self, start, end, steps=10):
        """Finger down on `start`, `steps` moves to `end` one frame apart, lifted there."""
        (x0, y0), (x1, y1) = centre(start), centre(end)
        self.down((x0, y0))
        for i in range(1, steps + 1):
            self.move((x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps))
        self.up((x1, y1))

    def wheel(self, target, steps):
        x, y = centre(target)
        self.at(f"wheel {x:.2f} {y:.2f} {int(steps)}", frames=1)

    def back(self):
        self.at("key back", frames=1)

    def wait(self, frames=1):
        self.frame += frames

    def seconds(self, seconds):
        self.wait(int(round(seconds / FRAME)))

    # ---- answers ----------------------------------------------------------------------------
    def dump(self):
        """The scene after every input so far, at the next frame (which it takes)."""
        self.dumps += 1
        path = os.path.join(self.work, f"dump-{self.dumps}.json")
        self.at(f"dump {path}", frames=1)
        self._send()
        self._wait_for(path)
        with open(path) as f:
            return Dump(json.load(f))

    def screenshot(self, path):
        """A PNG of the next frame; returns once it is written."""
        if os.path.exists(path):
            os.remove(path)
        self.at(f"screenshot {path}", frames=1)
        # The dump after it proves the screenshot's frame has finished.
        self.dump()
        return path

    def quit(self):
        """Runs what is queued, ends the program and returns its exit code."""
        self.batch.append("quit")
        self._send()
        self.process.stdin.close()
        try:
            code = self.process.wait(timeout=self.timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise SessionError("the program did not end after 'quit'")
        self.stderr.close()
        return code

    def errors(self):
        """What the program wrote to its standard error so far."""
        if not self.stderr.closed:
            self.stderr.flush()
        with open(self.stderr_path) as f:
            return f.read()

    def close(self):
        if self.process.poll() is None:
            try:
                self.quit()
            except (SessionError, BrokenPipeError, OSError):
                self.process.kill()
                self.process.wait()
        if not self.stderr.closed:
            self.stderr.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _send(self):
        if not self.batch:
            return
        text = "\n".join(self.batch) + "\n"
        self.batch = []
        try:
            # One write: the program reads the whole batch before it runs any of it.
            self.process.stdin.write(text)
            self.process.stdin.flush()
        except BrokenPipeError:
            raise SessionError("the program has ended:\n" + self.errors())

    def _wait_for(self, path):
        deadline = time.monotonic() + self.timeout
        while not os.path.exists(path):
            if self.process.poll() is not None:
                raise SessionError(f"the program ended ({self.process.returncode}) before "
                                   f"writing {path}:\n" + self.errors())
            if time.monotonic() > deadline:
                raise SessionError(f"no {path} after {self.timeout} s")
            time.sleep(0.005)
