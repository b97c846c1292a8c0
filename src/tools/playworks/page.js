// Playworks Converter page: choose the export (dialog or drop), the base
// name, the output folder and the networks, then run the conversion stream
// and show one row per written variant.
(function () {
  var NETWORK_SUFFIX = /_(?:un|al|is|fb|gg|ap|mo|vu|mtg|tt)$/i;
  var src = document.getElementById("src");
  var baseNameField = document.getElementById("baseName");
  var outDir = document.getElementById("outDir");
  var selection = document.getElementById("sourceSelection");
  var convertBtn = document.getElementById("convert");
  var openBtn = document.getElementById("openOut");
  var statusEl = document.getElementById("status");
  var results = document.getElementById("results");
  var folderToOpen = "";
  var converting = false;

  function checkboxes() {
    return Array.prototype.slice.call(document.querySelectorAll(".net-cb"));
  }

  function updateConvert() {
    var ready =
      src.value !== "" &&
      outDir.value !== "" &&
      baseNameField.value.trim() !== "" &&
      checkboxes().some(function (cb) { return cb.checked; });
    convertBtn.disabled = converting || !ready;
  }

  function renderSource() {
    if (!src.value) {
      selection.innerHTML = '<div class="muted">(no file selected)</div>';
      return;
    }
    selection.innerHTML =
      '<table class="data-table"><thead><tr><th>Filename</th><th style="width:40px"></th></tr></thead>' +
      '<tbody><tr><td class="mono wrap">' + escapeHtml(baseName(src.value)) + "</td>" +
      '<td><button type="button" class="remove-btn danger" title="Remove">\u00d7</button></td></tr></tbody></table>';
    selection.querySelector(".remove-btn").addEventListener("click", clearSource);
  }

  // The folder's output subfolder, written with the folder's own separator.
  function outputFolderOf(folder) {
    var trimmed = folder.replace(/[\\/]+$/, "");
    var windows = folder.indexOf("\\") >= 0 || /^[A-Za-z]:/.test(folder);
    return trimmed + (windows ? "\\" : "/") + "Output";
  }

  function setSource(path, base, folder) {
    src.value = path || "";
    baseNameField.value = base || "";
    if (outDir.value === "" && folder) {
      outDir.value = outputFolderOf(folder);
      folderToOpen = outDir.value;
    }
    renderSource();
    updateConvert();
  }

  function clearSource() {
    src.value = "";
    baseNameField.value = "";
    setStatus(statusEl, "", false);
    renderSource();
    updateConvert();
  }

  // The page's own reading of a dropped path: any-case .html/.htm and network
  // suffix removed, folder up to the last separator.
  function droppedSource(path) {
    var name = baseName(path).replace(/\.html?$/i, "").replace(NETWORK_SUFFIX, "");
    var cut = Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\"));
    setSource(path, name, cut >= 0 ? path.slice(0, cut) : "");
  }

  function onDropped(reply) {
    var paths = (reply && reply.paths) || [];
    var skipped = (reply && reply.skipped) || 0;
    if (paths.length === 0) {
      if (skipped > 0) setStatus(statusEl, "Skipped " + skipped + " non-HTML or unavailable item(s).", false);
      return;
    }
    droppedSource(paths[0]);
    var others = skipped + paths.length - 1;
    if (others > 0) setStatus(statusEl, "Using first dropped HTML file. Skipped " + others + " other item(s).", false);
  }

  function outputCell(file) {
    var parts = String(file || "").split(/[\\/]/);
    return parts.slice(-2).join("/");
  }

  function renderResults(list) {
    var ok = list.filter(function (r) { return r.ok; }).length;
    setStatus(statusEl, ok + " of " + list.length + " network(s) converted.", false);
    if (list.length === 0) return;
    var rows = list.map(function (r) {
      return (
        "<tr><td class=\"mono\">" + escapeHtml(r.network) + "</td>" +
        '<td><span class="badge ' + (r.ok ? "ok\">OK" : "err\">Error") + "</span></td>" +
        '<td class="mono wrap">' + escapeHtml(r.ok ? outputCell(r.file) : "-") + "</td>" +
        '<td class="err">' + escapeHtml(r.ok ? "" : r.error || "Unknown error") + "</td></tr>"
      );
    });
    results.innerHTML =
      '<table class="data-table"><thead><tr><th style="width:90px">Network</th><th style="width:80px">Status</th>' +
      "<th>Output Path</th><th>Error</th></tr></thead><tbody>" + rows.join("") + "</tbody></table>";
    if (ok > 0) {
      folderToOpen = outDir.value;
      openBtn.disabled = false;
    }
  }

  async function convert() {
    var networks = checkboxes()
      .filter(function (cb) { return cb.checked; })
      .map(function (cb) { return cb.getAttribute("data-tag"); });
    setStatus(statusEl, "Converting...", true);
    results.innerHTML = "";
    converting = true;
    convertBtn.disabled = true;
    openBtn.disabled = true;
    var done = await runJSONStream(
      "/api/playworks/convert",
      { sourcePath: src.value, outputDir: outDir.value, baseName: baseNameField.value, networks: networks },
      function (message) { setStatus(statusEl, message, true); },
    );
    converting = false;
    if (!done) setStatus(statusEl, "Error: No response.", false);
    else if (done.error !== undefined) setStatus(statusEl, "Error: " + done.error, false);
    else renderResults(done.results || []);
    updateConvert();
  }

  document.getElementById("pickSrc").addEventListener("click", async function () {
    try {
      var reply = await postJSON("/api/playworks/pickSource");
      if (reply && reply.path) setSource(reply.path, reply.baseName, reply.dir);
    } catch (e) {
      setStatus(statusEl, "Error: " + (e && e.message ? e.message : e), false);
    }
  });
  document.getElementById("clearSrc").addEventListener("click", clearSource);
  document.getElementById("pickOut").addEventListener("click", async function () {
    try {
      var reply = await postJSON("/api/playworks/pickOutput");
      if (reply && reply.path) {
        outDir.value = reply.path;
        folderToOpen = reply.path;
        updateConvert();
      }
    } catch (e) {
      setStatus(statusEl, "Error: " + (e && e.message ? e.message : e), false);
    }
  });
  document.getElementById("selectAll").addEventListener("click", function () {
    checkboxes().forEach(function (cb) { cb.checked = cb.getAttribute("data-tag") !== "tt"; });
    updateConvert();
  });
  document.getElementById("selectNone").addEventListener("click", function () {
    checkboxes().forEach(function (cb) { cb.checked = false; });
    updateConvert();
  });
  checkboxes().forEach(function (cb) { cb.addEventListener("change", updateConvert); });
  baseNameField.addEventListener("input", updateConvert);
  outDir.addEventListener("input", updateConvert);
  convertBtn.addEventListener("click", convert);
  openBtn.addEventListener("click", function () {
    if (folderToOpen) postJSON("/api/open", { url: folderToOpen }).catch(function () {});
  });
  renderSource();
  updateConvert();
  setupDropZone("dropZone", statusEl, onDropped);
})();
