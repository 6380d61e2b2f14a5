"""The world map in the real program from a first start, through scene dumps and real input:
the privacy notice, the intro, a marker tapped, the easy difficulty chosen, the tutorial
followed, the puzzle solved piece by piece from the tray, the interstitial after the clear
closed, the map showing the star, a locked video puzzle unlocked by watching the advert
simulator's videos (a skipped one counts nothing, each played one a step, the difficulty buttons
after the last), the wheel zooming, and a restart that keeps all of it. With a third argument,
the screenshots looked at are kept there."""

import os
import shutil
import sys
import tempfile

from session import Session, SessionError

# Every advert fills at once and a video plays for two seconds.
ADS = ("--ads", "fill=1,delay=0,video=2")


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


def tap_clear_of_balloons(s, scene, node):
    """Taps the marker once no gift balloon flies over it: a balloon drifts across the map while
    a video is ready, and a tap on it opens the gift popup instead."""
    for _ in range(40):
        x, y, w, h = node["box"]
        if not any(bx < x + w and x < bx + bw and by < y + h and y < by + bh
                   for bx, by, bw, bh in (b["box"] for b in scene.find(name="gift_box"))):
            s.tap(node)
            return
        s.wait(15)
        scene = s.dump()
        node = [n for n in scene.find(type="WorldMapPuzzle", visible=None)
                if n["info"]["puzzle"] == node["info"]["puzzle"]][0]
    raise SessionError("a balloon stayed over the marker for 10 s")


def the_main_scene(s):
    """The dump once the map is up and its entry transition is over. The splash loads in real
    time (pictures decode on the texture loader), so a fixed number of frames is not enough
    on a busy machine."""
    s.wait(260)
    for _ in range(120):
        scene = s.dump()
        if (scene.scene == "MainScene" and not scene.transition
                and scene.find(type="WorldMapPuzzle", visible=None)):
            return scene
        s.wait(15)
    raise SessionError("the map did not come up within 30 s of frames")


def locked_video_marker(scene):
    """The locked video puzzle that needs the most videos, the nearest of those."""
    found = [n for n in scene.find(type="WorldMapPuzzle", visible=None)
             if n["info"]["kind"] == "view_ads" and n["info"]["locked"]]
    width, height = scene.window

    def distance(n):
        x, y, w, h = n["box"]
        return abs(x + w / 2 - width / 2) + abs(y + h / 2 - height / 2)

    found.sort(key=lambda n: (-int(n["info"]["videos_needed"]), distance(n)))
    return found[0] if found else None


def free_point(scene, point):
    """The point, or the nearest one beside it that no marker covers."""
    boxes = [n["box"] for n in scene.find(type="WorldMapPuzzle")]
    for step in range(0, 200, 10):
        for ox, oy in ((0, step), (0, -step), (step, 0), (-step, 0)):
            x, y = point[0] + ox, point[1] + oy
            if not any(bx - 8 < x < bx + bw + 8 and by - 8 < y < by + bh + 8
                       for bx, by, bw, bh in boxes):
                return (x, y)
    return point


def bring_on_screen(s, scene, marker):
    """Pans the map with slow drags, measured from the dump, until the marker is inside the
    window (the map's bounds may keep one near an edge)."""
    width, height = scene.window
    for _ in range(8):
        if on_screen(scene, marker, margin=10):
            return scene, marker
        x, y, w, h = marker["box"]
        dx, dy = width / 2 - (x + w / 2), height / 2 - (y + h / 2)
        # A drag of at most a third of the window, starting where it stays inside the window.
        step = min(1.0, (width / 3) / max(abs(dx), 1), (height / 3) / max(abs(dy), 1))
        start = free_point(scene, (width / 2 - dx * step / 2, height / 2 - dy * step / 2))
        end = (start[0] + dx * step, start[1] + dy * step)
        s.drag(start, end, steps=30)
        s.wait(60)
        scene = s.dump()
        check(not [n for n in scene.find() if "popup_type" in n["info"]], "panning opens nothing")
        marker = [n for n in scene.find(type="WorldMapPuzzle", visible=None)
                  if n["info"]["puzzle"] == marker["info"]["puzzle"]][0]
    raise SessionError("could not bring puzzle %s on screen" % marker["info"]["puzzle"])


def the_overlay(scene):
    found = scene.find(name="ads_overlay", visible=None)
    check(found, "the advert simulator's overlay is in the dump")
    return found[0]


def wait_for_video(s, scene):
    """The advert layer loads a video on its own schedule (every 30 s from the start, and the
    simulator fills at once): until then the button is grey and does nothing."""
    for _ in range(40):
        popup = scene.one(type="ViewAdsPopup")
        if popup["info"]["video_ready"]:
            return scene
        s.seconds(1)
        scene = s.dump()
    raise SessionError("no video was loaded within 40 s")


def watch_video(s, scene, skip=False, shot=None):
    """Taps the popup's video button, lets the video play to its end (or skips it at once) and
    closes it; returns the dump after the advert has gone."""
    scene = wait_for_video(s, scene)
    button = scene.find(texture="main_btn_view_ads.png")
    check(button, "the video button")
    s.tap(button[0])
    s.wait(5)
    scene = s.dump()
    overlay = the_overlay(scene)
    check(overlay["info"].get("advert") == "rewarded_video", "a rewarded video is playing")
    check(not overlay["info"]["completed"], "it has only started")
    if shot:
        s.screenshot(shot)
    if not skip:
        s.seconds(2.2)
    scene = s.dump()
    overlay = the_overlay(scene)
    check(overlay["info"]["closable"], "a video can always be closed")
    check(overlay["info"]["completed"] != skip, "the video played out, or was skipped")
    close = scene.find(name="ad_close")
    check(close, "the advert's close button")
    s.tap(close[0])
    s.wait(30)
    scene = s.dump()
    check("advert" not in the_overlay(scene)["info"], "the advert closed")
    return scene


