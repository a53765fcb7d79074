// Starts the real torvo under WebKitWebDriver for one test and talks to it through the page.
//
// Each app gets its own WebKitWebDriver on a free port and a fresh HOME, XDG folders and
// TMPDIR, passed through the driver's environment to the application it starts.

import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { Builder } from "selenium-webdriver";

import { freePort, waitForPort } from "./ports.mjs";
import { descendants } from "./processes.mjs";
import { capturePng } from "./x11.mjs";
import { sleep } from "./wait.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, "../../..");
export const screenshotDir = process.env.TORVO_E2E_SCREENSHOTS ?? path.join(repoRoot, "tests/e2e/screenshots");

/** The executable under test: $TORVO_BIN or build/torvo. */
export function torvoBinary() {
  return path.resolve(process.env.TORVO_BIN ?? path.join(repoRoot, "build/torvo"));
}

function withTimeout(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} took longer than ${ms} ms`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

function alive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

export class App {
  constructor(driverProcess, dirs) {
    this.driverProcess = driverProcess;
    this.dirs = dirs;
    this.output = [];
    this.driver = null;
    this.hooked = false;
    for (const stream of [driverProcess.stdout, driverProcess.stderr]) {
      stream.on("data", (chunk) => this.output.push(chunk.toString()));
    }
  }

  /** What WebKitWebDriver and the application printed, last lines first cut. */
  logTail(lines = 40) {
    return this.output.join("").split("\n").slice(-lines).join("\n");
  }

  /** Runs `fn(...args)` in the page and returns its result. */
  exec(fn, ...args) {
    return this.driver.executeScript(`return (${fn}).apply(null, arguments)`, ...args);
  }

  /** Runs async `fn(...args)` in the page; resolves with what its promise resolves to. */
  async execAsync(fn, ...args) {
    const answer = await this.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       Promise.resolve().then(() => (${fn}).apply(null, Array.from(arguments).slice(0, -1)))
         .then((value) => done({ ok: true, value }),
               (e) => done({ ok: false, error: typeof e === "string" ? e : (e && e.message) || String(e) }));`,
      ...args,
    );
    if (!answer.ok) throw new Error(`page script failed: ${answer.error}`);
    return answer.value;
  }

  /** Waits until the UI document has loaded. */
  async ready(timeoutMs = 20000) {
    await this.driver.wait(
      () => this.exec(() => document.readyState === "complete" && document.getElementById("root") !== null),
      timeoutMs,
      "the UI document never finished loading",
    );
  }

  /** Waits until the page exposes window.__torvoTest (automation mode only). */
  async hooks(timeoutMs = 20000) {
    if (this.hooked) return;
    await this.ready(timeoutMs);
    await this.driver.wait(
      () => this.exec(() => typeof window.__torvoTest === "object" && window.__torvoTest !== null),
      timeoutMs,
      "the page never exposed window.__torvoTest",
    );
    this.hooked = true;
  }

  /** Invokes a host command through the page: {ok: true, value} or {ok: false, error}. */
  async invoke(cmd, args = {}) {
    await this.hooks();
    return this.driver.executeAsyncScript(
      `const [cmd, args, done] = arguments;
       window.__torvoTest.invoke(cmd, args).then(
         (value) => done({ ok: true, value: value === undefined ? null : value }),
         (e) => done({ ok: false, error: typeof e === "string" ? e : (e && e.message) || String(e) }));`,
      cmd,
      args,
    );
  }

  /** Starts recording the host event `name` into window.__torvoTest.events. */
  async record(name) {
    await this.hooks();
    await this.execAsync((n) => window.__torvoTest.record(n), name);
  }

  /** The events recorded so far: [{event, payload}]. */
  async events() {
    await this.hooks();
    return (await this.exec(() => window.__torvoTest.events)) ?? [];
  }

  /** Waits until a recorded event satisfies `predicate`; returns it. */
  async waitForEvent(predicate, timeoutMs = 10000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const found = (await this.events()).find(predicate);
      if (found) return found;
      if (Date.now() > deadline) throw new Error(`no matching event within ${timeoutMs} ms`);
      await sleep(50);
    }
  }

  /** Saves a screen capture (the whole display) and the page's own rendering; returns the paths. */
  async screenshot(name) {
    fs.mkdirSync(screenshotDir, { recursive: true });
    const base = path.join(screenshotDir, name.replace(/[^\w.-]+/g, "_"));
    const saved = [];
    try {
      capturePng("root", `${base}.png`);
      saved.push(`${base}.png`);
    } catch (e) {
      saved.push(`(screen capture failed: ${e.message})`);
    }
    try {
      const png = await withTimeout(this.driver.takeScreenshot(), 5000, "page screenshot");
      fs.writeFileSync(`${base}.page.png`, png, "base64");
      saved.push(`${base}.page.png`);
    } catch {
      // The page may be gone or hung; the screen capture is what matters.
    }
    return saved;
  }

  /** Ends the session (which closes the window and the app), the driver and the temp folders. */
  async stop() {
    const pid = this.driverProcess.pid;
    const children = descendants(pid).map((p) => p.pid);
    if (this.driver) await withTimeout(this.driver.quit(), 10000, "ending the session").catch(() => {});
    for (let i = 0; i < 40 && children.some(alive); i++) await sleep(100);
    for (const child of children) if (alive(child)) process.kill(child, "SIGKILL");
    if (this.driverProcess.exitCode === null) {
      this.driverProcess.kill("SIGTERM");
      await withTimeout(new Promise((r) => this.driverProcess.once("exit", r)), 5000, "driver exit").catch(() =>
        this.driverProcess.kill("SIGKILL"),
      );
    }
    // The web view's helper processes may still be writing caches for a moment.
    try {
      fs.rmSync(this.dirs.root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    } catch (e) {
      console.error(`# could not remove ${this.dirs.root}: ${e.message}`);
    }
  }
}

