#!/usr/bin/env python3
"""Runs the browser's frame benchmark (the page in SITE, built by
bench/web_bench.sh) in headless Chromium from 127.0.0.1 and prints its line;
with SLOWDOWN, Chromium's CPU is slowed that many times (DevTools' CPU
throttling), as a phone would run the page:

    web_frame_bench.py SITE [SLOWDOWN]
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import web_play  # noqa: E402  (the browser and the server of the browser test)


def main():
    with web_play.session(sys.argv[1]) as (browser, url):
        if len(sys.argv) > 2:
            browser.do("POST", "/goog/cdp/execute", {"cmd": "Emulation.setCPUThrottlingRate",
                                                     "params": {"rate": float(sys.argv[2])}})
        browser.open(url)
        deadline = time.time() + 900
        out = ""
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


if __name__ == "__main__":
    sys.exit(main())
