// Switches and tunes a pane's effect overlays (vignettes, scanlines, glow) from the settings.

import { glowStyle, scanlineStyle, textGlowShadow, vignetteGradients } from "./effectStyles";
import type { Settings } from "../../settings/settingsRecord";
import type { PaneElements } from "../paneElements";
import "./textGlow.css";

export type EffectSettings = Pick<Settings, "vignette" | "crt" | "crtIntensity" | "glow" | "glowIntensity">;

type Overlays = Pick<PaneElements, "host" | "vignetteTop" | "vignetteBottom" | "scanlines" | "glow">;

/**
 * How the glow is drawn: "backdrop" filters the rendered terminal under an overlay, which needs
 * a web view that composites on the GPU; "text" gives the glyphs of a renderer that draws text
 * as elements shadows of their own colour, which draws everywhere.
 */
export type GlowLayer = "backdrop" | "text";

/** Only the overlays (and, for the text glow, the glyphs' shadows) change; the terminal's content never does. */
export class PaneEffects {
  private last: EffectSettings | null = null;

  constructor(
    private readonly el: Overlays,
    private readonly glowLayer: GlowLayer = "backdrop",
  ) {}

  /** Host background and vignette colours follow the theme. */
  setBackground(background: string | undefined): void {
    const { top, bottom } = vignetteGradients(background);
    this.el.host.style.background = background || "#0a0a0b";
    this.el.vignetteTop.style.background = top;
    this.el.vignetteBottom.style.background = bottom;
  }

  apply(next: EffectSettings): void {
    const prev = this.last;
    this.last = { ...next };
    if (!prev || prev.vignette !== next.vignette) {
      const display = next.vignette ? "block" : "none";
      this.el.vignetteTop.style.display = display;
      this.el.vignetteBottom.style.display = display;
    }
    if (!prev || prev.crt !== next.crt || prev.crtIntensity !== next.crtIntensity) this.applyScanlines(next);
    if (!prev || prev.glow !== next.glow || prev.glowIntensity !== next.glowIntensity) this.applyGlow(next);
  }

  private applyScanlines({ crt, crtIntensity }: EffectSettings): void {
    const s = this.el.scanlines.style;
    s.display = crt ? "block" : "none";
    // While off, the pattern is left as it is; switching on computes it afresh.
    if (!crt) return;
    const { background, opacity } = scanlineStyle(crtIntensity);
    s.background = background;
    s.opacity = opacity;
  }

  private applyGlow({ glow, glowIntensity }: EffectSettings): void {
    const s = this.el.glow.style as CSSStyleDeclaration & { webkitBackdropFilter: string };
    const on = glow && glowIntensity > 0;
    if (!on || this.glowLayer === "text") {
      s.display = "none";
      s.backdropFilter = "";
      s.webkitBackdropFilter = "";
    }
    if (this.glowLayer === "text") {
      if (on) {
        this.el.host.dataset.glow = "text";
        this.el.host.style.setProperty("--torvo-glow-shadow", textGlowShadow(glowIntensity));
      } else {
        delete this.el.host.dataset.glow;
        this.el.host.style.removeProperty("--torvo-glow-shadow");
      }
      return;
    }
    if (!on) return;
    const { filter, opacity } = glowStyle(glowIntensity);
    s.display = "block";
    s.backdropFilter = filter;
    s.webkitBackdropFilter = filter;
    s.opacity = opacity;
  }
}
