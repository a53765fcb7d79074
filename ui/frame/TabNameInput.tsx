// The rename field inside a tab: Enter or leaving commits, Escape cancels; only the first counts.

import { useEffect, useRef } from "react";

export function TabNameInput({ initial, onDone }: { initial: string; onDone: (name: string | undefined) => void }) {
  const input = useRef<HTMLInputElement>(null);
  const finished = useRef(false);
  const finish = (name: string | undefined) => {
    if (finished.current) return;
    finished.current = true;
    onDone(name);
  };

  useEffect(() => {
    input.current?.focus();
    input.current?.select();
  }, []);

  const stop = (e: { stopPropagation(): void }) => e.stopPropagation();
  return (
    <input
      ref={input}
      className="torvo-tab-name-input"
      aria-label="Tab name"
      defaultValue={initial}
      maxLength={60}
      spellCheck={false}
      autoComplete="off"
      onKeyDown={(e) => {
        e.stopPropagation();
        if (e.key === "Enter") {
          e.preventDefault();
          finish(e.currentTarget.value);
        } else if (e.key === "Escape") {
          e.preventDefault();
          finish(undefined);
        }
      }}
      onBlur={(e) => finish(e.currentTarget.value)}
      onPointerDown={stop}
      onMouseDown={stop}
      onClick={stop}
      onDoubleClick={stop}
    />
  );
}
