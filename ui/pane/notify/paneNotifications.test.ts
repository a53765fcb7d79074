import { describe, expect, it } from "vitest";
import { CommandTimer } from "./commandTimer";
import { commandEndNotice, formatDuration, MAX_NOTICE_BODY_CHARS, MAX_NOTICE_TITLE_CHARS, parseOsc777, parseOsc9 } from "./desktopNotice";
import { NoticeLimiter } from "./noticeLimiter";
import { installPaneNotifications, type PaneNotificationDeps } from "./paneNotifications";

describe("notification requests", () => {
  it.each([
    ["Build done", { title: "Build done", body: "" }],
    // ConEmu's progress report is another handler's: left unhandled.
    ["4;1;50", null],
    ["4", null],
    ["42 files copied", { title: "42 files copied", body: "" }],
    ["", null],
    ["\u0007\u202e", null],
    ["a\u202eb\nc", { title: "abc", body: "" }],
  ])("OSC 9 %j", (payload, want) => expect(parseOsc9(payload)).toEqual(want));

  it.each([
    ["notify;Build;All 12 targets done", { title: "Build", body: "All 12 targets done" }],
    ["notify;Build;a;b;c", { title: "Build", body: "a;b;c" }],
    ["notify;;only a body", { title: "Torvo", body: "only a body" }],
    ["notify;Title", { title: "Title", body: "" }],
    ["notify;;", null],
    ["notify", null],
    ["precmd", null],
    ["notify;T\u0000i\u001btle;b\u0085ody", { title: "Title", body: "body" }],
  ])("OSC 777 %j", (payload, want) => expect(parseOsc777(payload)).toEqual(want));

  it("caps title and body", () => {
    const n = parseOsc777(`notify;${"t".repeat(5000)};${"b".repeat(5000)}`)!;
    expect(n.title.length).toBe(MAX_NOTICE_TITLE_CHARS);
    expect(n.body.length).toBe(MAX_NOTICE_BODY_CHARS);
  });
});

describe("long commands", () => {
  it.each([
    [0, "0 s"],
    [12_400, "12 s"],
    [185_000, "3 min 5 s"],
    [120_000, "2 min"],
    [7_260_000, "2 h 1 min"],
  ])("formats %d ms as %s", (ms, text) => expect(formatDuration(ms)).toBe(text));

  it("says how a command ended and where", () => {
    expect(commandEndNotice("build", 12_000, "0")).toEqual({ title: "Command finished", body: "build: after 12 s" });
    expect(commandEndNotice("", 12_000, undefined)).toEqual({ title: "Command finished", body: "after 12 s" });
    expect(commandEndNotice("~", 65_000, "2")).toEqual({ title: "Command failed", body: "~: exit status 2 after 1 min 5 s" });
  });

  it("times a command from its start to its end, and only one that started", () => {
    const t = new CommandTimer();
    expect(t.report("D;0", 5)).toBeNull(); // an end without a start (the first prompt)
    expect(t.report("A", 10)).toBeNull();
    expect(t.report("C", 100)).toBeNull();
    expect(t.report("D;1;aid=7", 1600)).toEqual({ ms: 1500, status: "1" });
    expect(t.report("D", 1700)).toBeNull();
    t.report("C", 2000);
    t.report("A", 2100); // a prompt drawn anew drops the command
    expect(t.report("D;0", 9000)).toBeNull();
  });
});

describe("rate limit", () => {
  it("lets one notice through per interval; a refused one does not extend the wait", () => {
    const l = new NoticeLimiter(5000);
    expect([0, 1000, 4999, 5000, 9000, 10001].map((t) => l.allow(t))).toEqual([true, false, false, true, false, true]);
  });
});

/** A parser that records the handlers and delivers payloads the way the widget does (last registered first, until one answers true). */
function fakeParser() {
  const handlers = new Map<number, ((d: string) => boolean)[]>();
  return {
    registerOscHandler(ident: number, cb: (d: string) => boolean) {
      handlers.set(ident, [...(handlers.get(ident) ?? []), cb]);
      return { dispose: () => handlers.set(ident, (handlers.get(ident) ?? []).filter((h) => h !== cb)) };
    },
    osc(ident: number, payload: string): boolean {
      return [...(handlers.get(ident) ?? [])].reverse().some((h) => h(payload));
    },
  };
}

describe("a pane's notifications", () => {
  function setup(over: Partial<PaneNotificationDeps> = {}) {
    const parser = fakeParser();
    const sent: unknown[] = [];
    let now = 0;
    const deps: PaneNotificationDeps = {
      programNotifications: () => true,
      longCommandSeconds: () => 10,
      inView: () => false,
      replaying: () => false,
      where: () => "proj",
      send: (n) => sent.push(n),
      now: () => now,
      ...over,
    };
    const sub = installPaneNotifications(parser, deps);
    return { parser, sent, sub, at: (t: number) => (now = t) };
  }

  it("sends program requests, leaves progress to its own handler, and rate-limits", () => {
    const { parser, sent, at } = setup();
    expect(parser.osc(9, "one")).toBe(true);
    expect(parser.osc(9, "4;1;30")).toBe(false);
    at(1000);
    parser.osc(777, "notify;two;body");
    at(6000);
    parser.osc(777, "notify;three;body");
    expect(sent).toEqual([
      { title: "one", body: "" },
      { title: "three", body: "body" },
    ]);
  });

  it("announces only commands that ran long enough, and nothing while the pane is in view", () => {
    let inView = false;
    const { parser, sent, at } = setup({ inView: () => inView });
    parser.osc(133, "C");
    at(9_999);
    parser.osc(133, "D;0");
    expect(sent).toEqual([]);
    parser.osc(133, "C");
    at(30_000);
    inView = true;
    parser.osc(133, "D;0");
    parser.osc(9, "seen already");
    expect(sent).toEqual([]);
    inView = false;
    parser.osc(133, "C");
    at(50_000);
    expect(parser.osc(133, "D;3")).toBe(false); // the marks still see it
    expect(sent).toEqual([{ title: "Command failed", body: "proj: exit status 3 after 20 s" }]);
  });

  it("follows the settings and ignores replayed output", () => {
    let allowed = false;
    let replaying = true;
    const { parser, sent, sub } = setup({ programNotifications: () => allowed, longCommandSeconds: () => null, replaying: () => replaying });
    expect(parser.osc(9, "hidden")).toBe(true);
    allowed = true;
    parser.osc(9, "replayed");
    parser.osc(133, "C");
    replaying = false;
    parser.osc(133, "D;0");
    expect(sent).toEqual([]);
    sub.dispose();
    expect(parser.osc(9, "gone")).toBe(false);
  });
});
