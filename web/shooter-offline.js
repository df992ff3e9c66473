// The game without the server: the page registers its service worker (sw.js),
// which keeps the whole build (page, module, data) after the first visit.
// Before the page downloads the module, shooterOffline.ready() asks the
// server which build it has: if that is not the kept one, the page waits
// until the new worker has kept all of it, lets it take over and loads
// itself once more, so page, module and data always come from one build.
// Without the server the question fails at once and the kept build starts;
// a server that does not answer holds the game for a few seconds at most.
// The first visit starts from the network while the worker keeps the build
// beside it.
//
// For whoever drives the page from outside (the tests), <body> carries
// data-kept (the id of the build the worker keeps, once all of it is kept)
// and data-update: "first-visit", "none" (the kept build is the server's),
// "no-answer" (the server could not be asked: the kept build starts),
// "installing", "not-kept" (the server's build could not be kept whole: the
// kept one starts), "taking-over" (the page loads itself again) or
// "unsupported" (a browser, or a page not served over HTTPS, without service
// workers).
"use strict";

window.shooterOffline = (function () {
  const WORKER = "sw.js";
  const WORKER_BUILD = /^const BUILD = "([0-9a-f]+)";$/m;  // as cmake/web_service_worker.cmake writes it
  // How long the server and the worker may take to say which builds they have.
  const CHECK_PATIENCE_MS = 5000;
  // How long a new build may take to download before the kept one starts
  // (the new one then takes over on the next visit).
  const INSTALL_PATIENCE_MS = 60000;
  const body = document.body;
  const workers = navigator.serviceWorker;

  function setUpdate(state) {
    body.dataset.update = state;
  }

  function within(ms, promise) {
    return new Promise(function (resolve, reject) {
      const timer = setTimeout(function () { reject(new Error("no answer in " + ms + " ms")); }, ms);
      promise.then(function (value) { clearTimeout(timer); resolve(value); },
                   function (error) { clearTimeout(timer); reject(error); });
    });
  }

  // The worker's answer to "build": { build, complete }.
  function askBuild(worker) {
    return new Promise(function (resolve) {
      const channel = new MessageChannel();
      channel.port1.onmessage = function (event) { resolve(event.data); };
      worker.postMessage("build", [channel.port2]);
    });
  }

  // The build the server has now, from its worker script.
  async function serverBuild() {
    const response = await fetch(WORKER, { cache: "no-store" });
    if (!response.ok) throw new Error(WORKER + ": HTTP " + response.status);
    const found = WORKER_BUILD.exec(await response.text());
    if (!found) throw new Error(WORKER + " names no build");
    return found[1];
  }

  // data-kept, once the active worker has the whole build.
  function reportKept() {
    workers.ready.then(function (registration) {
      return askBuild(registration.active);
    }).then(function (answer) {
      if (answer && answer.complete) body.dataset.kept = answer.build;
    }).catch(function (error) {
      console.warn("shooter: the kept build is not known", error);
    });
  }

  // Resolves with true once worker has kept its build, false when it gave up.
  function installed(worker) {
    return new Promise(function (resolve) {
      const check = function () {
        if (worker.state === "installed" || worker.state === "activating" || worker.state === "activated") {
          resolve(true);
        } else if (worker.state === "redundant") {
          resolve(false);
        }
      };
      worker.addEventListener("statechange", check);
      check();
    });
  }

  // The worker that has kept build, or null when it could not. The browser
  // may be installing it already (it looks for a new worker whenever a page
  // is opened) or may have kept it; otherwise update() starts it. Each way
  // ends in a state of the worker, never in a guess.
  function newWorker(registration, build) {
    return new Promise(function (resolve) {
      const follow = function (worker) {
        if (worker) installed(worker).then(function (kept) { resolve(kept ? worker : null); });
      };
      registration.addEventListener("updatefound", function () { follow(registration.installing); });
      follow(registration.installing);
      const waiting = registration.waiting;
      if (waiting) {
        askBuild(waiting).then(function (answer) {
          if (answer.build === build) resolve(waiting);
        });
      }
      registration.update().then(function () {
        // Nothing to install: the browser was told its worker is current (a
        // server that dates its files to the second, say).
        if (!registration.installing && !registration.waiting) resolve(null);
      }, function () {
        resolve(null);
      });
    });
  }

  // The new build takes over and the page loads again from it; never resolves.
  function takeOver(worker) {
    setUpdate("taking-over");
    let reloading = false;
    workers.addEventListener("controllerchange", function () {
      if (reloading) return;
      reloading = true;
      window.location.reload();
    });
    worker.postMessage("take-over");
    return new Promise(function () {});
  }

  async function ready() {
    if (!workers || !window.isSecureContext) {
      setUpdate("unsupported");
      return;
    }
    let registration;
    try {
      registration = await within(CHECK_PATIENCE_MS, workers.register(WORKER, { updateViaCache: "none" }));
    } catch (error) {
      console.warn("shooter: the service worker could not be registered; no game without the server", error);
      setUpdate("unsupported");
      return;
    }
    reportKept();
    // The first visit, or a reload that bypassed the worker: from the network.
    if (!workers.controller) {
      setUpdate("first-visit");
      return;
    }
    let builds;
    try {
      builds = await within(CHECK_PATIENCE_MS, Promise.all([serverBuild(), askBuild(workers.controller)]));
    } catch (error) {
      setUpdate("no-answer");
      return;
    }
    const [offered, kept] = builds;
    if (offered === kept.build) {
      setUpdate("none");
      return;
    }
    setUpdate("installing");
    const progressText = document.getElementById("progress-text");
    const before = progressText.textContent;
    progressText.textContent = "Eine neue Fassung des Spiels wird geladen …";
    let next = null;
    try {
      next = await within(INSTALL_PATIENCE_MS, newWorker(registration, offered));
    } catch (error) {
      console.warn("shooter: the new build takes too long; it takes over next time", error);
    }
    if (!next) {
      progressText.textContent = before;
      setUpdate("not-kept");
      return;
    }
    await takeOver(next);
  }

  // Whatever goes wrong here, the game still starts.
  return {
    ready: function () {
      return ready().catch(function (error) {
        console.warn("shooter: the kept build could not be checked", error);
      });
    },
  };
})();
