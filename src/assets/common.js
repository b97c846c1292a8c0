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
