import { describe, expect, it } from "vitest";
import { glowStyle, scanlineStyle, textGlowShadow, vignetteGradients } from "./effectStyles";

describe("scanlineStyle", () => {
  it.each<[number, string, number, number, string]>([
    [1, "0.056", 1, 4, "0.85"],
    [45, "0.329", 1, 4, "0.92"],
    [49, "0.354", 1, 4, "0.92"],
    [50, "0.360", 1, 3, "0.92"],
    [70, "0.484", 1, 3, "0.95"],
    [71, "0.490", 2, 3, "0.96"],
    [100, "0.670", 2, 3, "1.00"],
    [0, "0.050", 1, 4, "0.85"],
    // out of range is held at the edge
    [250, "0.670", 2, 3, "1.00"],
    [-5, "0.050", 1, 4, "0.85"],
  ])("intensity %i: alpha %s, line %ipx every %ipx, opacity %s", (intensity, a, l, p, opacity) => {
    const dark = `rgba(0,0,0,${a})`;
    expect(scanlineStyle(intensity)).toEqual({
      background: `repeating-linear-gradient(to bottom, ${dark} 0px, ${dark} ${l}px, transparent ${l}px, transparent ${p}px)`,
      opacity,
    });
  });
});

describe("glowStyle", () => {
  it.each<[number, string, string, string, string, string]>([
    [1, "2.08px", "1.52", "1.15", "1.11", "0.304"],
    // 0.3 + 0.45 * 0.55 lies just below 0.5475 in binary
    [55, "6.40px", "2.38", "1.40", "1.40", "0.547"],
    [100, "10.00px", "3.10", "1.60", "1.65", "0.750"],
    [120, "10.00px", "3.10", "1.60", "1.65", "0.750"],
  ])("intensity %i: blur %s brightness %s contrast %s saturate %s opacity %s", (intensity, blur, br, co, sa, opacity) => {
    expect(glowStyle(intensity)).toEqual({
      filter: `blur(${blur}) brightness(${br}) contrast(${co}) saturate(${sa})`,
      opacity,
    });
  });
});

describe("textGlowShadow", () => {
  const mix = (p: number) => `color-mix(in srgb, currentColor ${p}%, transparent)`;
  it.each<[number, string]>([
    [1, `0 0 1.02px ${mix(60)}, 0 0 2.08px ${mix(30)}`],
    [55, `0 0 2.10px ${mix(82)}, 0 0 6.40px ${mix(55)}`],
    [100, `0 0 3.00px ${mix(100)}, 0 0 10.00px ${mix(75)}`],
    [180, `0 0 3.00px ${mix(100)}, 0 0 10.00px ${mix(75)}`],
  ])("intensity %i", (intensity, want) => {
    expect(textGlowShadow(intensity)).toBe(want);
  });
});

describe("vignetteGradients", () => {
  it("fades from the theme background, or the default dark one", () => {
    expect(vignetteGradients("#123456")).toEqual({
      top: "linear-gradient(to bottom, #123456 0%, transparent 100%)",
      bottom: "linear-gradient(to top, #123456 0%, transparent 100%)",
    });
    expect(vignetteGradients(undefined).top).toBe("linear-gradient(to bottom, #0a0a0b 0%, transparent 100%)");
    expect(vignetteGradients("").bottom).toBe("linear-gradient(to top, #0a0a0b 0%, transparent 100%)");
  });
});
