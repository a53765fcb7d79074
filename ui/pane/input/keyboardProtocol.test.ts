// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { Terminal } from "@xterm/xterm";
import { installKeyboardProtocol } from "./keyboardProtocol";

function widget(enabled = () => true) {
  const term = new Terminal({ cols: 80, rows: 24, allowProposedApi: true });
  const replies: string[] = [];
  term.onData((d) => replies.push(d));
  const protocol = installKeyboardProtocol(term, enabled);
  const write = (s: string) => new Promise<void>((done) => term.write(s, done));
  return { term, replies, protocol, write };
}

describe("the keyboard protocol's requests", () => {
  it("answers the query with the flags pushed, set and popped, each screen its own", async () => {
    const { replies, protocol, write } = widget();
    await write("\x1b[?u\x1b[>1u\x1b[?u\x1b[=8;2u\x1b[?u");
    expect(replies).toEqual(["\x1b[?0u", "\x1b[?1u", "\x1b[?9u"]);
    await write("\x1b[?1049h\x1b[?u\x1b[>5u");
    expect(replies.at(-1)).toBe("\x1b[?0u");
    expect(protocol.current()).toBe(5);
    await write("\x1b[?1049l");
    expect(protocol.current()).toBe(9);
    await write("\x1b[<u\x1b[?u");
    expect(replies.at(-1)).toBe("\x1b[?0u");
  });

  it("prints nothing of the requests, and a full reset or the user's reset clears the flags", async () => {
    const { term, protocol, write } = widget();
    await write("\x1b[>1uA\x1b[=3u\x1b[<2uB");
    expect(term.buffer.active.getLine(0)!.translateToString(true)).toBe("AB");
    await write("\x1b[>9u");
    await write("\x1bc");
    expect(protocol.current()).toBe(0);
    await write("\x1b[>9u");
    protocol.reset();
    expect(protocol.current()).toBe(0);
  });

  it("turned off, leaves the query unanswered and the keys as they are, and turned on again resumes", async () => {
    let on = false;
    const { replies, protocol, write } = widget(() => on);
    await write("\x1b[>1u\x1b[?u");
    expect(replies).toEqual([]);
    expect(protocol.current()).toBe(0);
    on = true;
    expect(protocol.current()).toBe(1);
  });
});
