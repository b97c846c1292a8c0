// The drop-zone functions of the page head, on the real Home page of the
// real program, fed synthetic drop events.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import { startApp, tempDir } from "../support/app.mjs";
import { launchBrowser } from "../support/browser.mjs";

const FALLBACK = "This view could not read dropped file paths. Use Select File(s) or Select Folder instead.";

let app, browser, page, work, tmp;
const resolveRequests = [];

before(async () => {
  work = tempDir("vz-drop-");
  tmp = path.join(work, "tmp");
  fs.mkdirSync(tmp);
  app = await startApp({ tmpDir: tmp });
  browser = await launchBrowser();
  page = await browser.newPage();
  page.on("request", (r) => {
    if (r.url().endsWith("/api/drop/resolve")) resolveRequests.push(r.postDataJSON());
  });
  await page.goto(app.url + "/");
  await page.evaluate(() => {
    document.body.insertAdjacentHTML(
      "beforeend",
      '<div id="dropZone" class="drop-zone"><button type="button">Select File(s)</button></div><div id="dropStatus"></div>',
    );
    window.resolved = [];
    setupDropZone("dropZone", document.getElementById("dropStatus"), (reply) => window.resolved.push(reply));
  });
});

after(async () => {
  await browser?.close();
  await app?.stop();
  fs.rmSync(work, { recursive: true, force: true });
});

// Drops a DataTransfer holding the given data texts and files on the zone and
// answers the callback's reply, or null when a message was shown instead.
async function drop({ data = {}, files = [] }) {
  const count = await page.evaluate(() => window.resolved.length);
  await page.evaluate(
    ({ data, files }) => {
      document.getElementById("dropStatus").textContent = "(waiting)";
      const dt = new DataTransfer();
      for (const [type, text] of Object.entries(data)) dt.setData(type, text);
      for (const f of files) dt.items.add(new File([f.content], f.name, { lastModified: f.lastModified ?? 1 }));
      const zone = document.getElementById("dropZone");
      zone.dispatchEvent(new DragEvent("drop", { dataTransfer: dt, bubbles: true, cancelable: true }));
    },
    { data, files },
  );
  await page.waitForFunction(
    (n) => window.resolved.length > n || !["(waiting)", ""].includes(document.getElementById("dropStatus").textContent),
    count,
  );
  return page.evaluate((n) => window.resolved[n] ?? null, count);
}

const status = () => page.evaluate(() => document.getElementById("dropStatus").textContent);

test("path texts and file contents reach the server and resolve to files on disk", async () => {
  fs.writeFileSync(path.join(work, "my ad.html"), "<a>");
  fs.writeFileSync(path.join(work, "other.html"), "<o>");
  const uri = "file://" + encodeURI(path.join(work, "my ad.html"));
  const sent = resolveRequests.length;
  const reply = await drop({
    data: { "text/uri-list": uri + "\r\n", "text/plain": "# a comment\n" + path.join(work, "other.html") },
    files: [
      { name: "b.html", content: "<b>\u2713", lastModified: 1700000000000 },
      { name: "b.html", content: "<b>\u2713", lastModified: 1700000000000 }, // the same file twice
      { name: "notes.txt", content: "n" },
    ],
  });
  assert.equal(await status(), "");
  assert.deepEqual(resolveRequests.slice(sent), [
    { paths: [uri, path.join(work, "other.html")], files: [{ name: "b.html", content: "<b>\u2713" }] },
  ]);

  const [dropFolder] = fs.readdirSync(tmp).filter((n) => n.startsWith("vazazezuriduz-drop-"));
  assert.ok(dropFolder, "a drop folder in the temp folder");
  const copy = path.join(tmp, dropFolder, "b.html");
  assert.equal(fs.readFileSync(copy, "utf8"), "<b>\u2713");
  const accepted = [path.join(work, "my ad.html"), path.join(work, "other.html"), copy];
  assert.deepEqual(reply, {
    files: accepted.map((p) => ({ name: path.basename(p), path: p })),
    paths: accepted,
    skipped: 0,
  });
});

test("path texts are gathered from URIs, quotes and lines of Windows paths", async () => {
  const paths = await page.evaluate(() => {
    const dt = new DataTransfer();
    dt.setData("text/uri-list", "FILE:///C:/Users/me/x.html\r\nfile:///C:/y%20z.html");
    dt.setData("text/plain", "C:\\a\\x.html  C:\\b\\y.html\r\n'C:\\q\\z.html'\r\n#c\r\n \0 ");
    return extractDroppedPaths(dt);
  });
  assert.deepEqual(paths, [
    "FILE:///C:/Users/me/x.html",
    "file:///C:/y%20z.html",
    "C:\\q\\z.html",
    "C:\\a\\x.html",
    "C:\\b\\y.html",
    "'C:\\q\\z.html'",
  ]);
});

test("a drop with nothing usable shows the fallback and sends nothing", async () => {
  const sent = resolveRequests.length;
  assert.equal(await drop({ files: [{ name: "notes.txt", content: "n" }] }), null);
  assert.equal(await status(), FALLBACK);
  assert.equal(await drop({}), null);
  assert.equal(await status(), FALLBACK);
  assert.equal(resolveRequests.length, sent);
});

test("a drop of non-HTML items hands the skipped count to the page", async () => {
  fs.writeFileSync(path.join(work, "notes.txt"), "n");
  const reply = await drop({ data: { "text/uri-list": "file://" + path.join(work, "notes.txt") } });
  assert.deepEqual(reply, { files: [], paths: null, skipped: 1 });
});

test("a failure while resolving is shown in the status", async () => {
  await page.evaluate(() => {
    window.realFetch = window.fetch;
    window.fetch = () => Promise.reject(new Error("connection refused"));
  });
  try {
    assert.equal(await drop({ data: { "text/plain": "/x/a.html" } }), null);
    assert.equal(await status(), "Could not read dropped items: connection refused");
  } finally {
    await page.evaluate(() => (window.fetch = window.realFetch));
  }
});

test("dragging over the zone marks it, except over its buttons", async () => {
  const result = await page.evaluate(() => {
    const zone = document.getElementById("dropZone");
    const fire = (target, type) => {
      const ev = new DragEvent(type, { dataTransfer: new DataTransfer(), bubbles: true, cancelable: true });
      target.dispatchEvent(ev);
      return { cancelled: ev.defaultPrevented, marked: zone.classList.contains("is-dragover") };
    };
    return {
      overButton: fire(zone.querySelector("button"), "dragover"),
      over: fire(zone, "dragover"),
      leave: fire(zone, "dragleave"),
    };
  });
  assert.deepEqual(result, {
    overButton: { cancelled: false, marked: false },
    over: { cancelled: true, marked: true },
    leave: { cancelled: true, marked: false },
  });
});
