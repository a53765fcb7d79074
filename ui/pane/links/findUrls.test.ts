import { describe, expect, it } from "vitest";
import { findUrls } from "./findUrls";

describe("findUrls", () => {
  it.each([
    ["see https://example.com/x_(y) now", "https://example.com/x_(y)"],
    ["(https://example.com/x_(y))", "https://example.com/x_(y)"],
    ["(see https://example.com/a)", "https://example.com/a"],
    ["go to https://example.com/a.", "https://example.com/a"],
    ["https://example.com/a, and more", "https://example.com/a"],
    ["https://example.com/a?b=1&c=2#frag", "https://example.com/a?b=1&c=2#frag"],
    ["https://en.wikipedia.org/wiki/Foo_(bar)_(baz).", "https://en.wikipedia.org/wiki/Foo_(bar)_(baz)"],
    ["[https://example.com/a]", "https://example.com/a"],
    ['"https://example.com/q"', "https://example.com/q"],
    ["mailto:me@example.com.", "mailto:me@example.com"],
    ["http://127.0.0.1:8080/path/", "http://127.0.0.1:8080/path/"],
  ])("%s", (text, url) => {
    expect(findUrls(text).map((f) => f.url)).toEqual([url]);
  });

  it("finds several, with their positions, and nothing in plain text", () => {
    const text = "a http://x.io/1 b https://y.io/2";
    expect(findUrls(text)).toEqual([
      { start: 2, url: "http://x.io/1" },
      { start: 18, url: "https://y.io/2" },
    ]);
    expect(findUrls("no address here, http:// alone")).toEqual([]);
  });
});
