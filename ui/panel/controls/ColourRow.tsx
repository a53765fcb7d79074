// A colour setting: its text in a field and a swatch that opens the in-page colour picker.

import { ColourButton } from "./ColourPicker";
import { Row } from "./Layout";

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
        <ColourButton label={label} value={value} onChange={onChange} className="torvo-colour-swatch" />
      </div>
    </Row>
  );
}
