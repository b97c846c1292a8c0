// The Mintegral Checker in real Chromium against the real program: a ZIP is
// loaded through the page, the ad runs inside the runtime page with the
// monitor, and the checklist rows turn as the ad calls its lifecycle.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { startApp, tempDir, waitFor } from "../support/app.mjs";
import { launchBrowser } from "../support/browser.mjs";
import { writeZip } from "../support/zip.mjs";

const HEAD =
  '<!DOCTYPE html><html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width"></head>';

let app;
let browser;
let dir;

before(async () => {
  app = await startApp();
  browser = await launchBrowser();
  dir = tempDir();
});

after(async () => {
  if (browser) await browser.close();
  if (app) await app.stop();
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

function adZip(name, body) {
  const zipPath = path.join(dir, name);
  writeZip(zipPath, { "index.html": HEAD + body + "</html>" });
  return zipPath;
}

async function loadByApi(zipPath) {
  const res = await fetch(app.url + "/api/mintegral/load", { method: "POST", body: JSON.stringify({ path: zipPath }) });
  const reply = await res.json();
  assert.equal(reply.error, undefined);
  return reply;
}

// The frame whose URL path is pathname, once it exists.
function frameAt(page, pathname) {
  return waitFor(() => page.frames().find((f) => new URL(f.url(), app.url).pathname === pathname), {
    what: `frame ${pathname}`,
  });
}

// What a checklist row shows: [badge, detail].
function row(runtime, id) {
  return runtime.evaluate((rowId) => {
    const el = document.querySelector(`.check[data-id="${rowId}"]`);
    return [el.querySelector(".badge").textContent, el.querySelector(".check-detail").textContent];
  }, id);
}

async function rowBecomes(runtime, id, badge, detailPattern) {
  let last;
  try {
    await waitFor(async () => {
      last = await row(runtime, id);
      return last[0] === badge && detailPattern.test(last[1]);
    }, { what: `${id} ${badge}` });
  } catch (e) {
    assert.fail(`${id}: wanted ${badge} ${detailPattern}, last ${JSON.stringify(last)}`);
  }
}

async function text(frame, selector) {
  return frame.locator(selector).textContent();
}

async function openRuntime(options = {}) {
  const page = await browser.newPage();
  if (options.clock) {
    // Paused: the run's timer moves only when the test runs the clock.
    const start = new Date("2026-01-01T00:00:00Z");
    await page.clock.install({ time: start });
    await page.clock.pauseAt(new Date(start.getTime() + 1000));
  }
  if (options.blockMonitor) await page.route("**/mintegral/monitor.js", (route) => route.abort());
  await page.goto(app.url + "/mintegral/runtime");
  const runtime = page.mainFrame();
  if (options.blockMonitor) return { page, runtime };
  await waitFor(async () => (await text(runtime, "#bridge")) === "Monitor connected", { what: "monitor" });
  return { page, runtime, ad: await frameAt(page, "/mintegral/ad") };
}

test("a ZIP picked on the page runs, and its rows pass as the ad calls the lifecycle", async () => {
  const zipPath = adZip(
    "lifecycle.zip",
    '<body onload="gameReady()"><button id="end">End</button><button id="cta">Install</button>' +
      "<script>window.gameStart = function () {}; window.gameClose = function () {};" +
      "document.getElementById('end').onclick = function () { gameEnd(); };" +
      "document.getElementById('cta').onclick = function () { window.install(); };</script></body>",
  );
  const page = await browser.newPage();
  await page.goto(app.url + "/mintegral");
  assert.equal(await text(page, "#fileName"), "(no file selected)");
  assert.equal(await page.locator("#reloadBtn").isHidden(), true);

  const notZip = path.join(dir, "notes.zip");
  fs.writeFileSync(notZip, "just text");
  app.reply("zenity", notZip + "\n");
  await page.click("#pickBtn");
  await waitFor(async () => (await text(page, "#status")).startsWith("Error: "), { what: "load error" });
  assert.equal(await page.locator("#status").getAttribute("class"), "status-panel");
  assert.equal(await page.locator("#runtimePanel").isHidden(), true);

  app.reply("zenity", zipPath + "\n");
  await page.click("#pickBtn");
  const kb = Math.round(fs.statSync(zipPath).size / 1024);
  await waitFor(async () => (await text(page, "#fileName")) === `lifecycle.zip (${kb} KB)`, { what: "file line" });
  assert.equal(await page.locator("#reloadBtn").isVisible(), true);
  assert.equal(await page.locator("#runtimePanel").isVisible(), true);
  const zenity = app.helperLog("zenity").at(-1);
  assert.ok(zenity.args.includes("--title=Select Mintegral ZIP"));

  const runtime = await frameAt(page, "/mintegral/runtime");
  const ad = await frameAt(page, "/mintegral/ad");
  await rowBecomes(runtime, "game-ready", "PASS", /^gameReady\(\) wired to body onload - Fired at \d+s$/);
  await rowBecomes(runtime, "game-start", "PASS", /^gameStart\(\) found in scripts - Confirmed by SDK at \d+s$/);
  await rowBecomes(runtime, "game-close", "PASS", /- Confirmed by SDK at \d+s$/);
  assert.deepEqual(await row(runtime, "game-end"), ["WAITING", "gameEnd() found in scripts - awaiting runtime confirmation"]);
  assert.equal((await row(runtime, "cta-method"))[0], "WAITING");

  await ad.click("#end");
  await rowBecomes(runtime, "game-end", "PASS", /^gameEnd\(\) found in scripts - Confirmed by SDK at \d+s$/);
  await ad.click("#cta");
  await rowBecomes(runtime, "cta-method", "PASS", /^window\.install\(\) referenced in scripts - Confirmed by SDK at \d+s$/);
  // Every lifecycle row settled: the exception watch ends clean and the run completes.
  await rowBecomes(runtime, "code-exception", "PASS", /^No exceptions detected$/);
  assert.equal(await text(runtime, "#timer"), "Runtime complete");
  assert.deepEqual(await row(runtime, "html-requirements"), ["PASS", "Valid HTML structure"]);
  await page.close();
});

test("an uncaught error turns Code Exception to fail with its message", async () => {
  await loadByApi(adZip("throws.zip", "<body><script>setTimeout(function () { throw new Error('boom-42'); }, 50);</script></body>"));
  const { page, runtime } = await openRuntime();
  await rowBecomes(runtime, "code-exception", "FAIL", /boom-42/);
  assert.match(await text(runtime, "#eventsTab"), /exception/);
  await page.close();
});

test("gameReady before load without gameStart fails game-start; a second monitor wraps nothing twice", async () => {
  // An image that takes a while holds the window's load event back past the
  // gameReady hook's 100 ms look at gameStart.
  const slow = http.createServer((req, res) => setTimeout(() => res.end(), 1000));
  await new Promise((resolve) => slow.listen(0, "127.0.0.1", resolve));
  try {
    await loadByApi(
      adZip(
        "early.zip",
        '<body><script src="/mintegral/monitor.js"></script><script>gameReady();</script>' +
          `<img src="http://127.0.0.1:${slow.address().port}/slow.png">` +
          '<button id="end">End</button><script>window.gameEnd = function () {};' +
          "document.getElementById('end').onclick = function () { gameEnd(); };</script></body>",
      ),
    );
    const { page, runtime, ad } = await openRuntime();
    await rowBecomes(runtime, "game-start", "FAIL", /^game_start not defined$/);
    await ad.click("#end");
    const gameEndReports = await ad.evaluate(
      () => window.__mirovoMtgEvents.filter((e) => e.name === "sdkCheck" && e.extra.type === "game_end").length,
    );
    assert.equal(gameEndReports, 1);
    assert.equal(await ad.evaluate(() => window.__mirovoMtgEvents.filter((e) => e.name === "__ping__").length), 2);
    await page.close();
  } finally {
    slow.close();
  }
});

test("two audio contexts get two master gains, and Mute silences both", async () => {
  await loadByApi(
    adZip(
      "audio.zip",
      '<body><button id="play">Play</button><script>' +
        "document.getElementById('play').onclick = function () {" +
        "  window.landed = [0, 1].map(function (i) {" +
        "    var ctx = new AudioContext(); var osc = ctx.createOscillator();" +
        "    return osc.connect(ctx.destination) === window.__mirovoMasterGains[i]; });" +
        "};</script></body>",
    ),
  );
  const { page, runtime, ad } = await openRuntime();
  await ad.click("#play");
  const gains = () => ad.evaluate(() => window.__mirovoMasterGains.map((g) => g.gain.value));
  assert.deepEqual(await ad.evaluate(() => window.landed), [true, true]);
  assert.deepEqual(await gains(), [1, 1]);

  await runtime.click("#muteBtn");
  assert.deepEqual(await gains(), [0, 0]);
  assert.equal(await runtime.getAttribute("#muteBtn", "aria-pressed"), "true");
  assert.equal(await runtime.getAttribute("#muteBtn", "title"), "Unmute");
  const log = await text(runtime, "#eventsTab");
  assert.equal(log.match(/Audio captured/g).length >= 2, true);
  assert.match(log, /Muted/);

  await runtime.click("#muteBtn");
  assert.deepEqual(await gains(), [1, 1]);
  await page.close();
});

test("the first review message gets one no-retry answer per run, and Reload starts a new run", async () => {
  await loadByApi(
    adZip(
      "review.zip",
      '<body onload="gameReady()"><button id="end">End</button><script>' +
        "window.answers = 0;" +
        "window.addEventListener('message', function (e) { var d = e.data;" +
        "  if (d && d.type === 'previewer:review' && d.data && d.data.reviewResult && d.data.reviewResult.no_game_retry === true) window.answers++; });" +
        "document.getElementById('end').onclick = function () { gameEnd(); };</script></body>",
    ),
  );
  const { page, runtime, ad } = await openRuntime();
  await waitFor(() => ad.evaluate(() => window.answers === 1), { what: "first answer" });
  await ad.click("#end");
  await rowBecomes(runtime, "game-end", "PASS", /Confirmed by SDK/);
  await new Promise((r) => setTimeout(r, 300));
  assert.equal(await ad.evaluate(() => window.answers), 1);

  await runtime.click("#reloadBtn");
  assert.deepEqual(await row(runtime, "game-end"), ["WAITING", "gameEnd() found in scripts - awaiting runtime confirmation"]);
  assert.doesNotMatch(await text(runtime, "#eventsTab"), /game_end/);
  await waitFor(async () => {
    const fresh = page.frames().find((f) => /\/mintegral\/ad\?.*&t=\d+/.test(f.url()));
    return fresh && (await fresh.evaluate(() => window.answers === 1).catch(() => false));
  }, { what: "answer after reload" });
  await page.close();
});

test("the run's clock: exceptions clean at 5 s, silent rows time out at 60 s", async () => {
  await loadByApi(
    adZip("silent.zip", "<body><script>function later() { gameReady(); gameStart(); gameEnd(); gameClose(); window.install(); }</script></body>"),
  );
  const { page, runtime } = await openRuntime({ clock: true });
  assert.equal(await text(runtime, "#timer"), "60s");
  await page.clock.runFor(4000);
  assert.equal(await text(runtime, "#timer"), "56s");
  assert.equal((await row(runtime, "code-exception"))[0], "WAITING");
  await page.clock.runFor(1000);
  assert.deepEqual(await row(runtime, "code-exception"), ["PASS", "No exceptions detected"]);

  await page.clock.runFor(55000);
  assert.equal(await text(runtime, "#timer"), "Runtime complete");
  assert.deepEqual(await row(runtime, "game-end"), ["WARN", "gameEnd() found in scripts - not fired within 60s"]);
  assert.deepEqual(await row(runtime, "game-ready"), [
    "WARN",
    'gameReady() found but not wired to body onload - Mintegral requires onload="gameReady()"',
  ]);
  await page.close();
});

test("a monitor that never reports is called out after 2 s", async () => {
  // Rows that wait keep the run going; a page without scripts would settle at once.
  await loadByApi(adZip("blocked.zip", "<body><script>function later() { gameStart(); }</script></body>"));
  const { page, runtime } = await openRuntime({ clock: true, blockMonitor: true });
  await page.clock.runFor(1000);
  assert.equal(await text(runtime, "#bridge"), "Starting...");
  await page.clock.runFor(1000);
  assert.equal(await text(runtime, "#bridge"), "Monitor not connected");
  assert.match(await text(runtime, "#eventsTab"), /Monitor not connected.*Check browser DevTools console for blocked inline script\/CSP errors\./);
  await page.close();
});

test("dropping a ZIP loads it; dropping anything else asks for a ZIP", async () => {
  const zipPath = adZip("dropped.zip", "<body></body>");
  const page = await browser.newPage();
  await page.goto(app.url + "/mintegral");
  const drop = (uri) =>
    page.evaluate((u) => {
      const dt = new DataTransfer();
      dt.setData("text/uri-list", u);
      document.getElementById("dropZone").dispatchEvent(new DragEvent("drop", { dataTransfer: dt, bubbles: true, cancelable: true }));
    }, uri);
  await drop("file://" + dir);
  assert.equal(await text(page, "#status"), "Drop a ZIP file.");
  await drop("file://" + zipPath.split("/").map(encodeURIComponent).join("/"));
  await waitFor(async () => (await text(page, "#fileName")).startsWith("dropped.zip ("), { what: "dropped load" });
  await page.close();
});
