// Commands through the real bridge: argument errors and unknown names are rejected with
// messages naming what was wrong, before anything runs.

import assert from "node:assert/strict";

import { appTest } from "./lib/app.mjs";

appTest("ill-typed arguments and unknown commands are rejected by name", async (app) => {
  await app.ready();
  const cases = [
    // [command, args, words the rejection must contain]
    ["pty_create", { cols: 80.5, rows: 24, id: "e2e-a" }, ["pty_create", "cols"]],
    ["pty_create", { cols: 70000, rows: 24, id: "e2e-b" }, ["pty_create", "cols"]],
    ["pty_create", { cols: 80, rows: -1, id: "e2e-c" }, ["pty_create", "rows"]],
    ["set_quick_terminal", { enabled: "true", dock: false }, ["set_quick_terminal", "enabled"]],
    ["set_quick_terminal", { enabled: false }, ["set_quick_terminal", "dock"]],
    ["no_such_command", {}, ["no_such_command"]],
    ["PTY_CREATE", { cols: 80, rows: 24, id: "e2e-d" }, ["PTY_CREATE"]],
    ["pty_create ", { cols: 80, rows: 24, id: "e2e-e" }, ["pty_create "]],
  ];
  for (const [cmd, args, words] of cases) {
    const answer = await app.invoke(cmd, args);
    assert.equal(answer.ok, false, `${JSON.stringify(cmd)} ${JSON.stringify(args)} was accepted`);
    assert.equal(typeof answer.error, "string");
    for (const w of words) {
      assert.ok(answer.error.includes(w), `rejection of ${JSON.stringify(cmd)} lacks "${w}": ${answer.error}`);
    }
  }
  // None of the rejected creations left a session behind.
  for (const id of ["e2e-a", "e2e-b", "e2e-c", "e2e-d", "e2e-e"]) {
    const cwd = await app.invoke("pty_cwd", { id });
    if (cwd.ok) assert.equal(cwd.value, null, `a session ${id} exists`);
  }
});
