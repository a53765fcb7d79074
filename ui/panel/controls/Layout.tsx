// The settings view's building blocks: section, card and row.

import type { ReactNode } from "react";

export function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="torvo-panel-section" aria-label={title}>
      <h3 className="torvo-panel-heading">{title}</h3>
      {children}
    </section>
  );
}

export function Card({ children }: { children: ReactNode }) {
  return <div className="torvo-panel-card">{children}</div>;
}

/**
 * A label with an optional explanation on the left and its control on the right; `stacked` puts a
 * wide control (a slider) under the text, which then keeps the row's full width.
 */
export function Row({ label, hint, stacked, children }: { label: string; hint?: string; stacked?: boolean; children?: ReactNode }) {
  return (
    <div className={stacked ? "torvo-panel-row torvo-panel-row-stacked" : "torvo-panel-row"}>
      <div className="torvo-panel-row-text">
        <div className="torvo-panel-row-label">{label}</div>
        {hint && <div className="torvo-panel-row-hint">{hint}</div>}
      </div>
      {children}
    </div>
  );
}
