// A colour button that opens an in-page picker: saturation and value field, hue bar and hex field.

import { useRef, useState, type CSSProperties, type PointerEvent, type ReactNode, type RefObject } from "react";
import { usePopupDismiss } from "../../frame/usePopupDismiss";
import { hexToHsv, hsvToHex, isHexColour, type Hsv } from "../colourMath";

export interface ColourButtonProps {
  label: string;
  value: string;
  onChange: (hex: string) => void;
  className: string;
  /** Which edge of the button the picker lines up with: the panel's right side wants "end". */
  align?: "start" | "end";
  children?: ReactNode;
}

export function ColourButton({ label, value, onChange, className, align = "end", children }: ColourButtonProps) {
  const [open, setOpen] = useState(false);
  const button = useRef<HTMLButtonElement>(null);
  return (
    <span className="torvo-colour-anchor">
      <button
        type="button"
        ref={button}
        className={className}
        aria-label={label}
        aria-haspopup="dialog"
        aria-expanded={open}
        style={children ? undefined : { background: value }}
        onClick={() => setOpen((o) => !o)}
      >
        {children}
      </button>
      {open && <ColourPicker label={label} value={value} align={align} onChange={onChange} anchor={button} onClose={() => setOpen(false)} />}
    </span>
  );
}

function ColourPicker(props: { label: string; value: string; align: "start" | "end"; onChange: (hex: string) => void; anchor: RefObject<HTMLButtonElement | null>; onClose: () => void }) {
  const panel = useRef<HTMLDivElement>(null);
  usePopupDismiss(panel, props.onClose, props.anchor);
  // Hue and saturation survive a trip through black or grey, which the hex alone forgets.
  const [hsv, setHsv] = useState<Hsv>(() => hexToHsv(props.value) ?? { h: 0, s: 0, v: 0 });
  const [text, setText] = useState(props.value);
  const field = useRef<HTMLDivElement>(null);

  const pick = (next: Hsv) => {
    setHsv(next);
    const hex = hsvToHex(next);
    setText(hex);
    props.onChange(hex);
  };
  const fromPointer = (e: PointerEvent<HTMLDivElement>) => {
    const r = field.current?.getBoundingClientRect();
    if (!r || r.width === 0 || r.height === 0) return;
    const clamp = (x: number) => Math.min(1, Math.max(0, x));
    pick({ h: hsv.h, s: clamp((e.clientX - r.left) / r.width), v: clamp(1 - (e.clientY - r.top) / r.height) });
  };

  const fieldStyle = { "--torvo-picker-hue": `hsl(${hsv.h} 100% 50%)` } as CSSProperties;
  const marker = { left: `${hsv.s * 100}%`, top: `${(1 - hsv.v) * 100}%` };
  return (
    <div ref={panel} className="torvo-colour-picker torvo-anim-pop" data-align={props.align} role="dialog" aria-label={`${props.label} picker`}>
      <div
        ref={field}
        className="torvo-picker-field"
        style={fieldStyle}
        aria-label="Saturation and brightness"
        onPointerDown={(e) => {
          e.currentTarget.setPointerCapture(e.pointerId);
          fromPointer(e);
        }}
        onPointerMove={(e) => {
          if (e.buttons & 1) fromPointer(e);
        }}
      >
        <span className="torvo-picker-marker" style={marker} />
      </div>
      <input
        type="range"
        className="torvo-picker-hue"
        aria-label="Hue"
        min={0}
        max={359}
        value={Math.round(hsv.h)}
        onChange={(e) => pick({ ...hsv, h: Number(e.currentTarget.value) })}
      />
      <div className="torvo-picker-row">
        <span className="torvo-picker-preview" style={{ background: isHexColour(text) ? text : props.value }} />
        <input
          type="text"
          className="torvo-colour-text"
          aria-label={`${props.label} hex`}
          spellCheck={false}
          value={text}
          onChange={(e) => {
            const typed = e.currentTarget.value;
            setText(typed);
            const next = hexToHsv(typed);
            if (next) {
              setHsv(next);
              props.onChange(typed);
            }
          }}
        />
      </div>
    </div>
  );
}
