(function () {
  var statusEl = document.getElementById("status");
  var fileNameEl = document.getElementById("fileName");
  var reloadBtn = document.getElementById("reloadBtn");
  var runtimePanel = document.getElementById("runtimePanel");
  var runtimeFrame = document.getElementById("runtimeFrame");
  var dropZone = document.getElementById("dropZone");
  var currentPath = "";

  // Loads the ZIP at path and, on success, shows its runtime checker.
  async function loadPath(path) {
    if (!path) {
      setStatus(statusEl, "Pick a ZIP first.", false);
      return;
    }
    currentPath = path;
    setStatus(statusEl, "Reading " + baseName(path) + "...", true);
    runtimeFrame.src = "about:blank";
    runtimePanel.hidden = true;
    var reply;
    try {
      reply = await postJSON("/api/mintegral/load", { path: path });
    } catch (e) {
      reply = { error: e && e.message ? e.message : String(e) };
    }
    if (reply.error) {
      setStatus(statusEl, "Error: " + reply.error, false);
      return;
    }
    fileNameEl.textContent = reply.fileName + " (" + Math.round(reply.zipSize / 1024) + " KB)";
    setStatus(statusEl, "", false);
    reloadBtn.hidden = false;
    runtimePanel.hidden = false;
    runtimeFrame.src = reply.runtimeUrl;
  }

  // Drags from a Linux file manager carry file URIs, not paths.
  function localPath(text) {
    if (!/^file:\/\//i.test(text)) return text;
    var rest = text.slice(7);
    try {
      rest = decodeURIComponent(rest);
    } catch (e) {
      // An invalid percent sequence stays as it is.
    }
    return /^\/[A-Za-z]:/.test(rest) ? rest.slice(1) : rest;
  }

  document.getElementById("pickBtn").addEventListener("click", async function () {
    var reply = await postJSON("/api/mintegral/pick");
    if (reply.path) loadPath(reply.path);
  });

  reloadBtn.addEventListener("click", function () {
    loadPath(currentPath);
  });

  function dragOver(e) {
    e.preventDefault();
    e.stopPropagation();
    dropZone.classList.add("is-dragover");
  }
  function dragOut(e) {
    e.preventDefault();
    e.stopPropagation();
    dropZone.classList.remove("is-dragover");
  }
  dropZone.addEventListener("dragenter", dragOver);
  dropZone.addEventListener("dragover", dragOver);
  dropZone.addEventListener("dragleave", dragOut);
  dropZone.addEventListener("dragend", dragOut);
  dropZone.addEventListener("drop", function (e) {
    dragOut(e);
    var zips = extractDroppedPaths(e.dataTransfer)
      .map(localPath)
      .filter(function (p) {
        return /\.zip$/i.test(p);
      });
    if (zips.length === 0) {
      setStatus(statusEl, "Drop a ZIP file.", false);
      return;
    }
    loadPath(zips[0]);
  });
})();
