// Our own stand-in for the ad network's PlayTurbo preview utility, whose
// script cannot be shipped here. It provides only what a Mintegral ad and the
// runtime checklist rely on: the global lifecycle functions gameReady,
// gameEnd, gameRetry and install, each posting its previewer message and
// reporting a review item for its lifecycle type; the MW_INIT object with
// emitCheckData, _hasReview and _isPreview; and the query parameters preview,
// loading and review. It performs no checks of its own (no external-resource,
// base64 or error review), so it never reports one.
(function () {
  "use strict";
  var w = window;
  var query = new URLSearchParams(w.location.search);

  function postToParent(message) {
    try {
      w.parent.postMessage(message, "*");
    } catch (e) {}
  }

  w.MW_INIT = {
    _hasReview: query.get("review") === "1",
    _isPreview: query.get("preview") === "true",
    // Sends one review item {type, value, status, msg} to the previewer page.
    emitCheckData: function (item) {
      postToParent({ type: "previewer:review", data: { reviewResult: [item] } });
    },
  };

  function review(type) {
    var mw = w.MW_INIT;
    var on = mw && (typeof mw._hasReview === "function" ? mw._hasReview() : mw._hasReview);
    if (on && typeof mw.emitCheckData === "function") mw.emitCheckData({ type: type, value: 1, status: "pass", msg: "" });
  }

  // A plain loading cover until the ad says it is ready; loading=0 turns it off.
  var cover = null;
  if (query.get("loading") !== "0") {
    document.addEventListener("DOMContentLoaded", function () {
      if (cover === false) return;
      cover = document.createElement("div");
      cover.textContent = "Loading...";
      cover.style.cssText =
        "position:fixed;inset:0;z-index:2147483647;display:flex;align-items:center;justify-content:center;" +
        "background:#000;color:#fff;font:14px sans-serif";
      document.body.appendChild(cover);
    });
  }
  function hideCover() {
    if (cover) cover.remove();
    cover = false;
  }

  w.gameReady = function () {
    hideCover();
    w.postMessage({ type: "previewer:gameReady" }, "*");
    postToParent({ type: "previewer:gameReady" });
    review("game_ready");
  };
  w.gameEnd = function () {
    postToParent({ type: "previewer:gameEnd" });
    review("game_end");
  };
  w.gameRetry = function () {
    postToParent({ type: "previewer:gameRetry" });
    review("game_retry");
  };
  w.install = function () {
    postToParent({ type: "previewer:install" });
    review("install");
  };
})();
