// AppLovin Playable Preview page: the selection, the upload stream with its
// results table of QR codes, and saving the QR images.

var APPLOVIN_PAGE_SIZE = 5;
var applovinPaths = [];
var applovinPage = 1;
var applovinResults = []; // {name, url} of every stored file of the last upload

function applovinStatus(text, kind, busy) {
  var el = document.getElementById("status");
  setStatus(el, text, busy);
  el.classList.remove("ok", "err");
  if (kind) el.classList.add(kind);
}

function addApplovinPaths(files) {
  (files || []).forEach(function (f) {
    if (applovinPaths.indexOf(f.path) < 0) applovinPaths.push(f.path);
  });
  applovinPage = pageCount(applovinPaths.length, APPLOVIN_PAGE_SIZE);
  renderApplovinSelection();
}

function renderApplovinSelection() {
  var n = applovinPaths.length;
  var count = pageCount(n, APPLOVIN_PAGE_SIZE);
  if (applovinPage > count) applovinPage = count;
  document.getElementById("fileName").textContent =
    n === 0 ? "(no files selected)" : n + " file" + (n === 1 ? "" : "s");
  var list = document.getElementById("fileList");
  if (n === 0) {
    list.innerHTML = "";
    return;
  }
  var start = (applovinPage - 1) * APPLOVIN_PAGE_SIZE;
  list.innerHTML =
    '<table class="data-table"><thead><tr><th>Filename</th><th style="width: 44px"></th></tr></thead><tbody>' +
    applovinPaths.slice(start, start + APPLOVIN_PAGE_SIZE).map(function (p, i) {
      return (
        '<tr><td class="mono wrap">' + escapeHtml(baseName(p)) + "</td>" +
        '<td><button type="button" class="remove-selected danger" title="Remove" data-index="' + (start + i) +
        '">×</button></td></tr>'
      );
    }).join("") +
    "</tbody></table>" +
    (n > APPLOVIN_PAGE_SIZE ? pagerHtml(applovinPage, count, "selectedPager") : "");
  list.querySelectorAll(".remove-selected").forEach(function (btn) {
    btn.addEventListener("click", function () {
      applovinPaths.splice(Number(btn.getAttribute("data-index")), 1);
      renderApplovinSelection();
    });
  });
  bindPager(list, function (delta) {
    applovinPage = Math.min(count, Math.max(1, applovinPage + delta));
    renderApplovinSelection();
  });
}

async function pickApplovinFiles(url) {
  try {
    var reply = await postJSON(url);
    addApplovinPaths(reply.files);
  } catch (e) {
    applovinStatus(e && e.message ? e.message : String(e), "err");
  }
}

// The results table, made at the first result of an upload.
function applovinResultsBody() {
  var table = document.querySelector("#results table.qr-results");
  if (!table) {
    document.getElementById("results").innerHTML =
      '<table class="data-table qr-results"><thead><tr><th>File</th><th style="width: 140px">QR</th>' +
      '<th style="width: 170px">Actions</th><th class="error-col">Error</th></tr></thead><tbody></tbody></table>';
    table = document.querySelector("#results table.qr-results");
  }
  return table;
}

// Shows a save answer: its message, green when ok, red otherwise.
function showSaveAnswer(answer) {
  var ok = !!(answer && answer.ok);
  var message = answer && answer.message ? answer.message : ok ? "Saved." : "Save failed.";
  applovinStatus(message, ok ? "ok" : "err");
}

function addFileError(ev) {
  var table = applovinResultsBody();
  table.classList.add("has-errors");
  var tr = document.createElement("tr");
  tr.innerHTML =
    '<td class="mono wrap">' + escapeHtml(ev.name) + '</td><td class="muted">-</td><td class="muted">-</td>' +
    '<td class="error-col"><span class="err">' + escapeHtml(ev.message) + "</span></td>";
  table.tBodies[0].appendChild(tr);
}

