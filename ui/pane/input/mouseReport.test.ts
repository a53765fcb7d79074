import { describe, expect, it } from "vitest";
import { isMouseReport, MouseReportFilter, type MouseReportFilterDeps } from "./mouseReport";
import { MOUSE_MODES_OFF } from "../constants";

describe("MOUSE_REPORT_PATTERN", () => {
  it.each([
    ["\x1B[<0;12;5M", true], // SGR press
    ["\x1B[<35;120;40m", true], // SGR release
    ["\x1B[M #!", true], // X10: three raw bytes
    ["\x1B[M\xff\xfe\xfd", true], // X10 with high coordinates
    ["\x1B[32;10;5M", true], // urxvt
    ["\x1B[I", true], // focus in
    ["\x1B[O", true], // focus out
    ["\x1B[<0;12M", false], // SGR with two numbers
    ["\x1B[M #", false], // X10 with two bytes
    ["\x1B[M #!!", false], // X10 with four bytes
    ["\x1B[<0;12;5Mx", false], // report followed by typed text
    ["a\x1B[I", false], // typed text then report
    ["\x1B[A", false], // cursor key
    ["\x1B[1;5D", false], // Ctrl+Left
    ["\x1B[<a;1;1M", false],
    ["\x1BOI", false], // SS3, not CSI
    ["", false],
  ])("%j → %s", (chunk, expected) => {
    expect(isMouseReport(chunk)).toBe(expected);
  });
});

function harness(opts: { session?: boolean } = {}) {
  let now = 1000;
  let answer: ((idle: boolean) => void) | null = null;
  let fail: ((e: unknown) => void) | null = null;
  const widget: string[] = [];
  const forwarded: string[] = [];
  const st = { disposed: false, alt: false, checks: 0 };
  const deps: MouseReportFilterDeps = {
    now: () => now,
    hasSession: () => opts.session !== false,
    isDisposed: () => st.disposed,
    isIdle: () => {
      st.checks++;
      return new Promise<boolean>((res, rej) => {
        answer = res;
        fail = rej;
      });
    },
    alternateActive: () => st.alt,
    writeToWidget: (d) => widget.push(d),
    forward: (d) => forwarded.push(d),
  };
  const filter = new MouseReportFilter(deps);
  const settle = () => new Promise((r) => setTimeout(r, 0));
  return {
    filter,
    widget,
    forwarded,
    st,
    advance: (ms: number) => (now += ms),
    idle: async (v: boolean) => {
      answer!(v);
      await settle();
    },
    fail: async () => {
      fail!("host gone");
      await settle();
    },
  };
}

const R1 = "\x1B[<0;1;1M";
const R2 = "\x1B[<0;2;1m";
const R3 = "\x1B[<35;3;1M";

describe("MouseReportFilter", () => {
  it("leaves ordinary input and sessionless panes alone", () => {
    expect(harness().filter.offer("ls\r")).toBe(false);
    const h = harness({ session: false });
    expect(h.filter.offer(R1)).toBe(false);
    expect(h.st.checks).toBe(0);
  });

  it("at an idle shell drops the reports and turns reporting off in the widget", async () => {
    const h = harness();
    h.st.alt = true;
    expect(h.filter.offer(R1)).toBe(true);
    expect(h.filter.offer(R2)).toBe(true); // queued behind the check
    expect(h.st.checks).toBe(1);
    await h.idle(true);
    expect(h.forwarded).toEqual([]);
    expect(h.widget).toEqual([MOUSE_MODES_OFF + "\x1B[?1049l"]);
  });

  it("for a busy program sends the held reports in order, then lets reports pass for 500 ms", async () => {
    const h = harness();
    h.filter.offer(R1);
    h.filter.offer(R2);
    await h.idle(false);
    expect(h.forwarded).toEqual([R1 + R2]);
    expect(h.widget).toEqual([]);

    h.advance(499);
    expect(h.filter.offer(R3)).toBe(false); // within the holdoff: sent as usual
    h.advance(1);
    expect(h.filter.offer(R3)).toBe(true); // holdoff over: checked again
    expect(h.st.checks).toBe(2);
  });

  it("sends the held reports when the check fails, and keeps checking afterwards", async () => {
    const h = harness();
    h.filter.offer(R1);
    await h.fail();
    expect(h.forwarded).toEqual([R1]);
    expect(h.filter.offer(R2)).toBe(true); // the deadline did not move
    expect(h.st.checks).toBe(2);
  });

  it("does nothing after the pane is gone", async () => {
    const h = harness();
    h.filter.offer(R1);
    h.st.disposed = true;
    await h.idle(true);
    expect(h.widget).toEqual([]);
    expect(h.forwarded).toEqual([]);
  });
});
