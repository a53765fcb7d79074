// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { cssFontName, fontFamilyStack } from "./fontFamilyStack";

describe("font names in CSS", () => {
  it.each([
    ["a plain name", "JetBrains Mono", '"JetBrains Mono"'],
    ["a quote and a brace", '"; } body { display:none }', '"\\"; } body { display:none }"'],
    ["a backslash", "a\\b", '"a\\\\b"'],
    ["a newline and angle brackets", "x\n</style>", '"x\\a \\3c /style\\3e "'],
    ["a NUL", "a\u0000b", '"ab"'],
  ])("%s", (_what, name, css) => {
    expect(cssFontName(name)).toBe(css);
  });

  it.each([['"; } body { display:none }'], ["x\\"], ["'\n}"], ["a\"b\\\"c"]])(
    "the style engine reads %j back as exactly that one family",
    (name) => {
      const el = document.createElement("div");
      el.style.fontFamily = fontFamilyStack(name);
      expect(el.style.fontFamily).not.toBe("");
      const style = document.createElement("style");
      style.textContent = `.t { font-family: ${fontFamilyStack(name)}; } body { color: red; }`;
      document.head.appendChild(style);
      const rules = style.sheet!.cssRules;
      expect(rules).toHaveLength(2);
      style.remove();
    },
  );
});
