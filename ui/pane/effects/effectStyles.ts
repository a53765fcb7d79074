// The screen effects' numbers: scanline pattern and glow filter from their intensity settings.

/** Intensity settings are whole percents; anything outside 0..100 is held at the edge. */
function fraction(percent: number): number {
  return Math.min(100, Math.max(0, percent)) / 100;
}

export interface ScanlineStyle {
  background: string;
  opacity: string;
}

/**
 * Darker first, then thicker and denser lines as the intensity grows: one dark line of
 * `line` px every `period` px. Numbers are fixed-point renderings of the double values.
 */
export function scanlineStyle(crtIntensity: number): ScanlineStyle {
  const q = fraction(crtIntensity);
  const alpha = (0.05 + 0.62 * q).toFixed(3);
  const line = q > 0.7 ? 2 : 1;
  // Math.round gives 1 from 0.5 on: 4 px below 50%, 3 px from 50%.
  const period = 4 - Math.round(q);
  const dark = `rgba(0,0,0,${alpha})`;
  return {
    background: `repeating-linear-gradient(to bottom, ${dark} 0px, ${dark} ${line}px, transparent ${line}px, transparent ${period}px)`,
    opacity: (0.85 + 0.15 * q).toFixed(2),
  };
}

export interface GlowStyle {
  /** The backdrop filter list, for both the standard and the prefixed property. */
  filter: string;
  opacity: string;
}

/** Blurs, brightens and saturates the rendered terminal behind the overlay: a halo per glyph. */
export function glowStyle(glowIntensity: number): GlowStyle {
  const v = fraction(glowIntensity);
  const blur = (2 + 8 * v).toFixed(2);
  const brightness = (1.5 + 1.6 * v).toFixed(2);
  const contrast = (1.15 + 0.45 * v).toFixed(2);
  const saturate = (1.1 + 0.55 * v).toFixed(2);
  return {
    filter: `blur(${blur}px) brightness(${brightness}) contrast(${contrast}) saturate(${saturate})`,
    opacity: (0.3 + 0.45 * v).toFixed(3),
  };
}

/**
 * The same halo drawn as text shadows in each glyph's own colour, for a renderer that draws
 * text as elements: a tight bright layer and a wide soft one, both growing with the intensity.
 * Backdrop filters draw nothing where the web view composites in software, shadows always draw.
 */
export function textGlowShadow(glowIntensity: number): string {
  const v = fraction(glowIntensity);
  const layer = (radius: number, percent: number) =>
    `0 0 ${radius.toFixed(2)}px color-mix(in srgb, currentColor ${percent.toFixed(0)}%, transparent)`;
  return `${layer(1 + 2 * v, 60 + 40 * v)}, ${layer(2 + 8 * v, 30 + 45 * v)}`;
}

/** The vignettes fade from the theme's background into the terminal. */
export function vignetteGradients(background: string | undefined): { top: string; bottom: string } {
  const b = background || "#0a0a0b";
  return {
    top: `linear-gradient(to bottom, ${b} 0%, transparent 100%)`,
    bottom: `linear-gradient(to top, ${b} 0%, transparent 100%)`,
  };
}
