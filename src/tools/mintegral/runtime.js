// The runtime checklist: merges the static results in BOOT with what the
// monitor (and the network's preview utility) report from inside the ad.
var CHECKS = [
  { num: 1, id: "html-requirements", label: "HTML Requirements", runtimeEvent: null },
  { num: 2, id: "cta-method", label: "CTA Call Method", runtimeEvent: "install" },
  { num: 3, id: "game-end", label: "Game End Call Method", runtimeEvent: "gameEnd" },
  { num: 4, id: "game-ready", label: "Game Ready Call Method", runtimeEvent: "gameReady" },
  { num: 5, id: "game-start", label: "Game Start Call Method", runtimeEvent: "gameStart" },
  { num: 6, id: "game-close", label: "Game Close Call Method", runtimeEvent: "gameClose" },
  { num: 7, id: "file-handling", label: "File Handling Method", runtimeEvent: null },
  { num: 8, id: "file-spec", label: "File Spec", runtimeEvent: null },
  { num: 9, id: "storage", label: "Storage Requirements", runtimeEvent: null },
  { num: 10, id: "code-exception", label: "Code Exception", runtimeEvent: "exception" },
];

var EVENT_TO_CHECK = {};
CHECKS.forEach(function (c) {
  if (c.runtimeEvent) EVENT_TO_CHECK[c.runtimeEvent] = c.id;
});

var SDK_TYPE_TO_CHECK = {
  game_ready: "game-ready",
  game_end: "game-end",
  game_start: "game-start",
  game_close: "game-close",
  install: "cta-method",
  outer_chain: "file-handling",
  base64: "file-handling",
  code: "code-exception",
};

var LIFECYCLE_TYPES = ["game_ready", "game_end", "game_start", "game_close", "install"];
var LIFECYCLE_ROWS = ["cta-method", "game-end", "game-ready", "game-start", "game-close"];

var PREVIEWER_TO_EVENT = {
  "previewer:gameReady": "gameReady",
  "previewer:gameStart": "gameStart",
  "previewer:install": "install",
  "previewer:gameEnd": "gameEnd",
  "previewer:gameClose": "gameClose",
};

// Console lines that betray a lifecycle call, in this order.
var CONSOLE_PATTERNS = [
  ["gameReady", /(^|[^a-z])gameReady([^a-z]|$)|previewer:gameReady|game_ready|\bDISPLAYED\b|\bLOADED\b/i],
  ["gameStart", /(^|[^a-z])gameStart([^a-z]|$)|previewer:gameStart|game_start|\bCHALLENGE_STARTED\b/i],
  ["gameEnd", /(^|[^a-z])gameEnd([^a-z]|$)|previewer:gameEnd|game_end|\bCHALLENGE_SOLVED\b|\bENDCARD_SHOWN\b/i],
  ["gameClose", /(^|[^a-z])gameClose([^a-z]|$)|previewer:gameClose|game_close/i],
  ["install", /(^|[^a-z])install([^a-z]|$)|previewer:install|\bCTA_CLICKED\b/i],
];

var AD_URL = "/mintegral/ad?preview=true&loading=0&review=1";
var TIMEOUT = 60;
var CODE_CLEAN_AFTER = 5;

var rows = {};
var seconds = 0;
var muted = false;
var connected = false;
var timer = null;
var noRetrySent = false;

var adFrame = document.getElementById("adFrame");
var checksEl = document.getElementById("checksTab");
var eventsEl = document.getElementById("eventsTab");
var bridgeEl = document.getElementById("bridge");
var timerEl = document.getElementById("timer");
var muteBtn = document.getElementById("muteBtn");

