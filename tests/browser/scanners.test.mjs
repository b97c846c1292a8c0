// The MRAID Checker and Base64 Scanner pages in the real program: choose
// files through the fake dialog or a drop, Scan, and read the report table.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import { startApp, tempDir } from "../support/app.mjs";
import { launchBrowser } from "../support/browser.mjs";

let app, browser, page, work;

before(async () => {
  work = tempDir("vz-scanners-");
  app = await startApp();
  browser = await launchBrowser();
  page = await browser.newPage();
});

after(async () => {
  await browser?.close();
  await app?.stop();
  fs.rmSync(work, { recursive: true, force: true });
});

function write(relative, content) {
  const file = path.join(work, relative);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, content);
  return file;
}

const statusText = () => page.textContent("#status");
const waitForStatus = (prefix) =>
  page.waitForFunction((p) => document.getElementById("status").textContent.startsWith(p), prefix);

test("MRAID: a picked folder is scanned and reported", async () => {
  write("mraid/unity/a<b>.html", "<html>\n<script>mraid.resize(1)</script></html>");
  for (let i = 1; i <= 5; i++) write(`mraid/unity/page${i}.html`, "<p>plain</p>");
  write("mraid/web/skipped.html", "<p>outside</p>");

  await page.goto(app.url + "/mraid");
  assert.equal(await page.textContent("#selection"), "(no files selected)");
  await page.click("#scan");
  assert.equal(await statusText(), "Pick files first.");

  app.reply("zenity", path.join(work, "mraid") + "\n");
  await page.click("#pickFolder");
  await page.waitForSelector("#selection .pager");
  // Six files: the view moves to the last page, which holds the sixth.
  assert.match(await page.textContent("#selection .pager"), /Page 2 of 2/);
  assert.deepEqual(await page.$$eval("#selection tbody td.mono", (tds) => tds.map((td) => td.textContent)), [
    "page5.html",
  ]);
  await page.click("#selection [data-pager=prev]");
  assert.equal((await page.$$("#selection tbody tr")).length, 5);
  assert.equal(await page.textContent("#selection tbody td.mono"), "a<b>.html");

  await page.click("#scan");
  await waitForStatus("Scanned");
  assert.equal(await statusText(), "Scanned 6 HTML file(s). 6 file(s) need review.");
  assert.equal(await page.getAttribute("#status", "class"), "status-panel");

  const firstRow = await page.$("#results tbody tr");
  const fileCell = await firstRow.$("td.mono.wrap");
  assert.equal(await fileCell.textContent(), "a<b>.html");
  assert.equal(await fileCell.$("b"), null);
  const titles = await firstRow.$$eval(".issue-title", (els) => els.map((e) => e.textContent));
  assert.ok(titles.includes(" line 2: mraid.resize used without setResizeProperties"), titles.join("|"));
  assert.ok(titles.includes(" mraid.js reference not found"));
  const badge = await firstRow.$(".issue .badge.requirement");
  assert.equal(await badge.textContent(), "requirement");
  const style = await badge.evaluate((el) => {
    const s = getComputedStyle(el);
    return { color: s.color, minWidth: s.minWidth };
  });
  assert.deepEqual(style, { color: "rgb(255, 180, 173)", minWidth: "82px" });
  assert.ok(await firstRow.$(".issue .badge.best-practice"));

  await page.click("#clear");
  assert.equal(await page.textContent("#selection"), "(no files selected)");
  assert.equal(await statusText(), "");
  assert.equal(await page.innerHTML("#results"), "");
});

test("MRAID: dropped paths join the selection and skipped items are counted", async () => {
  const kept = write("drop/unity/drop.html", "<p>x</p>");
  const text = write("drop/unity/notes.txt", "x");
  await page.goto(app.url + "/mraid");
  await page.evaluate(
    (paths) => {
      const dt = new DataTransfer();
      dt.setData("text/uri-list", paths.map((p) => "file://" + p).join("\r\n"));
      const zone = document.getElementById("dropZone");
      zone.dispatchEvent(new DragEvent("drop", { dataTransfer: dt, bubbles: true, cancelable: true }));
    },
    [kept, text],
  );
  await waitForStatus("Skipped");
  assert.equal(await statusText(), "Skipped 1 non-HTML or unavailable item(s).");
  assert.equal(await page.textContent("#selection tbody td.mono"), "drop.html");
});

test("Base64: picked files are listed with their non-inlined assets", async () => {
  const withAssets = write("b64/x<y>.html", "<img src='a<x>.png'><style>i{background:url(bg.png)}</style>");
  const clean = write("b64/clean.html", '<img src="data:image/png;base64,AAAA">');
  await page.goto(app.url + "/base64");
  assert.equal(await page.textContent("h1.tool-title"), "Base64 Scanner");
  app.reply("zenity", `${withAssets}\n${clean}\n`);
  await page.click("#pickFiles");
  await page.waitForFunction(() => document.querySelectorAll("#selection tbody tr").length === 2);

  await page.click("#scan");
  await waitForStatus("Scanned");
  assert.equal(await statusText(), "Scanned 2 HTML file(s). 1 contain non-base64 assets.");
  assert.deepEqual(await page.$$eval("#results thead th", (ths) => ths.map((th) => th.textContent)), [
    "Status",
    "File",
    "Issues",
    "Non-base64 assets",
  ]);
  const rows = await page.$$eval("#results tbody tr", (trs) =>
    trs.map((tr) => [...tr.children].map((td) => td.textContent)),
  );
  assert.deepEqual(rows, [
    ["Review", "x<y>.html", "2", "a<x>.pngbg.png"],
    ["OK", "clean.html", "0", "None"],
  ]);
  assert.deepEqual(await page.$$eval("#results .asset-list li", (lis) => lis.map((li) => li.textContent)), [
    "a<x>.png",
    "bg.png",
  ]);
  assert.equal(await page.getAttribute("#results tbody tr .badge", "class"), "badge err");
  const listStyle = await page.$eval("#results .asset-list", (el) => getComputedStyle(el).paddingLeft);
  assert.equal(listStyle, "16px");
});
