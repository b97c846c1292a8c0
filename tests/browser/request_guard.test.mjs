// Another web page in the user's browser cannot drive the program.
import { test } from "node:test";
import assert from "node:assert/strict";
import http from "node:http";
import { startApp } from "../support/app.mjs";
import { launchBrowser } from "../support/browser.mjs";

test("a foreign page's POST is refused while the program's own pages work", async () => {
  const app = await startApp();
  const foreign = http.createServer((req, res) => res.end("<html><body>elsewhere</body></html>"));
  await new Promise((r) => foreign.listen(0, "127.0.0.1", r));
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${foreign.address().port}/`);
    const status = await page.evaluate(async (url) => {
      try {
        const res = await fetch(`${url}/api/betaTools`, {
          method: "POST",
          headers: { "Content-Type": "text/plain" },
          body: JSON.stringify({ enabled: true }),
          mode: "no-cors",
        });
        return res.type;
      } catch (e) {
        return "error";
      }
    }, app.url);
    assert.ok(status === "opaque" || status === "error");
    // Had the request been served, beta tools would now be on.
    const own = await browser.newPage();
    await own.goto(`${app.url}/`);
    assert.equal(await own.locator("#betaToolsToggle").textContent(), "Show beta");

    // The program's own page can flip the switch.
    await own.click("#betaToolsToggle");
    await own.waitForFunction(() => document.querySelector("#betaToolsToggle").textContent === "Hide beta");
  } finally {
    await browser.close();
    foreign.close();
    await app.stop();
  }
});
