"""Talks to the real program through `--script -` and its scene dumps: the dump's format, a tap
found from the dump at two window sizes, the wheel, the game's first screens, and the ways a
conversation fails."""

import os
import subprocess
import sys
import tempfile

from session import Session, SessionError, centre

NODE_KEYS = {"id", "parent", "type", "name", "tag", "visible", "box", "texture", "text", "info"}


def check(condition, message):
    if not condition:
        sys.exit("FAILED: " + message)


def check_format(scene, size):
    check(set(scene.data) == {"frame", "scene", "transition", "window", "render", "nodes"},
          f"top-level keys: {sorted(scene.data)}")
    check(scene.window == list(size), f"window {scene.window}")
    render = scene.data["render"]
    check(set(render) == {"drawCalls", "filledScreens", "textureMB"}, f"render keys: {sorted(render)}")
    check(render["drawCalls"] > 0 and render["filledScreens"] > 0, f"the frame drew: {render}")
    for i, node in enumerate(scene.nodes):
        check(set(node) == NODE_KEYS, f"node keys: {sorted(node)}")
        check(node["id"] == i, "ids are the positions in draw order")
        check(node["parent"] == -1 or 0 <= node["parent"] < len(scene.nodes), "parent ids exist")
    roots = [n for n in scene.nodes if n["parent"] == -1]
    check(roots and roots[0]["type"] == scene.scene, f"the scene is the first root: {roots}")
    check(roots[0]["box"] == [0, 0, size[0], size[1]], f"the scene fills the window: {roots}")
    for node in scene.nodes:
        parent = scene.parent_of(node)
        if parent is not None and not parent["visible"]:
            check(not node["visible"], "a hidden parent hides its children")


def showcase(program, resources, size):
    with Session(program, resources, None, size=size, args=["--showcase"]) as s:
        s.wait(5)
        scene = s.dump()
        check(scene.frame == 5 and scene.scene == "ShowcaseScene", f"{scene.frame} {scene.scene}")
        check_format(scene, size)
        button = scene.one(type="Button")
        check(button["info"] == {"enabled": True, "touchEnabled": True}, f"button {button}")
        check(scene.find(texture="images/main/main_btn_easy.png", type="Scale9Sprite"),
              "the button's picture names its resource")
        # The engine's button draws its normal picture; the pressed and disabled ones are hidden.
        pictures = scene.children(button)
        check([p["visible"] for p in pictures].count(True) == 1, f"pictures {pictures}")
        scene.one(type="Label", text="button: tap me")

        # The label sits below the button; tapping it does nothing, tapping the button counts.
        s.tap(scene.one(type="Label", text="button: tap me"))
        s.tap(button)
        s.tap(button)
        after = s.dump()
        check(after.frame == 9, f"the dump follows the taps at once: {after.frame}")
        after.one(type="Label", text="clicked 2 times")
        # The wheel is a pinch: a list view under it keeps its place, nothing breaks.
        s.wheel(after.one(type="ListView"), 3)
        s.wheel(after.one(type="ListView"), -3)
        s.dump()
        check(s.quit() == 0, "the conversation ends cleanly:\n" + s.errors())


def game(program, resources, work):
    data_dir = os.path.join(work, "data")
    with Session(program, resources, data_dir) as s:
        s.wait(30)
        splash = s.dump()
        check(splash.scene == "SplashScene", f"splash first: {splash.scene}")
        s.seconds(3.8)
        main = s.dump()
        check(main.scene == "MainScene" and not main.transition, f"then main: {main.scene}")
        check(s.quit() == 0, s.errors())


def failures(program, resources):
    # A frame that has run already cannot be asked for: the session fails, after what it ran.
    s = Session(program, resources, None, args=["--showcase"])
    s.wait(10)
    s.dump()
    s.batch.append("at 3 tap 10 10")
    code = s.quit()
    check(code == 1 and "frame 3 has run already" in s.errors(), f"{code}: {s.errors()}")
    # So does a line that does not parse.
    s = Session(program, resources, None, args=["--showcase"])
    s.batch.append("at 2 fly 1 2")
    code = s.quit()
    check(code == 1 and "unknown action 'fly'" in s.errors(), f"{code}: {s.errors()}")
    # A dump that cannot be written fails the run, as a screenshot does.
    s = Session(program, resources, None, args=["--showcase"])
    s.at("dump /nonexistent-dir/x.json")
    code = s.quit()
    check(code == 1 and "cannot write the scene dump" in s.errors(), f"{code}: {s.errors()}")
    # The end of the input ends a headless run once its last step has run.
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "d.json")
        result = subprocess.run(
            [program, "--headless", "--showcase", "--script", "-", "--resources", resources],
            input=f"at 20 dump {path}\n", env=env, capture_output=True, text=True, timeout=120)
        check(result.returncode == 0 and os.path.exists(path), result.stderr)
    try:
        s = Session(program, resources, None, args=["--showcase", "--no-such-option"])
        s.dump()
        sys.exit("FAILED: a program that ended is reported")
    except SessionError:
        pass


def main():
    program, resources = sys.argv[1], sys.argv[2]
    showcase(program, resources, (720, 1280))
    showcase(program, resources, (1536, 2048))
    with tempfile.TemporaryDirectory(prefix="tessaroam-e2e-") as work:
        game(program, resources, work)
    failures(program, resources)
    print("scene session: dumps, taps from the dump, wheel, game screens and failures as expected")


if __name__ == "__main__":
    main()
