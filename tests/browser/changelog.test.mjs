// The Changelog page as the user reaches it: from the footer link of any page.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { startApp } from "../support/app.mjs";
import { launchBrowser } from "../support/browser.mjs";

let app;
let browser;

before(async () => {
  app = await startApp();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await app?.stop();
});

test("the footer's Changelog link opens the rendered readme", async () => {
  const page = await browser.newPage();
  await page.goto(`${app.url}/`);
  await page.click(".app-footer-link");
  await page.waitForURL(`${app.url}/changelog`);

  assert.equal(await page.title(), "Changelog \u2014 Mirovo Duruvud");
  assert.equal(await page.textContent(".tool-header .tool-title"), "Changelog");
  assert.equal(await page.textContent(".tool-header .tool-description"), "Loaded from README.md.");
  assert.equal(await page.locator(".sidebar-nav .nav-link.active").count(), 0);

  const content = page.locator(".tool-panel.changelog-panel .panel-body.changelog-content");
  assert.deepEqual(await content.locator("h1").allTextContents(), ["Mirovo Duruvud", "Tools", "Changelog"]);
  const versions = await content.locator("h2").allTextContents();
  assert.equal(versions[0], "v0.1.0");
  assert.equal(versions.at(-1), "v0.1.8");
  // Every version heading is followed by its block of changes.
  assert.equal(await content.locator("h2 + .changelog-block").count(), versions.length);
  assert.ok((await content.locator(".changelog-block li.nested").count()) > 0);
  // The page-local styles separate the versions with a rule above each heading.
  const rule = await content.locator("h2").first().evaluate((h) => getComputedStyle(h).borderTopWidth);
  assert.equal(rule, "1px");
  await page.close();
});
