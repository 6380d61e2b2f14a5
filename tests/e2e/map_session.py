"""The world map in the real program from a first start, through scene dumps and real input:
the privacy notice, the intro, a marker tapped, the easy difficulty chosen, the tutorial
followed, the puzzle solved piece by piece from the tray, the map showing the star, the wheel
zooming, and a restart that keeps all of it. With a third argument, the screenshots looked at
are kept there."""

import os
import shutil
import sys
import tempfile

from session import Session, SessionError


def check(condition, message):
    if not condition:
        sys.exit("FAILED: " + message)


def root_info(scene):
    return scene.data["nodes"][0]["info"]


def the_map(scene):
    return scene.one(type="WorldMap")


def on_screen(scene, node, margin=40):
    x, y, w, h = node["box"]
    width, height = scene.window
    return margin < x and x + w < width - margin and 120 < y and y + h < height - 120


def playable_marker(scene):
    for node in scene.find(type="WorldMapPuzzle"):
        if node["info"]["kind"] == "normal" and on_screen(scene, node):
            return node
    return None


def view_of(scene):
    views = scene.find(type="JigsawPuzzleView")
    return views[0] if views else None


def board_tile(scene, piece):
    for node in scene.find(type="PuzzleTile", visible=None):
        if node["info"]["tile"] == piece:
            return node
    return None


def tray_cells(scene):
    return [n for n in scene.find(type="PuzzleListCell") if n["visible"]]


def drop_from_tray(s, scene, cell, target):
    """Lifts the piece out of the tray and lets it go with its centre on the target cell."""
    x, y, w, h = cell["box"]
    tx, ty, tw, th = target["box"]
    scale = scene.window[0] / 720.0
    # The piece rides 30 points above the finger, its bottom edge there.
    lift = (30.0 + h / scale / 2.0) * scale
    start = (x + w / 2, y + h / 2)
    end = (tx + tw / 2, ty + th / 2 + lift)
    s.down(start)
    s.move((start[0], start[1] - 40 * scale))
    s.move((start[0], start[1] - 80 * scale))
    for i in range(1, 9):
        s.move((start[0] + (end[0] - start[0]) * i / 8, start[1] - 80 * scale +
                (end[1] - start[1] + 80 * scale) * i / 8))
    s.up(end)
    s.wait(20)


def board_centre_tile(scene):
    tiles = scene.find(type="PuzzleTile")
    x0 = min(t["box"][0] for t in tiles)
    y0 = min(t["box"][1] for t in tiles)
    x1 = max(t["box"][0] + t["box"][2] for t in tiles)
    y1 = max(t["box"][1] + t["box"][3] for t in tiles)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return min(tiles, key=lambda t: abs(t["box"][0] + t["box"][2] / 2 - cx) +
               abs(t["box"][1] + t["box"][3] / 2 - cy))


def follow_tutorial(s):
    """Does what each tutorial step asks until none is shown: a piece from the tray onto the
    board's centre, a swipe along the tray, then a tap on the tip."""
    done = 0
    for _ in range(12):
        scene = s.dump()
        tutorials = scene.find(type="TutorialView")
        if not tutorials:
            return done
        focus = [float(v) for v in tutorials[0]["info"]["focus"]]
        cells = tray_cells(scene)
        if focus[2] > 0 and done == 0 and cells:
            drop_from_tray(s, scene, cells[0], board_centre_tile(scene))
            done = 1
        elif focus[2] > 0:
            tray = scene.one(type="PuzzleListView")
            x, y, w, h = tray["box"]
            s.drag((x + w * 0.7, y + h / 2), (x + w * 0.2, y + h / 2), steps=10)
            s.wait(40)
            done = 2
        else:
            width, height = scene.window
            s.tap((width / 2, height / 2))
            s.wait(30)
            done = 3
    raise SessionError("the tutorial did not end")


def solve(s):
    """Takes every piece from the tray to its own cell, puts right what lies on a wrong cell,
    and stops once the view reports the puzzle cleared."""
    for _ in range(120):
        scene = s.dump()
        view = view_of(scene)
        check(view is not None, "the puzzle view went away before it was solved")
        if view["info"]["state"] == "cleared":
            return scene
        cells = tray_cells(scene)
        if cells:
            piece = cells[0]["info"]["piece"]
            target = board_tile(scene, piece)
            check(target is not None, "no cell for piece %s" % piece)
            drop_from_tray(s, scene, cells[0], target)
            continue
        wrong = [t for t in scene.find(type="PuzzleTile", visible=None)
                 if t["info"]["piece"] not in (0, t["info"]["tile"])]
        if wrong:
            drop_from_tray(s, scene, wrong[0], board_tile(scene, wrong[0]["info"]["piece"]))
            continue
        s.wait(20)
    raise SessionError("the puzzle was not solved")