def close_interstitial(s):
    """A cleared puzzle is followed by an interstitial (every advert fills here): it covers the
    good-job button until its countdown has run and it is closed. Returns the dump after it."""
    for _ in range(60):
        scene = s.dump()
        info = the_overlay(scene)["info"]
        if info.get("advert") == "interstitial" and info["closable"]:
            close = scene.find(name="ad_close")
            check(close, "the interstitial's close button")
            s.tap(close[0])
            break
        check(info.get("advert") in (None, "interstitial"), "only an interstitial after a clear")
        s.seconds(0.5)
    else:
        raise SessionError("no closable interstitial after the clear within 30 s")
    for _ in range(20):
        s.wait(15)
        scene = s.dump()
        if "advert" not in the_overlay(scene)["info"]:
            return scene
    raise SessionError("the interstitial did not close")


def unlock_by_videos(s, scene, shot_dir):
    """Opens a locked video puzzle, watches as many videos as it needs, one step per video,
    and sees the panel give way to the difficulty buttons. Returns the puzzle's id."""
    marker = locked_video_marker(scene)
    check(marker is not None, "a locked video puzzle")
    scene, marker = bring_on_screen(s, scene, marker)
    puzzle = marker["info"]["puzzle"]
    needed = int(marker["info"]["videos_needed"])
    check(needed >= 1 and marker["info"]["videos_watched"] == 0, "no video watched yet")
    tap_clear_of_balloons(s, scene, marker)
    s.wait(60)
    scene = s.dump()
    popup = scene.find(type="ViewAdsPopup")
    check(popup and popup[0]["info"]["puzzle"] == puzzle, "its unlock card is up")
    check(popup[0]["info"]["videos_needed"] == str(needed), "the card shows what it needs")
    s.screenshot(os.path.join(shot_dir, "view-ads-popup.png"))
    scene = watch_video(s, scene, skip=True, shot=os.path.join(shot_dir, "video-advert.png"))
    check(scene.one(type="ViewAdsPopup")["info"]["videos_watched"] == "0",
          "a skipped video counts nothing")
    for watched in range(1, needed + 1):
        scene = watch_video(s, scene)
        if watched < needed:
            popup = scene.one(type="ViewAdsPopup")
            check(popup["info"]["videos_watched"] == str(watched), "one step per video")
            m = [n for n in scene.find(type="WorldMapPuzzle", visible=None)
                 if n["info"]["puzzle"] == puzzle][0]
            check(m["info"]["videos_watched"] == watched, "the marker counts along")
    s.wait(90)
    scene = s.dump()
    popup = scene.one(type="ViewAdsPopup")
    check(not scene.find(texture="main_btn_view_ads.png", visible=None), "the panel has gone")
    for name in ("easy", "normal", "hard"):
        check(scene.find(texture="main_btn_%s.png" % name, parent=popup),
              "the %s button shows after the last video" % name)
    s.screenshot(os.path.join(shot_dir, "view-ads-unlocked.png"))
    m = [n for n in scene.find(type="WorldMapPuzzle", visible=None)
         if n["info"]["puzzle"] == puzzle][0]
    check(not m["info"]["locked"], "the marker is unlocked")
    s.back()
    s.wait(60)
    check(not s.dump().find(type="ViewAdsPopup"), "the card goes with the back key")
    return puzzle


def main():
    program, resources = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else None
    work = tempfile.mkdtemp(prefix="tessaroam-map-")
    data_dir = os.path.join(work, "data")
    shot_dir = shots or os.path.join(work, "shots")
    os.makedirs(shot_dir, exist_ok=True)
    try:
        with Session(program, resources, data_dir, size=(360, 640), args=ADS) as s:
            scene = the_main_scene(s)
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
            tap_clear_of_balloons(s, scene, marker)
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
            scene = close_interstitial(s)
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
            unlocked = unlock_by_videos(s, scene, shot_dir)
            scene = s.dump()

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
            scene = the_main_scene(s)
            check(not scene.find(type="Label", text="OK"), "the notice is not shown again")
            solved = [n for n in scene.find(type="WorldMapPuzzle", visible=None)
                      if n["info"]["puzzle"] == puzzle][0]
            check(solved["info"]["stars"] == 1 and solved["info"]["latest"], "kept across a restart")
            check([n for n in scene.find(type="WorldMapPuzzle", visible=None)
                   if n["info"]["kind"] == "view_ads"], "video puzzles stay themselves")
            kept = [n for n in scene.find(type="WorldMapPuzzle", visible=None)
                    if n["info"]["puzzle"] == unlocked][0]
            check(not kept["info"]["locked"] and "videos_watched" not in kept["info"],
                  "the unlock is kept across a restart")
            s.quit()
    finally:
        if not shots:
            shutil.rmtree(work, ignore_errors=True)
    print("map session: ok")


if __name__ == "__main__":
    main()
