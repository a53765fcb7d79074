import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { HistoryReplay } from "./historyReplay";
import { OutputPath } from "../output/outputPath";
import { AckBatcher } from "../output/flowControl";

/** Output path, replay and acknowledgements wired as the pane wires them, over a fake widget. */
function harness(answers: (boolean | "fail")[]) {
  const widget: string[] = [];
  const marks: string[] = [];
  const acks: number[] = [];
  const st = { disposed: false, tabActive: true, checks: 0 };
  let ackSettle: (() => void) | null = null;
  const batcher = new AckBatcher(
    (n) => {
      acks.push(n);
      return new Promise<void>((r) => (ackSettle = r));
    },
    () => st.disposed,
  );
  const parsedQueue: (() => void)[] = [];
  const output = new OutputPath({
    isDisposed: () => st.disposed,
    tabActive: () => st.tabActive,
    markNewOutput: () => marks.push("t1"),
    write: (data, parsed) => {
      widget.push(data);
      parsedQueue.push(parsed);
    },
    acknowledge: batcher.parsedOne,
    collectingHistory: () => false,
    finalSnapshot: () => {},
    leftAlternateScreen: () => false,
  });
  const replay = new HistoryReplay({
    sessionId: () => "s1",
    isDisposed: () => st.disposed,
    isIdle: () => {
      const a = answers[Math.min(st.checks++, answers.length - 1)];
      return a === "fail" ? Promise.reject("gone") : Promise.resolve(a);
    },
    now: () => Date.now(),
    setTimer: (cb, ms) => setTimeout(cb, ms) as unknown as number,
    clearTimer: (h) => clearTimeout(h),
    output,
    writeToWidget: (d) => widget.push(d),
  });
  /** The widget finishes parsing everything written so far. */
  const parseAll = () => parsedQueue.splice(0).forEach((p) => p());
  return { widget, marks, acks, st, output, replay, parseAll, settleAck: () => ackSettle?.() };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("history replay and the output path", () => {
  it("writes the history above the output that arrived while waiting for the shell", async () => {
    const h = harness([false, false, true]);
    h.replay.start(["old 1", "old 2"]);
    h.output.receive("$ ");
    expect(h.widget).toEqual([]);
    await vi.advanceTimersByTimeAsync(80);
    expect(h.widget).toEqual(["old 1\r\nold 2\r\n", "$ "]);
    expect(h.output.isHolding).toBe(false);
  });

  it("gives up after 200 ms of a busy shell: output is released and the history dropped", async () => {
    const h = harness([false]);
    h.replay.start(["old"]);
    h.output.receive("still running");
    await vi.advanceTimersByTimeAsync(199);
    expect(h.widget).toEqual([]);
    await vi.advanceTimersByTimeAsync(41);
    expect(h.widget).toEqual(["still running"]);
  });

  it("releases held output when the idle query fails, and not after teardown", async () => {
    const h = harness(["fail"]);
    h.replay.start(["old"]);
    h.output.receive("out");
    await vi.advanceTimersByTimeAsync(0);
    expect(h.widget).toEqual(["out"]);

    const g = harness([false]);
    g.replay.start(["old"]);
    g.output.receive("out");
    g.st.disposed = true;
    await vi.advanceTimersByTimeAsync(500);
    expect(g.widget).toEqual([]);
  });

  it("a second replay while one is pending keeps the held output", async () => {
    const h = harness([false, true]);
    h.replay.start(["a"]);
    h.output.receive("x");
    h.replay.start(["b"]);
    await vi.advanceTimersByTimeAsync(40);
    expect(h.widget).toEqual(["a\r\nb\r\n", "x"]);
  });

  it("marks a background tab for every chunk and acknowledges parsed events in batches", async () => {
    const h = harness([true]);
    h.st.tabActive = false;
    h.output.receive("1");
    h.output.receive("2");
    h.output.receive("3");
    expect(h.marks).toHaveLength(3);
    h.parseAll();
    expect(h.acks).toEqual([1]); // first ack goes out at once
    h.output.receive("4");
    h.parseAll();
    expect(h.acks).toEqual([1]); // one in flight: the rest waits
    h.settleAck();
    await vi.advanceTimersByTimeAsync(0);
    expect(h.acks).toEqual([1, 3]);
  });

  it("never acknowledges more events at once than the host can count", async () => {
    const sent: number[] = [];
    let settle: () => void = () => {};
    const b = new AckBatcher(
      (n) => {
        sent.push(n);
        return new Promise<void>((r) => (settle = r));
      },
      () => false,
    );
    b.parsedOne();
    for (let i = 0; i < 70000; i++) b.parsedOne();
    settle();
    await vi.advanceTimersByTimeAsync(0);
    settle();
    await vi.advanceTimersByTimeAsync(0);
    expect(sent).toEqual([1, 65535, 4465]);
  });

  it("acknowledges held output only once it is written and parsed", async () => {
    const h = harness([true]);
    h.replay.start(["old"]);
    h.output.receive("held");
    h.parseAll();
    expect(h.acks).toEqual([]);
    await vi.advanceTimersByTimeAsync(0);
    h.parseAll();
    expect(h.acks).toEqual([1]);
  });
});

describe("leaving the alternate screen", () => {
  /** An output path over a widget whose parse runs when the test says so. */
  function splitHarness(replayStarts: boolean) {
    const events: string[] = [];
    const parse: (() => void)[] = [];
    let acks = 0;
    const output: OutputPath = new OutputPath({
      isDisposed: () => false,
      tabActive: () => true,
      markNewOutput: () => {},
      write: (data, parsed) => {
        events.push(`write ${JSON.stringify(data)}`);
        parse.push(parsed);
      },
      acknowledge: () => acks++,
      collectingHistory: () => true,
      finalSnapshot: () => events.push("final snapshot"),
      leftAlternateScreen: () => {
        events.push("capture");
        if (replayStarts) output.hold();
        return replayStarts;
      },
    });
    const parseAll = () => {
      while (parse.length) parse.shift()!();
    };
    return { output, events, parseAll, acks: () => acks };
  }

  it("takes the last screen before the exit and holds the prompt that came with it", () => {
    const h = splitHarness(true);
    h.output.receive("line 100\r\n\x1B[?1049l$ ");
    h.parseAll();
    expect(h.events).toEqual([
      'write "line 100\\r\\n"',
      'write "\\u001b[?1049l"',
      "final snapshot",
      "capture",
    ]);
    expect(h.output.isHolding).toBe(true);
    h.output.release(); // what the replay does after writing the history
    h.parseAll();
    expect(h.events.slice(-1)).toEqual(['write "$ "']);
    expect(h.acks()).toBe(1);
  });

  it("lets the rest through at once when there is no history to write", () => {
    const h = splitHarness(false);
    h.output.receive("\x1B[?1049l");
    h.parseAll();
    expect(h.output.isHolding).toBe(false);
    expect(h.acks()).toBe(1);
    h.output.receive("$ ");
    expect(h.events.slice(-1)).toEqual(['write "$ "']);
  });
});
