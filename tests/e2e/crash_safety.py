"""Kills the real program at random moments while it starts, plays and saves, and checks after
every kill that nothing it had confirmed saving is lost or damaged.

    crash_safety.py PROGRAM RESOURCES [--kills N] [--seed S]

(TESSAROAM_CRASH_KILLS=N sets the count too; the default is 100, thousands are fine for a
long run.) Each round starts the program on the same data folder and kills it with SIGKILL:
  - during start-up, at a random moment (the run count, the dates, the configuration copy and
    the first progress are being written);
  - or in a puzzle opened with --puzzle, after a dump has shown the view (so its start and its
    "latest play" are confirmed saved), while pieces are being dragged.
After each kill a copy of the store is checked: it opens and passes SQLite's integrity check, no
damaged file was moved aside, the run count never falls below the confirmed starts, the latest
play is the confirmed one or a later attempt, the progress is never backed up as unreadable,
and the installed configuration copy is whole whenever its version is recorded.
"""

import argparse
import os
import random
import shutil
import signal
import sqlite3
import sys
import subprocess
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from session import Session, SessionError  # noqa: E402

STORE = "UserDefault.sqlite"


def fail(message):
    print("crash_safety: FAIL: " + message)
    sys.exit(1)


def read_store(data_dir):
    """The store's keys and values, read from a copy so the check itself changes nothing."""
    path = os.path.join(data_dir, STORE)
    if not os.path.exists(path):
        return None
    with tempfile.TemporaryDirectory() as scratch:
        for suffix in ("", "-wal", "-journal"):
            if os.path.exists(path + suffix):
                shutil.copy(path + suffix, os.path.join(scratch, STORE + suffix))
        db = sqlite3.connect(os.path.join(scratch, STORE))
        try:
            check = db.execute("PRAGMA integrity_check").fetchone()[0]
            if check != "ok":
                fail(f"the store fails SQLite's integrity check: {check}")
            tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type='table'")]
            if "kv" not in tables:
                return {}
            return dict(db.execute("SELECT key, value FROM kv"))
        finally:
            db.close()


