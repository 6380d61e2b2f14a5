"""A scripted player that solves puzzles in the real program, offscreen, the way a person would:
it reads the scene dump to see which pieces wait in the tray and where their cells are, and
moves them with real finger input (down, move, up in window pixels). It plays one puzzle at
every difficulty in turn, with the first-play tutorial on the way, checks the clear sequence
and that the next start finds each clear in the stored progress.

Usage: puzzle_solver.py PROGRAM RESOURCES PUZZLES_JSON COLUMNSxROWS WIDTHxHEIGHT
(the puzzle is the first playable one of that grid in the content's puzzle list)."""

import json
import os
import struct
import sys
import tempfile

from session import Session, SessionError, centre

DIFFICULTIES = ["easy", "normal", "hard"]
# Splash (3.5 s) and the view's first 0.7 s, with a little to spare.
START_SECONDS = 4.4
# The tray lifts the piece this far above the finger, in design points.
DRAG_LIFT = 30
# Tray cells are 16 points larger than a board cell.
CELL_PADDING = 16


def check(condition, message):
    if not condition:
        sys.exit("FAILED: " + message)


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def empty_count(cells, difficulty):
    """Cells that start empty, counted in single precision as the game counts them."""
    if difficulty == "easy":
        return int(f32(cells * f32(0.33333334)))
    if difficulty == "normal":
        return int(f32(cells * f32(0.6666667)))
    return cells


def pick_puzzle(puzzles_json, grid):
    with open(puzzles_json) as f:
        puzzles = json.load(f)["puzzles"]
    for p in puzzles:
        if p["type"] == "normal" and p["grid"] == grid:
            return p["id"]
    sys.exit(f"FAILED: no playable {grid[0]} x {grid[1]} puzzle in {puzzles_json}")


def view_of(scene):
    return scene.one(type="JigsawPuzzleView")


def across(box, outer):
    """Whether the box lies within the outer one from left to right (tray cells may be a few
    pixels taller than the strip)."""
    return box[0] >= outer[0] - 0.5 and box[0] + box[2] <= outer[0] + outer[2] + 0.5


def finish_tutorial_step(s, scene):
    """Steps 2 and 3 of the first-play tutorial ask for a swipe of the tray and a tap."""
    step = view_of(scene)["info"]["tutorial"]
    if step == 2:
        tray = scene.one(type="PuzzleListView")
        x, y = centre(tray)
        # Pulling the strip rightwards at its start makes it bounce back to where it was.
        s.drag((x, y), (x + tray["box"][2] / 4, y), steps=6)
        s.seconds(1.0)
        return True
    if step == 3:
        s.tap(centre(scene.one(type="JigsawPuzzleView")))
        s.seconds(0.2)
        return True
    return False


def move_piece(s, cell, target, scale):
    """Takes the tray cell out by pulling it up, and lets it go with the piece over target."""
    cx, cy = centre(cell)
    cell_top = cell["box"][1]
    tx, ty = centre(target)
    piece_height = target["box"][3]
    # Window y grows downwards: the piece's centre sits lift + half its height above the finger.
    finger = (tx, ty + DRAG_LIFT * scale + piece_height / 2)
    s.down((cx, cy))
    s.move((cx, cell_top - 12 * scale))
    s.move(((cx + finger[0]) / 2, (cell_top + finger[1]) / 2))
    s.move(finger)
    s.up(finger)


def accept_privacy_notice(s):
    """The first start shows the privacy notice above everything; a player answers it first."""
    scene = s.dump()
    notices = scene.find(type="ConsentNoticeView")
    if not notices:
        return scene
    s.tap(scene.one(type="Label", text="OK", parent=notices[0]))
    s.seconds(0.2)
    scene = s.dump()
    check(not scene.find(type="ConsentNoticeView"), "the privacy notice is answered")
    return scene


