// The pane's notice that its program has stopped reading what is typed and pasted.

import { NOT_READING } from "./inputQueue";

/** Above the terminal and its effects, below the find bar's level of importance: it only informs. */
const NOTICE_Z = "9";

export class StallNotice {
  private readonly el: HTMLDivElement;

  constructor(host: HTMLElement) {
    const el = document.createElement("div");
    el.className = "torvo-pane-notice";
    el.setAttribute("role", "status");
    el.textContent = NOT_READING;
    Object.assign(el.style, {
      position: "absolute",
      left: "50%",
      bottom: "12px",
      transform: "translateX(-50%)",
      zIndex: NOTICE_Z,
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

  show(shown: boolean): void {
    this.el.style.display = shown ? "block" : "none";
  }

  dispose(): void {
    this.el.remove();
  }
}
