// Starts the real program under the test run's X display, with its own data
// folder and fake desktop helpers (zenity, xdg-open, xclip) first on PATH.
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
export const fakeBin = path.join(here, "bin");
export const appBinary = process.env.APP_BINARY || path.resolve(here, "../../build/vazazezuriduz");

export function tempDir(prefix = "vz-test-") {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

export async function waitFor(check, { timeoutMs = 15000, intervalMs = 50, what = "condition" } = {}) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, intervalMs));
  }
}

// The X windows that a process owns.
export function windowsOf(pid) {
  const r = spawnSync("xdotool", ["search", "--pid", String(pid)], { encoding: "utf8" });
  return r.stdout.split("\n").filter(Boolean);
}

// Options: root (reuse a folder), config (object written as config.json),
// env (extra variables). Answers {root, dataDir, helperDir, port, url, proc,
// log(), helperLog(name), reply(name, text), stop()}.
export async function startApp(options = {}) {
  const root = options.root || tempDir();
  const dataDir = path.join(root, "VazazeZuriduz");
  const helperDir = path.join(root, "helpers");
  fs.mkdirSync(dataDir, { recursive: true });
  fs.mkdirSync(helperDir, { recursive: true });
  if (options.config) fs.writeFileSync(path.join(dataDir, "config.json"), JSON.stringify(options.config));
  const lockPath = path.join(dataDir, ".vazazezuriduz.lock");
  const env = {
    ...process.env,
    LOCALAPPDATA: root,
    APPDATA: "",
    TMPDIR: options.tmpDir || os.tmpdir(),
    PATH: `${fakeBin}:${process.env.PATH}`,
    FAKE_HELPER_DIR: helperDir,
    WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS: "1",
    ...(options.env || {}),
  };
  const proc = spawn(appBinary, [], { env, stdio: ["ignore", "pipe", "pipe"] });
  let output = "";
  proc.stdout.on("data", (d) => (output += d));
  proc.stderr.on("data", (d) => (output += d));
  const exited = new Promise((resolve) => proc.on("exit", (code, signal) => resolve({ code, signal })));

  const app = {
    root, dataDir, helperDir, proc, exited,
    output: () => output,
    log: () => (fs.existsSync(path.join(dataDir, "debug.log")) ? fs.readFileSync(path.join(dataDir, "debug.log"), "utf8") : ""),
    helperLog: (name) => {
      const p = path.join(helperDir, `${name}.log`);
      return fs.existsSync(p) ? fs.readFileSync(p, "utf8").split("\n").filter(Boolean).map((l) => JSON.parse(l)) : [];
    },
    // The next answer of a fake dialog: text printed by zenity; null cancels.
    reply: (name, text) => {
      const p = path.join(helperDir, `${name}.reply`);
      if (text === null) fs.rmSync(p, { force: true });
      else fs.writeFileSync(p, text);
    },
    async stop() {
      if (proc.exitCode === null && proc.signalCode === null) proc.kill("SIGTERM");
      return exited;
    },
  };
  if (options.waitForLock === false) return app;
  const lock = await waitFor(
    () => {
      if (proc.exitCode !== null) throw new Error(`program exited early (${proc.exitCode}):\n${output}`);
      if (!fs.existsSync(lockPath)) return null;
      const lines = fs.readFileSync(lockPath, "utf8").split("\n");
      return lines.length >= 2 && Number(lines[0]) === proc.pid ? lines : null;
    },
    { what: "lock file" },
  );
  app.port = Number(lock[1]);
  app.url = `http://127.0.0.1:${app.port}`;
  // SIGTERM closes the window like the user would, once the window exists.
  if (options.waitForWindow !== false) {
    await waitFor(() => windowsOf(proc.pid).length > 0, { what: "the program's window" });
  }
  return app;
}
