// The real program under Xvfb: window, single instance, clean exit, fatal start.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import net from "node:net";
import fs from "node:fs";
import path from "node:path";
import { appBinary, startApp, tempDir, waitFor } from "../support/app.mjs";

function windowIds(title) {
  const r = spawnSync("xdotool", ["search", "--name", title], { encoding: "utf8" });
  return r.stdout.split("\n").filter(Boolean);
}

test("a second start focuses the first copy and exits; closing cleans up", async () => {
  const tmp = tempDir("vz-tmp-");
  const app = await startApp({ tmpDir: tmp });
  try {
    await waitFor(() => windowIds("^Mirovo Duruvud 0\\.1\\.8$").length > 0, { what: "window" });
    assert.match(app.log(), /^\d{4}\/\d{2}\/\d{2} \d{2}:\d{2}:\d{2} main\.cpp:\d+: Mirovo Duruvud starting \(pid=\d+\)$/m);
    assert.match(app.log(), new RegExp(`main\\.cpp:\\d+: Server listening on 127\\.0\\.0\\.1:${app.port}$`, "m"));
    const profiles = fs.readdirSync(tmp).filter((n) => n.startsWith("vazazezuriduz-wv2-"));
    assert.equal(profiles.length, 1);

    // The page is served and shown.
    const home = await fetch(`${app.url}/`);
    assert.equal(home.status, 200);

    const second = spawnSync(appBinary, [], {
      env: { ...process.env, LOCALAPPDATA: app.root, APPDATA: "", TMPDIR: tmp },
      encoding: "utf8",
      timeout: 10000,
    });
    assert.equal(second.status, 0);
    assert.match(app.log(), /Another instance is running; focused it and exiting\.\n$/);
    assert.equal(windowIds("^Mirovo Duruvud 0\\.1\\.8$").length, 1);
    assert.equal(fs.readdirSync(tmp).filter((n) => n.startsWith("vazazezuriduz-wv2-")).length, 1);
  } finally {
    const { code } = await app.stop();
    assert.equal(code, 0);
  }
  assert.match(app.log(), /Window closed; shutting down server\.\n$/);
  assert.equal(fs.existsSync(path.join(app.dataDir, ".vazazezuriduz.lock")), false);
  assert.deepEqual(fs.readdirSync(tmp).filter((n) => n.startsWith("vazazezuriduz-wv2-")), []);
});

test("a stale lock file is replaced by the new copy's pid and port", async () => {
  const first = await startApp();
  const root = first.root;
  await first.stop();
  fs.writeFileSync(path.join(first.dataDir, ".vazazezuriduz.lock"), "999999999\n1\n");
  const second = await startApp({ root });
  try {
    const lock = fs.readFileSync(path.join(second.dataDir, ".vazazezuriduz.lock"), "utf8");
    assert.equal(lock, `${second.proc.pid}\n${second.port}\n`);
  } finally {
    await second.stop();
  }
});

test("closing the window while a request is still running ends the process within the grace period", async () => {
  const app = await startApp();
  // A request whose body never finishes arriving keeps a server thread busy.
  const socket = net.connect(app.port, "127.0.0.1");
  await new Promise((r) => socket.once("connect", r));
  socket.write("POST /api/betaTools HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n{");
  socket.on("error", () => {});
  await new Promise((r) => setTimeout(r, 200));
  const started = Date.now();
  const exit = await app.stop();
  assert.deepEqual(exit, { code: 0, signal: null }, app.output());
  assert.ok(Date.now() - started < 4500, `exit took ${Date.now() - started} ms`);
  assert.equal(fs.existsSync(path.join(app.dataDir, ".vazazezuriduz.lock")), false);
  socket.destroy();
});

test("without a display the program logs the failure and exits 1", () => {
  const root = tempDir();
  const env = { ...process.env, LOCALAPPDATA: root, APPDATA: "" };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const r = spawnSync(appBinary, [], { env, encoding: "utf8", timeout: 15000 });
  assert.equal(r.status, 1);
  const log = fs.readFileSync(path.join(root, "VazazeZuriduz", "debug.log"), "utf8");
  assert.match(log, /main\.cpp:\d+: Failed to create webview\.\n$/);
});
