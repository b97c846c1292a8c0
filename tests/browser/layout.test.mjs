// The common layout around every page: sidebar navigation, the beta switch in
// the footer, the collapsible sidebar and the Home page's tool list.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { startApp } from "../support/app.mjs";
import { launchBrowser } from "../support/browser.mjs";

const stableLabels = [
  "Home",
  "VELK Upload",
  "AppLovin Playable Preview",
  "Base64 Scanner",
  "Send To Mobile",
  "MRAID Checker",
  "Mintegral Checker",
];

let browser;
const apps = [];

before(async () => {
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  for (const app of apps) await app.stop();
});

// Each test gets its own program (own settings) and its own page storage.
async function openApp() {
  const app = await startApp();
  apps.push(app);
  const context = await browser.newContext();
  return { app, page: await context.newPage() };
}

const sidebarLabels = (page) => page.locator(".sidebar-nav .nav-link .nav-text").allTextContents();
const homeTitles = (page) => page.locator(".home-tools .home-tool .home-tool-title").allTextContents();

test("beta tools are hidden until the footer switch turns them on", async () => {
  const { app, page } = await openApp();
  await page.goto(`${app.url}/`);
  assert.deepEqual(await sidebarLabels(page), stableLabels);
  assert.equal(await page.textContent("#betaToolsToggle"), "Show beta");
  assert.equal(await page.getAttribute("#betaToolsToggle", "data-enabled"), "false");
  assert.deepEqual(await homeTitles(page), stableLabels.slice(1));
  assert.equal(await page.locator(".beta-pill").count(), 0);

  await page.click("#betaToolsToggle");
  await page.waitForFunction(() => document.getElementById("betaToolsToggle")?.textContent === "Hide beta");

  const labels = await sidebarLabels(page);
  assert.deepEqual(labels, [...stableLabels, "Playworks Converter"]);
  const lastEntry = page.locator(".sidebar-nav .nav-link").last();
  assert.equal(await lastEntry.getAttribute("data-path"), "/playworks");
  assert.equal(await lastEntry.locator(".beta-pill").textContent(), "Beta");
  assert.equal(await page.getAttribute("#betaToolsToggle", "data-enabled"), "true");

  const titles = await homeTitles(page);
  assert.equal(titles.length, 7);
  assert.equal(titles.at(-1), "Playworks Converter Beta");
  assert.equal(await page.locator(".home-tool").last().locator(".beta-pill").textContent(), "Beta");

  // The switch is stored, so a page opened afresh shows the same.
  await page.goto(`${app.url}/changelog`);
  assert.equal(await page.textContent("#betaToolsToggle"), "Hide beta");
  assert.equal((await sidebarLabels(page)).at(-1), "Playworks Converter");
});

test("the collapsed sidebar stays collapsed across pages", async () => {
  const { app, page } = await openApp();
  await page.goto(`${app.url}/`);
  const sidebarWidth = () => page.locator(".sidebar").evaluate((el) => el.getBoundingClientRect().width);
  assert.equal(await sidebarWidth(), 236);

  await page.click("#sidebarToggle");
  assert.ok(await page.evaluate(() => document.body.classList.contains("sidebar-collapsed")));
  assert.equal(await sidebarWidth(), 56);
  assert.equal(await page.locator(".sidebar-nav .nav-text").first().isVisible(), false);

  await page.click(".app-footer-link");
  await page.waitForURL(`${app.url}/changelog`);
  assert.ok(await page.evaluate(() => document.body.classList.contains("sidebar-collapsed")));
  assert.equal(await sidebarWidth(), 56);

  await page.click("#sidebarToggle");
  await page.click('.sidebar-nav .nav-link[data-path="/"]');
  await page.waitForURL(`${app.url}/`);
  assert.equal(await page.evaluate(() => document.body.classList.contains("sidebar-collapsed")), false);
  assert.equal(await sidebarWidth(), 236);
});

test("the Home page marks Home active at / and at /home", async () => {
  const { app, page } = await openApp();
  for (const path of ["/", "/home"]) {
    await page.goto(`${app.url}${path}`);
    const active = page.locator(".sidebar-nav .nav-link.active");
    assert.equal(await active.count(), 1, path);
    assert.equal(await active.getAttribute("data-path"), "/", path);
    assert.equal(await active.locator(".nav-text").textContent(), "Home", path);
  }
});
