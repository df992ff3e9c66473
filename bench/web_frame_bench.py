#!/usr/bin/env python3
"""Runs the browser's frame benchmark (the page in SITE, built by
bench/web_bench.sh) in headless Chromium from 127.0.0.1 and prints its line:

    web_frame_bench.py SITE
"""
import os
import sys
import tempfile
import shutil
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import web_play  # noqa: E402  (the browser and the server of the browser test)


def main():
    site = sys.argv[1]
    profile = tempfile.mkdtemp(prefix="shooter-chromium-")
    server, url = web_play.serve(site)
    browser = None
    try:
        browser = web_play.Browser(profile)
        browser.open(url)
        deadline = time.time() + 300
        while time.time() < deadline:
            out = browser.script("return document.getElementById('out').textContent;") or ""
            for line in out.splitlines():
                if line.startswith("web-frame-bench "):
                    print(line)
                    return 0
            if "cannot open" in out or "Aborted" in out:
                break
            time.sleep(0.5)
        print("web_frame_bench: no result; the page says: %s" % out.strip(), file=sys.stderr)
        return 1
    finally:
        if browser:
            browser.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
