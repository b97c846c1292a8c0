// The page behaviour the two scanners share: the selection list, the pick
// buttons, the drop zone and the Scan button. Each page passes its
// differences: the endpoint prefix, the summary line and the results table.
//
// options.api: "/api/<tool>"; options.summary(outcome): the status line
// after a "done" event; options.renderResults(results): the results HTML,
// called with at least one result.
function setupScannerPage(options) {
  var PAGE_SIZE = 5;
  var selection = [];
  var page = 1;
  var selectionEl = document.getElementById("selection");
  var statusEl = document.getElementById("status");
  var resultsEl = document.getElementById("results");

  function renderSelection() {
    if (selection.length === 0) {
      selectionEl.innerHTML = '<p class="muted">(no files selected)</p>';
      return;
    }
    var count = pageCount(selection.length, PAGE_SIZE);
    page = Math.min(Math.max(page, 1), count);
    var first = (page - 1) * PAGE_SIZE;
    var rows = selection.slice(first, first + PAGE_SIZE).map(function (path, i) {
      return (
        '<tr><td class="mono wrap" title="' + escapeHtml(path) + '">' + escapeHtml(baseName(path)) + "</td>" +
        '<td><button type="button" class="secondary remove-btn" title="Remove" data-index="' + (first + i) +
        '">×</button></td></tr>'
      );
    });
    selectionEl.innerHTML =
      '<table class="data-table"><thead><tr><th>Filename</th><th style="width: 48px"></th></tr></thead><tbody>' +
      rows.join("") + "</tbody></table>" + pagerHtml(page, count);
    selectionEl.querySelectorAll("[data-index]").forEach(function (btn) {
      btn.addEventListener("click", function () {
        selection.splice(Number(btn.getAttribute("data-index")), 1);
        renderSelection();
      });
    });
    bindPager(selectionEl, function (delta) {
      page += delta;
      renderSelection();
    });
  }

  // Appends the paths not yet chosen and shows the last page.
  function addPaths(paths) {
    (paths || []).forEach(function (path) {
      if (selection.indexOf(path) < 0) selection.push(path);
    });
    page = pageCount(selection.length, PAGE_SIZE);
    renderSelection();
  }

  async function pick(action) {
    try {
      var reply = await postJSON(options.api + "/" + action, {});
      addPaths(reply && reply.paths);
    } catch (e) {
      setStatus(statusEl, "Error: " + (e && e.message ? e.message : e));
    }
  }

  async function scan() {
    setStatus(statusEl, "Scanning...", true);
    resultsEl.innerHTML = "";
    if (selection.length === 0) {
      setStatus(statusEl, "Pick files first.");
      return;
    }
    var outcome = await runJSONStream(options.api + "/scan", { files: selection.slice() }, function (message) {
      setStatus(statusEl, message, true);
    });
    if (!outcome) {
      setStatus(statusEl, "Error: No response.");
      return;
    }
    if ("error" in outcome) {
      setStatus(statusEl, "Error: " + outcome.error);
      return;
    }
    setStatus(statusEl, options.summary(outcome));
    var results = outcome.results || [];
    if (results.length > 0) resultsEl.innerHTML = options.renderResults(results);
  }

  document.getElementById("pickFolder").addEventListener("click", function () {
    pick("pickFolder");
  });
  document.getElementById("pickFiles").addEventListener("click", function () {
    pick("pickFiles");
  });
  document.getElementById("clear").addEventListener("click", function () {
    selection = [];
    page = 1;
    renderSelection();
    setStatus(statusEl, "");
    resultsEl.innerHTML = "";
  });
  document.getElementById("scan").addEventListener("click", scan);
  setupDropZone("dropZone", statusEl, function (reply) {
    addPaths(reply && reply.paths);
    if (reply && reply.skipped) {
      setStatus(statusEl, "Skipped " + reply.skipped + " non-HTML or unavailable item(s).");
    }
  });
  renderSelection();
}
