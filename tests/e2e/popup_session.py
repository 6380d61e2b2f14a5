"""The common popups in the real program, found and tapped through scene dumps at a phone's and a
tablet's window size: the settings popup from the main scene's button (its toggles stick across
a restart), the exit question on the back key (stay, then exit ends the program) and the credits
from the title's marker. With a third argument, the screenshots looked at are kept there."""

import os
import sys
import tempfile

from session import Session, SessionError


def check(condition, message):
    if not condition:
        sys.exit("FAILED: " + message)


def popups(scene, kind):
    return [n for n in scene.find(visible=None) if n["info"].get("popup_type") == kind]


def accept_consent(s):
    scene = s.dump()
    ok = scene.find(type="Label", text="OK")
    if ok:
        s.tap(ok[0])
        s.wait(10)


def open_settings(s):
    """Ends the intro with a touch on the map, then taps the settings button."""
    scene = s.dump()
    if scene.data["nodes"][0]["info"].get("intro"):
        width, height = scene.window
        s.tap((width / 2, height / 2))
        s.wait(40)
        scene = s.dump()
    s.tap(scene.one(tag=103))
    s.wait(30)
    scene = s.dump()
    setting = popups(scene, "SETTING")
    check(len(setting) == 1 and setting[0]["info"]["popup_state"] == "shown",
          f"the settings popup is shown: {setting}")
    return scene, setting[0]


def toggles(scene, popup):
    found = sorted(scene.find(type="QXToggleButton", parent=popup), key=lambda n: n["box"][0])
    check(len(found) == 2, f"two toggles in the settings popup: {found}")
    return found  # effects (left), music


def inside(inner, outer):
    x, y, w, h = inner["box"]
    ox, oy, ow, oh = outer["box"]
    return x >= ox - 1 and y >= oy - 1 and x + w <= ox + ow + 1 and y + h <= oy + oh + 1


def play(program, resources, size, shots, work):
    tag = f"{size[0]}x{size[1]}"
    data_dir = os.path.join(work, "data-" + tag)
    shot = lambda name: os.path.join(shots, f"issue10-popup-{name}_{tag}.png")

    with Session(program, resources, data_dir, size=size) as s:
        s.seconds(4.2)
        accept_consent(s)
        # The credits open from the title's marker while the intro is on.
        s.tap(s.dump().one(tag=102))
        s.seconds(0.5)
        s.screenshot(shot("credits"))
        scene = s.dump()
        credit = popups(scene, "CREDIT")
        check(len(credit) == 1, "the credits popup is open")
        names = [n for n in scene.find(type="Label", parent=credit[0]) if n["text"]]
        check(len(names) == 10, f"five roles and five names: {[n['text'] for n in names]}")
        width, height = scene.window
        for label in names:
            x, y, w, h = label["box"]
            check(x >= 0 and x + w <= width, f"{label['text']} fits the window: {label['box']}")
        s.tap((width / 2, height / 2))
        s.wait(5)
        check(not popups(s.dump(), "CREDIT"), "a tap closes the credits")

        scene, setting = open_settings(s)
        s.screenshot(shot("settings"))
        effects, music = toggles(scene, setting)
        check(effects["info"]["selected"] and music["info"]["selected"], "sound is on at first")
        s.tap(effects)
        s.wait(5)
        check(not toggles(s.dump(), setting)[0]["info"]["selected"], "effects switched off")
        # A tap outside the panel closes the popup.
        s.tap((5, height - 5))
        s.wait(30)
        check(not popups(s.dump(), "SETTING"), "a tap outside closed the settings")

        s.back()
        s.wait(30)
        scene = s.dump()
        question = popups(scene, "EXIT_APP")
        check(len(question) == 1, "the back key asks before leaving")
        s.screenshot(shot("exit"))
        buttons = sorted(scene.find(type="QXButton", parent=question[0]), key=lambda n: n["box"][0])
        check(len(buttons) == 2, f"exit and stay: {buttons}")
        s.tap(buttons[1])  # stay, on the right
        s.wait(30)
        check(not popups(s.dump(), "EXIT_APP"), "stay returns to the game")
        check(s.quit() == 0, s.errors())

    # A restart finds the effects still off, and leaving through the question ends the program.
    with Session(program, resources, data_dir, size=size) as s:
        s.seconds(4.2)
        scene, setting = open_settings(s)
        effects, music = toggles(scene, setting)
        check(not effects["info"]["selected"] and music["info"]["selected"],
              "the effects stay off after a restart, the music on")
        s.back()
        s.wait(30)
        s.back()
        s.wait(30)
        scene = s.dump()
        question = popups(scene, "EXIT_APP")
        check(len(question) == 1, "the exit question after the settings closed on the back key")
        buttons = sorted(scene.find(type="QXButton", parent=question[0]), key=lambda n: n["box"][0])
        s.tap(buttons[0])  # exit
        s.wait(5)
        try:
            s.dump()
            sys.exit("FAILED: the exit button ends the program")
        except SessionError:
            pass
        check(s.process.wait(timeout=60) == 0, "the program ended normally: " + s.errors())


def main():
    program, resources = sys.argv[1], sys.argv[2]
    keep = sys.argv[3] if len(sys.argv) > 3 else None
    with tempfile.TemporaryDirectory(prefix="tessaroam-e2e-") as work:
        shots = keep or work
        for size in ((720, 1280), (1536, 2048)):
            play(program, resources, size, shots, work)
    print("popup session: credits, settings across a restart and the exit question as expected")


if __name__ == "__main__":
    main()
