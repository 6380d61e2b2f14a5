"""Plays the real program offscreen like a first-time player and checks what they would see
and keep: the splash, the main scene after it, the stored counters and progress, the installed
configuration copy and the analytics log. A second start checks what carries over."""

import json
import os
import sqlite3
import subprocess
import sys
import tempfile

from pngread import pixel, read_png

FRAME = 1 / 60


def run(program, resources, data_dir, frames, script_lines, work):
    script = os.path.join(work, "session.txt")
    with open(script, "w") as f:
        f.write("\n".join(script_lines) + "\n")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    result = subprocess.run(
        [program, "--headless", "--frames", str(frames), "--data-dir", data_dir,
         "--resources", resources, "--script", script],
        env=env, capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        sys.exit(f"tessaroam exited with {result.returncode}:\n{result.stderr}")
    return result


def stored(data_dir):
    db = sqlite3.connect(os.path.join(data_dir, "UserDefault.sqlite"))
    try:
        return dict(db.execute("SELECT key, value FROM kv"))
    finally:
        db.close()


def check(condition, message):
    if not condition:
        sys.exit("FAILED: " + message)


def is_white(rgb):
    return all(c >= 245 for c in rgb)


def main():
    program, resources = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="tessaroam-e2e-") as work:
        data_dir = os.path.join(work, "data")
        splash_shot = os.path.join(work, "splash.png")
        main_shot = os.path.join(work, "main.png")
        # The splash lasts 3.5 s (frame 210); a tap on it must change nothing.
        run(program, resources, data_dir, 260, [
            "at 30 tap 360 640",
            "at 100 screenshot " + splash_shot,
            "at 250 screenshot " + main_shot,
        ], work)

        splash = read_png(splash_shot)
        width, height = splash[0], splash[1]
        check(is_white(pixel(splash, 5, 5)), "the splash is white around the logo")
        logo = [pixel(splash, width // 2 + dx, height // 2 + dy)
                for dx in range(-200, 201, 20) for dy in range(-150, 151, 20)]
        check(sum(not is_white(p) for p in logo) > len(logo) // 4,
              "the brand logo is drawn in the middle of the splash")
        main_scene = read_png(main_shot)
        check(not is_white(pixel(main_scene, 5, 5)), "the main scene replaced the splash")

        values = stored(data_dir)
        check(values.get("QUILLOX_RUN_COUNT") == 1, f"first start counted: {values}")
        check(values.get("QUILLOX_FIRST_RUN_TIME") == values.get("QUILLOX_LAST_RUN_TIME"),
              "first and last start time are equal on the first start")
        progress = values.get("USER_PUZZLE", "")
        check(len(progress) > 100 and not progress.lstrip().startswith("["),
              "the puzzle progress is stored, encrypted")
        with open(os.path.join(resources, "config", "game_config.json"), "rb") as f:
            packaged = f.read()
        with open(os.path.join(data_dir, "game_config.json"), "rb") as f:
            check(f.read() == packaged, "the configuration copy is installed unchanged")
        with open(os.path.join(data_dir, "analytics.jsonl")) as f:
            screens = [json.loads(line).get("screen") for line in f if line.strip()]
        check(screens == ["splash", "main"], f"screens reported once each, in order: {screens}")

        # A second start on the same device keeps the first one's record.
        run(program, resources, data_dir, 30, ["at 10 tap 100 100"], work)
        again = stored(data_dir)
        check(again.get("QUILLOX_RUN_COUNT") == 2, "the second start is counted")
        check(again.get("QUILLOX_FIRST_RUN_TIME") == values.get("QUILLOX_FIRST_RUN_TIME"),
              "the first start time is kept")
        # Each save encrypts with a fresh IV, so the stored text may differ; it must be there.
        check(len(again.get("USER_PUZZLE", "")) > 100, "the progress survives the restart")
    print("play session: splash, main scene, stored progress and restart all as expected")


if __name__ == "__main__":
    main()
