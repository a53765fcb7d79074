// Builds a pane's element tree once: host, terminal container, effect overlays and find bar.

export interface PaneElements {
  host: HTMLDivElement;
  container: HTMLDivElement;
  vignetteTop: HTMLDivElement;
  vignetteBottom: HTMLDivElement;
  scanlines: HTMLDivElement;
  glow: HTMLDivElement;
  findBar: HTMLDivElement;
  findField: HTMLInputElement;
  findCounter: HTMLSpanElement;
}

function div(style: Partial<CSSStyleDeclaration>): HTMLDivElement {
  const el = document.createElement("div");
  Object.assign(el.style, style);
  return el;
}

const OVERLAY: Partial<CSSStyleDeclaration> = { position: "absolute", pointerEvents: "none", display: "none" };

/** The host's background and the overlays' looks are set by the effects, from the settings. */
export function buildPaneElements(): PaneElements {
  const host = div({ position: "relative", width: "100%", height: "100%", overflow: "hidden" });
  host.className = "torvo-pane";

  // Smooth scrolling moves this container with a composited transform instead of redrawing.
  const container = div({
    position: "absolute",
    top: "0",
    right: "0",
    bottom: "0",
    left: "0",
    willChange: "transform",
    transform: "translate3d(0, 0, 0)",
    backfaceVisibility: "hidden",
  });

  const vignetteTop = div({ ...OVERLAY, left: "0", right: "0", top: "0", height: "64px", zIndex: "5" });
  const vignetteBottom = div({ ...OVERLAY, left: "0", right: "0", bottom: "0", height: "64px", zIndex: "5" });
  const scanlines = div({
    ...OVERLAY,
    inset: "0",
    zIndex: "6",
    mixBlendMode: "multiply",
    background:
      "repeating-linear-gradient(to bottom, rgba(0,0,0,0.18) 0px, rgba(0,0,0,0.18) 1px, transparent 1px, transparent 3px)",
  });
  const glow = div({ ...OVERLAY, inset: "0", zIndex: "4" });

  const findBar = div({
    position: "absolute",
    top: "8px",
    right: "12px",
    zIndex: "10",
    display: "none",
    alignItems: "center",
    gap: "8px",
    padding: "5px 10px",
    borderRadius: "6px",
    background: "rgba(24, 24, 27, 0.92)",
    backdropFilter: "blur(8px)",
    border: "1px solid rgba(63, 63, 70, 0.6)",
    fontFamily: "'Inter', system-ui, sans-serif",
    fontSize: "12px",
    color: "rgb(228, 228, 231)",
    boxShadow: "0 6px 18px rgba(0, 0, 0, 0.35)",
  });
  const findField = document.createElement("input");
  findField.type = "text";
  findField.placeholder = "Find";
  findField.spellcheck = false;
  findField.autocomplete = "off";
  Object.assign(findField.style, {
    background: "transparent",
    border: "none",
    outline: "none",
    color: "inherit",
    font: "inherit",
    fontSize: "12px",
    width: "180px",
    padding: "0",
  });
  const findCounter = document.createElement("span");
  Object.assign(findCounter.style, {
    color: "rgba(161, 161, 170, 0.7)",
    fontSize: "11px",
    minWidth: "38px",
    textAlign: "right",
    fontVariantNumeric: "tabular-nums",
  });
  findBar.append(findField, findCounter);

  host.append(container, vignetteTop, vignetteBottom, scanlines, glow, findBar);
  return { host, container, vignetteTop, vignetteBottom, scanlines, glow, findBar, findField, findCounter };
}
