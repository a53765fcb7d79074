// Polling helpers shared by the end-to-end tests.

import assert from "node:assert/strict";

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** Calls `read` every `intervalMs` until `ok` accepts its value, which it returns; fails naming `what`. */
export async function waitFor(read, ok, what, timeoutMs = 15000, intervalMs = 50) {
  const deadline = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await read();
    if (ok(last)) return last;
    if (Date.now() > deadline) {
      assert.fail(`${what}: gave up after ${timeoutMs} ms; last saw ${JSON.stringify(last)?.slice(0, 4000)}`);
    }
    await sleep(intervalMs);
  }
}
