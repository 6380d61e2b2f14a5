"""The picture set that matches the window: a tablet-sized window of 1536 x 2048 (1.6 pixels per
design point) opens a puzzle with the dense (2x) tiles and shows their detail, while a small
phone window keeps the plain ones. Found through the scene dump; the tile's pixels on screen are
compared with both files brought to the size it is drawn at. With a third argument, the
screenshots looked at are kept there."""

import os
import shutil
import sqlite3
import sys
import tempfile

from pngread import read_png
from session import Session


def check(condition, message):
    if not condition:
        sys.exit("FAILED: " + message)


def prepared_data_dir(work, name):
    """A player who answered the privacy notice and finished the tutorial, so that nothing
    covers the board."""
    data_dir = os.path.join(work, name)
    os.makedirs(data_dir)
    db = sqlite3.connect(os.path.join(data_dir, "UserDefault.sqlite"))
    db.execute("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value)")
    db.executemany("INSERT INTO kv VALUES (?, ?)",
                   [("QUILLOX_USER_DEFAULT_KEY_PRIVACY_POLICY", 1),
                    ("USER_TUTORIAL_COMPLETED", 1)])
    db.commit()
    db.close()
    return data_dir


def board_sprites(scene):
    """The picture sprite of every board cell that holds its own piece."""
    out = []
    for tile in scene.find(type="PuzzleTile"):
        if tile["info"]["piece"] != tile["info"]["tile"]:
            continue
        for child in scene.children(tile):
            if child["type"] == "Sprite" and child["texture"]:
                out.append(child)
    return out


def open_puzzle(program, resources, data_dir, size, shot):
    with Session(program, resources, data_dir, size=size, args=["--puzzle", "p01"]) as s:
        s.wait(280)
        scene = s.dump()
        if shot:
            s.screenshot(shot)
        s.quit()
    return scene


def resampled(image, width, height):
    """Bilinear samples of `image` at the centres of a width x height grid over it."""
    w, h, ch, rows = image
    out = []
    for y in range(height):
        fy = min(max((y + 0.5) * h / height - 0.5, 0), h - 1)
        y0 = int(fy)
        y1, ty = min(y0 + 1, h - 1), fy - y0
        for x in range(width):
            fx = min(max((x + 0.5) * w / width - 0.5, 0), w - 1)
            x0 = int(fx)
            x1, tx = min(x0 + 1, w - 1), fx - x0
            for c in range(3):
                def at(px, py):
                    return rows[(py * w + px) * ch + c]
                top = at(x0, y0) * (1 - tx) + at(x1, y0) * tx
                bottom = at(x0, y1) * (1 - tx) + at(x1, y1) * tx
                out.append(top * (1 - ty) + bottom * ty)
    return out


def region(shot, box, inset):
    """RGB values of the box (window pixels, y down) without an inset border."""
    w, _, ch, rows = shot
    x0, y0 = round(box[0]) + inset, round(box[1]) + inset
    width, height = round(box[2]) - 2 * inset, round(box[3]) - 2 * inset
    values = []
    for y in range(y0, y0 + height):
        for x in range(x0, x0 + width):
            i = (y * w + x) * ch
            values.extend(rows[i:i + 3])
    return values, width, height


def mean_difference(a, b):
    return sum(abs(p - q) for p, q in zip(a, b)) / len(a)


def main():
    program, resources = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else None
    work = tempfile.mkdtemp(prefix="tessaroam-density-")
    if shots:
        os.makedirs(shots, exist_ok=True)
    try:
        shot = os.path.join(shots or work, "density-1536x2048.png")
        scene = open_puzzle(program, resources, prepared_data_dir(work, "tablet"), (1536, 2048),
                            shot)
        sprites = board_sprites(scene)
        check(sprites, "the board shows pieces")
        check(all(s["texture"].startswith("2x/content/puzzle/p01/") for s in sprites),
              "every piece comes from the 2x set: %s" % [s["texture"] for s in sprites])

        # The busiest piece on the board (where the sets differ most), as drawn, against both
        # files at that size. An inset keeps the cell's outline and the neighbours' filtering
        # out of the comparison.
        def detail(node):
            _, _, ch, rows = read_png(os.path.join(resources, node["texture"]))
            return sum(abs(rows[i] - rows[i + ch]) for i in range(0, len(rows) - ch, 7))

        sprite = max(sprites, key=detail)
        name = sprite["texture"][len("2x/"):]
        screen, width, height = region(read_png(shot), sprite["box"], 3)
        dense = read_png(os.path.join(resources, "2x", name))
        plain = read_png(os.path.join(resources, name))
        check(dense[0] == 2 * plain[0] and dense[1] == 2 * plain[1], "2x is twice the size")
        check(abs(sprite["box"][2] - plain[0] * 1.6) < 1.5,
              "the piece keeps its size in points: %s" % sprite["box"])

        def as_drawn(image):
            values = resampled(image, round(sprite["box"][2]), round(sprite["box"][3]))
            full = round(sprite["box"][2])
            out = []
            for y in range(3, 3 + height):
                start = (y * full + 3) * 3
                out.extend(values[start:start + width * 3])
            return out

        from_dense = mean_difference(screen, as_drawn(dense))
        from_plain = mean_difference(screen, as_drawn(plain))
        print("mean difference on screen: from the 2x file %.2f, from the 1x file %.2f"
              % (from_dense, from_plain))
        check(from_dense < 3.0, "the piece shows the 2x file's pixels (%.2f)" % from_dense)
        check(from_dense < from_plain * 0.8,
              "closer to the 2x file than to the 1x one (%.2f vs %.2f)" % (from_dense, from_plain))

        # A window of less than 1.4 pixels per point keeps the plain set.
        scene = open_puzzle(program, resources, prepared_data_dir(work, "phone"), (540, 960),
                            None)
        sprites = board_sprites(scene)
        check(sprites and all(s["texture"].startswith("content/puzzle/") for s in sprites),
              "a 540 x 960 window draws the 1x pieces: %s" % [s["texture"] for s in sprites])
    finally:
        if not shots:
            shutil.rmtree(work, ignore_errors=True)
    print("density session: ok")


if __name__ == "__main__":
    main()
