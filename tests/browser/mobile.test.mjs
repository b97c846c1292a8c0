// The Send To Mobile page in the real program: pick files through the fake
// dialog, Start, the QR code of each share URL, the interface table, Stop.
// The program and the browser run inside a network namespace made here, with
// one veth pair whose ends carry 10.77.0.1 and 10.77.1.1, so the share has
// LAN addresses of its own and no traffic leaves the namespace.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { after, before, test } from "node:test";

import { appBinary, tempDir } from "../support/app.mjs";

const require = createRequire(import.meta.url);
const qrcode = require("qrcode-generator");

const ns = `vz-mobile-${process.pid}`;
const ipIn = (...args) => execFileSync("ip", ["-n", ns, ...args], { stdio: "pipe" });

function makeNamespace() {
  if (process.getuid?.() !== 0) return "needs root to create a network namespace";
  try {
    execFileSync("ip", ["netns", "add", ns], { stdio: "pipe" });
    ipIn("link", "set", "lo", "up");
    ipIn("link", "add", "va", "type", "veth", "peer", "name", "vb");
    ipIn("addr", "add", "10.77.0.1/24", "dev", "va");
    ipIn("addr", "add", "10.77.1.1/24", "dev", "vb");
    ipIn("link", "set", "va", "up");
    ipIn("link", "set", "vb", "up");
    return null;
  } catch (e) {
    try {
      execFileSync("ip", ["netns", "delete", ns], { stdio: "pipe" });
    } catch {
      // it was never made
    }
    return `cannot set up a network namespace: ${e.message}`;
  }
}

// A program started inside the namespace; exec keeps the process id.
function wrapper(dir, name, target) {
  const file = path.join(dir, name);
  fs.writeFileSync(file, `#!/bin/sh\nexec nsenter --net=/run/netns/${ns} -- ${JSON.stringify(target)} "$@"\n`, {
    mode: 0o755,
  });
  return file;
}

// The path of the SVG the library draws for url with the page's options.
function expectedQrPath(url) {
  const qr = qrcode(0, "M");
  qr.addData(url);
  qr.make();
  return /<path d="([^"]+)"/.exec(qr.createSvgTag({ cellSize: 5, margin: 2, scalable: true }))[1];
}

const skip = makeNamespace();
let browser;
let app;
let files;

before(async () => {
  if (skip) return;
  const bin = tempDir("vz-mobile-bin-");
  process.env.APP_BINARY = wrapper(bin, "app", appBinary);
  process.env.CHROMIUM_PATH = wrapper(bin, "chromium", process.env.CHROMIUM_PATH || "/usr/bin/chromium");
  // Imported after APP_BINARY is set: the support module reads it once.
  const { startApp } = await import(`../support/app.mjs?ns=${ns}`);
  const { launchBrowser } = await import("../support/browser.mjs");
  app = await startApp();
  browser = await launchBrowser();
  const dir = tempDir("vz-mobile-files-");
  files = [path.join(dir, "a.html"), path.join(dir, "my ad+final.html")];
  fs.writeFileSync(files[0], "<p>first</p>");
  fs.writeFileSync(files[1], "<p>second</p>");
});

after(async () => {
  await browser?.close();
  await app?.stop();
  if (!skip) execFileSync("ip", ["netns", "delete", ns], { stdio: "pipe" });
});

const qrPath = (page) => page.getAttribute("#qr svg path", "d");

