#!/usr/bin/env python3
"""The page without its server, and a new build after it, in headless
Chromium. One server on a fixed port (the origin has to stay the same across
its restarts) serves the site, and answers /api/count with a counter, as the
board's service will answer under /api/ on the same server:

1. the first visit reaches the title from the network, and the service
   worker keeps the build: its one cache holds exactly the build's files;
   the browser finds the page installable (where it answers that);
2. with the server stopped, a reload reaches the title from the kept build,
   with the kept data, and a request under /api/ fails as it would without
   the worker;
3. a new build (a copy of the site with another data archive and a marked
   page, its worker written by cmake/web_service_worker.cmake) served on the
   same port: the first visit runs it whole (its page, its data, its cache
   alone) and requests under /api/ reach the server every time;
4. a server caught half-way through an update (a third build's worker beside
   the second build's data): the page starts the kept build, which stays
   kept whole.

    web_offline.py SITE WORK

SITE is build-web/; WORK receives the copies of the site and, on failure, a
screenshot. Skipped (77) only where Chromium or Emscripten is missing, and
never on CI (CI set in the environment). Every step waits for what the page
reports on <body> (data-state, data-kept, data-update).
"""
import base64
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import zipfile

import e2e
from e2e import Browser, Failure

HERE = os.path.dirname(os.path.abspath(__file__))
WORKER_SCRIPT = os.path.join(HERE, "..", "..", "cmake", "web_service_worker.cmake")
# The download, the module's start and the loading of the data, on a busy machine.
TITLE_MINUTES = 3
DATA_FILE = "/data/shooter.zip"  # where the page puts the data for the game
# A page marked as a build of its own, so the test can tell which page runs.
MARK = '<meta name="shooter-test-build" content="%s">'


def skip_or_fail(reason):
    if os.environ.get("CI"):
        print("FAIL: %s, and on CI the browser build's test must run" % reason, file=sys.stderr)
        return 1
    print("skipped: %s" % reason)
    return 77


