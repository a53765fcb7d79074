// An on/off switch: a pill in the accent colour when on.

export function Switch({ label, checked, onChange }: { label: string; checked: boolean; onChange: (on: boolean) => void }) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={checked}
      aria-label={label}
      className="torvo-switch"
      onClick={() => onChange(!checked)}
    >
      <span className="torvo-switch-knob" />
    </button>
  );
}
