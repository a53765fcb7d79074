import { describe, expect, it, vi } from "vitest";
import { Bridge, type HostItem } from "./bridge";

function connected() {
  const sent: { id: number; cmd: string; args: unknown }[] = [];
  const bridge = new Bridge((m) => sent.push(JSON.parse(m)));
  return { bridge, sent };
}

describe("invoke", () => {
  it("posts the wire form and settles each call by its id, once", async () => {
    const { bridge, sent } = connected();
    const a = bridge.invoke("pty_create", { cols: 80, rows: 24, shellId: undefined });
    const b = bridge.invoke("list_shells");
    expect(sent).toEqual([
      { id: 1, cmd: "pty_create", args: { cols: 80, rows: 24 } },
      { id: 2, cmd: "list_shells", args: {} },
    ]);
    // Answers may come in any order; a stray or repeated answer changes nothing.
    bridge.receive([["r", 2, [{ id: "bash", name: "Bash" }]], ["r", 99, "stray"], ["j", 1, "No shell available"], ["r", 1, "late"]]);
    await expect(b).resolves.toEqual([{ id: "bash", name: "Bash" }]);
    await expect(a).rejects.toBe("No shell available");
    expect(bridge.pendingCount).toBe(0);
  });

  it("rejects at once without a host, or when posting fails", async () => {
    await expect(new Bridge(null).invoke("list_shells")).rejects.toBe("host bridge not available");
    const broken = new Bridge(() => {
      throw new Error("channel closed");
    });
    await expect(broken.invoke("list_shells")).rejects.toMatch("channel closed");
    expect(broken.pendingCount).toBe(0);
  });

  it("sends byte arrays as arrays of numbers", () => {
    const { bridge, sent } = connected();
    void bridge.invoke("save_pasted_image", { bytes: new Uint8Array([0, 127, 255]), ext: "png" });
    expect(sent[0].args).toEqual({ bytes: [0, 127, 255], ext: "png" });
  });
});

describe("events", () => {
  it("reach every listener of their name, in emission order", () => {
    const { bridge } = connected();
    const seen: string[] = [];
    bridge.listen<string>("pty:data:a", (e) => seen.push(`1:${e.payload}`));
    bridge.listen<string>("pty:data:a", (e) => seen.push(`2:${e.payload}`));
    bridge.listen<string>("pty:data:b", (e) => seen.push(`b:${e.payload}`));
    const batch: HostItem[] = [
      ["e", "pty:data:a", "x"],
      ["e", "pty:data:b", "y"],
      ["e", "pty:data:a", "z"],
      ["e", "nobody:listens", 1],
    ];
    bridge.receive(batch);
    expect(seen).toEqual(["1:x", "2:x", "b:y", "1:z", "2:z"]);
  });

  it("carry text payloads beside the items, in the items' order", () => {
    const { bridge } = connected();
    const seen: unknown[] = [];
    bridge.listen("pty:data:a", (e) => seen.push(e.payload));
    bridge.listen("pty:exit:a", (e) => seen.push(["exit", e.payload]));
    // A text that may not be carried beside (it holds a NUL) comes inline between the others.
    bridge.receive(
      [["t", "pty:data:a", 1], ["e", "pty:data:a", "in\u0000line"], ["t", "pty:data:a", 0], ["t", "pty:data:a", 7], ["e", "pty:exit:a", 0]],
      { "0": "second \x1b[31mred\x1b[0m", "1": "first é 😀" },
    );
    // An index without a text (a malformed batch) delivers nothing rather than "undefined".
    expect(seen).toEqual(["first é 😀", "in\u0000line", "second \x1b[31mred\x1b[0m", ["exit", 0]]);
  });

  it("keep flowing past a listener that throws", () => {
    const { bridge } = connected();
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    const seen: unknown[] = [];
    bridge.listen("e", () => {
      throw new Error("bad listener");
    });
    bridge.listen("e", (e) => seen.push(e.payload));
    bridge.receive([["e", "e", 1], ["e", "e", 2]]);
    expect(seen).toEqual([1, 2]);
    expect(error).toHaveBeenCalledTimes(2);
    error.mockRestore();
  });

  it("stop after unlisten, including for a listener removed during delivery", () => {
    const { bridge } = connected();
    const seen: string[] = [];
    let stopSecond = () => {};
    const stopFirst = bridge.listen("e", () => {
      seen.push("first");
      stopSecond(); // removed before its turn in this very event
      bridge.listen("e", () => seen.push("added")); // waits for the next event
    });
    stopSecond = bridge.listen("e", () => seen.push("second"));
    bridge.receive([["e", "e", null]]);
    expect(seen).toEqual(["first"]);
    stopFirst();
    stopFirst(); // twice is harmless
    bridge.receive([["e", "e", null]]);
    expect(seen).toEqual(["first", "added"]);
  });
});
