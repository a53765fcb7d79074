// Sessions through the real application: output arrives as "pty:data:" events, the end as one
// "pty:exit:" event, and closing the window leaves no shell running.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";

import { appTest } from "./lib/app.mjs";
import { sleep } from "./lib/wait.mjs";

/** Whether a process still runs (a zombie waiting for its parent counts as ended). */
function running(pid) {
  try {
    return !/^\d+ \(.*\) Z/.test(fs.readFileSync(`/proc/${pid}/stat`, "latin1"));
  } catch {
    return false;
  }
}

function children(pid) {
  try {
    return execFileSync("pgrep", ["-P", String(pid)], { encoding: "utf8" }).split("\n").filter(Boolean).map(Number);
  } catch {
    return [];
  }
}

/** The concatenated "pty:data:" payloads of session `id` recorded so far. */
async function output(app, id) {
  return (await app.events())
    .filter((e) => e.event === `pty:data:${id}`)
    .map((e) => e.payload)
    .join("");
}

async function waitForOutput(app, id, text, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const out = await output(app, id);
    if (out.includes(text)) return out;
    if (Date.now() > deadline) throw new Error(`session ${id} never printed ${JSON.stringify(text)}; got ${JSON.stringify(out)}`);
    await sleep(100);
  }
}

appTest(
  "a session created from the page streams its output and its end as events",
  async (app) => {
    const id = "e2e-session-1";
    // Subscribe first, as the pane does, so nothing is missed.
    await app.record(`pty:data:${id}`);
    await app.record(`pty:exit:${id}`);
    const created = await app.invoke("pty_create", { cols: 100, rows: 30, id, shellId: null });
    assert.deepEqual(created, { ok: true, value: id });

    const written = await app.invoke("pty_write", { id, data: "printf '%s%s\\n' HEL LO; stty size; printf '\\342\\202\\254\\n'\n" });
    assert.deepEqual(written, { ok: true, value: null });
    const out = await waitForOutput(app, id, "30 100");
    assert.ok(out.includes("HELLO"), out);
    await waitForOutput(app, id, "\u20ac");

    assert.equal((await app.invoke("pty_busy", { id })).value, null);
    assert.equal((await app.invoke("pty_cwd", { id })).value, app.dirs.home);
    assert.deepEqual(await app.invoke("pty_ack", { id, events: 1 }), { ok: true, value: null });

    await app.invoke("pty_write", { id, data: "exit 7\n" });
    const exit = await app.waitForEvent((e) => e.event === `pty:exit:${id}`, 15000);
    assert.equal(exit.payload, 7);
    assert.deepEqual(await app.invoke("pty_close", { id }), { ok: true, value: null });
  },
  { env: { SHELL: "/bin/sh" } },
);

appTest(
  "a shell that cannot be started is an error, not a silent session",
  async (app) => {
    const answer = await app.invoke("pty_create", { cols: 80, rows: 24, id: "e2e-missing" });
    assert.equal(answer.ok, false);
    assert.match(answer.error, /\/nonexistent\/shell.*No such file or directory/);
  },
  { env: { SHELL: "/nonexistent/shell" } },
);

appTest(
  "closing the window ends every shell, even one that ignores the hang-up",
  async (app) => {
    const ids = ["e2e-close-1", "e2e-close-2"];
    for (const id of ids) {
      await app.record(`pty:data:${id}`);
      const created = await app.invoke("pty_create", { cols: 80, rows: 24, id });
      assert.ok(created.ok, JSON.stringify(created));
    }
    await app.invoke("pty_write", { id: ids[1], data: "trap '' HUP; printf '%s%s\\n' IGNO RING\n" });
    await waitForOutput(app, ids[1], "IGNORING");

    const [torvo] = execFileSync("pgrep", ["-P", String(app.driverProcess.pid), "-x", "torvo"], { encoding: "utf8" })
      .split("\n").filter(Boolean).map(Number);
    assert.ok(torvo, "the application process was not found");
    const shells = children(torvo).filter((pid) => /^\d+ \((sh|dash|bash|zsh)\)/.test(fs.readFileSync(`/proc/${pid}/stat`, "latin1")));
    assert.ok(shells.length >= ids.length, `expected the session shells among ${children(torvo)}`);

    await app.driver.close();
    const deadline = Date.now() + 15000;
    while ((running(torvo) || shells.some(running)) && Date.now() < deadline) await sleep(100);
    assert.ok(!running(torvo), "the application did not exit when its window closed");
    for (const pid of shells) assert.ok(!running(pid), `shell ${pid} outlived the application`);
  },
  { env: { SHELL: "/bin/sh" } },
);
