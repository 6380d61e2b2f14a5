"""`cmake --install` into a prefix of one's own lays out the game so that the installed
program runs from there; into a prefix the installer may not write to, it stops before
copying anything and says what to do instead.

    install_prefix.py CMAKE BUILD_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile


def check(condition, message):
    if not condition:
        sys.exit("FAILED: " + message)


def main():
    cmake, build_dir = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="tessaroam-install-")
    try:
        prefix = os.path.join(work, "mine")
        result = subprocess.run([cmake, "--install", build_dir, "--prefix", prefix],
                                capture_output=True, text=True)
        check(result.returncode == 0, f"install into {prefix}:\n{result.stderr}")
        for path in ("bin/tessaroam", "share/tessaroam/config/game_config.json",
                     "share/applications/tessaroam.desktop", "share/man/man6/tessaroam.6.gz"):
            check(os.path.isfile(os.path.join(prefix, path)), f"{path} is not installed")
        version = subprocess.run([os.path.join(prefix, "bin/tessaroam"), "--version"],
                                 capture_output=True, text=True)
        check(version.returncode == 0 and version.stdout.startswith("tessaroam "),
              f"the installed program runs: {version.stdout} {version.stderr}")

        # A folder the installer cannot write to: as root, installing as an unprivileged user
        # (root may write anywhere); otherwise a folder without write permission.
        locked = os.path.join(work, "locked")
        os.makedirs(locked)
        command = [cmake, "--install", build_dir, "--prefix", os.path.join(locked, "usr")]
        if os.geteuid() == 0:
            os.chmod(work, 0o755)
            command = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] + command
        else:
            os.chmod(locked, 0o555)
        result = subprocess.run(command, capture_output=True, text=True)
        os.chmod(locked, 0o755)
        check(result.returncode != 0, "an install into a locked prefix must fail")
        message = " ".join(result.stderr.split())
        check("Cannot install Tessaroam into" in message and "--prefix" in message,
              f"the refusal says why and what to do: {result.stderr}")
        check(not os.path.exists(os.path.join(locked, "usr")), "nothing was half-installed")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("install prefix: OK")


if __name__ == "__main__":
    main()
