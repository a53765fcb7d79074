// The command line: the first pane's directory and command, the window title, usage errors.

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";

import { appTest, repoRoot, torvoBinary } from "./lib/app.mjs";
import { findWindows } from "./lib/x11.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";
import { descendants } from "./lib/processes.mjs";
import { hasLine, panes, waitUntil } from "./pane-lib.mjs";

const version = JSON.parse(fs.readFileSync(path.join(repoRoot, "package.json"), "utf8")).version;

/** What the file holds, or null while it does not exist. */
function contents(file) {
  try {
    return fs.readFileSync(file, "utf8");
  } catch {
    return null;
  }
}

// A name of our own in /tmp, which other tests and programs share.
const outName = `torvo-cli-${process.pid}.out`;
const outInTmp = path.join("/tmp", outName);
test.after(() => fs.rmSync(outInTmp, { force: true }));

appTest(
  "-e runs the command in the first pane, in the --working-directory",
  async (app) => {
    const written = await waitFor(() => contents(outInTmp), (s) => s !== null && s.endsWith("\n"), "the command's output file", 30000);
    assert.equal(written, "/tmp\n");
    // The command was the window's only pane: the window closes and torvo ends by itself.
    await waitFor(() => descendants(app.driverProcess.pid).some((p) => p.comm === "torvo"), (alive) => !alive, "torvo ended", 30000);
    assert.equal(findWindows("Torvo").length, 0);
  },
  { args: ["--working-directory", "/tmp", "-e", "sh", "-c", `pwd > ${outName}`] },
);

appTest(
  "--hold keeps the command's pane open with its output and exit status",
  async (app) => {
    await app.ready();
    const list = await waitUntil(
      () => panes(app),
      (l) => l.length === 1 && l[0].lines.some((x) => x.includes("The command exited with status 3")),
      "the status line",
      30000,
    );
    assert.ok(hasLine(list[0].lines, "message"), JSON.stringify(list[0].lines));
    await sleep(1000);
    assert.equal(findWindows("Torvo").length, 1, "the window stays");
    assert.equal((await panes(app)).length, 1);
  },
  { args: ["--hold", "-e", "sh", "-c", "echo message; exit 3"] },
);

const missingOut = path.join(os.tmpdir(), `torvo-cli-home-${process.pid}.out`);
test.after(() => fs.rmSync(missingOut, { force: true }));

appTest(
  "a --working-directory that does not exist is reported and the pane starts at home",
  async (app) => {
    const written = await waitFor(() => contents(missingOut), (s) => s !== null && s.endsWith("\n"), "the command's output file", 30000);
    assert.equal(written, `${app.dirs.home}\n`);
    assert.match(app.logTail(200), /torvo: cannot use --working-directory \/nonexistent-torvo-dir: No such file or directory; starting in the home directory/);
  },
  { args: ["--working-directory", "/nonexistent-torvo-dir", "-e", "sh", "-c", `pwd > ${missingOut}`] },
);

appTest(
  "-T sets the window title",
  async (app) => {
    await app.ready();
    await waitFor(() => findWindows("Hello"), (ids) => ids.length === 1, "one visible window titled Hello", 20000);
    assert.equal(findWindows("Torvo").length, 0);
  },
  { args: ["-T", "Hello"] },
);

test("usage errors exit 2 with one line and the usage; --help and --version answer on stdout", () => {
  const cases = [
    { args: ["--bogus"], status: 2, stderr: /^torvo: unknown option '--bogus'\nUsage: torvo /, stdout: /^$/ },
    { args: ["-T"], status: 2, stderr: /^torvo: option '-T' needs a title\nUsage: torvo /, stdout: /^$/ },
    { args: ["-e"], status: 2, stderr: /^torvo: option '-e' needs a command\nUsage: torvo /, stdout: /^$/ },
    { args: ["--help"], status: 0, stderr: /^$/, stdout: /^Usage: torvo .*\n[^]*--working-directory DIR/ },
    { args: ["--version"], status: 0, stderr: /^$/, stdout: new RegExp(`^torvo ${version.replace(/\./g, "\\.")}\n$`) },
  ];
  for (const c of cases) {
    // No display: these answer before the window shell starts.
    const env = { ...process.env };
    delete env.DISPLAY;
    const r = spawnSync(torvoBinary(), c.args, { env, encoding: "utf8", timeout: 20000 });
    assert.equal(r.status, c.status, `${c.args.join(" ")}: ${r.stderr}`);
    assert.match(r.stderr, c.stderr, c.args.join(" "));
    assert.match(r.stdout, c.stdout, c.args.join(" "));
  }
});
