import { describe, expect, it } from "vitest";
import { failureLine, restartedLine, startSession, type SessionStartDeps } from "./sessionStart";

type Pending = { resolve: (v?: unknown) => void; reject: (e: unknown) => void };

/** A scripted host: every listen and invoke waits until the test lets it finish. */
function harness(over: Partial<SessionStartDeps> = {}) {
  const log: string[] = [];
  const waits: Pending[] = [];
  const st = { disposed: false };
  const later = <T>(v: T) =>
    new Promise<T>((resolve, reject) => waits.push({ resolve: () => resolve(v), reject }));
  const deps: SessionStartDeps = {
    fontsReady: () => Promise.resolve(),
    isDisposed: () => st.disposed,
    fit: () => log.push("fit"),
    afterFonts: () => log.push("fonts"),
    size: () => ({ cols: 100, rows: 30 }),
    newId: () => "id-1",
    listen: (event) => {
      log.push(`listen ${event}`);
      return later(() => log.push(`unlisten ${event}`));
    },
    invoke: (cmd, args) => {
      log.push(`${cmd} ${JSON.stringify(args)}`);
      return cmd === "pty_close" ? Promise.resolve(null) : later("id-1");
    },
    onData: () => () => {},
    onExit: () => log.push("exit"),
    keep: () => log.push("keep"),
    started: (id, size) => log.push(`started ${id} ${size.cols}x${size.rows}`),
    failed: (m) => log.push(`failed ${m}`),
    ...over,
  };
  const tick = () => new Promise((r) => setTimeout(r, 0));
  /** Lets the oldest waiting host call finish (or fail) and the pane continue. */
  const step = async (error?: unknown) => {
    await tick();
    const w = waits.shift()!;
    if (error === undefined) w.resolve();
    else w.reject(error);
    await tick();
  };
  return { log, st, deps, step, run: () => startSession(deps) };
}

