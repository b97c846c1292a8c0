// Page helpers shared by every tool page; this script travels in the head of
// every page. Drop-zone functions, the newline-delimited JSON reader, HTML
// escaping and the pager of the selection lists live here once.

// Escapes the five HTML-special characters of a text taken from a reply or a file name.
function escapeHtml(value) {
  return String(value == null ? "" : value)
    .replace(/&/g, "&amp;")
    .replace(/</g, "&lt;")
    .replace(/>/g, "&gt;")
    .replace(/"/g, "&quot;")
    .replace(/'/g, "&#39;");
}

// The last element of a path, split at "/" or "\".
function baseName(path) {
  var parts = String(path || "").split(/[\\/]/);
  return parts[parts.length - 1];
}

// POSTs a JSON body and answers the decoded JSON reply.
async function postJSON(url, body) {
  var res = await fetch(url, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(body === undefined ? {} : body),
  });
  return res.json();
}

// Reads a newline-delimited JSON body, handing each event to onEvent in
// arrival order. Throws "Request failed." for an unsuccessful response.
async function readNDJSON(response, onEvent) {
  if (!response.ok || !response.body) throw new Error("Request failed.");
  var reader = response.body.getReader();
  var decoder = new TextDecoder("utf-8");
  var buffer = "";
  function handle(line) {
    if (line.trim() === "") return;
    onEvent(JSON.parse(line));
  }
  for (;;) {
    var chunk = await reader.read();
    if (chunk.done) break;
    buffer += decoder.decode(chunk.value, { stream: true });
    var nl;
    while ((nl = buffer.indexOf("\n")) >= 0) {
      var line = buffer.slice(0, nl);
      buffer = buffer.slice(nl + 1);
      handle(line);
    }
  }
  buffer += decoder.decode();
  handle(buffer);
}

// Runs a streamed job: POSTs body to url and reads the events. "status"
// events go to onStatus; any event goes to onEvent too. Answers the "done"
// event, or {error: message} for an "error" event or a failed request, or
// null when neither arrived.
async function runJSONStream(url, body, onStatus, onEvent) {
  var result = null;
  try {
    var res = await fetch(url, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(body === undefined ? {} : body),
    });
    await readNDJSON(res, function (ev) {
      if (onEvent) onEvent(ev);
      if (ev.type === "status") {
        if (onStatus) onStatus(ev.message);
      } else if (ev.type === "done") {
        result = ev;
      } else if (ev.type === "error") {
        result = { error: ev.message };
      }
    });
  } catch (e) {
    result = { error: e && e.message ? e.message : String(e) };
  }
  return result;
}

// Shows text in a status panel; busy adds the spinner.
function setStatus(el, text, busy) {
  if (!el) return;
  el.textContent = text || "";
  el.classList.toggle("is-busy", !!busy && !!text);
}

// The number of pages of a list shown pageSize rows at a time (at least 1).
function pageCount(length, pageSize) {
  return Math.max(1, Math.ceil(length / pageSize));
}

// The HTML of a selection list's pager: "Previous", "Page N of M", "Next",
// the buttons disabled at the ends. Empty when everything fits on one page.
function pagerHtml(page, count, id) {
  if (count <= 1) return "";
  return (
    '<div class="pager"' + (id ? ' id="' + escapeHtml(id) + '"' : "") + ">" +
    '<button type="button" class="secondary" data-pager="prev"' + (page <= 1 ? " disabled" : "") + ">Previous</button>" +
    "<span>Page " + page + " of " + count + "</span>" +
    '<button type="button" class="secondary" data-pager="next"' + (page >= count ? " disabled" : "") + ">Next</button>" +
    "</div>"
  );
}

// Wires the pager buttons inside container to onPage(delta).
function bindPager(container, onPage) {
  if (!container) return;
  container.querySelectorAll("[data-pager]").forEach(function (btn) {
    btn.addEventListener("click", function () {
      onPage(btn.getAttribute("data-pager") === "prev" ? -1 : 1);
    });
  });
}

// Drag and drop. A dropped item does not reliably reveal its path on disk, so
// a drop gathers two kinds of evidence: path texts carried by the drag and
// the contents of the dropped HTML files. POST /api/drop/resolve turns both
// into one list of HTML files on disk.

