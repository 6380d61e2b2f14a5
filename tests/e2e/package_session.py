"""The Debian package as a player gets it: built with CPack from this build, unpacked into an
empty root (as installing it would lay it out), its launcher entry, metadata, icons and manual
page checked, and the installed program played headless from there: resources found from its
own location, the window remembered across a close, a remembered size too large for the screen
fitted, and a program without its resources refused plainly.

    package_session.py CPACK BUILD_DIR
"""

import glob
import gzip
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from pngread import read_png
from session import Session

ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
# The offscreen driver's only screen.
SCREEN = (1024, 768)


def check(condition, message):
    if not condition:
        sys.exit("FAILED: " + message)


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    check(result.returncode == 0,
          f"{' '.join(command)} -> {result.returncode}\n{result.stdout}\n{result.stderr}")
    return result.stdout


def headless_env():
    return dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")


def build_package(cpack, build_dir, work):
    run([cpack, "-G", "DEB", "--config", os.path.join(build_dir, "CPackConfig.cmake"),
         "-B", work])
    debs = glob.glob(os.path.join(work, "*.deb"))
    check(len(debs) == 1, f"one package expected, found {debs}")
    return debs[0]


def check_control(deb):
    fields = {}
    for name in ("Package", "Version", "Section", "Architecture", "Depends", "Maintainer"):
        fields[name] = run(["dpkg-deb", "-f", deb, name]).strip()
    check(fields["Package"] == "tessaroam", f"package name {fields}")
    check(fields["Section"] == "games", f"section {fields}")
    check(fields["Maintainer"], "a maintainer is named")
    depends = fields["Depends"]
    # Read off the program by dpkg-shlibdeps, and the software GL drivers declared by hand.
    for needed in ("libsdl2-2.0-0", "libsqlite3-0", "libstdc++6", "libgl1-mesa-dri"):
        check(needed in depends, f"{needed} missing from Depends: {depends}")
    return fields


def check_layout(usr, program_help):
    for path in ("bin/tessaroam", "share/tessaroam/config/game_config.json",
                 "share/tessaroam/content/data/puzzle.json", "share/doc/tessaroam/NOTICE"):
        check(os.path.isfile(os.path.join(usr, path)), f"{path} is not installed")
    licences = glob.glob(os.path.join(usr, "share/doc/tessaroam/fonts/*.txt"))
    fonts = [f for f in os.listdir(os.path.join(usr, "share/tessaroam/fonts"))
             if f.endswith((".ttf", ".otf"))]
    check(fonts and len(licences) == len(fonts), f"a licence per font: {fonts} {licences}")
    for licence in licences:
        check("SIL Open Font License" in open(licence).read(), f"{licence} is not the OFL")

    desktop = os.path.join(usr, "share/applications/tessaroam.desktop")
    run(["desktop-file-validate", desktop])
    entry = dict(line.split("=", 1) for line in open(desktop).read().splitlines() if "=" in line)
    check(entry.get("Exec") == "tessaroam", f"the entry starts the program from PATH: {entry}")
    metainfo = os.path.join(usr, "share/metainfo/example.vextrel.tessaroam.metainfo.xml")
    run(["appstreamcli", "validate", "--no-net", metainfo])
    check("<launchable type=\"desktop-id\">tessaroam.desktop</launchable>" in open(metainfo).read(),
          "the metadata names the launcher entry")
    for size in ICON_SIZES:
        icon = os.path.join(usr, f"share/icons/hicolor/{size}x{size}/apps/{entry['Icon']}.png")
        check(os.path.isfile(icon), f"no {size}x{size} icon")
        width, height, channels, pixels = read_png(icon)
        check((width, height) == (size, size), f"{icon} is {width}x{height}")
        check(channels == 4 and pixels[3] == 0, f"{icon}: the tile's corners are transparent")

    page = gzip.open(os.path.join(usr, "share/man/man6/tessaroam.6.gz"), "rt").read()
    check(page.startswith(".TH TESSAROAM 6"), "a section-6 manual page")
    options = sorted({word.rstrip(",") for line in program_help.splitlines()
                      for word in line.split() if word.startswith("--")})
    check(len(options) > 10, f"--help lists the options: {options}")
    for option in options:
        check(option.replace("-", "\\-") in page, f"the manual page lacks {option}")
    if shutil.which("groff"):
        result = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z"], input=page,
                                capture_output=True, text=True)
        check(result.returncode == 0 and not result.stderr.strip(),
              f"the manual page has roff warnings: {result.stderr}")


