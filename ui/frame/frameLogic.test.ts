// @vitest-environment jsdom
import { describe, expect, it, vi } from "vitest";
import { busyPrograms, closeTabMessage, closeTabTitle } from "./busyPrograms";
import { clickPlace, keyReturnsFocus, shouldReturnFocus } from "./chromeFocusReturn";
import { menuStep } from "./useMenuKeys";
import { tabRowStep } from "./tabRowKeys";
import { effectiveDefaultShell } from "./effectiveShell";
import { externalAddressOf, installLinkRule } from "./linkRule";
import { menuPosition, pickerPosition } from "./popupPlacement";
import { dropIndex, isDragging } from "./tabDrag";
import { rowOverflow, scrollToShow } from "./useTabRowScroll";

describe("tab drag", () => {
  it.each([
    [100, 103, false, false],
    [100, 97, false, false],
    [100, 104, false, true],
    [100, 96, false, true],
    [100, 101, true, true], // once a drag, always a drag until release
  ])("from %d to %d (active %s) drags: %s", (start, x, active, want) => {
    expect(isDragging(start, x, active)).toBe(want);
  });

  // Three 100-pixel tabs; the first is dragged, so the others are the second (100..200) and third (200..300).
  const others = [
    { left: 100, width: 100 },
    { left: 200, width: 100 },
  ];
  it.each([
    [140, 0],
    [150, 0], // exactly on the centre is not past it
    [151, 1],
    [251, 2],
    [10, 0],
  ])("pointer at %d lands at %d", (x, want) => {
    expect(dropIndex(x, others)).toBe(want);
  });
});

describe("closing a busy tab", () => {
  it("keeps each program once, in order of first appearance, and treats failures and idle shells as idle", async () => {
    const answers: Record<string, string | null | Error> = { a: "sleep", b: null, c: new Error("gone"), d: "vim", e: "sleep", f: "" };
    const query = vi.fn(async (id: string) => {
      const a = answers[id];
      if (a instanceof Error) throw a;
      return a;
    });
    expect(await busyPrograms(["a", "b", "c", "d", "e", "f"], query)).toEqual(["sleep", "vim"]);
    expect(query).toHaveBeenCalledTimes(6);
    expect(await busyPrograms([], query)).toEqual([]);
  });

  it("words the question", () => {
    expect(closeTabTitle("build")).toBe("Close \u201cbuild\u201d?");
    expect(closeTabMessage(["sleep"])).toBe("sleep is still running and will be terminated.");
    expect(closeTabMessage(["sleep", "vim"])).toBe("sleep, vim are still running and will be terminated.");
  });
});

describe("effective default shell", () => {
  const shells = [
    { id: "zsh", name: "Zsh" },
    { id: "bash", name: "Bash" },
  ];
  it.each([
    ["bash", shells, "bash"],
    ["", shells, "zsh"],
    ["fish", shells, "zsh"], // a shell that is gone falls back to the first detected one
    ["bash", [], undefined],
  ])("%s among %j is %s", (chosen, list, want) => {
    expect(effectiveDefaultShell(chosen, list)).toBe(want);
  });
});

describe("popup placement", () => {
  it("keeps the picker inside the window", () => {
    expect(pickerPosition({ left: 300, bottom: 32 }, 1100)).toEqual({ left: 300, top: 36 });
    expect(pickerPosition({ left: 1000, bottom: 32 }, 1100)).toEqual({ left: 1100 - 224 - 4, top: 36 });
    expect(pickerPosition({ left: 100, bottom: 32 }, 200)).toEqual({ left: 4, top: 36 });
  });
  it("keeps the tab menu 200 pixels from the right edge", () => {
    expect(menuPosition(300, 20, 1100)).toEqual({ x: 300, y: 24 });
    expect(menuPosition(1000, 20, 1100)).toEqual({ x: 900, y: 24 });
  });
});

describe("link rule", () => {
  const anchor = (href: string) => {
    const a = document.createElement("a");
    a.setAttribute("href", href);
    const span = document.createElement("span");
    a.appendChild(span);
    document.body.appendChild(a);
    return span;
  };

  it.each([
    ["https://example.com/x", "https://example.com/x"],
    ["HTTP://example.com", "HTTP://example.com"],
    ["mailto:me@example.com", "mailto:me@example.com"],
    ["/home/me/file.txt", null],
    ["docs/readme.html", null],
    ["file:///etc/passwd", null],
    ["javascript:alert(1)", null],
  ])("%s -> %s", (href, want) => {
    expect(externalAddressOf(anchor(href))).toBe(want);
  });

  it("cancels the web view's navigation and hands the address over; failures are logged", async () => {
    const open = vi.fn(() => Promise.reject(new Error("no browser")));
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    const off = installLinkRule(document, open);
    const web = new MouseEvent("click", { bubbles: true, cancelable: true });
    anchor("https://torvo.dev").dispatchEvent(web);
    const local = new MouseEvent("click", { bubbles: true, cancelable: true });
    anchor("notes.txt").dispatchEvent(local);
    off();
    await Promise.resolve();
    expect(web.defaultPrevented).toBe(true);
    expect(local.defaultPrevented).toBe(false);
    expect(open).toHaveBeenCalledExactlyOnceWith("https://torvo.dev");
    expect(error).toHaveBeenCalledWith("openUrl failed", expect.any(Error));
    error.mockRestore();
  });
});