// Wires the element with the given id as a drop zone. A drop posts
// {"paths", "files"} to /api/drop/resolve and hands the decoded reply
// ({"files", "paths", "skipped"}) to onResolved; messages go to statusEl.
function setupDropZone(id, statusEl, onResolved) {
  var zone = document.getElementById(id);
  if (!zone) return;
  function onDragOver(e) {
    // Buttons and inputs inside the zone keep their own drag behaviour.
    if (e.target && e.target.closest && e.target.closest("button, input")) return;
    e.preventDefault();
    e.stopPropagation();
    zone.classList.add("is-dragover");
  }
  function onDragLeave(e) {
    e.preventDefault();
    e.stopPropagation();
    zone.classList.remove("is-dragover");
  }
  zone.addEventListener("dragenter", onDragOver);
  zone.addEventListener("dragover", onDragOver);
  zone.addEventListener("dragleave", onDragLeave);
  zone.addEventListener("dragend", onDragLeave);
  zone.addEventListener("drop", async function (e) {
    e.preventDefault();
    e.stopPropagation();
    zone.classList.remove("is-dragover");
    try {
      var dt = e.dataTransfer;
      // The drag data can only be read before the first asynchronous step.
      var paths = extractDroppedPaths(dt);
      var files = await extractDroppedHtmlFiles(dt);
      if (paths.length === 0 && files.length === 0) {
        setStatus(statusEl, "This view could not read dropped file paths. Use Select File(s) or Select Folder instead.");
        return;
      }
      setStatus(statusEl, "");
      var res = await fetch("/api/drop/resolve", {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ paths: paths, files: files }),
      });
      var reply = await res.json();
      onResolved(reply);
    } catch (err) {
      setStatus(statusEl, "Could not read dropped items: " + (err && err.message ? err.message : err));
    }
  });
}

// The path texts a drag carries, in order and without repeats: file URIs,
// quoted texts and the lines of its "text/uri-list" and "text/plain" data (a
// line holding several Windows paths gives each), then the path of each
// dropped file where the host provides one.
function extractDroppedPaths(dt) {
  var out = [];
  function add(value) {
    if (!value) return;
    value = String(value).trim();
    if (value && out.indexOf(value) < 0) out.push(value);
  }
  if (!dt) return out;
  ["text/uri-list", "text/plain"].forEach(function (type) {
    var text = "";
    try {
      text = dt.getData(type) || "";
    } catch (e) {
      return;
    }
    (text.match(/file:\/\/(?:\/[a-z]:)?[^\r\n\0]+/gi) || []).forEach(add);
    (text.match(/"[^"]+"|'[^']+'/g) || []).forEach(function (quoted) {
      add(quoted.slice(1, -1));
    });
    text.split(/[\r\n\0]+/).forEach(function (line) {
      var rest = line.trim();
      if (!rest || rest.charAt(0) === "#") return;
      while (rest) {
        var starts = [];
        var driveStart = /[a-z]:\\/gi;
        var m;
        while ((m = driveStart.exec(rest))) starts.push(m.index);
        if (starts.length <= 1) {
          add(rest);
          return;
        }
        add(rest.slice(0, starts[1]).trim());
        rest = rest.slice(starts[1]).trim();
      }
    });
  });
  var files = dt.files || [];
  for (var i = 0; i < files.length; i++) {
    if (files[i] && files[i].path) add(files[i].path);
  }
  return out;
}

// The dropped HTML files as [{name, content}], each file once: the file list,
// then the items' file-system entries and handles walked into folders (names
// prefixed with their folder names joined by "/").
async function extractDroppedHtmlFiles(dt) {
  var out = [];
  var seen = {};
  if (!dt) return out;
  // Everything the drag offers is taken before the first await.
  var fileList = Array.prototype.slice.call(dt.files || []);
  var entries = [];
  var handleRequests = [];
  Array.prototype.slice.call(dt.items || []).forEach(function (item) {
    if (item.getAsFileSystemHandle) {
      try {
        handleRequests.push(
          item.getAsFileSystemHandle().catch(function () {
            return null;
          }),
        );
      } catch (e) {}
    }
    try {
      var entry = item.getAsEntry ? item.getAsEntry() : item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
      if (entry) entries.push(entry);
    } catch (e) {}
  });

  async function addFile(file, name) {
    if (!file) return;
    name = name || file.name || "dropped.html";
    if (!/\.html?$/i.test(name)) return;
    var key = name + ":" + file.size + ":" + file.lastModified;
    if (seen[key]) return;
    seen[key] = true;
    out.push({ name: name, content: await file.text() });
  }
  async function walkEntry(entry, prefix) {
    try {
      if (entry.isFile) {
        var file = await new Promise(function (resolve, reject) {
          entry.file(resolve, reject);
        });
        await addFile(file, prefix + entry.name);
      } else if (entry.isDirectory) {
        var reader = entry.createReader();
        for (;;) {
          var batch = await new Promise(function (resolve, reject) {
            reader.readEntries(resolve, reject);
          });
          if (!batch.length) break;
          for (var i = 0; i < batch.length; i++) await walkEntry(batch[i], prefix + entry.name + "/");
        }
      }
    } catch (e) {}
  }
  async function walkHandle(handle, prefix) {
    try {
      if (handle.kind === "file") {
        await addFile(await handle.getFile(), prefix + handle.name);
      } else if (handle.kind === "directory") {
        for await (var child of handle.values()) await walkHandle(child, prefix + handle.name + "/");
      }
    } catch (e) {}
  }

  for (var i = 0; i < fileList.length; i++) await addFile(fileList[i], fileList[i].name);
  for (var j = 0; j < entries.length; j++) await walkEntry(entries[j], "");
  for (var k = 0; k < handleRequests.length; k++) {
    var handle = await handleRequests[k];
    if (handle) await walkHandle(handle, "");
  }
  return out;
}
