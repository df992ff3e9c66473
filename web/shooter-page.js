// The page around the game: downloads the module and the data with a plain
// progress bar, keeps the highscore table in the browser's storage, sizes the
// canvas and says in words when something keeps the game from running.
//
// For whoever drives the page from outside (the tests), <body> carries
// data-state ("downloading", "starting", "title", "failed", "ended") and
// data-saves (how many saves of the table reached the browser's storage),
// data-title-ms (when the title was first on the canvas, from the page's
// start), data-busiest-frame-us and data-mean-frame-us (the game's longest
// and its mean frame in rounds), data-sound-foreground (1 while the game's
// effects are heard, 0 while the page is in the background) and
// data-game (the game's state: "title", "playing", "highscore", ...),
// data-naming (1 while the board waits for a name to be typed), data-touch-hint
// ("shown" once the page said how to reload by touch), data-board ("offered"
// where a board serves the page, "playing" once chosen) and data-board-news
// (the last thing the game said of the board, "round 3 verified: …") and,
// once the game has ended, data-exit-code.
// The page's address may ask for what the game's command line would say:
//   state-log    --state-log /state.log: the game writes a line for each change
//                of its state into that file of the module's file system, where
//                Module.FS.readFile("/state.log", {encoding: "utf8"}) reads it;
//   replay=URL   the recording at URL (fetched with the data) is replayed as
//                fast as it goes: --replay /replay.rec --fast --summary
//                /replay.summary; the game ends with the replay, and the
//                summary line is in that file;
//   record       --record /round.rec: the game is recorded into that file,
//                complete once the game has ended.
// Without any of them the game starts without arguments.
"use strict";

