// Send To Mobile: the selection of HTML files, Start and Stop of the LAN
// share, the interface choice and the QR code of the chosen share URL.
(function () {
  var PAGE_SIZE = 5;
  var selected = []; // {path, name}, no duplicate paths
  var page = 1;
  var urls = []; // the "urls" of the running share
  var chosen = 0;

  var statusEl = document.getElementById("status");
  var fileNameEl = document.getElementById("fileName");
  var fileListEl = document.getElementById("fileList");
  var startBtn = document.getElementById("start");
  var stopBtn = document.getElementById("stop");
  var ifaceWrap = document.getElementById("ifaceWrap");
  var ifaceList = document.getElementById("ifaceList");
  var shareInfo = document.getElementById("shareInfo");
  var qrEl = document.getElementById("qr");

  function showStatus(text, cls) {
    statusEl.classList.remove("is-busy");
    statusEl.innerHTML = '<span class="' + cls + '">' + escapeHtml(text) + "</span>";
  }

  function addFiles(files) {
    var seen = new Set(selected.map(function (f) { return f.path; }));
    (files || []).forEach(function (f) {
      if (!f || !f.path || seen.has(f.path)) return;
      seen.add(f.path);
      selected.push({ path: f.path, name: f.name || baseName(f.path) });
    });
    page = pageCount(selected.length, PAGE_SIZE);
    renderSelection();
  }

  function renderSelection() {
    var count = pageCount(selected.length, PAGE_SIZE);
    if (page > count) page = count;
    var n = selected.length;
    fileNameEl.textContent = n ? n + " file" + (n === 1 ? "" : "s") : "(no files selected)";
    if (!n) {
      fileListEl.innerHTML = "";
      return;
    }
    var first = (page - 1) * PAGE_SIZE;
    var rows = selected
      .slice(first, first + PAGE_SIZE)
      .map(function (f, i) {
        return (
          '<tr><td class="mono wrap">' + escapeHtml(f.name) + "</td>" +
          '<td><button type="button" class="remove-selected danger" title="Remove" data-index="' + (first + i) +
          '">\u00d7</button></td></tr>'
        );
      })
      .join("");
    fileListEl.innerHTML =
      '<table class="data-table"><colgroup><col /><col style="width: 44px" /></colgroup>' +
      "<thead><tr><th>Filename</th><th></th></tr></thead><tbody>" + rows + "</tbody></table>" +
      pagerHtml(page, count, "selectedPager");
    fileListEl.querySelectorAll(".remove-selected").forEach(function (btn) {
      btn.addEventListener("click", function () {
        selected.splice(Number(btn.getAttribute("data-index")), 1);
        renderSelection();
      });
    });
    bindPager(fileListEl, function (delta) {
      page += delta;
      renderSelection();
    });
  }

  function renderInterfaces() {
    if (urls.length <= 1) {
      ifaceWrap.classList.add("is-hidden");
      ifaceList.innerHTML = "";
      return;
    }
    var rows = urls
      .map(function (u, i) {
        return (
          '<tr><td><input type="radio" name="iface" id="iface_' + i + '" value="' + i + '"' +
          (i === chosen ? " checked" : "") + " /></td>" +
          '<td class="mono">' + escapeHtml(u.ip) + "</td><td>" + escapeHtml(u.iface) + "</td></tr>"
        );
      })
      .join("");
    ifaceList.innerHTML =
      '<table class="data-table"><colgroup><col style="width: 70px" /><col style="width: 140px" /><col /></colgroup>' +
      "<thead><tr><th>Use</th><th>IP</th><th>Interface</th></tr></thead><tbody>" + rows + "</tbody></table>";
    ifaceList.querySelectorAll('input[name="iface"]').forEach(function (radio) {
      radio.addEventListener("change", function () {
        chosen = Number(radio.value);
        drawQr(urls[chosen].url);
      });
    });
    ifaceWrap.classList.remove("is-hidden");
  }

  function drawQr(url) {
    qrEl.innerHTML = "";
    try {
      var qr = qrcode(0, "M");
      qr.addData(url);
      qr.make();
      qrEl.innerHTML = qr.createSvgTag({ cellSize: 5, margin: 2, scalable: true });
      var svg = qrEl.querySelector("svg");
      svg.setAttribute("width", "240");
      svg.setAttribute("height", "240");
    } catch (e) {
      qrEl.textContent = "QR render failed: " + (e && e.message ? e.message : String(e));
    }
  }

  async function pickInto(url) {
    try {
      var reply = await postJSON(url);
      addFiles(reply.files);
    } catch (e) {
      showStatus(e && e.message ? e.message : String(e), "err");
    }
  }

  document.getElementById("pickFolder").addEventListener("click", function () {
    pickInto("/api/mobile/pickFolder");
  });
  document.getElementById("pick").addEventListener("click", function () {
    pickInto("/api/mobile/pick");
  });
  document.getElementById("clear").addEventListener("click", function () {
    selected = [];
    page = 1;
    renderSelection();
    setStatus(statusEl, "");
  });

  startBtn.addEventListener("click", async function () {
    setStatus(statusEl, "");
    if (!selected.length) {
      showStatus("Pick at least one HTML file first.", "err");
      return;
    }
    startBtn.disabled = true;
    setStatus(statusEl, "Starting server...", true);
    var outcome = await runJSONStream(
      "/api/mobile/start",
      { paths: selected.map(function (f) { return f.path; }) },
      function (message) {
        setStatus(statusEl, message, true);
      },
    );
    if (!outcome || outcome.error) {
      showStatus(outcome ? outcome.error : "No response.", "err");
      startBtn.disabled = false;
      return;
    }
    urls = outcome.urls || [];
    chosen = 0;
    showStatus("Sharing: " + outcome.filename, "ok");
    shareInfo.classList.remove("is-hidden");
    renderInterfaces();
    if (urls.length) drawQr(urls[0].url);
    stopBtn.disabled = false;
  });

  stopBtn.addEventListener("click", async function () {
    // The page forgets the share whatever the answer.
    await fetch("/api/mobile/stop", { method: "POST" }).catch(function () {});
    setStatus(statusEl, "Stopped.", false);
    shareInfo.classList.add("is-hidden");
    urls = [];
    chosen = 0;
    renderInterfaces();
    startBtn.disabled = false;
    stopBtn.disabled = true;
  });

  renderSelection();
  setupDropZone("dropZone", statusEl, function (reply) {
    addFiles(reply.files);
    if (reply.skipped) setStatus(statusEl, "Skipped " + reply.skipped + " non-HTML or unavailable item(s).");
  });
})();