def dump_window(program, data_dir):
    """The window size of a run that names none (what the program remembered)."""
    with Session(program, None, data_dir, size=None) as s:
        s.wait(3)
        window = s.dump().window
        check(s.quit() == 0, "the run ends cleanly")
    return window


def play_installed(usr, work):
    program = os.path.join(usr, "bin/tessaroam")
    data = os.path.join(work, "progress")
    # A first start, resources found from the program's folder (no --resources).
    with Session(program, None, data, size=(400, 700)) as s:
        s.seconds(5)
        scene = s.dump()
        check(scene.scene == "MainScene", f"the installed game reaches its main scene: {scene.scene}")
        shot = s.screenshot(os.path.join(work, "installed.png"))
        check(s.quit() == 0, "the installed program ends cleanly:\n" + s.errors())
    width, height, channels, pixels = read_png(shot)
    check((width, height) == (400, 700), f"screenshot {width}x{height}")
    colours = {bytes(pixels[i:i + 3]) for i in range(0, len(pixels), channels * 97)}
    check(len(colours) > 50, f"the screen shows a picture ({len(colours)} colours)")

    # Closing the window (SIGTERM arrives as SDL's quit, as the window manager's close does)
    # leaves the game through its teardown: exit 0, and the window is remembered.
    launched = os.path.join(data, "game_config.json")
    os.remove(launched)
    process = subprocess.Popen([program, "--headless", "--size", "360x600", "--data-dir", data],
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               env=headless_env(), text=True)
    # The launch installs the game configuration's copy, once the window and SDL stand.
    deadline = time.monotonic() + 60
    while not os.path.exists(launched) and process.poll() is None:
        check(time.monotonic() < deadline, "the program did not launch")
        time.sleep(0.05)
    time.sleep(1)
    process.send_signal(signal.SIGTERM)
    try:
        code = process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        process.kill()
        sys.exit("FAILED: the program did not end when its window was closed")
    check(code == 0, f"closing the window is leaving the game (exit {code}): "
          + process.stderr.read())
    window = dump_window(program, data)
    check(window == [360, 600], f"the closed window's size comes back: {window}")

    # A size remembered from a larger screen opens a window that fits this one, same shape.
    run([program, "--headless", "--frames", "2", "--size", "1500x2600", "--data-dir", data],
        env=headless_env())
    window = dump_window(program, data)
    check(window[1] <= SCREEN[1] and window[0] <= SCREEN[0], f"the window fits: {window}")
    check(abs(window[0] / window[1] - 1500 / 2600) < 0.01, f"and keeps its shape: {window}")

    # The program alone, without its resources beside or above it: a plain refusal, status 2.
    lone = os.path.join(work, "lone", "bin")
    os.makedirs(lone)
    shutil.copy(program, lone)
    result = subprocess.run([os.path.join(lone, "tessaroam"), "--headless", "--frames", "2"],
                            capture_output=True, text=True, env=headless_env())
    check(result.returncode == 2, f"exit {result.returncode} without resources")
    check("no game resources" in result.stderr and "--resources" in result.stderr,
          f"the message says what is missing and what to do: {result.stderr}")


def main():
    cpack, build_dir = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="tessaroam-package-")
    try:
        deb = build_package(cpack, build_dir, work)
        fields = check_control(deb)
        root = os.path.join(work, "root")
        run(["dpkg-deb", "-x", deb, root])
        usr = os.path.join(root, "usr")
        program = os.path.join(usr, "bin/tessaroam")
        version = run([program, "--version"]).strip()
        check(version == f"tessaroam {fields['Version']}", f"--version says {version!r}")
        check_layout(usr, run([program, "--help"]))
        play_installed(usr, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("package session: OK")


if __name__ == "__main__":
    main()