(function () {
  const PICTURE_WIDTH = 640;
  const PICTURE_HEIGHT = 480;
  const DATA_FILE = "/data/shooter.zip";  // where the game looks (platform/web/web_page.h)
  const STORE_FOLDER = "/store";
  // Written or read only when the address asks for them.
  const STATE_LOG_FILE = "/state.log";
  const REPLAY_FILE = "/replay.rec";
  const SUMMARY_FILE = "/replay.summary";
  const RECORDING_FILE = "/round.rec";
  // A browser that never answers about its storage still gets its game.
  const STORE_PATIENCE_MS = 5000;
  // The game's states by number (shell/game_state.h).
  const GAME_STATES = ["unloaded", "loading", "title", "playing", "highscore", "credits"];

  const body = document.body;
  const stage = document.getElementById("stage");
  const canvas = document.getElementById("canvas");
  const progress = document.getElementById("progress");
  const progressText = document.getElementById("progress-text");
  const progressBar = document.getElementById("progress-bar");
  const message = document.getElementById("message");
  const messageText = document.getElementById("message-text");

  function setState(state) {
    body.dataset.state = state;
  }

  function showMessage(text, state) {
    progress.hidden = true;
    messageText.textContent = text;
    message.hidden = false;
    setState(state || "failed");
  }

  // On a touch screen (a phone, a tablet) the picture is as large as fits,
  // by any factor and smoothed: a whole factor would leave a phone's picture
  // small.
  const touchScreen = window.matchMedia("(pointer: coarse)").matches || navigator.maxTouchPoints > 0;

  // The largest whole factor of the picture that fits the page, in device
  // pixels; a page smaller than the picture shows it shrunk to fit. Full
  // screen and a touch screen show it as large as it fits, letterboxed. The
  // canvas's box is always exactly the picture, so SDL maps the mouse back
  // into it.
  let fittedWidth = 0;
  function fitCanvas() {
    // A phone's keyboard, opened for the name, takes height from the page:
    // the picture stays as it is rather than jump.
    const typing = document.activeElement && document.activeElement.id === "name";
    if (typing && window.innerWidth === fittedWidth) return;
    fittedWidth = window.innerWidth;
    // The stage keeps this height until the next fit: while the keyboard is
    // open it does not shrink under the picture either.
    stage.style.height = window.innerHeight + "px";
    const ratio = window.devicePixelRatio || 1;
    const fits = Math.min(window.innerWidth * ratio / PICTURE_WIDTH, window.innerHeight * ratio / PICTURE_HEIGHT);
    const whole = fits >= 1 && !document.fullscreenElement && !touchScreen;
    const scale = whole ? Math.floor(fits) / ratio : fits / ratio;
    canvas.classList.toggle("fractional", !whole && Math.abs(fits - Math.round(fits)) > 1e-6);
    canvas.style.width = PICTURE_WIDTH * scale + "px";
    canvas.style.height = PICTURE_HEIGHT * scale + "px";
  }

  // Browsers start sound only after a click or a key.
  function resumeAudio() {
    const sdl = window.Module && window.Module.SDL2;
    const context = sdl && sdl.audioContext;
    if (context && context.state === "suspended") context.resume();
  }

  // Fetches url with its bytes counted into progress; throws with a reason.
  async function download(url, counted) {
    let response;
    try {
      response = await fetch(url);
    } catch (error) {
      throw new Error(url + " ist nicht erreichbar");
    }
    if (!response.ok) throw new Error(url + " fehlt (HTTP " + response.status + ")");
    counted.total += Number(response.headers.get("Content-Length")) || 0;
    if (!response.body || !response.body.getReader) {
      const whole = new Uint8Array(await response.arrayBuffer());
      counted.add(whole.length);
      return whole;
    }
    const reader = response.body.getReader();
    const parts = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      length += value.length;
      counted.add(value.length);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  }

  function progressCounter() {
    const counted = {
      total: 0,
      done: 0,
      add(n) {
        counted.done += n;
        progressBar.value = counted.total > 0 ? Math.min(1, counted.done / counted.total) : 0;
      },
    };
    return counted;
  }

  function onGameEvent(name, value) {
    switch (name) {
      case "title-shown":
        body.dataset.titleMs = String(Math.round(performance.now()));
        setState("title");
        break;
      case "loading-stopped":
        showMessage("Die Daten des Spiels sind beschädigt; das Laden ist stehen geblieben.");
        break;
      case "store-flushed":
        if (value) {
          body.dataset.saves = String(Number(body.dataset.saves || 0) + 1);
        } else {
          console.warn("shooter: the highscore table could not be kept in the browser's storage");
        }
        break;
      case "game-state":
        body.dataset.game = GAME_STATES[value] || String(value);
        touch.gameState(body.dataset.game);
        break;
      case "naming":
        body.dataset.naming = String(value);
        touch.naming(value === 1);
        break;
      case "busiest-frame":
        body.dataset.busiestFrameUs = String(value);
        break;
      case "mean-frame":
        body.dataset.meanFrameUs = String(value);
        break;
      case "sound-foreground":
        body.dataset.soundForeground = String(value);
        break;
      case "game-ended":
        body.dataset.exitCode = String(value);
        canvas.hidden = true;
        if (body.dataset.state === "failed") break;  // its reason is on the page already
        showMessage(value === 0 ? "Das Spiel ist beendet." : "Das Spiel konnte nicht laufen.",
                    value === 0 ? "ended" : "failed");
        break;
      default:
        break;
    }
  }

  function indexedDBAvailable() {
    try {
      return typeof window.indexedDB === "object" && window.indexedDB !== null;
    } catch (error) {
      return false;  // a page the browser keeps from its storage
    }
  }

  // Before the game starts: the data where it looks, a recording to replay,
  // and the highscore folder filled from the browser's storage.
  function prepareFiles(data, recording) {
    const module = window.Module;
    const fs = module.FS;
    fs.mkdir("/data");
    fs.writeFile(DATA_FILE, data);
    if (recording) fs.writeFile(REPLAY_FILE, recording);
    fs.mkdir(STORE_FOLDER);
    // The module's storage ends the whole game when it finds no IndexedDB
    // (some private modes have none; some pages may not touch it at all):
    // then the table lives for the visit only.
    if (!indexedDBAvailable()) {
      console.warn("shooter: no persistent storage in this browser; the table is kept for this visit only");
      return;
    }
    try {
      fs.mount(module.IDBFS, {}, STORE_FOLDER);
    } catch (error) {
      console.warn("shooter: no persistent storage in this browser", error);
      return;
    }
    module.addRunDependency("store");
    let waiting = true;
    const go = function () {
      if (!waiting) return;
      waiting = false;
      module.removeRunDependency("store");
    };
    setTimeout(go, STORE_PATIENCE_MS);
    try {
      fs.syncfs(true, function (error) {
        if (error) console.warn("shooter: the browser's storage could not be read", error);
        go();
      });
    } catch (error) {
      console.warn("shooter: the browser's storage could not be read", error);
      go();
    }
  }

  // The module copies memory with WebAssembly's bulk memory instructions. A
  // browser whose WebAssembly is older than those would refuse the module
  // after its download; this one-function module tells before.
  const BULK_MEMORY_PROBE = new Uint8Array([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,  // header
    0x01, 0x04, 0x01, 0x60, 0x00, 0x00,              // one type: () -> ()
    0x03, 0x02, 0x01, 0x00,                          // one function of it
    0x05, 0x03, 0x01, 0x00, 0x01,                    // one page of memory
    0x0a, 0x0e, 0x01, 0x0c, 0x00,                    // its code:
    0x41, 0x00, 0x41, 0x00, 0x41, 0x00,              //   three zeros,
    0xfc, 0x0a, 0x00, 0x00, 0x0b,                    //   memory.copy, end
  ]);

  function hasBulkMemory() {
    try {
      return WebAssembly.validate(BULK_MEMORY_PROBE);
    } catch (error) {
      return false;
    }
  }

  // Whoever drives the page asks in its address for the game's state log, a
  // replay or a recording.
  const asked = new URLSearchParams(window.location.search);

  function gameArguments(forBoard) {
    const args = [];
    if (asked.has("state-log")) args.push("--state-log", STATE_LOG_FILE);
    if (asked.get("replay")) args.push("--replay", REPLAY_FILE, "--fast", "--summary", SUMMARY_FILE);
    if (asked.has("record")) args.push("--record", RECORDING_FILE);
    if (forBoard) args.push("--board", window.location.origin);
    return args;
  }

  // A board that serves the page answers /api/board on its origin; then the
  // player may play for it. The choice is off until made, and remembered.
  const BOARD_KEY = "shooter-board-play";
  const boardPanel = document.getElementById("board");
  const boardChoice = document.getElementById("board-play");
  const boardNews = document.getElementById("board-news");

  async function servedByBoard() {
    try {
      const response = await fetch("/api/board", { cache: "no-store" });
      if (!response.ok) return false;
      const listed = await response.json();
      return Array.isArray(listed.all);
    } catch (error) {
      return false;
    }
  }

  function boardChosen() {
    try {
      return window.localStorage.getItem(BOARD_KEY) === "1";
    } catch (error) {
      return false;
    }
  }

  // The game takes the board when it starts: a new choice on the title
  // starts the page anew; in a round it counts from the next visit.
  function offerBoard(playing) {
    boardPanel.hidden = false;
    body.dataset.board = playing ? "playing" : "offered";
    boardChoice.checked = playing;
    boardChoice.addEventListener("change", function () {
      try {
        window.localStorage.setItem(BOARD_KEY, boardChoice.checked ? "1" : "0");
      } catch (error) {
        boardNews.textContent = "Dieser Browser merkt sich die Wahl nicht.";
        return;
      }
      if (body.dataset.game === "title" || body.dataset.state !== "title") {
        window.location.reload();
      } else {
        boardNews.textContent = "Gilt ab dem nächsten Laden der Seite.";
      }
    });
  }

  // What the game says of the board ("board: …"), in the page's words.
  function heardFromBoard(line) {
    body.dataset.boardNews = line;
    let found;
    let text = line;
    if ((found = /^round (\d+) verified: (\d+) points, rank (\d+) of (\d+)$/.exec(line))) {
      text = "Runde " + found[1] + " bestätigt: " + found[2] + " Punkte, Platz " + found[3] + " von " + found[4] + ".";
    } else if ((found = /^round (\d+) refused: (.*)$/.exec(line))) {
      text = "Runde " + found[1] + " abgelehnt: " + found[2];
    } else if ((found = /^round (\d+) sent/.exec(line))) {
      text = "Runde " + found[1] + " ist bei der Bestenliste und wird nachgespielt …";
    } else if (/^playing for /.test(line)) {
      text = "Die nächste Runde zählt für die Bestenliste.";
    } else if (/^no ticket from the board/.test(line)) {
      text = "Die Bestenliste ist nicht erreichbar; das Spiel läuft ohne sie.";
    }
    boardNews.textContent = text;
  }

  async function start() {
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
      showMessage("Dieser Browser kann kein WebAssembly ausführen; das Spiel braucht einen Browser, der es kann.");
      return;
    }
    if (!hasBulkMemory()) {
      showMessage("Das WebAssembly dieses Browsers ist zu alt für das Spiel (es kann keine Speicherblöcke " +
                  "kopieren); ein aktueller Browser kann es.");
      return;
    }
    setState("downloading");
    // The newest build, or the one kept for visits without the server.
    if (window.shooterOffline) await window.shooterOffline.ready();
    const counted = progressCounter();
    let module;
    let data;
    let recording = null;
    const board = asked.get("replay") || asked.has("record") ? Promise.resolve(false) : servedByBoard();
    const downloads = [download("shooter.wasm", counted), download("shooter.zip", counted)];
    if (asked.get("replay")) downloads.push(download(asked.get("replay"), counted));
    try {
      [module, data, recording] = await Promise.all(downloads);
    } catch (error) {
      showMessage("Das Spiel konnte nicht geladen werden: " + error.message + ".");
      return;
    }
    const forBoard = (await board) && boardChosen();
    if (await board) offerBoard(forBoard);
    progressText.textContent = "Das Spiel startet …";
    setState("starting");
    window.Module = {
      canvas: canvas,
      wasmBinary: module,
      arguments: gameArguments(forBoard),
      preRun: [function () { prepareFiles(data, recording); }],
      onRuntimeInitialized: function () {
        progress.hidden = true;
        canvas.hidden = false;
        fitCanvas();
        canvas.focus();
      },
      onGameEvent: onGameEvent,
      onGameProblem: function (text) {
        // The first line says what is wrong; the rest is advice for a packed program.
        showMessage("Das Spiel kann nicht starten: " + text.trim().split("\n")[0]);
      },
      print: function (text) {
        if (text.startsWith("board: ")) heardFromBoard(text.slice("board: ".length));
        console.log(text);
      },
      printErr: function (text) { console.warn(text); },
      onAbort: function () {
        showMessage("Das Spiel ist mit einem Fehler stehen geblieben.");
      },
    };
    const script = document.createElement("script");
    script.src = "shooter.js";
    script.onerror = function () {
      showMessage("Das Spiel konnte nicht geladen werden: shooter.js fehlt.");
    };
    document.body.appendChild(script);
  }

  // Whatever else goes wrong in the module ends in words too, never in a
  // progress bar that waits for ever.
  window.addEventListener("error", function () {
    const state = body.dataset.state;
    if (state !== "failed" && state !== "ended") showMessage("Das Spiel ist mit einem Fehler stehen geblieben.");
  });
  // A touch screen plays with the gestures below; they reach the game as the
  // mouse messages and keys it knows (through the module's page input), so
  // the game and its recordings see nothing new:
  //   a tap aims and fires where it lands, once (a finger that then moves
  //   only aims); a second finger on the glass reloads (the right click);
  //   a finger held at the left or right edge scrolls, lifting it stops;
  //   the name for the table is typed into a field that brings up the
  //   phone's keyboard; the Escape button stands for the key on the title,
  //   in a round and on the table (on the credits Escape ends the game).
  function touchControls() {
    const EDGE = 0.08;  // of the picture's width, each side: a held finger scrolls
    const POINTER = { move: 0, leftDown: 1, leftUp: 2, rightDown: 3, rightUp: 4 };
    const SCANCODE = { enter: 40, escape: 41, backspace: 42 };
    const HINT_KEY = "shooter-touch-hint";
    const escapeButton = document.getElementById("escape");
    const fullscreenButton = document.getElementById("fullscreen");
    const nameField = document.getElementById("name");
    const hint = document.getElementById("hint");
    let mode = null;  // what the touches on the glass do: "shot", "edge", "reload"
    let last = { x: 0, y: 0 };

    function module(name) {
      const m = window.Module;
      return m && typeof m["_" + name] === "function" ? m["_" + name] : null;
    }
    function pointer(kind, at) {
      const send = module("shooter_page_pointer");
      if (send) send(kind, at.x, at.y);
    }
    function key(scancode) {
      const send = module("shooter_page_key");
      if (send) send(scancode);
    }
    function text(typed) {
      if (typed && module("shooter_page_text")) window.Module.ccall("shooter_page_text", null, ["string"], [typed]);
    }
    // A touch's point in the canvas's own pixels.
    function pictureAt(point) {
      const box = canvas.getBoundingClientRect();
      const x = Math.floor((point.clientX - box.left) * canvas.width / Math.max(1, box.width));
      const y = Math.floor((point.clientY - box.top) * canvas.height / Math.max(1, box.height));
      return { x: Math.min(canvas.width - 1, Math.max(0, x)), y: Math.min(canvas.height - 1, Math.max(0, y)) };
    }
    function atEdge(at) {
      if (at.x < canvas.width * EDGE) return { x: 0, y: at.y };
      if (at.x >= canvas.width * (1 - EDGE)) return { x: canvas.width - 1, y: at.y };
      return null;
    }
    function showHintOnce() {
      let shown = false;
      try {
        shown = window.localStorage.getItem(HINT_KEY) === "1";
        window.localStorage.setItem(HINT_KEY, "1");
      } catch (error) {
        // a page without storage shows it once a visit
      }
      if (shown || !hint.hidden) return;
      hint.hidden = false;
      body.dataset.touchHint = "shown";
      setTimeout(function () { hint.hidden = true; }, 6000);
    }

    canvas.addEventListener("touchstart", function (event) {
      event.preventDefault();
      resumeAudio();
      if (event.touches.length >= 2) {
        if (mode === "shot") pointer(POINTER.leftUp, last);
        if (mode !== "reload") {
          pointer(POINTER.rightDown, last);
          pointer(POINTER.rightUp, last);
        }
        mode = "reload";
        return;
      }
      last = pictureAt(event.changedTouches[0]);
      const edge = atEdge(last);
      if (edge) {
        mode = "edge";
        last = edge;
        pointer(POINTER.move, last);
        return;
      }
      mode = "shot";
      pointer(POINTER.leftDown, last);
      if (body.dataset.game === "playing") showHintOnce();
    }, { passive: false });
    canvas.addEventListener("touchmove", function (event) {
      event.preventDefault();
      if (mode !== "shot" && mode !== "edge") return;
      const at = pictureAt(event.changedTouches[0]);
      last = mode === "edge" ? (atEdge(at) || { x: last.x, y: at.y }) : at;
      pointer(POINTER.move, last);
    }, { passive: false });
    const lifted = function (event) {
      event.preventDefault();
      if (event.touches.length > 0) return;
      if (mode === "shot") pointer(POINTER.leftUp, last);
      // No finger, no pointer: it goes back to the middle, where the game
      // does not scroll, so the view stops where it is.
      if (mode !== null) pointer(POINTER.move, { x: Math.floor(canvas.width / 2), y: last.y });
      mode = null;
    };
    canvas.addEventListener("touchend", lifted, { passive: false });
    canvas.addEventListener("touchcancel", lifted, { passive: false });

    // At the finger's touch, as a key is pressed, and without the click a
    // tap would make after it (which takes the focus, from the name field
    // too); a mouse's click or a keyboard's Enter on the button is a click.
    escapeButton.addEventListener("touchstart", function (event) {
      event.preventDefault();
      key(SCANCODE.escape);
    }, { passive: false });
    escapeButton.addEventListener("click", function () {
      key(SCANCODE.escape);
    });
    fullscreenButton.addEventListener("click", function () {
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else if (stage.requestFullscreen) {
        stage.requestFullscreen().catch(function (error) {
          console.warn("shooter: no full screen here", error);
        });
      }
    });
    // The field holds what has been typed, and the game's row follows it:
    // after each change the characters past what both share are taken back
    // with backspaces and the new ones typed. A phone's keyboard composes
    // and corrects words inside the field, so only the field's text says
    // what the player sees.
    let sent = "";
    nameField.addEventListener("input", function () {
      const now = Array.from(nameField.value);
      const before = Array.from(sent);
      let same = 0;
      while (same < now.length && same < before.length && now[same] === before[same]) same++;
      for (let i = same; i < before.length; i++) key(SCANCODE.backspace);
      for (const ch of now.slice(same)) text(ch);
      sent = nameField.value;
    });
    nameField.addEventListener("keydown", function (event) {
      event.stopPropagation();
      if (event.key === "Enter") {
        event.preventDefault();
        key(SCANCODE.enter);
        nameField.value = sent = "";
      } else if (event.key === "Escape") {
        event.preventDefault();
        key(SCANCODE.escape);
      }
    });
    nameField.addEventListener("keypress", function (event) { event.stopPropagation(); });
    nameField.addEventListener("keyup", function (event) { event.stopPropagation(); });

    return {
      gameState: function (state) {
        escapeButton.hidden = !(state === "title" || state === "playing" || state === "highscore");
      },
      // A keyboard of its own types into the canvas, as it always has.
      naming: function (waiting) {
        if (!touchScreen) return;
        nameField.hidden = !waiting;
        nameField.value = sent = "";
        if (waiting) {
          nameField.focus();
        } else {
          nameField.blur();
          canvas.focus();
        }
      },
    };
  }

  // Alt+Enter and F11: the browser's full screen, asked for while the key is
  // still down (browsers grant it only then). The canvas keeps the game's
  // picture as it is and the browser letterboxes it, so the game does not
  // switch its own mode and stays where the player was.
  function switchFullscreen(event) {
    if (!((event.key === "Enter" && event.altKey) || event.key === "F11")) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (event.type !== "keydown" || event.repeat) return;
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(function (error) {
        console.warn("shooter: no full screen here", error);
      });
    }
  }
  const touch = touchControls();
  window.addEventListener("keydown", switchFullscreen, true);
  window.addEventListener("keyup", switchFullscreen, true);
  window.addEventListener("resize", fitCanvas);
  document.addEventListener("fullscreenchange", fitCanvas);
  document.addEventListener("pointerdown", resumeAudio, true);
  document.addEventListener("keydown", resumeAudio, true);
  canvas.addEventListener("contextmenu", function (event) { event.preventDefault(); });
  start();
})();