function addFileResult(ev) {
  var table = applovinResultsBody();
  var tr = document.createElement("tr");
  tr.innerHTML =
    '<td class="mono wrap">' + escapeHtml(ev.name) + "</td>" +
    '<td class="qr-cell"><img alt="QR" src="' + escapeHtml(ev.qrImg) + '" data-qr="' + escapeHtml(ev.qrImg) + '"></td>' +
    '<td><div class="qr-actions"><button type="button" class="secondary" data-action="open">Open</button>' +
    '<button type="button" class="secondary" data-action="save">Save QR</button></div></td>' +
    '<td class="error-col"><span class="muted">-</span></td>';
  tr.querySelector("img").addEventListener("click", function () {
    var modal = document.getElementById("qrModal");
    modal.querySelector("img").src = this.src;
    modal.classList.add("open");
  });
  tr.querySelector('[data-action="open"]').addEventListener("click", function () {
    postJSON("/api/open", { url: ev.previewUrl });
  });
  var save = tr.querySelector('[data-action="save"]');
  save.addEventListener("click", async function () {
    save.disabled = true;
    try {
      showSaveAnswer(await postJSON("/api/applovin/saveQr", { name: ev.name, url: ev.qrImg }));
    } catch (e) {
      applovinStatus(e && e.message ? e.message : String(e), "err");
    } finally {
      save.disabled = false;
    }
  });
  table.tBodies[0].appendChild(tr);
  applovinResults.push({ name: ev.name, url: ev.qrImg });
  document.getElementById("saveAll").disabled = false;
  document.getElementById("regenAll").disabled = false;
}

async function uploadApplovinFiles() {
  applovinStatus("");
  document.getElementById("results").innerHTML = "";
  if (applovinPaths.length === 0) {
    applovinStatus("Pick at least one HTML file first.", "err");
    return;
  }
  var upload = document.getElementById("upload");
  upload.disabled = true;
  applovinStatus("Uploading...", null, true);
  applovinResults = [];
  document.getElementById("saveAll").disabled = true;
  document.getElementById("regenAll").disabled = true;
  try {
    var res = await fetch("/api/applovin/upload", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ paths: applovinPaths }),
    });
    if (!res.ok || !res.body) throw new Error("Upload failed.");
    await readNDJSON(res, function (ev) {
      if (ev.type === "status") applovinStatus(ev.message, null, true);
      else if (ev.type === "fileError") addFileError(ev);
      else if (ev.type === "fileResult") addFileResult(ev);
      else if (ev.type === "done") applovinStatus("Done.", "ok");
    });
  } catch (e) {
    applovinStatus(e && e.message ? e.message : String(e), "err");
  } finally {
    upload.disabled = false;
  }
}

document.getElementById("pickFolder").addEventListener("click", function () {
  pickApplovinFiles("/api/applovin/pickFolder");
});
document.getElementById("pick").addEventListener("click", function () { pickApplovinFiles("/api/applovin/pick"); });
document.getElementById("clear").addEventListener("click", function () {
  applovinPaths = [];
  applovinPage = 1;
  renderApplovinSelection();
});
document.getElementById("upload").addEventListener("click", uploadApplovinFiles);
document.getElementById("saveAll").addEventListener("click", async function () {
  if (applovinResults.length === 0) return;
  var btn = this;
  btn.disabled = true;
  try {
    showSaveAnswer(await postJSON("/api/applovin/saveAllQrs", { items: applovinResults }));
  } catch (e) {
    applovinStatus(e && e.message ? e.message : String(e), "err");
  } finally {
    btn.disabled = false;
  }
});
document.getElementById("regenAll").addEventListener("click", function () {
  document.querySelectorAll("#results img[data-qr]").forEach(function (img) {
    img.src = img.getAttribute("data-qr") + "&_=" + Date.now();
  });
});
document.getElementById("qrModal").addEventListener("click", function () {
  this.classList.remove("open");
});
renderApplovinSelection();
setupDropZone("dropZone", document.getElementById("status"), function (reply) {
  addApplovinPaths(reply.files);
  if (reply.skipped) applovinStatus("Skipped " + reply.skipped + " non-HTML or unavailable item(s).");
});
