"""The desktop advert simulator end to end, with `--ads fill=1,delay=0,video=2,open=2`: the banner
strip over the map, a gift balloon tapped, the gift popup, the loading bar while the video comes
up, a rewarded video watched to its end (its
reward reaches the analytics log), a second one closed early (no reward), and an interstitial
with its countdown. Everything to tap
is found in the scene dump. Screenshots go to the folder named as the third argument."""

import json
import os
import sqlite3
import sys
import tempfile

from session import Session


# Seconds the simulated network takes to bring up a shown advert.
OPEN_SECONDS = 2


def check(condition, message):
    if not condition:
        sys.exit("FAILED: " + message)


def overlay(scene):
    found = scene.find(name="ads_overlay")
    check(found, "the advert overlay is in the dump")
    return found[0]


def until(s, predicate, what, tries=40, frames=15):
    """Dumps every `frames` frames until predicate(scene) holds."""
    for _ in range(tries):
        scene = s.dump()
        if predicate(scene):
            return scene
        s.wait(frames)
    sys.exit(f"FAILED: {what} (never seen)")


def balloon_on_screen(scene):
    for box in scene.find(name="gift_box"):
        x, y, w, h = box["box"]
        if not box["info"].get("removing") and 0 < x and x + w < scene.window[0] and y > 0:
            return box
    return None


def thumbnail(scene):
    """The puzzle view's thumbnail (its child tagged 10)."""
    views = scene.find(type="JigsawPuzzleView")
    if not views:
        return []
    return [n for n in scene.find(tag=10) if n["parent"] == views[0]["id"]]


def events(data_dir, name):
    with open(os.path.join(data_dir, "analytics.jsonl")) as f:
        lines = [json.loads(line) for line in f if line.strip()]
    return [line for line in lines if line.get("event") == name]


def loading_bar(scene):
    return [n for n in scene.find(visible=None) if n["info"].get("popup_type") == "LOADING_BAR"]


def gift_popup(scene):
    return [n for n in scene.find() if n["info"].get("popup_type") == "GIFT"]


def watch(s, data_dir, shot_dir, to_the_end):
    scene = until(s, balloon_on_screen, "a balloon over the map", tries=80)
    s.tap(balloon_on_screen(scene))
    scene = until(s, lambda sc: gift_popup(sc) and gift_popup(sc)[0]["info"]["popup_state"] ==
                  "shown", "the gift popup")
    check(scene.find(type="Label", text="200"), "the popup shows the boost's 200")
    if to_the_end and shot_dir:
        s.screenshot(os.path.join(shot_dir, "gift-popup.png"))
    button = [n for n in scene.find(type="QXButton") if n["texture"].endswith("btn_boost.png")]
    if not button:
        button = [n for n in scene.find() if n["texture"].endswith("btn_boost.png")]
    check(button, "the popup's get button")
    s.tap(button[0])
    # The simulated network takes OPEN_SECONDS to bring the video up; the loading bar holds the
    # screen meanwhile, its dots showing after its short delay.
    scene = s.dump()
    check(loading_bar(scene), "the loading bar holds the screen while the video comes up")
    if to_the_end and shot_dir:
        s.wait(12)
        if loading_bar(s.dump()):
            s.screenshot(os.path.join(shot_dir, "loading-bar.png"))
    scene = until(s, lambda sc: overlay(sc)["info"].get("advert") == "rewarded_video",
                  "the rewarded video")
    # The bar goes on the video's opened callback, which comes from the simulator's thread a
    # moment after the video is on screen.
    until(s, lambda sc: not loading_bar(sc), "the loading bar gone once the video is up",
          frames=2)
    video = overlay(scene)["info"]
    check(video["completed"] is False and video["closable"] is True, f"a video playing: {video}")
    # The popup goes when the video's opened callback arrives from the simulator's thread.
    scene = until(s, lambda sc: not gift_popup(sc), "the popup gone under the video", frames=2)
    close = scene.one(name="ad_close")
    if to_the_end:
        s.wait(40)
        if shot_dir:
            s.screenshot(os.path.join(shot_dir, "rewarded-video.png"))
        scene = until(s, lambda sc: overlay(sc)["info"].get("completed") is True,
                      "the video's end")
        check(overlay(scene)["info"]["seconds_left"] == 0, "no time left at the end")
        close = scene.one(name="ad_close")
    s.tap(close)
    until(s, lambda sc: "advert" not in overlay(sc)["info"], "the video closed")
    # The reward is handed out 0.4 s after the close.
    s.seconds(1.0)
    s.dump()


