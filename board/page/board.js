// The board's page: the best rounds of this week and of all time, read from
// /api/board. Every text from the board goes in as text, never as markup:
// a name is whatever some old or hostile row holds. Where the board serves
// the game too, each row's "watch" opens it replaying that round.
//
// For whoever drives the page from outside (the tests), <body> carries
// data-state: "listed" once both tables are filled, "failed" when the board
// could not be read.
"use strict";

(function () {
  const body = document.body;
  const gameServed = body.dataset.gameServed === "yes";
  const PLATFORMS = { linux: "Linux", windows: "Windows", web: "Browser" };

  function watchLink(id) {
    const link = document.createElement("a");
    link.href = "/play/index.html?replay=" + encodeURIComponent("/api/rounds/" + id + "/recording");
    link.textContent = "watch";
    link.className = "watch";
    return link;
  }

  function addCell(row, text, kind) {
    const cell = document.createElement("td");
    cell.textContent = text;
    if (kind) cell.className = kind;
    row.appendChild(cell);
    return cell;
  }

  function fill(id, rows) {
    const table = document.getElementById(id);
    const list = table.tBodies[0];
    list.replaceChildren();
    for (const round of rows) {
      const row = document.createElement("tr");
      row.dataset.id = String(round.id);
      addCell(row, String(round.rank), "rank");
      addCell(row, String(round.name), "name");
      addCell(row, String(round.score), "score");
      const date = addCell(row, String(round.date).slice(0, 10), "date");
      date.title = String(round.date);
      addCell(row, PLATFORMS[round.platform] || String(round.platform), "platform");
      const watch = addCell(row, "", "watch");
      if (gameServed) watch.appendChild(watchLink(round.id));
      list.appendChild(row);
    }
    table.hidden = rows.length === 0;
    table.parentElement.querySelector(".empty").hidden = rows.length !== 0;
  }

  function failed(why) {
    const problem = document.getElementById("problem");
    problem.textContent = "The board could not be read: " + why + ". Try again in a moment.";
    problem.hidden = false;
    body.dataset.state = "failed";
  }

  document.getElementById("no-game").hidden = gameServed;
  for (const column of document.querySelectorAll("th.watch")) column.hidden = !gameServed;

  fetch("/api/board", { cache: "no-store" })
    .then(function (response) {
      if (!response.ok) throw new Error("it answered " + response.status);
      return response.json();
    })
    .then(function (board) {
      fill("week", board.week);
      fill("all", board.all);
      body.dataset.state = "listed";
    })
    .catch(function (error) {
      failed(error.message);
    });
})();
