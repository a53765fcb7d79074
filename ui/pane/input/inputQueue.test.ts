import { describe, expect, it } from "vitest";
import { InputQueue } from "./inputQueue";

function harness(maxUnits?: number) {
  const writes: { id: string; data: string; settle: (ok: boolean) => void }[] = [];
  const errors: string[] = [];
  const st = { disposed: false };
  const q = new InputQueue(
    (id, data) =>
      new Promise((res, rej) => writes.push({ id, data, settle: (ok) => (ok ? res(null) : rej("broken pipe")) })),
    () => st.disposed,
    (m, e) => errors.push(`${m} ${e}`),
    maxUnits,
  );
  const tick = () => new Promise((r) => setTimeout(r, 0));
  return { q, writes, errors, st, tick };
}

describe("InputQueue", () => {
  it("sends what was typed before the session existed in one write right after creation", () => {
    const h = harness();
    h.q.push("e");
    h.q.push("cho");
    h.q.push(" hi\r");
    expect(h.writes).toEqual([]);
    h.q.setSession("s1");
    expect(h.writes.map((w) => [w.id, w.data])).toEqual([["s1", "echo hi\r"]]);
  });

  it("keeps one write in flight and batches what arrives meanwhile, in order", async () => {
    const h = harness();
    h.q.setSession("s1");
    h.q.push("a");
    h.q.push("b");
    h.q.push("c");
    expect(h.writes.map((w) => w.data)).toEqual(["a"]);
    h.writes[0].settle(true);
    await h.tick();
    expect(h.writes.map((w) => w.data)).toEqual(["a", "bc"]);
  });

  it("splits a large input into bounded writes, in order, never between the halves of a pair", async () => {
    const h = harness(4);
    h.q.setSession("s1");
    h.q.push("abc\u{1F600}def\u{1F600}");
    for (let i = 0; i < 10 && h.writes.length > i; i++) {
      h.writes[i].settle(true);
      await h.tick();
    }
    const sent = h.writes.map((w) => w.data);
    expect(sent).toEqual(["abc", "\u{1F600}de", "f\u{1F600}"]);
  });

  it("logs a failed write, drops its data and goes on with later input", async () => {
    const h = harness();
    h.q.setSession("s1");
    h.q.push("lost");
    h.q.push("next");
    h.writes[0].settle(false);
    await h.tick();
    expect(h.errors).toEqual(["[Torvo] pty_write failed: broken pipe"]);
    expect(h.writes.map((w) => w.data)).toEqual(["lost", "next"]);
  });

  it("sends nothing for a pane whose shell never started, or after teardown", async () => {
    const h = harness();
    h.q.push("typed early");
    h.q.abandon();
    h.q.push("typed late");
    h.q.setSession("s1");
    expect(h.writes).toEqual([]);

    const g = harness();
    g.q.setSession("s1");
    g.q.push("x");
    g.q.push("y");
    g.st.disposed = true;
    g.writes[0].settle(true);
    await g.tick();
    expect(g.writes.map((w) => w.data)).toEqual(["x"]);
  });
});
