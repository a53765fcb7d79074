import { describe, expect, it } from "vitest";
import { cwdFromOsc7 } from "./osc7";

describe("cwdFromOsc7", () => {
  it.each<[string, string | null]>([
    ["file://host/Users/me/My%20Dir", "/Users/me/My Dir"],
    ["file:///tmp", "/tmp"],
    ["file://box/", "/"],
    ["file://box/home/me/caf%C3%A9", "/home/me/café"],
    ["file://box/home/me/100%25", "/home/me/100%"],
    ["file://box/a;b/c", "/a;b/c"],
    ["file:///C:/Users/me", "C:\\Users\\me"],
    ["file://pc/d:/x/y%20z", "d:\\x\\y z"],
    // a drive letter without its slash is not a drive path
    ["file://pc/C:", "/C:"],
    // not a file URL: nothing happens
    ["/tmp", null],
    ["file:/tmp", null],
    ["http://host/tmp", null],
    ["file://host", null],
    ["", null],
    // malformed percent-encoding never yields a path
    ["file://box/home/me/50%", null],
    ["file://box/home/me/50%zz", null],
    ["file://box/home/%4", null],
    ["file://box/home/%FF", null],
  ])("%j gives %j", (payload, want) => {
    expect(cwdFromOsc7(payload)).toBe(want);
  });
});