describe("crowded tab row", () => {
  // A 300-pixel row scrolled to `scroll`, showing a tab at [left, left + width).
  it.each([
    [0, 50, 100, 0], // already shown
    [200, 50, 100, 50], // left of the view: its left edge comes to the row's left
    [0, 350, 100, 150], // right of the view: its right edge comes to the row's right
    [0, 280, 100, 80], // partly cut on the right
    [0, 0, 400, 0], // wider than the row: its start is shown
  ])("scrolled %d, a tab at %d wide %d scrolls to %d", (scroll, left, width, want) => {
    expect(scrollToShow(scroll, 300, left, width)).toBe(want);
  });

  it.each([
    [0, 300, 300, false, false],
    [0, 300, 900, false, true],
    [300, 300, 900, true, true],
    [600, 300, 900, true, false],
    [599.5, 300, 900, true, false], // fractional scrolling at the end
  ])("scrolled %d of %d in %d: before %s, after %s", (scroll, client, total, before, after) => {
    expect(rowOverflow(scroll, client, total)).toEqual({ before, after });
  });
});

describe("keyboard back to the terminal after a click on the frame", () => {
  document.body.innerHTML = `
    <div class="torvo-titlebar"><button id="settings"></button><div class="torvo-tab" tabindex="0"><input id="rename"></div></div>
    <aside class="torvo-sidebar"><div class="torvo-sidebar-header"><button id="close"></button></div>
      <button id="switch" role="switch"></button><input id="font"></aside>
    <div role="alertdialog"><button id="confirm"></button></div>
    <div class="torvo-pane"><textarea id="term"></textarea></div>`;
  const el = (id: string) => document.getElementById(id);
  it.each([
    ["settings", "settings", true], // the button kept the focus
    ["settings", null, true], // no focus at all
    ["settings", "rename", false], // the click opened a field
    ["settings", "confirm", false], // or a dialog
    ["close", "close", true],
    ["switch", "switch", false], // the panel's own controls keep it
    ["switch", "body", true], // unless the control went away
    ["font", "font", false],
    ["term", "body", false], // clicks elsewhere are not the frame's business
  ])("a click on #%s leaving focus on %s returns it: %s", (clicked, active, want) => {
    const focus = active === "body" ? document.body : active === null ? null : el(active);
    expect(shouldReturnFocus(clickPlace(el(clicked)), focus, document.body)).toBe(want);
  });
});

describe("keyboard back to the terminal after a key", () => {
  document.body.insertAdjacentHTML(
    "beforeend",
    `<div class="torvo-titlebar"><div class="torvo-tab" tabindex="0" id="k-tab"></div><button class="torvo-newtab" id="k-plus"></button></div>
    <aside class="torvo-sidebar" inert><button id="k-closed"></button></aside>
    <aside class="torvo-sidebar"><button id="k-open"></button></aside>
    <div class="torvo-popup" role="menu"><button id="k-item" role="menuitem"></button></div>
    <div class="torvo-pane"><textarea id="k-term"></textarea></div>`,
  );
  const el = (id: string) => document.getElementById(id);
  it.each([
    ["Escape", "k-tab", true], // Escape on a tab or "+" means back to typing
    ["Escape", "k-plus", true],
    [" ", "k-plus", false], // other keys there act on the control
    ["Enter", "k-tab", false],
    ["Escape", "k-closed", true], // the panel closed around the focus
    [",", "k-closed", true],
    ["Escape", "k-open", false], // an open panel keeps it
    ["Escape", "k-item", false], // so does an open menu
    ["Escape", "body", true], // the dismissed thing took the focus with it
    ["a", "k-term", false],
    ["Escape", "k-term", false],
  ])("%j leaving focus on #%s returns it: %s", (key, active, want) => {
    expect(keyReturnsFocus(key, active === "body" ? document.body : el(active), document.body)).toBe(want);
  });

  it("counts an element taken out of the document as lost focus", () => {
    const gone = document.createElement("button");
    expect(keyReturnsFocus("Enter", gone, document.body)).toBe(true);
  });
});

describe("arrow keys in menus and the tab row", () => {
  it.each([
    ["ArrowDown", 0, 3, 1],
    ["ArrowDown", 2, 3, 0], // wraps
    ["ArrowUp", 0, 3, 2],
    ["ArrowRight", -1, 3, 0], // from outside the items
    ["ArrowLeft", -1, 3, 2],
    ["Home", 2, 3, 0],
    ["End", 0, 3, 2],
    ["Enter", 1, 3, null], // Enter chooses; it does not move
    ["ArrowDown", -1, 0, null],
  ])("menu: %s from %d of %d → %s", (key, at, count, want) => {
    expect(menuStep(key, at, count)).toBe(want);
  });

  it.each([
    ["ArrowRight", 0, 4, 1],
    ["ArrowRight", 3, 4, 0],
    ["ArrowLeft", 0, 4, 3],
    ["End", 1, 4, 3],
    ["ArrowDown", 1, 4, null], // up and down are not the row's
  ])("tab row: %s from %d of %d → %s", (key, at, count, want) => {
    expect(tabRowStep(key, at, count)).toBe(want);
  });
});
