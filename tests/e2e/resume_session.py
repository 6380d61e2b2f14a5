"""An unfinished board in the real program, through scene dumps and real input: a puzzle half
done is left through the pause popup and found as it was (cell by cell, tray in order) when it
is opened again, after a restart at another window size, and after the program is killed in
the middle of a drop; the map's marker wears a progress ring and the difficulty card a
"continue" badge meanwhile; a retry throws its board away; and the puzzle is finished from
where it stopped, after which it opens fresh. With a third argument, the screenshots looked at
are kept there."""

import os
import random
import shutil
import sys
import tempfile
import time

from session import Session, SessionError, centre
import map_session as play


def check(condition, message):
    if not condition:
        sys.exit("FAILED: " + message)


def marker_of(scene, puzzle):
    return [n for n in scene.find(type="WorldMapPuzzle", visible=None)
            if n["info"]["puzzle"] == puzzle][0]


def board_of(scene):
    """(the piece on every cell by tile number, the tray's pieces from its left end)."""
    cells = {t["info"]["tile"]: t["info"]["piece"]
             for t in scene.find(type="PuzzleTile", visible=None)}
    tray = [c["info"]["piece"] for c in
            sorted(scene.find(type="PuzzleListCell", visible=None), key=lambda c: c["box"][0])]
    return cells, tray


def card_button(scene, difficulty):
    images = [n for n in scene.find(type="ImageView")
              if n["texture"].endswith(f"main_btn_{difficulty}.png")]
    check(images, f"the {difficulty} button on the card")
    return images[0]


def badges(scene):
    return {b["info"]["difficulty"]: b["info"]["keptShare"]
            for b in scene.find(type="KeptBoardBadge")}


def open_card(s, scene, puzzle):
    s.tap(marker_of(scene, puzzle))
    s.wait(40)
    scene = s.dump()
    cards = [n for n in scene.find() if n["info"].get("popup_type") == "DIFFICULTY_SELECT"]
    check(cards and cards[0]["info"]["puzzle"] == puzzle, "the difficulty card is up")
    return scene


def choose(s, scene, difficulty):
    s.tap(card_button(scene, difficulty))
    s.wait(60)
    scene = s.dump()
    check(play.view_of(scene) is not None, f"the puzzle view opened at {difficulty}")
    return scene


def pause_then(s, button):
    """The pause button, then one of the pause popup's buttons ("map" or "retry")."""
    s.tap(s.dump().one(type="QXButton", name="pause"))
    s.wait(30)
    s.tap(s.dump().one(type="QXButton", name=button))
    s.wait(60)
    return s.dump()


def place_from_tray(s, scene, count):
    """Takes the leftmost tray piece to its own cell, `count` times."""
    for _ in range(count):
        cells = sorted(play.tray_cells(scene), key=lambda c: c["box"][0])
        cell = cells[0]
        play.drop_from_tray(s, scene, cell, play.board_tile(scene, cell["info"]["piece"]))
        scene = s.dump()
    return scene


def follow_tutorial(s):
    """Does what each step of the first play's tutorial asks, by the step the view reports: a
    piece from the tray to its cell, a swipe along the tray, a tap on the tip."""
    seen = False
    for _ in range(40):
        scene = s.dump()
        step = play.view_of(scene)["info"].get("tutorial", 0)
        if step == 0:
            if seen:
                return scene
            s.wait(10)
            continue
        seen = True
        if step == 1:
            place_from_tray(s, scene, 1)
        elif step == 2:
            x, y = centre(scene.one(type="PuzzleListView"))
            width = scene.one(type="PuzzleListView")["box"][2]
            # Pulled rightwards at its start, the strip bounces back to where it was.
            s.drag((x, y), (x + width / 4, y), steps=6)
            s.seconds(1.0)
        else:
            s.tap(centre(play.view_of(scene)))
            s.wait(12)
    raise SessionError("the tutorial did not end")


def place_on_wrong_cell(s, scene):
    """The leftmost tray piece onto an empty cell that is not its own."""
    cell = sorted(play.tray_cells(scene), key=lambda c: c["box"][0])[0]
    holes = [t for t in scene.find(type="PuzzleTile", visible=None)
             if t["info"]["piece"] == 0 and t["info"]["tile"] != cell["info"]["piece"]]
    check(holes, "an empty cell for a misplaced piece")
    play.drop_from_tray(s, scene, cell, holes[0])
    return s.dump()


def finish(s):
    """Every piece to its own cell: tray pieces lifted out, wrong board pieces swapped home."""
    for _ in range(200):
        scene = s.dump()
        view = play.view_of(scene)
        check(view is not None, "the view stays until the puzzle is solved")
        if view["info"]["state"] == "cleared":
            return scene
        wrong = [t for t in scene.find(type="PuzzleTile", visible=None)
                 if t["info"]["piece"] not in (0, t["info"]["tile"])]
        if wrong:
            # A board piece rides centred on the finger.
            s.drag(wrong[0], play.board_tile(scene, wrong[0]["info"]["piece"]), steps=10)
            s.wait(20)
            continue
        cells = sorted(play.tray_cells(scene), key=lambda c: c["box"][0])
        check(cells, "pieces are left in the tray")
        play.drop_from_tray(s, scene, cells[0], play.board_tile(scene, cells[0]["info"]["piece"]))
    raise SessionError("the puzzle was not finished")


