// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { SETTINGS_KEY } from "../settings/settingsStorage";
import { SettingsProvider, useSettings } from "../settings/SettingsProvider";
import type { Settings } from "../settings/settingsRecord";
import { panelViews, SettingsSidebar } from "./SettingsSidebar";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
let host: HTMLDivElement;
let current: Settings;
const onClose = vi.fn();

function Probe() {
  current = useSettings().settings;
  return null;
}

function mount(stored: Partial<Settings> = {}, open = true) {
  localStorage.setItem(SETTINGS_KEY, JSON.stringify(stored));
  host = document.createElement("div");
  document.body.appendChild(host);
  root = createRoot(host);
  act(() =>
    root.render(
      <SettingsProvider>
        <div data-sidebar-trigger="true">
          <button id="trigger">Settings</button>
        </div>
        <div id="pane">pane</div>
        <SettingsSidebar open={open} onClose={onClose} />
        <Probe />
      </SettingsProvider>,
    ),
  );
}

const q = <T extends Element>(sel: string) => document.querySelector<T>(sel)!;
const switchNamed = (name: string) => q<HTMLButtonElement>(`[role="switch"][aria-label="${name}"]`);
const click = (el: Element) => act(() => (el as HTMLElement).click());
const press = (el: Element) => act(() => void el.dispatchEvent(new MouseEvent("mousedown", { bubbles: true })));

// The views are fetched when the panel first opens; here they are ready before the first mount.
beforeAll(() => panelViews.load());
beforeEach(() => {
  localStorage.clear();
  onClose.mockReset();
});
afterEach(() => {
  act(() => root.unmount());
  host.remove();
});

describe("opening and closing", () => {
  it("closes on Escape and on outside presses, but not on presses in the panel or the title bar", () => {
    mount();
    press(q("#trigger"));
    press(q(".torvo-sidebar .torvo-panel-view"));
    expect(onClose).not.toHaveBeenCalled();
    press(q("#pane"));
    expect(onClose).toHaveBeenCalledTimes(1);
    act(() => void document.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true })));
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it("takes the keyboard when it opens and keeps Tab going round inside it", () => {
    mount();
    const panel = q<HTMLElement>(".torvo-sidebar");
    expect(document.activeElement?.textContent).toBe("Settings");
    const tab = (shift = false) =>
      act(() => void document.activeElement!.dispatchEvent(new KeyboardEvent("keydown", { key: "Tab", shiftKey: shift, bubbles: true, cancelable: true })));
    tab(true); // from the first control back to the last, not out to the title bar
    const last = document.activeElement!;
    expect(panel.contains(last) && last.closest("[inert]") === null).toBe(true);
    expect(last.textContent).toBe("Reset all settings to defaults");
    tab();
    expect(document.activeElement?.textContent).toBe("Settings");
    tab();
    expect(document.activeElement?.textContent).toBe("About");
  });

  it("does nothing while closed and hides itself from assistive technology", () => {
    mount({}, false);
    press(q("#pane"));
    act(() => void document.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true })));
    expect(onClose).not.toHaveBeenCalled();
    expect(q(".torvo-sidebar").getAttribute("aria-hidden")).toBe("true");
  });
});

describe("settings view", () => {
  it("turning an effect on revives a zero intensity; off and on again keeps the last one", () => {
    mount({ crt: false, crtIntensity: 0, glow: false, glowIntensity: 30 });
    click(switchNamed("CRT scanlines"));
    expect([current.crt, current.crtIntensity]).toEqual([true, 45]);
    expect(q<HTMLInputElement>('input[aria-label="Scanline intensity"]').value).toBe("45");
    click(switchNamed("Text glow"));
    expect([current.glow, current.glowIntensity]).toEqual([true, 30]);
    click(switchNamed("CRT scanlines"));
    expect(document.querySelector('input[aria-label="Scanline intensity"]')).toBeNull();
    click(switchNamed("CRT scanlines"));
    expect(current.crtIntensity).toBe(45);
  });

  it("outlines the preset equal to an accent stored in capitals", () => {
    mount({ accent: "#A78BFA" });
    const pressed = [...document.querySelectorAll('.torvo-accent-swatch[aria-pressed="true"]')].map((b) => b.getAttribute("aria-label"));
    expect(pressed).toEqual(["#a78bfa"]);
  });

  it("shows the custom colours with Custom and keeps them when a built-in theme is chosen", () => {
    mount({ customTheme: { background: "#101010", foreground: "#eeeeee", cursor: "#ff0000" } });
    // The page's own dropdown: open it, pick the row.
    const choose = (name: string) => {
      click(q('button[aria-label="Terminal theme"]'));
      click(q(`[role="listbox"][aria-label="Terminal theme"] [data-value="${name}"]`));
      expect(document.querySelector('[role="listbox"]')).toBeNull();
    };
    choose("Custom");
    const texts = [...document.querySelectorAll<HTMLInputElement>(".torvo-colour-text")].map((i) => i.value);
    expect(texts).toEqual(["#101010", "#eeeeee", "#ff0000"]);
    choose("Nord");
    expect(document.querySelector(".torvo-colour-text")).toBeNull();
    expect(current.customTheme).toEqual({ background: "#101010", foreground: "#eeeeee", cursor: "#ff0000" });
  });

  it("asks before resetting in its own dialog; declining changes nothing", () => {
    mount({ fontSize: 18, zenMode: false, copyOnSelect: true });
    const reset = [...document.querySelectorAll("button")].find((b) => b.textContent === "Reset all settings to defaults")!;
    const nativeConfirm = vi.spyOn(window, "confirm");
    click(reset);
    expect(document.querySelector(".torvo-dialog-title")!.textContent).toBe("Reset all Torvo settings to defaults?");
    click(q(".torvo-dialog-cancel"));
    expect(document.querySelector(".torvo-dialog")).toBeNull();
    expect([current.fontSize, current.copyOnSelect]).toEqual([18, true]);
    click(reset);
    click(q(".torvo-dialog-confirm"));
    expect([current.fontSize, current.copyOnSelect]).toEqual([13, false]);
    expect(nativeConfirm).not.toHaveBeenCalled();
    nativeConfirm.mockRestore();
  });

  it("shows scrollback in thousands and marks the Detecting... box disabled without shells", () => {
    mount({ scrollback: 10000 });
    const value = q('input[aria-label="Scrollback"]').parentElement!.querySelector(".torvo-slider-value")!;
    expect(value.textContent).toBe("10k");
    const box = q<HTMLButtonElement>('button[aria-label="Default shell"]');
    expect(box.disabled).toBe(true);
    expect(box.textContent).toBe("Detecting...");
    expect(document.querySelector('[aria-label="Detected shells"]')!.textContent).toContain("None");
  });
});
