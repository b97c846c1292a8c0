// VELK Upload page: rows of (file, iteration name), the upload stream and the
// preview link it answers with.

var VELK_PAGE_SIZE = 5;
var velkRows = []; // {id, path, name, iteration, error}
var velkNextId = 1;
var velkPage = 1;
var velkPreviewUrl = "";

// The iteration name a file starts with: the first "_"-separated part of its
// name that looks like full, 3clk, 15s or 30sec (lower-cased), else the name
// without its .html/.htm extension.
function defaultIterationName(fileName) {
  var stem = String(fileName).replace(/\.html?$/i, "");
  var parts = stem.split("_");
  for (var i = 0; i < parts.length; i++) {
    if (/^(full|\d+clk|\d+s(?:ec)?)$/i.test(parts[i])) return parts[i].toLowerCase();
  }
  return stem;
}

// Several files added together under one name are told apart by their
// position: 01_full, 02_full, ...
function numberBatch(names) {
  if (names.length < 2 || names[0] === "") return names;
  for (var i = 1; i < names.length; i++) if (names[i] !== names[0]) return names;
  return names.map(function (name, i) {
    return String(i + 1).padStart(2, "0") + "_" + name;
  });
}

function velkStatus(text, kind, busy) {
  var el = document.getElementById("status");
  setStatus(el, text, busy);
  el.classList.remove("ok", "err");
  if (kind) el.classList.add(kind);
}

function setPreviewUrl(url) {
  velkPreviewUrl = typeof url === "string" ? url : "";
  document.getElementById("openResult").disabled = !velkPreviewUrl;
  document.getElementById("copyResult").disabled = !velkPreviewUrl;
}

function addVelkFiles(files) {
  var added = [];
  (files || []).forEach(function (f) {
    if (velkRows.some(function (r) { return r.path === f.path; })) return;
    var name = f.name || baseName(f.path);
    var row = { id: "r" + velkNextId++, path: f.path, name: name, iteration: defaultIterationName(name), error: "" };
    velkRows.push(row);
    added.push(row);
  });
  numberBatch(added.map(function (r) { return r.iteration; })).forEach(function (name, i) {
    added[i].iteration = name;
  });
  velkPage = pageCount(velkRows.length, VELK_PAGE_SIZE);
  renderVelkRows();
}

function renderVelkRows() {
  var count = pageCount(velkRows.length, VELK_PAGE_SIZE);
  if (velkPage > count) velkPage = count;
  document.getElementById("emptySelection").hidden = velkRows.length > 0;
  document.getElementById("rowsPanel").hidden = velkRows.length === 0;
  var start = (velkPage - 1) * VELK_PAGE_SIZE;
  var html = velkRows.slice(start, start + VELK_PAGE_SIZE).map(function (r) {
    return (
      '<tr data-id="' + escapeHtml(r.id) + '">' +
      '<td><div class="mono wrap">' + escapeHtml(r.name) + "</div>" +
      (r.error ? '<div class="row-error">' + escapeHtml(r.error) + "</div>" : "") + "</td>" +
      '<td><input type="text" value="' + escapeHtml(r.iteration) + '"></td>' +
      '<td><button type="button" class="remove-btn danger" title="Remove">×</button></td>' +
      "</tr>"
    );
  }).join("");
  var body = document.querySelector("#rows tbody");
  body.innerHTML = html;
  body.querySelectorAll("tr").forEach(function (tr) {
    var row = velkRows.find(function (r) { return r.id === tr.getAttribute("data-id"); });
    tr.querySelector("input").addEventListener("input", function (e) {
      row.iteration = e.target.value;
    });
    tr.querySelector(".remove-btn").addEventListener("click", function () {
      velkRows = velkRows.filter(function (r) { return r !== row; });
      renderVelkRows();
    });
  });
  var slot = document.getElementById("pagerSlot");
  slot.innerHTML = velkRows.length > VELK_PAGE_SIZE ? pagerHtml(velkPage, count, "selectedPager") : "";
  bindPager(slot, function (delta) {
    velkPage = Math.min(count, Math.max(1, velkPage + delta));
    renderVelkRows();
  });
}

async function pickVelkFiles(url) {
  try {
    var reply = await postJSON(url);
    addVelkFiles(reply.files);
  } catch (e) {
    velkStatus(e && e.message ? e.message : String(e), "err");
  }
}

async function uploadVelkRows() {
  velkRows.forEach(function (r) { r.error = ""; });
  renderVelkRows();
  velkStatus("");
  setPreviewUrl("");
  if (velkRows.length === 0) {
    velkStatus("Select at least one file.", "err");
    return;
  }
  velkStatus("Uploading...", null, true);
  var outcome = null;
  try {
    var res = await fetch("/api/velk/upload", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ rows: velkRows }),
    });
    await readNDJSON(res, function (ev) {
      if (ev.type === "status") velkStatus(ev.message, null, true);
      else if (ev.type === "done" || ev.type === "error" || ev.type === "rowErrors") outcome = ev;
    });
  } catch (e) {
    velkStatus(e && e.message ? e.message : String(e), "err");
    return;
  }
  if (!outcome) {
    velkStatus("No response.", "err");
  } else if (outcome.type === "rowErrors") {
    (outcome.rowErrors || []).forEach(function (re) {
      velkRows.forEach(function (r) { if (r.id === re.id) r.error = re.message; });
    });
    renderVelkRows();
    velkStatus("Fix row errors and retry.", "err");
  } else if (outcome.type === "error") {
    velkStatus(outcome.message, "err");
  } else {
    velkStatus("Upload complete.", "ok");
    setPreviewUrl(outcome.preview);
  }
}

document.getElementById("pickFolder").addEventListener("click", function () { pickVelkFiles("/api/velk/pickFolder"); });
document.getElementById("pickFiles").addEventListener("click", function () { pickVelkFiles("/api/velk/pick"); });
document.getElementById("clear").addEventListener("click", function () {
  velkRows = [];
  velkPage = 1;
  setPreviewUrl("");
  velkStatus("");
  renderVelkRows();
});
document.getElementById("upload").addEventListener("click", uploadVelkRows);
document.getElementById("openResult").addEventListener("click", function () {
  if (velkPreviewUrl) postJSON("/api/open", { url: velkPreviewUrl });
});
document.getElementById("copyResult").addEventListener("click", function () {
  if (velkPreviewUrl) postJSON("/api/clipboard", { text: velkPreviewUrl });
});
renderVelkRows();
setupDropZone("dropZone", document.getElementById("status"), function (reply) {
  addVelkFiles(reply.files);
  if (reply.skipped) velkStatus("Skipped " + reply.skipped + " non-HTML or unavailable item(s).");
});
