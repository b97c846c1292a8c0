// VELK Upload and AppLovin Playable Preview pages in a real browser against
// the real program, with the remote services faked on loopback.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { startApp, tempDir, waitFor } from "../support/app.mjs";
import { launchBrowser } from "../support/browser.mjs";

// A 1×1 PNG, so the page's QR images really load.
const PNG = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==",
  "base64",
);

// A loopback HTTP server that records requests and answers with reply(req, body).
async function fakeService(reply) {
  const requests = [];
  const server = http.createServer((req, res) => {
    const chunks = [];
    req.on("data", (c) => chunks.push(c));
    req.on("end", () => {
      const body = Buffer.concat(chunks).toString("latin1");
      requests.push({ method: req.method, url: req.url, headers: req.headers, body });
      const { status = 200, type = "application/json", content } = reply(req, body);
      res.writeHead(status, { "Content-Type": type });
      res.end(content);
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { requests, url: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

const COOKIE = "br0wser-c00kie";
let velk, applovin, qr, app, browser, files;
const scratch = [];

before(async () => {
  velk = await fakeService(() => ({ content: JSON.stringify({ preview: "http://velk.test/preview/42" }) }));
  applovin = await fakeService((req, body) => {
    const name = /filename="([^"]*)"/.exec(body)[1];
    if (req.url === "/validateHTMLContent") {
      return { content: JSON.stringify(name === "bad.html" ? { code: 400, message: "bad <b>" } : { code: 200 }) };
    }
    return { content: JSON.stringify({ results: "hash-" + name }) };
  });
  qr = await fakeService(() => ({ type: "image/png", content: PNG }));
  const ads = tempDir("vz-ads-");
  scratch.push(ads);
  files = {};
  for (const name of ["a_full.html", "b_full.html", "c_3CLK.html", "d1.html", "d2.html", "d3.html", "d4.html", "ok.html", "bad.html"]) {
    files[name] = path.join(ads, name);
    fs.writeFileSync(files[name], `<p>${name}</p>`);
  }
  files.dir = ads;
  app = await startApp({
    config: {
      velk: { uploadUrl: `${velk.url}/upload`, originUrl: "http://velk.test" },
      applovin: { cookie: COOKIE, delayMs: 0, randomizeUserAgent: false },
    },
    env: {
      VAZAZEZURIDUZ_APPLOVIN_ORIGIN: applovin.url,
      VAZAZEZURIDUZ_QR_ENDPOINT: `${qr.url}/v1/create-qr-code/`,
    },
  });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await app?.stop();
  for (const s of [velk, applovin, qr]) s?.close();
  for (const dir of scratch) fs.rmSync(dir, { recursive: true, force: true });
});

test("default iteration names", async () => {
  const page = await browser.newPage();
  await page.goto(`${app.url}/velk`);
  const cases = [
    ["ad_full.html", "full"],
    ["ad_3CLK_v2.HTM", "3clk"],
    ["x_15s.html", "15s"],
    ["x_30Sec_full.html", "30sec"],
    ["plain.html", "plain"],
    ["a_b.c.html", "a_b.c"],
    ["fullish_5secs.html", "fullish_5secs"],
  ];
  for (const [name, expected] of cases) {
    assert.equal(await page.evaluate((n) => defaultIterationName(n), name), expected, name);
  }
  await page.close();
});

test("VELK rows, upload, Open and Copy Link", async () => {
  const page = await browser.newPage();
  await page.goto(`${app.url}/velk`);
  assert.equal(await page.locator("h1.tool-title").textContent(), "VELK Upload");
  assert.ok(await page.locator("#emptySelection").isVisible());
  assert.ok(!(await page.locator("#rowsPanel").isVisible()));
  assert.ok(await page.locator("#openResult").isDisabled());

  const iterations = () => page.locator("#rows tbody input").evaluateAll((els) => els.map((e) => e.value));
  // One batch with the same name is numbered; a later batch is not.
  app.reply("zenity", `${files["a_full.html"]}\n${files["b_full.html"]}\n`);
  await page.click("#pickFiles");
  await waitFor(async () => (await iterations()).length === 2, { what: "two rows" });
  assert.deepEqual(await iterations(), ["01_full", "02_full"]);
  app.reply("zenity", `${files["c_3CLK.html"]}\n${files["a_full.html"]}\n`);
  await page.click("#pickFiles");
  await waitFor(async () => (await iterations()).length === 3, { what: "three rows" });
  assert.deepEqual(await iterations(), ["01_full", "02_full", "3clk"]);

  // Past five rows the pager shows the last page.
  app.reply("zenity", ["d1.html", "d2.html", "d3.html", "d4.html"].map((n) => files[n]).join("\n") + "\n");
  await page.click("#pickFiles");
  await page.waitForSelector("#selectedPager");
  assert.equal(await page.locator("#selectedPager span").textContent(), "Page 2 of 2");
  assert.deepEqual(await iterations(), ["d3", "d4"]);
  assert.ok(await page.locator('#selectedPager [data-pager="next"]').isDisabled());
  await page.click('#selectedPager [data-pager="prev"]');
  assert.equal(await page.locator("#selectedPager span").textContent(), "Page 1 of 2");
  assert.equal((await iterations()).length, 5);

  // A blank name is a row error; nothing is sent.
  await page.locator("#rows tbody input").first().fill("  ");
  await page.click("#upload");
  await page.waitForSelector(".row-error");
  assert.equal(await page.locator(".row-error").textContent(), "Iteration name required");
  assert.equal(await page.locator("#status").textContent(), "Fix row errors and retry.");
  assert.equal(velk.requests.length, 0);

  await page.locator("#rows tbody input").first().fill("my take");
  await page.click("#upload");
  await page.waitForSelector("#status.ok");
  assert.equal(await page.locator("#status").textContent(), "Upload complete.");
  assert.equal(await page.locator(".row-error").count(), 0);
  assert.equal(velk.requests.length, 1);
  const body = velk.requests[0].body;
  assert.match(body, /name="iterationNameUpload_1"\r\n\r\nmytake\r\n/);
  assert.match(body, /name="iterationNameUpload_7"\r\n\r\nd4\r\n/);

  const open = page.waitForRequest((r) => r.url().endsWith("/api/open"));
  await page.click("#openResult");
  const openRequest = await open;
  assert.deepEqual(JSON.parse(openRequest.postData()), { url: "http://velk.test/preview/42" });
  // Where the shell's open endpoint is registered, it hands the link to xdg-open.
  if ((await openRequest.response())?.status() === 200) {
    await waitFor(() => app.helperLog("xdg-open").some((c) => c.args.includes("http://velk.test/preview/42")), {
      what: "xdg-open call",
    });
  }
  const copy = page.waitForRequest((r) => r.url().endsWith("/api/clipboard"));
  await page.click("#copyResult");
  assert.deepEqual(JSON.parse((await copy).postData()), { text: "http://velk.test/preview/42" });

  await page.click("#clear");
  assert.ok(await page.locator("#emptySelection").isVisible());
  assert.ok(await page.locator("#openResult").isDisabled());
  await page.close();
});

test("AppLovin results table, QR overlay and saving", async () => {
  const page = await browser.newPage();
  await page.goto(`${app.url}/applovin`);
  assert.equal(await page.locator("#fileName").textContent(), "(no files selected)");
  app.reply("zenity", `${files["ok.html"]}\n${files["bad.html"]}\n`);
  await page.click("#pick");
  await waitFor(async () => (await page.locator("#fileName").textContent()) === "2 files", { what: "selection" });

  await page.click("#upload");
  await page.waitForSelector("#status.ok");
  assert.equal(await page.locator("#status").textContent(), "Done.");
  const table = page.locator("#results table.qr-results");
  assert.match(await table.getAttribute("class"), /has-errors/);
  const rows = table.locator("tbody tr");
  assert.equal(await rows.count(), 2);
  const img = rows.nth(0).locator(".qr-cell img");
  const qrUrl = `${qr.url}/v1/create-qr-code/?size=250x250&data=hash-ok.html`;
  assert.equal(await img.getAttribute("src"), qrUrl);
  assert.equal(await img.getAttribute("data-qr"), qrUrl);
  await waitFor(() => img.evaluate((el) => el.complete && el.naturalWidth > 0), { what: "QR image" });
  // The service's text is shown as text, not markup.
  assert.equal(await rows.nth(1).locator(".err").textContent(), 'Validation failed: {"code":400,"message":"bad <b>"}');
  assert.equal(await rows.nth(1).locator("b").count(), 0);
  assert.ok(!(await page.locator("#saveAll").isDisabled()));

  await img.click();
  assert.match(await page.locator("#qrModal").getAttribute("class"), /\bopen\b/);
  assert.equal(await page.locator("#qrModal img").getAttribute("src"), qrUrl);
  await page.click("#qrModal");
  assert.doesNotMatch(await page.locator("#qrModal").getAttribute("class"), /\bopen\b/);

  const out = tempDir("vz-qr-");
  scratch.push(out);
  const target = path.join(out, "one.png");
  app.reply("zenity", `${target}\n`);
  await rows.nth(0).locator("button", { hasText: "Save QR" }).click();
  await waitFor(async () => (await page.locator("#status").textContent()) === `Saved QR: ${target}`, { what: "save" });
  assert.match(await page.locator("#status").getAttribute("class"), /\bok\b/);
  assert.deepEqual(fs.readFileSync(target), PNG);

  app.reply("zenity", `${out}\n`);
  await page.click("#saveAll");
  await waitFor(async () => (await page.locator("#status").textContent()) === `Saved 1 QR to ${out}`, { what: "save all" });
  assert.deepEqual(fs.readFileSync(path.join(out, "ok.png")), PNG);

  // The login cookie reaches the service and nothing else.
  assert.equal(applovin.requests[0].headers.cookie, `__Host-APPLOVINID=${COOKIE}`);
  assert.ok(!(await page.content()).includes(COOKIE));
  assert.ok(!app.log().includes(COOKIE));

  await page.click("#regenAll");
  assert.match(await img.getAttribute("src"), new RegExp(`^${qrUrl.replace(/[.?]/g, "\\$&")}&_=\\d+$`));
  await page.close();
});
