// A choice from a list, drawn in the page in the panel's dark style (the system's own list is light).

import { Check, ChevronDown } from "lucide-react";
import { useRef, useState, type KeyboardEvent, type RefObject } from "react";
import { usePopupDismiss } from "../../frame/usePopupDismiss";

export interface DropdownOption {
  value: string;
  label: string;
}

export interface DropdownProps {
  label: string;
  value: string;
  options: readonly DropdownOption[];
  disabled?: boolean;
  wide?: boolean;
  onChange: (value: string) => void;
}

export function Dropdown({ label, value, options, disabled, wide, onChange }: DropdownProps) {
  const [open, setOpen] = useState(false);
  const [highlight, setHighlight] = useState(0);
  const button = useRef<HTMLButtonElement>(null);
  const current = options.find((o) => o.value === value);

  const show = () => {
    setHighlight(Math.max(0, options.findIndex((o) => o.value === value)));
    setOpen(true);
  };
  const choose = (v: string) => {
    setOpen(false);
    if (v !== value) onChange(v);
    button.current?.focus();
  };
  const onKeyDown = (e: KeyboardEvent) => {
    if (!open) {
      if (e.key === "ArrowDown" || e.key === "ArrowUp") {
        e.preventDefault();
        show();
      }
      return;
    }
    if (e.key === "ArrowDown" || e.key === "ArrowUp") {
      e.preventDefault();
      const step = e.key === "ArrowDown" ? 1 : -1;
      setHighlight((h) => Math.min(options.length - 1, Math.max(0, h + step)));
    } else if (e.key === "Enter" || e.key === " ") {
      e.preventDefault();
      const o = options[highlight];
      if (o) choose(o.value);
    }
  };

  return (
    <div className={wide ? "torvo-dropdown torvo-panel-select-wide" : "torvo-dropdown"}>
      <button
        type="button"
        ref={button}
        className={wide ? "torvo-panel-select torvo-dropdown-button torvo-panel-select-wide" : "torvo-panel-select torvo-dropdown-button"}
        aria-label={label}
        aria-haspopup="listbox"
        aria-expanded={open}
        disabled={disabled}
        onClick={() => (open ? setOpen(false) : show())}
        onKeyDown={onKeyDown}
      >
        <span className="torvo-dropdown-value">{current?.label ?? value}</span>
        <ChevronDown size={12} strokeWidth={1.75} aria-hidden="true" />
      </button>
      {open && (
        <DropdownList label={label} options={options} value={value} highlight={highlight} anchor={button} onHighlight={setHighlight} onChoose={choose} onClose={() => setOpen(false)} />
      )}
    </div>
  );
}

function DropdownList(props: {
  label: string;
  options: readonly DropdownOption[];
  value: string;
  highlight: number;
  anchor: RefObject<HTMLButtonElement | null>;
  onHighlight: (i: number) => void;
  onChoose: (value: string) => void;
  onClose: () => void;
}) {
  const list = useRef<HTMLUListElement>(null);
  usePopupDismiss(list, props.onClose, props.anchor);
  return (
    <ul ref={list} className="torvo-dropdown-list torvo-anim-pop" role="listbox" aria-label={props.label}>
      {props.options.map((o, i) => (
        <li
          key={o.value}
          role="option"
          aria-selected={o.value === props.value}
          data-highlighted={i === props.highlight ? "true" : undefined}
          data-value={o.value}
          className="torvo-dropdown-option"
          onMouseEnter={() => props.onHighlight(i)}
          onClick={() => props.onChoose(o.value)}
        >
          <span>{o.label}</span>
          {o.value === props.value && <Check size={12} strokeWidth={2} aria-hidden="true" />}
        </li>
      ))}
    </ul>
  );
}
