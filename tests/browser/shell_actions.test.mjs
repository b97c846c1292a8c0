// /api/clipboard and /api/open from a real page of the real program, with
// the fake xclip and xdg-open on PATH recording what they were given.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { startApp, waitFor } from "../support/app.mjs";
import { launchBrowser } from "../support/browser.mjs";

let app, browser, page;

before(async () => {
  app = await startApp({ env: { WAYLAND_DISPLAY: "" } });
  browser = await launchBrowser();
  page = await browser.newPage();
  await page.goto(app.url + "/");
});

after(async () => {
  await browser?.close();
  await app?.stop();
});

test("the clipboard endpoint feeds the text to xclip", async () => {
  const text = "https://p.example/ad?a=1&b=<2>\nzweite Zeile \u00e4";
  const reply = await page.evaluate((t) => postJSON("/api/clipboard", { text: t }), text);
  assert.deepEqual(reply, { ok: true });
  assert.deepEqual(app.helperLog("xclip"), [{ args: ["-selection", "clipboard"], stdin: text }]);
});

test("the open endpoint hands the target to xdg-open as one argument", async () => {
  const target = "https://p.example/ad?x=1 $(whoami)";
  const reply = await page.evaluate((t) => postJSON("/api/open", { url: t }), target);
  assert.deepEqual(reply, { ok: true });
  const calls = await waitFor(() => app.helperLog("xdg-open").length && app.helperLog("xdg-open"), {
    what: "xdg-open call",
  });
  assert.deepEqual(calls, [{ args: [target], stdin: "" }]);
});
