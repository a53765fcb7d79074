// A range input with its value box; the fill variable lets the style sheet draw the track up to the thumb.

import type { CSSProperties } from "react";
import { sliderFill } from "../panelText";

export interface SliderProps {
  label: string;
  min: number;
  max: number;
  step: number;
  value: number;
  format: (value: number) => string;
  onChange: (value: number) => void;
}

export function Slider({ label, min, max, step, value, format, onChange }: SliderProps) {
  const style = { "--torvo-slider-fill": String(sliderFill(value, min, max)) } as CSSProperties;
  return (
    <div className="torvo-slider-box">
      <input
        type="range"
        className="torvo-slider"
        aria-label={label}
        min={min}
        max={max}
        step={step}
        value={value}
        style={style}
        onChange={(e) => onChange(Number(e.currentTarget.value))}
      />
      <span className="torvo-slider-value">{format(value)}</span>
    </div>
  );
}