test("pick, start, QR per interface, phone view, stop", { skip: skip || false }, async () => {
  const page = await browser.newPage();
  const starts = [];
  page.on("request", (r) => r.url().endsWith("/api/mobile/start") && starts.push(r));
  await page.goto(`${app.url}/mobile`);

  await page.click("#start");
  assert.equal(await page.textContent("#status .err"), "Pick at least one HTML file first.");
  assert.equal(starts.length, 0);

  app.reply("zenity", `${files[0]}\n${files[1]}\n`);
  await page.click("#pick");
  await page.waitForFunction(() => document.getElementById("fileName").textContent === "2 files");
  assert.deepEqual(await page.locator("#fileList td.mono").allTextContents(), ["a.html", "my ad+final.html"]);
  const pickArgs = app.helperLog("zenity").at(-1).args;
  assert.ok(pickArgs.includes("--title=Select HTML") && pickArgs.includes("--multiple"), pickArgs.join(" "));

  const reply = page.waitForResponse((r) => r.url().endsWith("/api/mobile/start"));
  await page.click("#start");
  const done = (await (await reply).text()).trim().split("\n").map(JSON.parse).at(-1);
  assert.equal(done.type, "done", JSON.stringify(done));
  // In the system's interface order, which is not ours to choose.
  assert.deepEqual(done.urls.map((u) => `${u.ip} ${u.iface}`).sort(), ["10.77.0.1 va", "10.77.1.1 vb"]);
  await page.waitForSelector("#qr svg");
  assert.equal(await page.textContent("#status .ok"), "Sharing: 2 files");
  assert.ok(await page.isDisabled("#start"));
  assert.ok(await page.isEnabled("#stop"));
  assert.equal(await page.getAttribute("#qr svg", "width"), "240");
  assert.equal(await page.getAttribute("#qr svg", "height"), "240");
  assert.equal(await qrPath(page), expectedQrPath(done.urls[0].url));

  assert.ok(await page.isVisible("#ifaceWrap"));
  assert.deepEqual(
    await page.locator("#ifaceList td.mono").allTextContents(),
    done.urls.map((u) => u.ip),
  );
  assert.ok(await page.isChecked("#iface_0"));
  await page.check("#iface_1");
  await page.waitForFunction((want) => document.querySelector("#qr svg path")?.getAttribute("d") === want, expectedQrPath(done.urls[1].url));

  // A phone on the second network opens the chooser and views a file.
  const phone = await browser.newPage();
  await phone.goto(done.urls[1].url);
  assert.deepEqual(await phone.locator(".file").allTextContents(), ["a.html", "my ad+final.html"]);
  await phone.click("a.view >> nth=1");
  assert.equal(await phone.textContent("p"), "second");
  await phone.close();

  await page.click("#stop");
  await page.waitForFunction(() => document.getElementById("status").textContent === "Stopped.");
  assert.ok(await page.isHidden("#shareInfo"));
  assert.ok(await page.isHidden("#ifaceWrap"));
  assert.ok(await page.isEnabled("#start"));
  assert.ok(await page.isDisabled("#stop"));
  const gone = await page.evaluate((u) => fetch(u).then(() => "answered", () => "refused"), done.urls[0].url);
  assert.equal(gone, "refused");

  // With one usable address there is no table, only the QR code.
  ipIn("link", "set", "vb", "down");
  try {
    await page.click("#start");
    await page.waitForSelector("#shareInfo:not(.is-hidden) #qr svg");
    assert.ok(await page.isHidden("#ifaceWrap"));
  } finally {
    ipIn("link", "set", "vb", "up");
    await page.click("#stop");
  }
  await page.close();
});

test("a QR library that fails to load is reported", { skip: skip || false }, async () => {
  const page = await browser.newPage();
  await page.route("**/assets/qrcode.min.js", (route) => route.abort());
  await page.goto(`${app.url}/mobile`);
  app.reply("zenity", `${files[0]}\n`);
  await page.click("#pick");
  await page.waitForFunction(() => document.getElementById("fileName").textContent === "1 file");
  await page.click("#start");
  await page.waitForFunction(() => document.getElementById("qr").textContent.startsWith("QR render failed: "));
  assert.equal(await page.textContent("#status .ok"), "Sharing: a.html");
  await page.click("#stop");
  await page.close();
});

test("the selection skips known paths, pages by five and removes rows", { skip: skip || false }, async () => {
  const page = await browser.newPage();
  await page.goto(`${app.url}/mobile`);
  const dir = tempDir("vz-mobile-many-");
  const many = Array.from({ length: 7 }, (_, i) => path.join(dir, `ad${i}.html`));
  app.reply("zenity", `${many.slice(0, 4).join("\n")}\n`);
  await page.click("#pick");
  await page.waitForFunction(() => document.getElementById("fileName").textContent === "4 files");
  app.reply("zenity", `${many.join("\n")}\n`);
  await page.click("#pick");
  await page.waitForFunction(() => document.getElementById("fileName").textContent === "7 files");
  assert.equal(await page.textContent("#selectedPager span"), "Page 2 of 2");
  assert.deepEqual(await page.locator("#fileList td.mono").allTextContents(), ["ad5.html", "ad6.html"]);
  await page.click("#selectedPager [data-pager=prev]");
  assert.equal(await page.locator("#fileList td.mono").count(), 5);
  await page.click("#fileList .remove-selected >> nth=0");
  assert.equal(await page.textContent("#fileName"), "6 files");
  assert.equal(await page.textContent("#fileList td.mono >> nth=0"), "ad1.html");
  await page.click("#clear");
  assert.equal(await page.textContent("#fileName"), "(no files selected)");
  assert.equal(await page.locator("#fileList tr").count(), 0);
  await page.close();
});