def worker_of(site):
    """(build id, {file: sha256}) as the site's sw.js lists them."""
    with open(os.path.join(site, "sw.js"), encoding="utf-8") as f:
        text = f.read()
    found = re.search(r'^const BUILD = "([0-9a-f]{32})";', text, re.M)
    files = dict(re.findall(r'\["([^"]+)", "([0-9a-f]{64})"\]', text))
    if not found or not files:
        raise Failure("%s/sw.js names no build or no files" % site)
    return found.group(1), files


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def new_build(site, folder, mark, data_from=None):
    """A copy of site as another build: its page marked, an entry added to
    its data archive, its worker written anew. With data_from, the archive is
    then replaced by that one: a server half-way through an update."""
    shutil.copytree(site, folder)
    page = os.path.join(folder, "index.html")
    with open(page, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(MARK % "[^\"]*" + "\n", "", text)
    with open(page, "w", encoding="utf-8") as f:
        f.write(text.replace("<title>", MARK % mark + "\n<title>", 1))
    with zipfile.ZipFile(os.path.join(folder, "shooter.zip"), "a") as archive:
        archive.writestr("build-%s.txt" % mark, "build %s\n" % mark)
    e2e.run_checked(["cmake", "-DSITE=" + folder, "-P", WORKER_SCRIPT])
    if data_from:
        shutil.copyfile(os.path.join(data_from, "shooter.zip"), os.path.join(folder, "shooter.zip"))
    return folder


class CountingHandler(e2e.QuietHandler):
    """The site's files, always whole, and /api/count: how many times it was
    asked, never to be kept by anybody."""
    lock = threading.Lock()
    asked = 0

    def do_GET(self):
        # The server dates its files to the second, and the test writes its
        # builds within one: asked whether a file changed since then, it
        # would say no.
        del self.headers["If-Modified-Since"]
        if self.path.split("?")[0] != "/api/count":
            return super().do_GET()
        with CountingHandler.lock:
            CountingHandler.asked += 1
            body = str(CountingHandler.asked).encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class Server:
    """The test's server on one port, started and stopped at will."""

    def __init__(self):
        self.port = e2e.free_port()
        self.url = "http://127.0.0.1:%d/" % self.port
        self.server = None

    def start(self, folder):
        self.stop()
        self.server, _ = e2e.serve(folder, self.port, CountingHandler)

    def stop(self):
        if self.server:
            self.server.shutdown()
            self.server.server_close()
            self.server = None


# Every cache of the page's origin: {cache name: {path: sha256}}.
CACHES = """
const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
return (async () => {
  const found = {};
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    found[name] = {};
    for (const request of await cache.keys()) {
      const response = await cache.match(request);
      found[name][new URL(request.url).pathname] = hex(await crypto.subtle.digest('SHA-256', await response.arrayBuffer()));
    }
  }
  return found;
})();
"""

# A request under /api/ from the page: {ok, text} or {error}.
ASK_API = """
return fetch(arguments[0], {cache: 'no-store'}).then(
  (response) => response.text().then((text) => ({ok: response.ok, text: text})),
  (error) => ({error: String(error)}));
"""


class Visit:
    """The page in one browser; waits read <body>'s data attributes. A
    script that meets the page between two loads (it loads itself again when
    a new build takes over) counts as not there yet."""

    def __init__(self, browser):
        self.browser = browser
        self.data = {}
        self.said = "nothing yet"

    def read(self):
        try:
            self.data = self.browser.page_state()
        except Failure as failure:
            self.said = str(failure)
            self.data = {}
        return self.data

    def seen(self):
        return "the page's data %s (last WebDriver error: %s)" % (self.data, self.said)

    def wait(self, what, wanted, minutes=1):
        """Waits until every data attribute in wanted has its value; a page
        that failed stops the wait with its words."""
        def check():
            data = self.read()
            if data.get("state") in ("failed", "ended") and wanted.get("state") != data.get("state"):
                raise Failure("the page says: %s (waiting for %s); %s" % (self.browser.message(), what, self.seen()))
            return all(data.get(name) == value for name, value in wanted.items())
        e2e.wait_for(what, check, minutes, self.seen)

    def title(self, what, build, update):
        self.wait(what, {"state": "title", "kept": build, "update": update}, TITLE_MINUTES)

    def caches(self):
        return self.browser.script(CACHES)

    def ask_api(self):
        return self.browser.script(ASK_API, "api/count")

    def mark(self):
        return self.browser.script(
            "const m = document.querySelector('meta[name=shooter-test-build]'); return m ? m.content : null;")

    def controlled(self):
        return self.browser.script("return navigator.serviceWorker.controller !== null;")


def check_kept(visit, site, build, files):
    """The origin's one cache is the build's, and holds exactly its files as the site has them."""
    wanted = {"shooter-" + build: {"/" + name: digest(os.path.join(site, name)) for name in files}}
    kept = visit.caches()
    if kept != wanted:
        raise Failure("the caches hold %s; expected the build's files alone: %s" % (kept, wanted))
    if set(os.listdir(site)) - {"sw.js"} != set(files):
        raise Failure("the worker keeps %s, the site has %s" % (sorted(files), sorted(os.listdir(site))))


def check_data(visit, site):
    running = visit.browser.module_file(DATA_FILE)
    with open(os.path.join(site, "shooter.zip"), "rb") as f:
        served = f.read()
    if running != served:
        raise Failure("the game runs with %s bytes of data, %s has %d other bytes"
                      % (None if running is None else len(running), site, len(served)))


def check_installable(browser):
    """The browser's own verdict on adding the page to a home screen, where it gives one."""
    try:
        answer = browser.do("POST", "/goog/cdp/execute", {"cmd": "Page.getInstallabilityErrors", "params": {}})
    except Failure as failure:
        print("the browser does not say whether the page is installable: %s" % failure)
        return
    errors = answer.get("installabilityErrors") if answer else None
    if errors is None:
        print("the browser does not say whether the page is installable: %s" % answer)
    elif errors:
        raise Failure("the browser finds the page not installable: %s" % errors)
    else:
        print("installable: the browser names no error")


def offline_then_new_build(site, work):
    first, first_files = worker_of(site)
    second_site = new_build(site, os.path.join(work, "second"), "second")
    second, second_files = worker_of(second_site)
    # The third build's worker, with the second build's data still on the server.
    half_site = new_build(second_site, os.path.join(work, "half"), "third", data_from=second_site)
    half, _ = worker_of(half_site)
    if len({first, second, half}) != 3:
        raise Failure("the builds share an id: %s, %s, %s" % (first, second, half))

    server = Server()
    profile = tempfile.mkdtemp(prefix="shooter-chromium-")
    browser = None
    try:
        server.start(site)
        browser = Browser(profile)
        visit = Visit(browser)
        try:
            # 1. The first visit: from the network, and kept meanwhile. The
            # address asks for something, as the tests' addresses do: the
            # kept page answers it all the same.
            browser.open(server.url + "?state-log")
            visit.title("the title of the first visit, its build kept", first, "first-visit")
            check_kept(visit, site, first, first_files)
            print("first visit: title, build %s kept (%d files)" % (first, len(first_files)))
            check_installable(browser)

            # 2. Without the server: the kept build.
            server.stop()
            browser.reload()
            visit.title("the title from the kept build without the server", first, "no-answer")
            if not visit.controlled():
                raise Failure("the page without the server is not the worker's")
            check_data(visit, site)
            asked = visit.ask_api()
            if "error" not in asked:
                raise Failure("without the server a request under /api/ was answered: %s" % asked)
            print("without the server: title from the kept build; /api/ not answered (%s)" % asked["error"])

            # 3. A new build on the server: the first visit runs it whole.
            server.start(second_site)
            browser.reload()
            visit.title("the title of the new build", second, "none")
            if visit.mark() != "second":
                raise Failure("the new build's data and worker run under the page %s" % visit.mark())
            check_data(visit, second_site)
            check_kept(visit, second_site, second, second_files)
            counts = []
            for _ in range(3):
                asked = visit.ask_api()
                if not asked.get("ok"):
                    raise Failure("a request under /api/ did not reach the server: %s" % asked)
                counts.append(int(asked["text"]))
            if counts != sorted(set(counts)) or CountingHandler.asked < counts[-1]:
                raise Failure("/api/count answered %s, the server was asked %d times"
                              % (counts, CountingHandler.asked))
            print("new build: its page, data and cache alone (build %s); /api/count reached the server: %s"
                  % (second, counts))

            # 4. A server half-way through an update: the kept build stays whole.
            server.start(half_site)
            browser.reload()
            visit.title("the title of the kept build after a half-updated server", second, "not-kept")
            if visit.mark() != "second":
                raise Failure("after a half-updated server the page is %s" % visit.mark())
            check_kept(visit, second_site, second, second_files)
            print("half-updated server: the kept build %s runs and stays whole" % second)
            print("web offline test passed")
            return 0
        except Failure:
            try:
                with open(os.path.join(work, "web-offline-failure.png"), "wb") as f:
                    f.write(base64.b64decode(browser.do("GET", "/screenshot")))
                print("console: %s" % browser.console(), file=sys.stderr)
            except Exception:
                pass
            raise
    finally:
        if browser:
            browser.quit()
        server.stop()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    if len(sys.argv) != 3:
        print("usage: web_offline.py SITE WORK", file=sys.stderr)
        return 2
    site, work = sys.argv[1], sys.argv[2]
    if not shutil.which("chromium") or not shutil.which("chromedriver"):
        return skip_or_fail("chromium or chromium-driver is not installed")
    if not os.path.isfile(os.path.join(site, "sw.js")):
        if shutil.which("emcc"):
            print("FAIL: no browser build in %s although emscripten is installed (make web builds it)" % site,
                  file=sys.stderr)
            return 1
        return skip_or_fail("emscripten is not installed, so there is no browser build in %s" % site)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    try:
        return offline_then_new_build(site, work)
    except (Failure, subprocess.CalledProcessError) as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