def main():
    program, resources = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else None
    work = tempfile.mkdtemp(prefix="tessaroam-map-")
    data_dir = os.path.join(work, "data")
    shot_dir = shots or os.path.join(work, "shots")
    os.makedirs(shot_dir, exist_ok=True)
    try:
        with Session(program, resources, data_dir, size=(360, 640)) as s:
            s.wait(260)
            scene = s.dump()
            ok = scene.find(type="Label", text="OK")
            check(ok, "the privacy notice is shown on the first start")
            s.screenshot(os.path.join(shot_dir, "consent-notice.png"))
            s.tap(ok[0])
            s.wait(10)
            scene = s.dump()
            check(not scene.find(type="Label", text="OK"), "the notice goes with OK")
            check(root_info(scene).get("intro") is True, "the title and prompt wait for a touch")
            check(scene.find(tag=100) and scene.find(tag=101, visible=None), "title and prompt")

            marker = playable_marker(scene)
            check(marker is not None, "a normal marker is on screen")
            puzzle = marker["info"]["puzzle"]
            check(marker["info"]["grey"] and marker["info"]["stars"] == 0, "an unplayed marker")
            s.tap(marker)
            s.wait(40)
            scene = s.dump()
            check(root_info(scene).get("intro") is False, "the first touch ends the intro")
            check(abs(the_map(scene)["info"]["scale"] - 1.58) < 0.01, "the map zoomed onto it")
            cards = [n for n in scene.find() if n["info"].get("popup_type") == "DIFFICULTY_SELECT"]
            check(cards and cards[0]["info"]["puzzle"] == puzzle, "its difficulty card is up")
            s.screenshot(os.path.join(shot_dir, "difficulty-popup.png"))
            easy = [n for n in scene.find(type="ImageView") if n["texture"].endswith("main_btn_easy.png")]
            check(easy, "the easy button")
            s.tap(easy[0])
            s.wait(60)
            scene = s.dump()
            view = view_of(scene)
            check(view is not None and view["info"]["puzzle"] == puzzle, "the puzzle view opened")
            check(not scene.find(tag=103), "no settings button over the puzzle")

            follow_tutorial(s)
            scene = solve(s)
            s.wait(200)
            scene = s.dump()
            check(view_of(scene)["info"]["state"] == "cleared", "the puzzle is cleared")
            s.screenshot(os.path.join(shot_dir, "puzzle-cleared.png"))
            good = scene.find(name="goodjob")
            check(good, "the good-job button")
            s.tap(good[0])
            s.wait(60)
            scene = s.dump()
            check(view_of(scene) is None, "back on the map")
            solved = [n for n in scene.find(type="WorldMapPuzzle", visible=None)
                      if n["info"]["puzzle"] == puzzle][0]
            check(solved["info"]["stars"] == 1 and solved["info"]["star_shown"], "its star shows")
            check(not solved["info"]["grey"] and solved["info"]["latest"], "coloured, airplane")
            check(scene.find(tag=103), "the settings button is back")
            videos = [n for n in scene.find(type="WorldMapPuzzle", visible=None)
                      if n["info"]["kind"] == "view_ads"]
            check(videos, "video puzzles show as themselves once a puzzle was played")
            s.screenshot(os.path.join(shot_dir, "map-after-clear.png"))

            before = the_map(scene)["info"]["scale"]
            s.wheel((180, 320), -6)
            s.wait(5)
            scene = s.dump()
            check(the_map(scene)["info"]["scale"] < before, "the wheel zooms out")
            s.screenshot(os.path.join(shot_dir, "map-zoomed-out.png"))
            s.wheel((180, 320), 14)
            s.wait(5)
            check(the_map(s.dump())["info"]["scale"] > 3.0, "and in")
            s.screenshot(os.path.join(shot_dir, "map-zoomed-in.png"))
            s.quit()

        with Session(program, resources, data_dir, size=(360, 640)) as s:
            s.wait(260)
            scene = s.dump()
            check(not scene.find(type="Label", text="OK"), "the notice is not shown again")
            solved = [n for n in scene.find(type="WorldMapPuzzle", visible=None)
                      if n["info"]["puzzle"] == puzzle][0]
            check(solved["info"]["stars"] == 1 and solved["info"]["latest"], "kept across a restart")
            check([n for n in scene.find(type="WorldMapPuzzle", visible=None)
                   if n["info"]["kind"] == "view_ads"], "video puzzles stay themselves")
            s.quit()
    finally:
        if not shots:
            shutil.rmtree(work, ignore_errors=True)
    print("map session: ok")


if __name__ == "__main__":
    main()
