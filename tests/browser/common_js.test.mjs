// The shared page helpers of common.js, run in the real page in Chromium.
import { test } from "node:test";
import assert from "node:assert/strict";
import { startApp } from "../support/app.mjs";
import { launchBrowser } from "../support/browser.mjs";

test("the stream reader splits, joins and finishes lines; escaping and pager", async () => {
  const app = await startApp();
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.goto(`${app.url}/`);
    const got = await page.evaluate(async () => {
      const enc = new TextEncoder();
      function response(chunks, init) {
        const body = new ReadableStream({
          start(c) {
            for (const chunk of chunks) c.enqueue(chunk);
            c.close();
          },
        });
        return new Response(body, init);
      }
      const euro = enc.encode('{"type":"status","message":"5 \u20ac"}\n');
      const events = [];
      await readNDJSON(
        response([
          enc.encode('{"type":"sta'),                       // split across chunks
          enc.encode('tus","message":"a"}\n\n  \n{"type":"status","message":"b"}\n'), // two in one, blanks
          euro.slice(0, 30), euro.slice(30),                 // a UTF-8 character split in two
          enc.encode('{"type":"done","n":1}'),               // no final line feed
        ]),
        (ev) => events.push(ev),
      );
      let failed = null;
      try {
        await readNDJSON(response([], { status: 500 }), () => {});
      } catch (e) {
        failed = e.message;
      }
      return {
        events,
        failed,
        escaped: escapeHtml(`<a href="x">&'</a>`),
        pagerFirst: pagerHtml(1, 3, "selectedPager"),
        pagerOne: pagerHtml(1, 1),
        pages: [pageCount(0, 5), pageCount(5, 5), pageCount(6, 5)],
      };
    });
    assert.deepEqual(got.events, [
      { type: "status", message: "a" },
      { type: "status", message: "b" },
      { type: "status", message: "5 \u20ac" },
      { type: "done", n: 1 },
    ]);
    assert.equal(got.failed, "Request failed.");
    assert.equal(got.escaped, "&lt;a href=&quot;x&quot;&gt;&amp;&#39;&lt;/a&gt;");
    assert.match(got.pagerFirst, /id="selectedPager"/);
    assert.match(got.pagerFirst, /data-pager="prev" disabled>Previous<\/button><span>Page 1 of 3<\/span>/);
    assert.doesNotMatch(got.pagerFirst, /data-pager="next" disabled/);
    assert.equal(got.pagerOne, "");
    assert.deepEqual(got.pages, [1, 1, 2]);
  } finally {
    await browser.close();
    await app.stop();
  }
});
