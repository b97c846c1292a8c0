// The Playworks Converter page in the real program with beta tools on: pick
// the export and the output folder through the fake zenity, convert, read the
// results table, open the output folder through the fake xdg-open, and drop
// a file on the zone.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import { startApp, tempDir, waitFor } from "../support/app.mjs";
import { launchBrowser } from "../support/browser.mjs";

const exportHtml = fs.readFileSync(new URL("../fixtures/playworks/export.html", import.meta.url), "utf8");

let app;
let browser;
let page;
let work;

before(async () => {
  work = tempDir("vz-playworks-");
  app = await startApp({ config: { betaToolsEnabled: true } });
  browser = await launchBrowser();
  page = await browser.newPage();
});

after(async () => {
  await browser?.close();
  await app?.stop();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

const checked = () => page.$$eval(".net-cb", (boxes) => boxes.filter((b) => b.checked).map((b) => b.dataset.tag));
const statusText = () => page.textContent("#status");

test("pick, convert, see the results and open the output folder", async () => {
  const source = path.join(work, "ads", "Hero_un.html");
  fs.mkdirSync(path.dirname(source), { recursive: true });
  fs.writeFileSync(source, exportHtml);
  const out = path.join(work, "converted");

  await page.goto(`${app.url}/playworks`);
  assert.equal(await page.textContent(".nav-link.active .nav-text"), "Playworks Converter");
  assert.equal(await page.textContent(".nav-link.active .beta-pill"), "Beta");
  assert.equal(await page.textContent("#sourceSelection"), "(no file selected)");
  assert.deepEqual(await checked(), ["al", "is", "fb", "gg", "ap", "mo", "vu", "mtg"]);
  assert.ok(await page.isDisabled("#convert"));
  assert.ok(await page.isDisabled("#openOut"));

  await page.click("#selectNone");
  assert.deepEqual(await checked(), []);
  await page.click("#selectAll");
  assert.deepEqual(await checked(), ["al", "is", "fb", "gg", "ap", "mo", "vu", "mtg"]);

  app.reply("zenity", source + "\n");
  await page.click("#pickSrc");
  await page.waitForFunction(() => document.getElementById("baseName").value === "Hero");
  assert.equal(await page.inputValue("#outDir"), path.join(work, "ads", "Output"));
  assert.match(await page.textContent("#sourceSelection"), /Hero_un\.html/);
  assert.ok(await page.isEnabled("#convert"));

  // Each input of the enabling rule counts.
  await page.fill("#baseName", "   ");
  assert.ok(await page.isDisabled("#convert"));
  await page.fill("#baseName", "Hero");
  await page.click("#selectNone");
  assert.ok(await page.isDisabled("#convert"));
  await page.check('.net-cb[data-tag="al"]');
  await page.check('.net-cb[data-tag="mtg"]');
  await page.check('.net-cb[data-tag="tt"]');
  assert.ok(await page.isEnabled("#convert"));

  app.reply("zenity", out + "\n");
  await page.click("#pickOut");
  await page.waitForFunction((dir) => document.getElementById("outDir").value === dir, out);

  await page.click("#convert");
  await page.waitForFunction(() => document.getElementById("status").textContent.includes("converted"));
  assert.equal(await statusText(), "4 of 4 network(s) converted.");
  const rows = await page.$$eval("#results tbody tr", (trs) =>
    trs.map((tr) => Array.from(tr.cells).map((td) => td.textContent)),
  );
  assert.deepEqual(rows, [
    ["un", "OK", "Unity/Hero_un.html", ""],
    ["al", "OK", "Applovin/Hero_al.html", ""],
    ["mtg", "OK", "Mintegral/Hero_mtg.zip", ""],
    ["tt", "OK", "TikTok/Hero_tt.html", ""],
  ]);
  assert.equal(fs.readFileSync(path.join(out, "Unity", "Hero_un.html"), "utf8"), exportHtml);
  assert.ok(fs.statSync(path.join(out, "Mintegral", "Hero_mtg.zip")).size > 0);
  assert.ok(await page.isEnabled("#convert"));

  assert.ok(await page.isEnabled("#openOut"));
  await page.click("#openOut");
  const opened = await waitFor(() => app.helperLog("xdg-open").at(-1), { what: "xdg-open call" });
  assert.deepEqual(opened.args, [out]);

  // Clear keeps the output folder.
  await page.click("#clearSrc");
  assert.equal(await page.inputValue("#baseName"), "");
  assert.equal(await page.inputValue("#outDir"), out);
  assert.equal(await page.textContent("#sourceSelection"), "(no file selected)");
  assert.ok(await page.isDisabled("#convert"));
});

test("a failing conversion shows its error", async () => {
  await page.goto(`${app.url}/playworks`);
  app.reply("zenity", path.join(work, "gone", "Lost.html") + "\n");
  await page.click("#pickSrc");
  await page.waitForFunction(() => document.getElementById("baseName").value === "Lost");
  await page.click("#convert");
  await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("Error: "));
  assert.equal(await statusText(), "Error: Source file not found.");
  assert.equal(await page.textContent("#results"), "");
  assert.ok(await page.isDisabled("#openOut"));
});

test("a dropped file becomes the source, its network suffix removed in any case", async () => {
  const dropped = path.join(work, "drop", "Level_MTG.HTM");
  fs.mkdirSync(path.dirname(dropped), { recursive: true });
  fs.writeFileSync(dropped, exportHtml);
  const notes = path.join(work, "drop", "notes.txt");
  fs.writeFileSync(notes, "n");

  await page.goto(`${app.url}/playworks`);
  await page.evaluate((uris) => {
    const dt = new DataTransfer();
    dt.setData("text/uri-list", uris.join("\r\n"));
    const zone = document.getElementById("dropZone");
    zone.dispatchEvent(new DragEvent("drop", { dataTransfer: dt, bubbles: true, cancelable: true }));
  }, ["file://" + dropped, "file://" + notes]);
  await page.waitForFunction(() => document.getElementById("baseName").value !== "");
  assert.equal(await page.inputValue("#baseName"), "Level");
  assert.equal(await page.inputValue("#src"), dropped);
  assert.equal(await page.inputValue("#outDir"), path.join(work, "drop", "Output"));
  assert.equal(await statusText(), "Using first dropped HTML file. Skipped 1 other item(s).");
});
