// A full-screen program killed from outside: the shell's next prompt shows on the normal
// screen at once, with mouse reporting off, in shells with integration.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";

import { appTest } from "./lib/app.mjs";
import { findWindows, xdotool } from "./lib/x11.mjs";
import { firstLivePane, hasLine, panes, run, waitUntil } from "./pane-lib.mjs";

for (const shell of ["/bin/bash", "/usr/bin/zsh"]) {
  const name = path.basename(shell);

  appTest(`${name}: kill -9 of vim with the mouse on leaves the prompt on the normal screen, and a click types nothing`, async (app) => {
    await firstLivePane(app);
    await run(app, "PS1='ready> '; PROMPT='ready> '");
    await run(app, 'echo "T=$TERM C=$COLORTERM"');
    await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "T=xterm-256color C=truecolor"), "the shell's terminal variables");

    const pidFile = path.join(app.dirs.tmp, "vim.pid");
    // vim's terminal queries are off: answers it no longer lives to read would reach the shell as typed text.
    await run(app, `sh -c 'echo $$ > "$TMPDIR/vim.pid"; exec vim -u NONE -N --cmd "set t_RV= t_RB= t_RF= t_u7=" -c "set mouse=a"'`);
    await waitUntil(
      () => panes(app),
      (l) => l[0].buffer === "alternate" && l[0].mouseTracking !== "none" && l[0].viewport.some((r) => r.trimEnd() === "~") && fs.existsSync(pidFile),
      "vim never took the screen with the mouse on",
    );
    process.kill(Number(fs.readFileSync(pidFile, "utf8")), "SIGKILL");

    const back = await waitUntil(
      () => panes(app),
      (l) => l[0].buffer === "normal" && l[0].lines.at(-1).trimEnd() === "ready>",
      "the prompt never showed on the normal screen",
    );
    assert.equal(back[0].mouseTracking, "none", "mouse reporting is off");
    // The shell's report of the killed program's status (137) reached the mark of its command.
    await waitUntil(() => panes(app), (l) => l[0].marks.slice(-2).map((m) => m.state).join() === "fail,idle", "the killed program's mark did not turn red");
    assert.ok(back[0].lines.some((l) => l.startsWith("ready> sh -c")), "the screen before vim came back");

    // A click in the pane reaches neither the shell nor its command line.
    const [win] = findWindows("Torvo");
    const at = await app.exec(() => {
      const r = document.querySelector("[data-leaf-slot] .torvo-pane").getBoundingClientRect();
      return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];
    });
    xdotool("mousemove", "--window", win, String(at[0]), String(at[1]), "click", "1");
    await run(app, "echo after-click");
    const done = await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "after-click"), "the shell never ran the command");
    assert.ok(done[0].lines.some((l) => l.trimEnd() === "ready> echo after-click"), `the command line was typed as is: ${JSON.stringify(done[0].lines.slice(-4))}`);
  }, { env: { SHELL: shell } });
}