def solve(s, puzzle_id, difficulty, cells_total, recorded_before, shots):
    scene = accept_privacy_notice(s)
    view = view_of(scene)
    info = view["info"]
    check(info["puzzle"] == puzzle_id and info["difficulty"] == difficulty,
          f"the view opened {info}")
    check(info["state"] == "playing", f"a new board is being played: {info}")
    check(info["recorded"] == recorded_before,
          f"the start finds the earlier clear in the stored progress: {info} vs {recorded_before}")
    tiles = scene.find(type="PuzzleTile", visible=None)
    check(len(tiles) == cells_total, f"{len(tiles)} cells for {cells_total}")
    tray_cells = scene.find(type="PuzzleListCell", visible=None)
    expected = empty_count(cells_total, difficulty)
    check(len(tray_cells) == expected, f"{len(tray_cells)} pieces in the tray, {expected} expected")
    empty = sorted(t["info"]["tile"] for t in tiles if t["info"]["piece"] == 0)
    check(sorted(c["info"]["piece"] for c in tray_cells) == empty,
          "the tray holds exactly the missing pieces")
    # Design points to window pixels, from a tray cell and a board cell of the same picture.
    scale = (tray_cells[0]["box"][2] - tiles[0]["box"][2]) / CELL_PADDING
    if shots:
        s.screenshot(shots + "-board.png")

    moves = 0
    while True:
        if finish_tutorial_step(s, scene):
            scene = s.dump()
            continue
        tray = scene.find(type="PuzzleListView", visible=None)[0]
        waiting = [c for c in scene.find(type="PuzzleListCell", visible=None)
                   if across(c["box"], tray["box"])]
        if not waiting:
            break
        cell = min(waiting, key=lambda c: c["box"][0])
        piece = cell["info"]["piece"]
        target = next(t for t in scene.find(type="PuzzleTile", visible=None)
                      if t["info"]["tile"] == piece)
        check(target["info"]["piece"] == 0, f"cell of piece {piece} is still empty")
        move_piece(s, cell, target, scale)
        moves += 1
        check(moves <= 2 * cells_total, "every drop lands: the tray does not empty")
        scene = s.dump()
        placed = next(t for t in scene.find(type="PuzzleTile", visible=None)
                      if t["info"]["tile"] == piece)
        check(placed["info"]["piece"] == piece, f"piece {piece} lies on its cell: {placed}")

    check(not scene.find(type="PuzzleListCell", visible=None), "the tray is empty")
    info = view_of(scene)["info"]
    check(info["state"] == "cleared", f"the last piece clears the puzzle: {info}")
    check(info["recorded"] == difficulty, f"the clear is recorded at once: {info}")
    # The clear sequence: grid lines fade, confetti at 1 s, the stamp at 1.5 s, the good-job
    # button up at 1.7 s.
    s.seconds(1.8)
    scene = s.dump()
    check(scene.find(type="SkeletonAnimation"), "the confetti plays")
    check(scene.find(texture="game_stamp_clear.png"), "the stamp is on the boarding pass")
    if shots:
        s.screenshot(shots + "-clear.png")
    good_job = scene.one(name="goodjob")
    s.tap(good_job)
    s.seconds(0.3)
    scene = s.dump()
    check(not scene.find(type="JigsawPuzzleView", visible=None), "good job closes the view")
    check(scene.scene == "MainScene", f"back on the map: {scene.scene}")


def main():
    program, resources, puzzles_json, grid_text, size_text = sys.argv[1:6]
    grid = [int(v) for v in grid_text.split("x")]
    size = tuple(int(v) for v in size_text.split("x"))
    shots = os.environ.get("TESSAROAM_SOLVER_SHOTS")
    puzzle_id = pick_puzzle(puzzles_json, grid)
    cells_total = grid[0] * grid[1]
    with tempfile.TemporaryDirectory(prefix="tessaroam-solver-") as work:
        data_dir = os.path.join(work, "data")
        recorded = "none"
        for difficulty in DIFFICULTIES:
            args = ["--puzzle", puzzle_id, "--difficulty", difficulty]
            with Session(program, resources, data_dir, size=size, args=args, timeout=600) as s:
                s.seconds(START_SECONDS)
                prefix = f"{shots}/{puzzle_id}-{difficulty}-{size_text}" if shots else None
                solve(s, puzzle_id, difficulty, cells_total, recorded, prefix)
                code = s.quit()
                check(code == 0, f"the program ends cleanly ({code}):\n{s.errors()}")
            recorded = difficulty
        # One more start: the last clear is what the stored progress holds.
        with Session(program, resources, data_dir, size=size,
                     args=["--puzzle", puzzle_id], timeout=600) as s:
            s.seconds(START_SECONDS)
            info = view_of(s.dump())["info"]
            check(info["recorded"] == "hard", f"the next start shows the hard clear: {info}")
            check(info["tutorial"] == 0, "the tutorial ran once, on the first play only")
            check(s.quit() == 0, s.errors())
    print(f"solved {puzzle_id} ({grid[0]} x {grid[1]}) at every difficulty at {size_text}")


if __name__ == "__main__":
    try:
        main()
    except SessionError as error:
        sys.exit(f"FAILED: {error}")
