import { describe, expect, it } from "vitest";
import { decideLink } from "./linkPolicy";

describe("decideLink", () => {
  it.each([
    // target, shown text, decision
    ["https://example.com/a", "https://example.com/a", "open"],
    ["https://example.com/a", "see example.com", "open"],
    ["mailto:me@example.com", "me@example.com", "open"],
    ["https://evil.example/a", "https://bank.example/", "ask"],
    ["https://example.com/a", "click here", "ask"],
    ["ssh://host.example", "host.example", "ask"],
    ["file:///etc/hosts", "/etc/hosts", "ask"],
    ["file://myhost/home/me/a.txt", "a.txt", "ask"],
    ["file:relative/path", "x", "refuse"],
    ["javascript:alert(1)", "javascript:alert(1)", "refuse"],
    ["JavaScript:alert(1)", "x", "refuse"],
    ["data:text/html,<script>", "x", "refuse"],
    ["https://example.com/\u0007", "x", "refuse"],
    ["not a url", "not a url", "refuse"],
  ])("%s shown as %s: %s", (target, shown, kind) => {
    expect(decideLink(target, shown).kind).toBe(kind);
  });
});
