// The benchmark's output goes into the page, where its runner reads it.
"use strict";
var Module = {
  print: function (text) {
    document.getElementById("out").textContent += text + "\n";
  },
  printErr: function (text) {
    document.getElementById("out").textContent += text + "\n";
  },
};