def main():
    program, resources = sys.argv[1], sys.argv[2]
    shot_dir = sys.argv[3] if len(sys.argv) > 3 else None
    if shot_dir:
        os.makedirs(shot_dir, exist_ok=True)
    work = tempfile.mkdtemp(prefix="tessaroam-ads-")
    data_dir = os.path.join(work, "data")
    ads = f"fill=1,delay=0,video=2,open={OPEN_SECONDS}"
    with Session(program, resources, data_dir, args=["--ads", ads]) as s:
        # The splash loads in real time: wait for the notice, not for a number of frames.
        s.wait(260)
        scene = until(s, lambda sc: sc.find(type="Label", text="OK"), "the privacy notice",
                      tries=120)
        ok = scene.find(type="Label", text="OK")
        s.tap(ok[0])
        scene = until(s, lambda sc: overlay(sc)["info"]["banner"], "the banner strip")
        banner = scene.one(name="ad_banner")
        check(banner["box"][1] + banner["box"][3] == scene.window[1], "the banner sits at the bottom")
        if shot_dir:
            s.screenshot(os.path.join(shot_dir, "banner.png"))

        watch(s, data_dir, shot_dir, to_the_end=True)
        check(len(events(data_dir, "item_box_click")) == 1, "the balloon's tap is logged")
        used = events(data_dir, "item_use")
        check(len(used) == 1, f"the watched video rewarded once: {used}")
        check(used[0].get("parameters") in ({"item_name": "boost"}, '{"item_name":"boost"}'),
              f"the boost is named: {used[0]}")

        watch(s, data_dir, shot_dir, to_the_end=False)
        check(len(events(data_dir, "item_box_click")) == 2, "the second tap is logged")
        check(len(events(data_dir, "item_use")) == 1, "a video closed early rewards nothing")
        check(s.quit() == 0, "a clean exit:\n" + s.errors())

    # Every tenth look at a puzzle's whole picture is followed by an interstitial, which cannot
    # be closed before its countdown has run. The tutorial is marked done so the puzzle opens
    # straight into play.
    db = sqlite3.connect(os.path.join(data_dir, "UserDefault.sqlite"))
    with db:
        db.execute("INSERT OR REPLACE INTO kv (key, value) VALUES ('USER_TUTORIAL_COMPLETED', 1)")
    db.close()
    args = ["--ads", "fill=1,delay=0,video=2,countdown=2", "--puzzle", "p01"]
    with Session(program, resources, data_dir, args=args) as s:
        s.wait(300)
        for look in range(10):
            scene = until(s, lambda sc: thumbnail(sc) and not sc.find(name="picture_overlay"),
                          "the puzzle's thumbnail")
            thumbs = thumbnail(scene)
            check(thumbs, "the thumbnail to look at")
            s.tap(thumbs[0])
            if look < 9:
                scene = until(s, lambda sc: sc.find(name="picture_overlay"), "the whole picture",
                              frames=5)
                s.tap(scene.one(name="picture_overlay"))
                s.wait(10)
        scene = until(s, lambda sc: overlay(sc)["info"].get("advert") == "interstitial",
                      "the interstitial after the tenth look", frames=5)
        info = overlay(scene)["info"]
        check(info["closable"] is False and info["seconds_left"] > 0, f"counting down: {info}")
        check(not scene.find(name="ad_close"), "no close button during the countdown")
        if shot_dir:
            s.screenshot(os.path.join(shot_dir, "interstitial.png"))
        scene = until(s, lambda sc: overlay(sc)["info"].get("closable") is True, "closable")
        s.tap(scene.one(name="ad_close"))
        until(s, lambda sc: "advert" not in overlay(sc)["info"], "the interstitial closed")
        check(s.quit() == 0, "a clean exit:\n" + s.errors())
    print("ads session: banner, balloon, gift popup, a video watched and one closed early, "
          "an interstitial after ten looks at a picture")


if __name__ == "__main__":
    main()