def main():
    program, resources = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else None
    work = tempfile.mkdtemp(prefix="tessaroam-resume-")
    data_dir = os.path.join(work, "data")
    shot_dir = shots or os.path.join(work, "shots")
    os.makedirs(shot_dir, exist_ok=True)
    try:
        # ---- half a board, left through the pause popup and opened again -------------------
        with Session(program, resources, data_dir, size=(360, 640)) as s:
            scene = play.the_main_scene(s)
            s.tap(scene.find(type="Label", text="OK")[0])
            s.wait(10)
            scene = s.dump()
            marker = play.playable_marker(scene)
            check(marker is not None, "a normal marker is on screen")
            puzzle = marker["info"]["puzzle"]
            check("keptShare" not in marker["info"], "no ring before anything was played")
            scene = choose(s, open_card(s, scene, puzzle), "normal")
            check(badges(scene) == {}, "no badge on a card of a puzzle never played")
            # The first play's tutorial has a piece dropped; one more goes to its own cell and
            # one to a cell where it does not belong.
            scene = place_from_tray(s, follow_tutorial(s), 1)
            scene = place_on_wrong_cell(s, scene)
            info = play.view_of(scene)["info"]
            check(info["resumed"] is False and "keptShare" in info, f"kept as it is played: {info}")
            left = board_of(scene)
            share = info["keptShare"]

            scene = pause_then(s, "map")
            check(play.view_of(scene) is None, "back on the map")
            check(marker_of(scene, puzzle)["info"].get("keptShare") == share,
                  "the marker rings the kept share")
            scene = open_card(s, scene, puzzle)
            check(badges(scene) == {"normal": share}, f"continue on normal: {badges(scene)}")
            scene = choose(s, scene, "normal")
            info = play.view_of(scene)["info"]
            check(info["resumed"] is True, f"the board is resumed: {info}")
            check(board_of(scene) == left, "the same cells hold the same pieces, the tray its order")
            check(not scene.find(type="TutorialView"), "no tutorial over a resumed board")
            check(s.quit() == 0, "the program ends cleanly:\n" + s.errors())

        # ---- a restart at another size, and a kill in the middle of a drop ----------------
        with Session(program, resources, data_dir, size=(720, 1280)) as s:
            scene = play.the_main_scene(s)
            check(marker_of(scene, puzzle)["info"].get("keptShare") == share, "ring after restart")
            s.screenshot(os.path.join(shot_dir, "resume-map-ring.png"))
            s.wheel(marker_of(scene, puzzle), 10)
            s.wait(5)
            scene = s.dump()
            s.screenshot(os.path.join(shot_dir, "resume-map-ring-zoomed.png"))
            scene = open_card(s, scene, puzzle)
            check(badges(scene) == {"normal": share}, "the badge after a restart")
            s.screenshot(os.path.join(shot_dir, "resume-continue-badge.png"))
            scene = choose(s, scene, "normal")
            check(play.view_of(scene)["info"]["resumed"] is True, "resumed after a restart")
            check(board_of(scene) == left, "the same board after a restart")
            s.screenshot(os.path.join(shot_dir, "resume-board-resumed.png"))

            cell = sorted(play.tray_cells(scene), key=lambda c: c["box"][0])[0]
            piece = cell["info"]["piece"]
            after = ({**left[0], piece: piece}, [p for p in left[1] if p != piece])
            play.drop_from_tray(s, scene, cell, play.board_tile(scene, piece))
            s._send()  # the drop runs while the test sleeps a moment, then the kill comes
            time.sleep(random.uniform(0.0, 0.08))
            s.process.kill()
            s.process.wait()

        # ---- the board comes back whole; a retry elsewhere; finished from where it stopped --
        with Session(program, resources, data_dir, size=(360, 640)) as s:
            scene = play.the_main_scene(s)
            scene = choose(s, open_card(s, scene, puzzle), "normal")
            check(play.view_of(scene)["info"]["resumed"] is True, "resumed after the kill")
            found = board_of(scene)
            check(found in (left, after),
                  f"after the kill the board is the one before the drop or after it: {found}")
            scene = pause_then(s, "map")

            # Another difficulty keeps its own board; a retry throws it away.
            scene = choose(s, open_card(s, scene, puzzle), "easy")
            check(play.view_of(scene)["info"]["resumed"] is False, "easy starts fresh")
            place_from_tray(s, scene, 1)
            scene = pause_then(s, "map")
            scene = open_card(s, scene, puzzle)
            check(set(badges(scene)) == {"easy", "normal"}, f"two kept boards: {badges(scene)}")
            scene = choose(s, scene, "easy")
            scene = pause_then(s, "retry")
            check(play.view_of(scene)["info"]["resumed"] is False, "retry deals again")
            scene = pause_then(s, "map")
            scene = open_card(s, scene, puzzle)
            check(set(badges(scene)) == {"normal"}, f"retry discarded easy: {badges(scene)}")

            scene = choose(s, scene, "normal")
            check(board_of(scene) == found, "normal is still as it was left")
            finish(s)
            s.wait(200)
            scene = s.dump()
            s.tap(scene.find(name="goodjob")[0])
            s.wait(60)
            scene = s.dump()
            solved = marker_of(scene, puzzle)
            check(solved["info"]["stars"] == 2, "cleared on normal")
            check("keptShare" not in solved["info"], "no ring once the board is finished")
            scene = open_card(s, scene, puzzle)
            check(badges(scene) == {}, "no badge once the board is finished")
            scene = choose(s, scene, "normal")
            info = play.view_of(scene)["info"]
            check(info["resumed"] is False and "keptShare" not in info, "a cleared puzzle opens fresh")
            check(s.quit() == 0, "the program ends cleanly:\n" + s.errors())
    finally:
        if not shots:
            shutil.rmtree(work, ignore_errors=True)
    print("resume session: ok")


if __name__ == "__main__":
    try:
        main()
    except SessionError as error:
        sys.exit(f"FAILED: {error}")
