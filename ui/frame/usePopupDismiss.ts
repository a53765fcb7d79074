// Closes a floating menu on a press outside it, on Escape (taken before anyone else) and on a window resize.

import { useLayoutEffect, useRef, type RefObject } from "react";

export function usePopupDismiss(
  popup: RefObject<HTMLElement | null>,
  onClose: () => void,
  alsoInside?: RefObject<HTMLElement | null>,
): void {
  const close = useRef(onClose);
  close.current = onClose;
  // Installed with the menu's commit, so an Escape pressed as it appears already closes it.
  useLayoutEffect(() => {
    const inside = (target: EventTarget | null) =>
      target instanceof Node && (popup.current?.contains(target) || alsoInside?.current?.contains(target));
    const onPress = (e: MouseEvent) => {
      if (!inside(e.target)) close.current();
    };
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== "Escape") return;
      e.preventDefault();
      e.stopPropagation();
      close.current();
    };
    const onResize = () => close.current();
    document.addEventListener("mousedown", onPress, true);
    window.addEventListener("keydown", onKey, true);
    window.addEventListener("resize", onResize);
    return () => {
      document.removeEventListener("mousedown", onPress, true);
      window.removeEventListener("keydown", onKey, true);
      window.removeEventListener("resize", onResize);
    };
  }, [popup, alsoInside]);
}