function esc(value) {
  return String(value == null ? "" : value)
    .replace(/&/g, "&amp;")
    .replace(/</g, "&lt;")
    .replace(/>/g, "&gt;")
    .replace(/"/g, "&quot;")
    .replace(/'/g, "&#39;");
}

function buildRows() {
  rows = {};
  CHECKS.forEach(function (c) {
    rows[c.id] = { status: "pending", detail: "", runtimeStatus: c.runtimeEvent ? "waiting" : null, runtimeDetail: "" };
  });
  ((BOOT && BOOT.checks) || []).forEach(function (b) {
    if (rows[b.id]) {
      rows[b.id].status = b.status;
      rows[b.id].detail = b.detail;
    }
  });
  rows["code-exception"].status = "pass";
  rows["code-exception"].runtimeStatus = "monitoring";
  LIFECYCLE_ROWS.forEach(function (id) {
    if (rows[id].status === "fail") rows[id].runtimeStatus = null;
  });
}

// The status and detail a row shows: the first rule that applies.
function shown(row) {
  var rs = row.runtimeStatus;
  if (rs === "waiting" && row.status === "pass") return ["waiting", row.detail + " - awaiting runtime confirmation"];
  if (rs === "monitoring") return ["waiting", "Monitoring for exceptions..."];
  if (rs === "pass") return ["pass", row.detail + (row.runtimeDetail ? " - " + row.runtimeDetail : "")];
  if (rs === "fail") return ["fail", row.runtimeDetail || row.detail];
  if (rs === "timeout" && row.status === "pass") return ["warn", row.detail + " - not fired within " + TIMEOUT + "s"];
  if (rs === "clean") return ["pass", "No exceptions detected"];
  return [row.status, row.detail];
}

function draw() {
  checksEl.innerHTML = CHECKS.map(function (c) {
    var s = shown(rows[c.id]);
    return (
      '<div class="check" data-id="' + esc(c.id) + '">' +
      '<span class="check-num">' + c.num + "</span>" +
      '<span class="check-label">' + esc(c.label) + "</span>" +
      '<span class="badge ' + esc(s[0]) + '">' + esc(String(s[0]).toUpperCase()) + "</span>" +
      '<span class="check-detail">' + esc(s[1]) + "</span>" +
      "</div>"
    );
  }).join("");
}

function log(name, cls, message) {
  var now = new Date();
  var two = function (n) {
    return (n < 10 ? "0" : "") + n;
  };
  var line = document.createElement("div");
  line.className = "log-line";
  line.innerHTML =
    '<span class="log-time">' + two(now.getMinutes()) + ":" + two(now.getSeconds()) + "</span> " +
    '<span class="log-name ' + esc(cls) + '">' + esc(name) + "</span> " +
    '<span class="log-msg">' + esc(message || "") + "</span>";
  eventsEl.appendChild(line);
  eventsEl.scrollTop = eventsEl.scrollHeight;
}

function stopTimer() {
  if (timer !== null) clearInterval(timer);
  timer = null;
}

function declareCodeClean() {
  var row = rows["code-exception"];
  if (row.runtimeStatus !== "monitoring") return;
  row.runtimeStatus = "clean";
  row.runtimeDetail = "No exceptions detected";
  log("code clean", "pass", "");
  draw();
}

function completionTest() {
  var othersSettled = CHECKS.every(function (c) {
    return !c.runtimeEvent || c.id === "code-exception" || rows[c.id].runtimeStatus !== "waiting";
  });
  if (othersSettled) declareCodeClean();
  var open = CHECKS.some(function (c) {
    var rs = rows[c.id].runtimeStatus;
    return c.runtimeEvent && (rs === "waiting" || rs === "monitoring");
  });
  if (!open) {
    stopTimer();
    timerEl.textContent = "Runtime complete";
  }
}

function tick() {
  seconds += 1;
  timerEl.textContent = Math.max(0, TIMEOUT - seconds) + "s";
  if (seconds === 2 && !connected) {
    bridgeEl.textContent = "Monitor not connected";
    log("Monitor not connected", "fail", "Check browser DevTools console for blocked inline script/CSP errors.");
  }
  if (seconds >= CODE_CLEAN_AFTER) declareCodeClean();
  completionTest();
  if (seconds >= TIMEOUT) {
    stopTimer();
    CHECKS.forEach(function (c) {
      var row = rows[c.id];
      if (row.runtimeStatus === "waiting") {
        row.runtimeStatus = "timeout";
      } else if (row.runtimeStatus === "monitoring") {
        row.runtimeStatus = "clean";
        row.runtimeDetail = "No exceptions detected";
      }
    });
    draw();
    timerEl.textContent = "Runtime complete";
  }
}

function startTimer() {
  stopTimer();
  timer = setInterval(tick, 1000);
}

function applyReviewItem(type, value, msg) {
  var id = SDK_TYPE_TO_CHECK[type];
  if (!id) return;
  var row = rows[id];
  var passed = value === 1 || value === true;
  if (type === "code") {
    row.status = "fail";
    row.runtimeStatus = "fail";
    row.runtimeDetail = msg || "JS error detected";
    log("code error", "fail", msg || "");
  } else if (type === "outer_chain") {
    row.runtimeStatus = passed ? "pass" : "fail";
    row.runtimeDetail = passed ? "No external resources at runtime" : "External resources detected at runtime";
    log(type, passed ? "pass" : "fail", row.runtimeDetail);
  } else if (type === "base64") {
    if (!passed) {
      row.status = "fail";
      row.runtimeStatus = "fail";
      row.runtimeDetail = "Non-JS/HTML assets must be base64";
      log(type, "warn", row.runtimeDetail);
    }
  } else if (LIFECYCLE_TYPES.indexOf(type) >= 0) {
    if (row.runtimeStatus === "waiting" || row.runtimeStatus === null) {
      if (passed) {
        row.runtimeStatus = "pass";
        row.runtimeDetail = "Confirmed by SDK at " + seconds + "s";
        log(type, "pass", row.runtimeDetail);
      } else {
        row.runtimeStatus = "fail";
        row.runtimeDetail = type + " not defined";
        log(type, "warn", row.runtimeDetail);
      }
    }
  }
  draw();
  completionTest();
}

function scanConsole(text) {
  var found = [];
  CONSOLE_PATTERNS.forEach(function (p) {
    if (p[1].test(String(text == null ? "" : text))) found.push(p[0]);
  });
  return found;
}

function handleNotification(name, extra) {
  extra = extra || {};
  if (name === "__ping__") {
    connected = true;
    bridgeEl.textContent = "Monitor connected";
    log("Monitor connected", "pass", "");
  } else if (name === "sdkCheck") {
    applyReviewItem(extra.type, extra.value, extra.msg);
  } else if (name === "console") {
    scanConsole(extra.text).forEach(function (event) {
      handleNotification(event, { source: "console" });
    });
  } else if (name === "diagnostic") {
    log(extra.label || "diagnostic", "warn", extra.detail);
  } else if (name === "audioContext") {
    log("Audio captured", "pass", extra.routed ? "master gain ready" : "context only");
  } else if (name === "exception") {
    var row = rows["code-exception"];
    row.status = "fail";
    row.runtimeStatus = "fail";
    row.runtimeDetail = extra.message || "Unhandled exception";
    log("exception", "fail", row.runtimeDetail);
    draw();
    completionTest();
  } else if (Object.prototype.hasOwnProperty.call(EVENT_TO_CHECK, name)) {
    var target = rows[EVENT_TO_CHECK[name]];
    if (target.runtimeStatus !== "waiting" && target.runtimeStatus !== null) return;
    var fromConsole = extra.source === "console";
    target.runtimeStatus = "pass";
    target.runtimeDetail = (fromConsole ? "Seen in console at " : "Fired at ") + seconds + "s";
    log(name, "pass", fromConsole ? "from console" : "");
    draw();
    completionTest();
  }
}

window.__mirovoMtgNotify = function (name, extra) {
  handleNotification(name, extra);
};

window.addEventListener("message", function (e) {
  var data = e.data;
  if (!data || typeof data !== "object" || typeof data.type !== "string") return;
  if (data.type === "lifecycle") {
    handleNotification(data.name, data.extra);
    return;
  }
  if (data.type.indexOf("previewer:") !== 0) return;
  if (data.type === "previewer:review") {
    var items = data.data && data.data.reviewResult;
    if (!Array.isArray(items)) return;
    if (!noRetrySent) {
      noRetrySent = true;
      try {
        adFrame.contentWindow.postMessage({ type: "previewer:review", data: { reviewResult: { no_game_retry: true } } }, "*");
      } catch (err) {
        // The ad frame is gone; nothing to answer.
      }
    }
    items.forEach(function (item) {
      if (item) applyReviewItem(item.type, item.value, item.msg);
    });
    return;
  }
  if (PREVIEWER_TO_EVENT[data.type]) handleNotification(PREVIEWER_TO_EVENT[data.type], {});
});

function drawMuteButton() {
  var label = muted ? "Unmute" : "Mute";
  muteBtn.innerHTML = muted ? "&#128264;" : "&#128263;";
  muteBtn.title = label;
  muteBtn.setAttribute("aria-label", label);
  muteBtn.setAttribute("aria-pressed", muted ? "true" : "false");
}

// Pushes the mute wish into the ad. Every step may fail on an ad that broke
// the monitor's globals; the ad must keep running regardless.
function applyMuteState() {
  var w;
  try {
    w = adFrame.contentWindow;
  } catch (e) {
    return;
  }
  if (!w) return;
  try {
    w.__mirovoMuted = muted;
  } catch (e) {}
  try {
    if (typeof w.__mirovoApplyMutedState === "function") w.__mirovoApplyMutedState();
  } catch (e) {}
  try {
    (w.__mirovoMasterGains || []).forEach(function (g) {
      try {
        g.gain.value = muted ? 0 : 1;
      } catch (e) {}
    });
  } catch (e) {}
  try {
    (w.__mirovoMediaElements || []).forEach(function (el) {
      try {
        el.muted = muted;
        el.volume = muted ? 0 : 1;
      } catch (e) {}
    });
  } catch (e) {}
}

muteBtn.addEventListener("click", function () {
  muted = !muted;
  drawMuteButton();
  applyMuteState();
  log(muted ? "Muted" : "Unmuted", "pass", "");
});

// Ads resume or create audio on input, so the wish is applied again after it.
["pointerdown", "click", "touchstart", "keydown"].forEach(function (type) {
  window.addEventListener(
    type,
    function () {
      setTimeout(applyMuteState, 0);
    },
    true
  );
});
// A reloaded ad is a new window that has not heard the wish yet.
adFrame.addEventListener("load", applyMuteState);

document.querySelectorAll(".tab").forEach(function (tab) {
  tab.addEventListener("click", function () {
    document.querySelectorAll(".tab, .tab-body").forEach(function (el) {
      el.classList.remove("active");
    });
    tab.classList.add("active");
    var list = document.getElementById(tab.getAttribute("data-tab"));
    if (list) list.classList.add("active");
  });
});

document.getElementById("reloadBtn").addEventListener("click", function () {
  stopTimer();
  seconds = 0;
  connected = false;
  noRetrySent = false;
  buildRows();
  eventsEl.innerHTML = "";
  bridgeEl.textContent = "Starting...";
  bridgeEl.textContent = "Reloading...";
  timerEl.textContent = TIMEOUT + "s";
  draw();
  startTimer();
  adFrame.src = AD_URL + "&t=" + Date.now();
});

buildRows();
startTimer();
drawMuteButton();
draw();
adFrame.src = AD_URL;
