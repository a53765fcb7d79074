// The command palette: a searchable, keyboard-driven list of commands over the whole window.

import { useEffect, useMemo, useRef, useState, type KeyboardEvent, type MouseEvent } from "react";
import { filterCommands } from "./filterCommands";
import type { PaletteCommand } from "./PaletteCommand";
import { moveSelection } from "./paletteSelection";
import "./palette.css";

export interface CommandPaletteProps {
  commands: readonly PaletteCommand[];
  /** Hides the palette; used by Escape, a press outside the panel and every choice. */
  onClose: () => void;
}

const LIST_ID = "torvo-palette-list";
const rowId = (index: number) => `torvo-palette-row-${index}`;

/** Query and selection start fresh with every mount, so every opening. */
export function CommandPalette({ commands, onClose }: CommandPaletteProps) {
  const [query, setQuery] = useState("");
  const [chosen, setSelected] = useState(0);
  const visible = useMemo(() => filterCommands(commands, query), [commands, query]);
  // The list can shrink under the selection while open (a tab closed by its shell).
  const selected = Math.max(0, Math.min(chosen, visible.length - 1));
  const listRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const row = listRef.current?.querySelector(`[data-idx="${selected}"]`);
    row?.scrollIntoView?.({ block: "nearest" });
  }, [selected]);

  const choose = (command: PaletteCommand | undefined) => {
    if (!command) return;
    onClose();
    command.run();
  };

  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    switch (e.key) {
      case "ArrowDown":
      case "ArrowUp":
        e.preventDefault();
        setSelected(moveSelection(selected, visible.length, e.key as "ArrowDown" | "ArrowUp"));
        break;
      case "Enter":
        e.preventDefault();
        choose(visible[selected]);
        break;
      case "Escape":
        e.preventDefault();
        e.stopPropagation();
        onClose();
        break;
    }
  };

  const onLayerMouseDown = (e: MouseEvent<HTMLDivElement>) => {
    if (e.target === e.currentTarget) onClose();
  };
  // Presses on rows or the panel's frame would otherwise pull the focus out of the input,
  // leaving the arrow keys and Enter without a receiver.
  const keepInputFocus = (e: MouseEvent<HTMLDivElement>) => {
    if (!(e.target instanceof HTMLInputElement)) e.preventDefault();
  };

  return (
    <div className="torvo-palette-layer" onMouseDown={onLayerMouseDown}>
      <div className="torvo-palette torvo-anim-pop torvo-top-edge" role="dialog" aria-label="Command palette" onMouseDown={keepInputFocus}>
        <input
          className="torvo-palette-input"
          type="text"
          placeholder="Type a command…"
          spellCheck={false}
          autoComplete="off"
          autoFocus
          role="combobox"
          aria-expanded="true"
          aria-controls={LIST_ID}
          aria-activedescendant={visible[selected] ? rowId(selected) : undefined}
          value={query}
          onChange={(e) => {
            setQuery(e.target.value);
            setSelected(0);
          }}
          onKeyDown={onKeyDown}
        />
        <div className="torvo-palette-list" id={LIST_ID} role="listbox" ref={listRef}>
          {visible.length === 0 ? (
            <div className="torvo-palette-empty">No matches</div>
          ) : (
            visible.map((command, i) => (
              <div
                key={command.id}
                id={rowId(i)}
                className={i === selected ? "torvo-palette-row torvo-palette-row-selected" : "torvo-palette-row"}
                role="option"
                aria-selected={i === selected}
                data-idx={i}
                onMouseMove={() => i !== selected && setSelected(i)}
                onClick={() => choose(command)}
              >
                <span className="torvo-palette-group">{command.group}</span>
                {command.swatch !== undefined && (
                  <span className="torvo-palette-swatch" style={{ background: command.swatch }} />
                )}
                <span className="torvo-palette-label">{command.label}</span>
                {command.hint !== undefined && <span className="torvo-palette-hint">{command.hint}</span>}
              </div>
            ))
          )}
        </div>
      </div>
    </div>
  );
}
