// The empty place in the split layout where a leaf's terminal is shown.

import { useLayoutEffect, useRef } from "react";
import { useSlotsRegistry } from "./SlotsProvider";

export function LeafSlot({ leafId, glow = false }: { leafId: string; glow?: boolean }) {
  const registry = useSlotsRegistry();
  const ref = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    registry.register(leafId, ref.current);
    return () => registry.register(leafId, null);
  }, [leafId, registry]);
  return (
    <div ref={ref} className="torvo-leaf-slot" data-leaf-slot={leafId}>
      <div className="torvo-pane-focus" style={{ opacity: glow ? 1 : 0 }} />
    </div>
  );
}
