"""The review invitation in the real program, at a phone's and a tablet's window size: on a day
the date rule allows (the store's first-start time is moved three days back between two runs,
as if the game had been installed then), the map coming back from a cleared puzzle invites the
player to review the game; "go" opens the store address through the desktop's opener (a stand-in
that records it) and closes the popup for good. Everything is found through scene dumps.

Usage: review_session.py PROGRAM RESOURCES PUZZLES_JSON STORE_URL [SHOTS_DIR]"""

import json
import os
import sqlite3
import stat
import sys
import tempfile
import time

from session import Session, SessionError
import puzzle_solver

STORE = "UserDefault.sqlite"
DAY = 86400


def check(condition, message):
    if not condition:
        sys.exit("FAILED: " + message)


def popups(scene, kind):
    return [n for n in scene.find(visible=None) if n["info"].get("popup_type") == kind]


def store_values(data_dir):
    db = sqlite3.connect(os.path.join(data_dir, STORE))
    try:
        return dict(db.execute("SELECT key, value FROM kv"))
    finally:
        db.close()


def installed_days_ago(data_dir, days):
    """Moves the first start back, with the program not running, in the program's own store."""
    values = store_values(data_dir)
    check("QUILLOX_FIRST_RUN_TIME" in values, f"the first run left its time: {sorted(values)}")
    db = sqlite3.connect(os.path.join(data_dir, STORE))
    try:
        with db:
            db.execute("UPDATE kv SET value = ? WHERE key = 'QUILLOX_FIRST_RUN_TIME'",
                       (str(int(time.time()) - days * DAY),))
    finally:
        db.close()


def fake_opener(work):
    """An xdg-open on PATH that appends the address it is given to a file."""
    folder = os.path.join(work, "bin")
    os.makedirs(folder, exist_ok=True)
    record = os.path.join(work, "opened.txt")
    opener = os.path.join(folder, "xdg-open")
    with open(opener, "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{record}"\n')
    os.chmod(opener, os.stat(opener).st_mode | stat.S_IXUSR)
    env = {"PATH": folder + os.pathsep + os.environ.get("PATH", "")}
    return env, record


def play(program, resources, puzzle_id, cells, store_url, size, shots, work):
    tag = f"{size[0]}x{size[1]}"
    data_dir = os.path.join(work, "data-" + tag)
    env, record = fake_opener(os.path.join(work, "opener-" + tag))

    # The first start: nothing to review yet.
    with Session(program, resources, data_dir, size=size) as s:
        s.seconds(4.2)
        puzzle_solver.accept_privacy_notice(s)
        check(not popups(s.dump(), "REVIEW"), "no invitation on the first start")
        check(s.quit() == 0, s.errors())
    installed_days_ago(data_dir, 3)

    args = ["--puzzle", puzzle_id, "--difficulty", "easy"]
    with Session(program, resources, data_dir, size=size, args=args, env=env, timeout=600) as s:
        s.seconds(puzzle_solver.START_SECONDS)
        check(not popups(s.dump(), "REVIEW"), "nothing is offered while a puzzle is played")
        puzzle_solver.solve(s, puzzle_id, "easy", cells, "none", None)
        # Good job has closed the view: the invitation follows the map's return.
        s.seconds(1.0)
        scene = s.dump()
        review = popups(scene, "REVIEW")
        check(len(review) == 1, f"the cleared puzzle brings the invitation: {len(review)}")
        if shots:
            s.screenshot(os.path.join(shots, f"review-{tag}.png"))
        width, height = scene.window
        panel = review[0]
        go = scene.find(type="QXButton", parent=panel)
        check(len(go) == 1, f"one go button on the invitation: {go}")
        x, y, w, h = go[0]["box"]
        check(0 <= x and x + w <= width and 0 <= y and y + h <= height,
              f"the go button is on the screen: {go[0]['box']} in {scene.window}")
        texts = [n["text"] for n in scene.find(type="Label", parent=panel) if n["text"]]
        check(any("REVIEW" in t for t in texts), f"the invitation's words: {texts}")
        s.tap(go[0])
        s.seconds(0.6)
        check(not popups(s.dump(), "REVIEW"), "go closes the invitation")
        check(s.quit() == 0, s.errors())

    with open(record) as f:
        opened = f.read().split()
    check(opened == [store_url], f"go opened the store's page once: {opened} for {store_url}")
    values = store_values(data_dir)
    check(values.get("QUILLOX_REVIEW_WRITE") == 1, "the review is recorded as written")
    check(int(values.get("QUILLOX_REVIEW_ALERT_TIME", "0")) > 0, "the showing is on record")
    with open(os.path.join(data_dir, "analytics.jsonl")) as f:
        events = [json.loads(line).get("event") for line in f if line.strip()]
    check(events.count("review_popup") == 1, f"one review_popup event: {events}")


def main():
    program, resources, puzzles_json, store_url = sys.argv[1:5]
    keep = sys.argv[5] if len(sys.argv) > 5 else None
    puzzle_id = puzzle_solver.pick_puzzle(puzzles_json, [3, 4])
    with tempfile.TemporaryDirectory(prefix="tessaroam-e2e-") as work:
        for size in ((720, 1280), (1536, 2048)):
            play(program, resources, puzzle_id, 12, store_url, size, keep, work)
    print("review session: a cleared puzzle on a due day invites a review; go opens the store")


if __name__ == "__main__":
    try:
        main()
    except SessionError as error:
        sys.exit(f"FAILED: {error}")
