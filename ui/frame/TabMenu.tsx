// The tab's context menu: colours, default colour, rename, automatic name and close.

import { useRef } from "react";
import { createPortal } from "react-dom";
import { TAB_COLOURS } from "../workspace/tabColours";
import type { Tab } from "../workspace/types";
import { useMenuKeys } from "./useMenuKeys";
import { usePopupDismiss } from "./usePopupDismiss";

export interface TabMenuProps {
  tab: Tab;
  x: number;
  y: number;
  onClose: () => void;
  onColour: (color: string | undefined) => void;
  onRename: () => void;
  onAutomaticName: () => void;
  onCloseTab: () => void;
}

export function TabMenu({ tab, x, y, onClose, onColour, onRename, onAutomaticName, onCloseTab }: TabMenuProps) {
  const panel = useRef<HTMLDivElement>(null);
  usePopupDismiss(panel, onClose);
  useMenuKeys(panel);
  const then = (action: () => void) => () => {
    onClose();
    action();
  };
  return createPortal(
    <div ref={panel} className="torvo-popup torvo-tab-menu torvo-anim-pop" role="menu" aria-label="Tab menu" style={{ left: x, top: y }}>
      <div className="torvo-popup-heading">Tab colour</div>
      <div className="torvo-tab-swatches">
        {TAB_COLOURS.map((c) => (
          <button
            key={c.value}
            type="button"
            role="menuitemradio"
            aria-checked={tab.color === c.value}
            aria-label={c.name}
            title={c.name}
            className="torvo-swatch torvo-tab-swatch"
            data-current={tab.color === c.value ? "true" : undefined}
            style={{ background: c.value }}
            onClick={then(() => onColour(c.value))}
          />
        ))}
      </div>
      <button type="button" role="menuitem" className="torvo-popup-item" disabled={!tab.color} onClick={then(() => onColour(undefined))}>
        Default colour
      </button>
      <div className="torvo-popup-divider" role="separator" />
      <button type="button" role="menuitem" className="torvo-popup-item" onClick={then(onRename)}>
        Rename tab
      </button>
      {tab.name !== undefined && (
        <button type="button" role="menuitem" className="torvo-popup-item" onClick={then(onAutomaticName)}>
          Use automatic name
        </button>
      )}
      <div className="torvo-popup-divider" role="separator" />
      <button type="button" role="menuitem" className="torvo-popup-item torvo-popup-danger" onClick={then(onCloseTab)}>
        Close tab
      </button>
    </div>,
    document.body,
  );
}
