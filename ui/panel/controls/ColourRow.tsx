// A colour setting: its text in a field and a swatch with an invisible colour picker over it.

import { Row } from "./Layout";

/** The picker only understands #rrggbb; anything else shows as black there but stays as typed. */
function pickerValue(colour: string): string {
  return /^#[0-9a-f]{6}$/i.test(colour) ? colour : "#000000";
}

export function ColourRow({ label, value, onChange }: { label: string; value: string; onChange: (v: string) => void }) {
  return (
    <Row label={label}>
      <div className="torvo-colour-control">
        <input
          type="text"
          className="torvo-colour-text"
          aria-label={`${label} text`}
          spellCheck={false}
          value={value}
          onChange={(e) => onChange(e.currentTarget.value)}
        />
        <span className="torvo-colour-swatch" style={{ background: value }}>
          <input type="color" aria-label={label} value={pickerValue(value)} onChange={(e) => onChange(e.currentTarget.value)} />
        </span>
      </div>
    </Row>
  );
}