def puzzles(resources):
    # Ids of the packaged puzzle thumbnails: content/puzzle/<id>/... is one folder per puzzle.
    root = os.path.join(resources, "content", "puzzle")
    return sorted(d for d in os.listdir(root) if os.path.isdir(os.path.join(root, d)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("resources")
    parser.add_argument("--kills", type=int,
                        default=int(os.environ.get("TESSAROAM_CRASH_KILLS", "100")))
    parser.add_argument("--seed", type=int, default=20261224)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    data_dir = tempfile.mkdtemp(prefix="tessaroam-crash-")
    packaged_config = open(os.path.join(args.resources, "config", "game_config.json"), "rb").read()
    # Puzzles that --puzzle may open: plain ones that start unlocked.
    candidates = [p for p in puzzles(args.resources) if p.startswith("p")] or ["p01"]

    confirmed_starts = 0
    attempted_starts = 0
    confirmed_latest = None
    attempts_since = []  # puzzles opened after the last confirmed one, in order
    kills = {"start": 0, "play": 0}
    started = time.monotonic()

    round_number = 0
    while round_number < args.kills:
        mode = "start" if round_number % 3 == 0 else "play"
        puzzle = rng.choice(candidates)
        extra = ["--puzzle", puzzle] if mode == "play" else []
        attempted_starts += 1
        session = Session(args.program, args.resources, data_dir, size=(360, 640), args=extra)
        try:
            if mode == "start":
                session.wait(400)
                session._send()
                time.sleep(rng.uniform(0.0, 0.9))
            else:
                attempts_since.append(puzzle)
                session.wait(240)
                view = None
                # The splash loads on worker threads in real time while frames are stepped, so
                # on a busy machine the view may take many frames: wait by the clock.
                deadline = time.monotonic() + 90
                while time.monotonic() < deadline:
                    try:
                        dump = session.dump()
                    except SessionError:
                        # The pipe may break before the exit status is in: wait for it.
                        try:
                            session.process.wait(timeout=10)
                        except subprocess.TimeoutExpired:
                            pass
                        if session.process.returncode != 2:
                            raise
                        break  # refused before any window: locked or coming soon
                    views = dump.find(type="JigsawPuzzleView")
                    if views:
                        view = views[0]
                        break
                    session.wait(30)
                if session.process.poll() == 2:
                    # Not one a player can open yet; it wrote nothing, so the round is redone.
                    candidates.remove(puzzle)
                    attempts_since.pop()
                    attempted_starts -= 1
                    if not candidates:
                        fail("no puzzle can be opened with --puzzle")
                    continue
                if view is None or view["info"].get("puzzle") != puzzle:
                    fail(f"round {round_number}: the puzzle view of {puzzle} did not open")
                confirmed_starts += 1
                confirmed_latest = puzzle
                attempts_since = []
                # Play on: drag pieces about while the kill comes.
                tiles = dump.find(type="PuzzleListCell") or dump.find(type="PuzzleTile")
                for tile in tiles[:3]:
                    x, y, w, h = view["box"]
                    session.drag(tile, (x + rng.uniform(0, w), y + rng.uniform(0, h / 2)), steps=6)
                session.wait(120)
                session._send()
                time.sleep(rng.uniform(0.0, 0.4))
        finally:
            if session.process.poll() is None:
                session.process.send_signal(signal.SIGKILL)
                kills[mode] += 1
            session.process.wait()
            session.stderr.close()

        round_number += 1
        damaged = [f for f in os.listdir(data_dir) if ".corrupt-" in f]
        if damaged:
            fail(f"round {round_number}: the store was found damaged and moved aside: {damaged}")
        values = read_store(data_dir)
        if values is None:
            if confirmed_starts:
                fail(f"round {round_number}: the store is gone after confirmed starts")
            continue
        runs = int(values.get("QUILLOX_RUN_COUNT", 0))
        if not confirmed_starts <= runs <= attempted_starts:
            fail(f"round {round_number}: run count {runs} outside "
                 f"{confirmed_starts}..{attempted_starts}")
        latest = values.get("USER_PUZZLE_LATEST_PLAY")
        if confirmed_latest is not None and latest not in [confirmed_latest] + attempts_since:
            fail(f"round {round_number}: latest play {latest!r}, confirmed {confirmed_latest!r}")
        if confirmed_starts and not values.get("USER_PUZZLE"):
            fail(f"round {round_number}: the progress is gone")
        if any(k.startswith("USER_PUZZLE_BACKUP") for k in values):
            fail(f"round {round_number}: stored progress was found unreadable and backed up")
        if "EXTERNAL_GAME_CONFIG_FILE_VERSION" in values:
            copy = os.path.join(data_dir, "game_config.json")
            if not os.path.exists(copy) or open(copy, "rb").read() != packaged_config:
                fail(f"round {round_number}: the configuration copy is not whole although "
                     "its version is recorded")

    # A last, clean start reads everything back without a complaint.
    with Session(args.program, args.resources, data_dir, size=(360, 640)) as session:
        session.wait(300)
        session.dump()
        code = session.quit()
        said = session.errors()
    if code != 0:
        fail(f"the clean start after the kills ended with {code}:\n{said}")
    for complaint in ("progress cannot be saved", "does not decrypt or parse", "damaged store"):
        if complaint in said:
            fail(f"the clean start complained: {said}")
    print(f"crash_safety: {args.kills} rounds ({kills['start']} kills during start-up, "
          f"{kills['play']} during play; {confirmed_starts} starts confirmed) in "
          f"{time.monotonic() - started:.0f} s: nothing lost or damaged")
    shutil.rmtree(data_dir, ignore_errors=True)


if __name__ == "__main__":
    main()
