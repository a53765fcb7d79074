import { describe, expect, it } from "vitest";
import { SlotsRegistry } from "./SlotsRegistry";
import { detectMac, detectWindows } from "../host/platform";

describe("SlotsRegistry", () => {
  it("tells a subscriber the current slot at once and every change after, until it unsubscribes", () => {
    const r = new SlotsRegistry<string>();
    r.register("a", "slot1");
    const seen: (string | null)[] = [];
    const off = r.subscribe("a", (el) => seen.push(el));
    const other: (string | null)[] = [];
    r.subscribe("b", (el) => other.push(el));
    r.register("a", null); // the old slot unmounts during a split...
    r.register("a", "slot2"); // ...and the new one mounts
    off();
    r.register("a", "slot3");
    expect(seen).toEqual(["slot1", null, "slot2"]);
    expect(other).toEqual([null]);
  });
});

describe("platform flags", () => {
  it.each([
    ["MacIntel", "", true, false],
    ["macintosh", "", true, false],
    ["", "Mozilla/5.0 (iPad; CPU OS 17_0)", true, false],
    ["", "mozilla/5.0 (ipad)", false, false],
    ["Win32", "Mozilla/5.0 (Windows NT 10.0)", false, true],
    ["Linux x86_64", "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15", false, false],
  ])("platform %j, agent %j → mac %s, windows %s", (platform, ua, mac, win) => {
    expect(detectMac(platform, ua)).toBe(mac);
    expect(detectWindows(platform)).toBe(win);
  });
});
