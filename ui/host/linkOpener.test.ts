// @vitest-environment jsdom
import { describe, expect, it, vi } from "vitest";
import { externalLinkOf, installLinkOpener } from "./linkOpener";

function click(html: string, init: MouseEventInit = {}, prevented = false) {
  document.body.innerHTML = html;
  const target = document.getElementById("t")!;
  const e = new MouseEvent("click", { bubbles: true, cancelable: true, button: 0, ...init });
  if (prevented) e.preventDefault();
  Object.defineProperty(e, "target", { value: target });
  return e;
}

describe("external links", () => {
  it("open only new-window links to web, mail and phone addresses", () => {
    const cases: [string, MouseEventInit, boolean, string | null][] = [
      [`<a href="https://example.com/x" target="_blank"><b id="t">x</b></a>`, {}, false, "https://example.com/x"],
      [`<a id="t" href="HTTP://example.com/">x</a>`, { ctrlKey: true }, false, "http://example.com/"],
      [`<a id="t" href="mailto:a@b.c">x</a>`, { shiftKey: true }, false, "mailto:a@b.c"],
      [`<a id="t" href="tel:+123" target="_blank">x</a>`, {}, false, "tel:+123"],
      [`<a id="t" href="https://example.com/">x</a>`, {}, false, null], // plain click: the page decides
      [`<a id="t" href="https://example.com/" target="_blank">x</a>`, { metaKey: true }, false, null],
      [`<a id="t" href="https://example.com/" target="_blank">x</a>`, { altKey: true }, false, null],
      [`<a id="t" href="https://example.com/" target="_blank">x</a>`, { button: 1 }, false, null],
      [`<a id="t" href="https://example.com/" target="_blank">x</a>`, {}, true, null], // already handled
      [`<a id="t" href="javascript:alert(1)" target="_blank">x</a>`, {}, false, null],
      [`<a id="t" href="file:///etc/passwd" target="_blank">x</a>`, {}, false, null],
      [`<span id="t">no link</span>`, { ctrlKey: true }, false, null],
    ];
    for (const [html, init, prevented, url] of cases) expect(externalLinkOf(click(html, init, prevented)), html).toBe(url);
  });

  it("hands the address to the opener and cancels the web view's navigation", async () => {
    const open = vi.fn(() => Promise.resolve());
    const uninstall = installLinkOpener(window, open);
    document.body.innerHTML = `<a id="t" href="https://example.com/" target="_blank">x</a>`;
    const e = new MouseEvent("click", { bubbles: true, cancelable: true, button: 0 });
    document.getElementById("t")!.dispatchEvent(e);
    expect(open).toHaveBeenCalledWith("https://example.com/");
    expect(e.defaultPrevented).toBe(true);
    uninstall();
  });
});
