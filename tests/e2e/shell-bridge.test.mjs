// The bridge under real conditions: concurrent calls answered by id, events in emission order
// across batches, malformed messages survived, the page held to its own origin.

import assert from "node:assert/strict";

import { appTest } from "./lib/app.mjs";
import { sleep } from "./lib/wait.mjs";

appTest("many concurrent calls are each answered with their own result", async (app) => {
  await app.hooks();
  const answers = await app.execAsync(async () => {
    const t = window.__torvoTest;
    const calls = [];
    for (let i = 0; i < 300; i++) {
      if (i % 3 === 0) calls.push(t.invoke("pty_cwd", { id: `nobody-${i}` }).then((v) => ["ok", v]));
      else if (i % 3 === 1) calls.push(t.invoke(`unknown_${i}`).then((v) => ["ok", v], (e) => ["err", e]));
      else calls.push(t.invoke("list_shells").then((v) => ["ok", Array.isArray(v)]));
    }
    return Promise.all(calls);
  });
  answers.forEach(([kind, value], i) => {
    if (i % 3 === 0) assert.deepEqual([kind, value], ["ok", null], `call ${i}`);
    else if (i % 3 === 1) assert.ok(kind === "err" && value.includes(`unknown_${i}`), `call ${i}: ${value}`);
    else assert.deepEqual([kind, value], ["ok", true], `call ${i}`);
  });
});

appTest(
  "several megabytes of output arrive complete and in order",
  async (app) => {
    const id = "e2e-flood";
    await app.record(`pty:data:${id}`);
    assert.ok((await app.invoke("pty_create", { cols: 120, rows: 40, id })).ok);
    // After the first prompt, so the numbers start a line of their own.
    await app.waitForEvent((e) => e.event === `pty:data:${id}`, 15000);
    await sleep(300);
    await app.invoke("pty_write", { id, data: "seq 1 400000; echo END-OF-$((6*7))\n" });
    // Joined in the page: several megabytes need not cross WebDriver.
    const read = () =>
      app.exec((name) => {
        const text = window.__torvoTest.events.filter((e) => e.event === name).map((e) => e.payload).join("");
        const numbers = text.split(/\r\n/).filter((l) => /^\d+$/.test(l)).map(Number);
        let ordered = true;
        for (let i = 0; i < numbers.length; i++) if (numbers[i] !== i + 1) { ordered = false; break; }
        return { done: text.includes("END-OF-42"), count: numbers.length, ordered, tail: text.slice(-80) };
      }, `pty:data:${id}`);
    const deadline = Date.now() + 60000;
    let check = await read();
    while (!check.done && Date.now() < deadline) {
      await sleep(200);
      check = await read();
    }
    assert.ok(check.done, "the end marker never arrived");
    assert.equal(check.count, 400000, JSON.stringify(check.tail));
    assert.ok(check.ordered, "lines out of order or missing");
  },
  { env: { SHELL: "/bin/sh" }, timeout: 120000 },
);

appTest("malformed messages from the page are dropped or rejected and the host carries on", async (app) => {
  await app.hooks();
  const answer = await app.execAsync(async () => {
    const channel = window.webkit.messageHandlers.torvo;
    for (const m of [42, null, { id: 1, cmd: "list_shells" }, "not json", "[]", '{"id":"x"}', '{"id":9e99}',
                     '{"id":77}', '{"id":78,"cmd":"pty_cwd","args":[1]}', '{"id":79,"cmd":"pty_cwd","args":{"id":5}}'])
      channel.postMessage(m);
    return window.__torvoTest.invoke("pty_cwd", { id: "still-alive" });
  });
  assert.equal(answer, null);
});

appTest("the page cannot be navigated away from the application or open windows", async (app) => {
  await app.ready();
  await app.exec(() => {
    window.__marker = "still here";
    try {
      window.open("https://example.com/", "_blank");
    } catch {}
    location.href = "https://example.com/";
  });
  await sleep(1500);
  assert.equal(await app.exec(() => window.__marker), "still here");
  assert.equal(await app.exec(() => location.origin), "torvo://localhost");
  assert.equal((await app.driver.getAllWindowHandles()).length, 1);

  for (const url of ["javascript:alert(1)", "file://elsewhere.example/etc/passwd", "torvo://localhost/"]) {
    const refused = await app.invoke("opener:open_url", { url });
    assert.ok(!refused.ok && /not an address this computer may open/.test(refused.error), JSON.stringify(refused));
  }
});