describe("startSession", () => {
  it("subscribes to output and exit before creating the session, then reports it", async () => {
    const h = harness({ shellId: "zsh", cwd: "/tmp" });
    const done = h.run();
    await h.step();
    await h.step();
    await h.step();
    await done;
    expect(h.log).toContain("fonts");
    expect(h.log.filter((l) => l !== "fonts")).toEqual([
      "fit",
      "listen pty:data:id-1",
      "listen pty:exit:id-1",
      "keep",
      "keep",
      'pty_create {"cols":100,"rows":30,"id":"id-1","shellId":"zsh","cwd":"/tmp"}',
      "started id-1 100x30",
    ]);
  });

  it("creates an unmeasured widget's session at 80x24 and omits absent shell and directory", async () => {
    const h = harness({ size: () => ({ cols: 0, rows: 0 }) });
    const done = h.run();
    await h.step();
    await h.step();
    await h.step();
    await done;
    expect(h.log).toContain('pty_create {"cols":80,"rows":24,"id":"id-1"}');
    expect(h.log).toContain("started id-1 80x24");
  });

  it("closes a session whose creation finishes after the pane was removed", async () => {
    const h = harness();
    const done = h.run();
    await h.step();
    await h.step();
    h.st.disposed = true;
    await h.step();
    await done;
    expect(h.log.slice(-1)).toEqual(['pty_close {"id":"id-1"}']);
    expect(h.log.some((l) => l.startsWith("started"))).toBe(false);
  });

  it.each([
    ["while subscribing to output", 1, ["unlisten pty:data:id-1"]],
    ["while subscribing to exit", 2, ["unlisten pty:data:id-1", "unlisten pty:exit:id-1"]],
  ])("ends its subscriptions when removed %s, creating nothing", async (_w, steps, tail) => {
    const h = harness();
    const done = h.run();
    await new Promise((r) => setTimeout(r, 0)); // fonts ready, first subscription asked for
    for (let i = 1; i < steps; i++) await h.step();
    h.st.disposed = true;
    await h.step();
    await done;
    expect(h.log.slice(-tail.length)).toEqual(tail);
    expect(h.log.some((l) => l.startsWith("pty_create"))).toBe(false);
  });

  it("shows a rejected creation and stays without a session", async () => {
    const h = harness();
    const done = h.run();
    await h.step();
    await h.step();
    await h.step("No shell available");
    await done;
    expect(h.log.slice(-1)).toEqual(["failed No shell available"]);
    expect(failureLine("No shell available")).toBe("\r\n\x1B[31mFailed to start shell: No shell available\x1B[0m\r\n");
  });

  it("does nothing at all when removed before it starts", async () => {
    const h = harness();
    h.st.disposed = true;
    await h.run();
    expect(h.log).toEqual([]);
  });

  it("creates the session without waiting for the fonts, and fits again once they are there", async () => {
    let fontsLoaded: () => void = () => {};
    const h = harness({ fontsReady: () => new Promise<void>((r) => (fontsLoaded = r)) });
    const done = h.run();
    await h.step();
    await h.step();
    await h.step();
    await done;
    expect(h.log).toContain("started id-1 100x30");
    expect(h.log).not.toContain("fonts");
    fontsLoaded();
    await new Promise((r) => setTimeout(r, 0));
    expect(h.log.slice(-1)).toEqual(["fonts"]);
  });

  it("still fits after a failing font wait, but not in a pane removed meanwhile", async () => {
    for (const removed of [false, true]) {
      let fail: (e: Error) => void = () => {};
      const h = harness({ fontsReady: () => new Promise<void>((_r, reject) => (fail = reject)) });
      void h.run();
      h.st.disposed = removed;
      fail(new Error("no fonts"));
      await new Promise((r) => setTimeout(r, 0));
      expect(h.log.includes("fonts")).toBe(!removed);
    }
  });

  it("an exit event after teardown is ignored", async () => {
    let exitHandler: (p: unknown) => void = () => {};
    const h = harness({
      listen: (event, cb) => {
        if (event.startsWith("pty:exit:")) exitHandler = cb;
        return Promise.resolve(() => {});
      },
      invoke: () => Promise.resolve("id-1"),
    });
    await h.run();
    exitHandler(0);
    expect(h.log).toContain("exit");
    h.log.length = 0;
    h.st.disposed = true;
    exitHandler(0);
    expect(h.log).toEqual([]);
  });

  describe("taking over a running session", () => {
    /** Listeners fire synchronously; pty_attach answers as `attach` says. */
    function takeover(attach: () => Promise<unknown>) {
      const handlers = new Map<string, (p: unknown) => void>();
      const seen: string[] = [];
      const h = harness({
        attachId: "old-7",
        newId: () => "fresh",
        onData: () => (p) => seen.push(`data ${String(p)}`),
        onReplay: (t) => seen.push(`replay ${t}`),
        listen: (event, cb) => {
          h.log.push(`listen ${event}`);
          handlers.set(event, cb);
          return Promise.resolve(() => {});
        },
        invoke: (cmd, args) => {
          h.log.push(`${cmd} ${JSON.stringify(args)}`);
          return attach();
        },
      });
      return { h, seen, fire: (event: string, p: unknown) => handlers.get(event)?.(p) };
    }

    it("attaches instead of creating, and drops output that came before the replay", async () => {
      const t = takeover(() => Promise.resolve(null));
      await t.h.run();
      expect(t.h.log.filter((l) => l !== "fonts" && l !== "keep")).toEqual([
        "fit",
        "listen pty:data:old-7",
        "listen pty:replay:old-7",
        "listen pty:exit:old-7",
        'pty_attach {"id":"old-7","cols":100,"rows":30}',
        "started old-7 100x30",
      ]);
      t.fire("pty:data:old-7", "already in the replay");
      t.fire("pty:replay:old-7", "screen");
      t.fire("pty:data:old-7", "newer");
      t.fire("pty:replay:old-7", "a second replay is ignored");
      expect(t.seen).toEqual(["replay screen", "data newer"]);
      expect(restartedLine()).toContain("The display was restarted");
    });

    it("closes the pane when the session ended while there was no page", async () => {
      const t = takeover(() => Promise.reject("the session has ended"));
      await t.h.run();
      expect(t.h.log.slice(-1)).toEqual(["exit"]);
      expect(t.h.log.some((l) => l.startsWith("pty_create") || l.startsWith("started"))).toBe(false);
    });
  });
});
