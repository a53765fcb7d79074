import { afterEach, describe, expect, it, vi } from "vitest";
import { InputQueue, NOT_READING, RETRY_MS } from "./inputQueue";

function harness(maxUnits?: number) {
  const writes: { id: string; data: string; settle: (ok: boolean | string) => void }[] = [];
  const errors: string[] = [];
  const stalls: boolean[] = [];
  const st = { disposed: false };
  const q = new InputQueue(
    (id, data) =>
      new Promise((res, rej) =>
        writes.push({ id, data, settle: (ok) => (ok === true ? res(null) : rej(ok === false ? "broken pipe" : ok)) }),
      ),
    () => st.disposed,
    (m, e) => errors.push(`${m} ${e}`),
    { maxUnits, onStall: (on) => stalls.push(on) },
  );
  const tick = () => new Promise((r) => setTimeout(r, 0));
  return { q, writes, errors, stalls, st, tick };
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

  describe("a program that stops reading", () => {
    afterEach(() => {
      vi.useRealTimers();
    });
    const sent = (h: ReturnType<typeof harness>) => h.writes.map((w) => w.data);
    /** A queue whose first write, "paste", the program refused. */
    async function stalled() {
      vi.useFakeTimers();
      const h = harness();
      h.q.setSession("s1");
      h.q.push("paste");
      h.writes[0].settle(NOT_READING);
      await vi.advanceTimersByTimeAsync(0);
      return h;
    }

    it("keeps a refused write, offers it again later before newer input, and tells the pane once", async () => {
      const h = await stalled();
      h.q.push(" typed");
      await vi.advanceTimersByTimeAsync(RETRY_MS - 1);
      expect(sent(h)).toEqual(["paste"]);
      await vi.advanceTimersByTimeAsync(1);
      expect(sent(h)).toEqual(["paste", "paste typed"]);
      h.writes[1].settle(NOT_READING);
      await vi.advanceTimersByTimeAsync(RETRY_MS);
      expect(h.stalls).toEqual([true]);
      h.writes[2].settle(true);
      await vi.advanceTimersByTimeAsync(0);
      expect(sent(h)).toEqual(["paste", "paste typed", "paste typed"]);
      expect(h.stalls).toEqual([true, false]);
      expect(h.errors).toEqual([]);
    });

    it("sends Ctrl+C at once, dropping the input the program never took", async () => {
      const h = await stalled();
      h.q.push("more");
      h.q.push("\x03");
      expect(sent(h)).toEqual(["paste", "\x03"]);
      h.writes[1].settle(true);
      await vi.advanceTimersByTimeAsync(RETRY_MS * 4);
      expect(sent(h)).toEqual(["paste", "\x03"]);
      expect(h.stalls).toEqual([true, false]);
    });

    it("sends Ctrl+C right after a write in flight, and drops that write if it is refused", async () => {
      vi.useFakeTimers();
      const h = harness();
      h.q.setSession("s1");
      h.q.push("paste");
      h.q.push("typed");
      h.q.push("\x03");
      expect(sent(h)).toEqual(["paste"]);
      h.writes[0].settle(NOT_READING);
      await vi.advanceTimersByTimeAsync(0);
      expect(sent(h)).toEqual(["paste", "\x03"]);
      h.writes[1].settle(true);
      await vi.advanceTimersByTimeAsync(RETRY_MS * 4);
      expect(sent(h)).toEqual(["paste", "\x03"]);
    });
  });
});