/**
 * Starts WebKitWebDriver and, through it, torvo --automation with a fresh home.
 * `env` adds to or overrides the application's environment; `binary` and `browserName`
 * (the name the application reports to WebDriver) default to torvo.
 */
export async function startApp({ env = {}, args = [], binary = torvoBinary(), browserName = "torvo" } = {}) {
  if (!fs.existsSync(binary)) throw new Error(`${binary} is not built`);
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-e2e-"));
  const dirs = { root, home: path.join(root, "home"), tmp: path.join(root, "tmp") };
  for (const d of [dirs.home, dirs.tmp]) fs.mkdirSync(d, { recursive: true });
  const appEnv = {
    ...process.env,
    HOME: dirs.home,
    XDG_DATA_HOME: path.join(dirs.home, ".local/share"),
    XDG_CONFIG_HOME: path.join(dirs.home, ".config"),
    XDG_CACHE_HOME: path.join(dirs.home, ".cache"),
    XDG_STATE_HOME: path.join(dirs.home, ".local/state"),
    TMPDIR: dirs.tmp,
    NO_AT_BRIDGE: "1", // no accessibility bus under Xvfb: saves a start-up timeout
    ...env,
  };

  const port = await freePort();
  const driverProcess = spawn("WebKitWebDriver", [`--port=${port}`], { env: appEnv, stdio: ["ignore", "pipe", "pipe"] });
  const app = new App(driverProcess, dirs);
  try {
    await waitForPort(port, 10000, () => driverProcess.exitCode === null);
    const capabilities = {
      browserName,
      "webkitgtk:browserOptions": { binary, args: ["--automation", ...args] },
    };
    app.driver = await withTimeout(
      new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(capabilities).build(),
      30000,
      "starting torvo through WebKitWebDriver",
    );
    await app.driver.manage().setTimeouts({ script: 15000 });
  } catch (err) {
    await app.stop();
    err.message += `\n--- driver and application output ---\n${app.logTail()}`;
    throw err;
  }
  return app;
}

/**
 * A test with its own freshly started app. On failure it saves screenshots, prints their
 * paths and the application's output, then fails.
 */
export function appTest(name, fn, { timeout = 90000, ...options } = {}) {
  test(name, { timeout }, async (t) => {
    const app = await startApp(options);
    try {
      await fn(app, t);
    } catch (err) {
      const shots = await app.screenshot(name);
      console.error(`# screenshot of the failure of "${name}": ${shots.join(", ")}`);
      console.error(`# application output:\n${app.logTail()}`);
      throw err;
    } finally {
      await app.stop();
    }
  });
}
