// Zen mode's own pieces: the invisible drag strip along the top edge and the toast that says how to leave.

import { useEffect, useState } from "react";
import { DRAG_REGION_ATTRIBUTE } from "../host/dragRegions";

/** How long the toast stays after zen mode turns on. */
export const ZEN_HINT_MS = 3200;

/** Whether the toast shows: on at start and whenever zen mode turns on, off at once when it turns off. */
export function useZenHint(zenMode: boolean): boolean {
  const [visible, setVisible] = useState(zenMode);
  useEffect(() => {
    setVisible(zenMode);
    if (!zenMode) return;
    const timer = setTimeout(() => setVisible(false), ZEN_HINT_MS);
    return () => clearTimeout(timer);
  }, [zenMode]);
  return visible;
}

export function ZenStrip() {
  return <div className="torvo-zen-strip" {...{ [DRAG_REGION_ATTRIBUTE]: "" }} title="Drag to move (Ctrl+Shift+Z to exit zen)" />;
}

export function ZenToast() {
  return (
    <div className="torvo-zen-toast torvo-anim-pop" role="status">
      Zen mode — <kbd className="torvo-key-chip">Ctrl + Shift + Z</kbd> to exit
    </div>
  );
}
