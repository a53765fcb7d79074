// A short message at the foot of a pane, gone after a few seconds: what a pane command could not do.

const SHOWN_MS = 2500;

export class BriefNotice {
  private readonly el: HTMLDivElement;
  private timer: ReturnType<typeof setTimeout> | null = null;

  constructor(host: HTMLElement) {
    const el = document.createElement("div");
    el.className = "torvo-pane-notice torvo-brief-notice";
    el.setAttribute("role", "status");
    Object.assign(el.style, {
      position: "absolute",
      left: "50%",
      bottom: "12px",
      transform: "translateX(-50%)",
      zIndex: "9",
      display: "none",
      padding: "5px 12px",
      borderRadius: "6px",
      background: "#27272aee",
      color: "#e4e4e7",
      font: "12px Inter, sans-serif",
      pointerEvents: "none",
      whiteSpace: "nowrap",
    } satisfies Partial<CSSStyleDeclaration>);
    host.appendChild(el);
    this.el = el;
  }

  show(message: string): void {
    this.el.textContent = message;
    this.el.style.display = "block";
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.timer = null;
      this.el.style.display = "none";
    }, SHOWN_MS);
  }

  dispose(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.el.remove();
  }
}
