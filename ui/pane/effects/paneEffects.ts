// Switches and tunes a pane's effect overlays (vignettes, scanlines, glow) from the settings.

import { glowStyle, scanlineStyle, vignetteGradients } from "./effectStyles";
import type { PaneElements } from "../paneElements";

export interface EffectSettings {
  vignette: boolean;
  crt: boolean;
  crtIntensity: number;
  glow: boolean;
  glowIntensity: number;
}

type Overlays = Pick<PaneElements, "host" | "vignetteTop" | "vignetteBottom" | "scanlines" | "glow">;

/** Only the overlays change; the terminal under them is never touched. */
export class PaneEffects {
  private last: EffectSettings | null = null;

  constructor(private readonly el: Overlays) {}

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
    if (!glow || !(glowIntensity > 0)) {
      s.display = "none";
      s.backdropFilter = "";
      s.webkitBackdropFilter = "";
      return;
    }
    const { filter, opacity } = glowStyle(glowIntensity);
    s.display = "block";
    s.backdropFilter = filter;
    s.webkitBackdropFilter = filter;
    s.opacity = opacity;
  }
}
