// One tab of the tab bar: label or rename field, new-output dot, close button and pointer gestures.

import { X } from "lucide-react";
import type { CSSProperties } from "react";
import { useHasNewOutput } from "../workspace/useNewOutput";
import { useTabProgress } from "../workspace/useTabProgress";
import { ProgressBar } from "./ProgressBar";
import type { Tab } from "../workspace/types";
import { TabNameInput } from "./TabNameInput";
import { isMenuKey } from "./tabRowKeys";
import type { TabPointerHandlers } from "./useTabDrag";

export interface TabEntryProps {
  tab: Tab;
  label: string;
  active: boolean;
  dragging: boolean;
  renaming: boolean;
  elementRef: (el: HTMLDivElement | null) => void;
  pointer: TabPointerHandlers;
  onSelect: () => void;
  /** Enter or Space on the focused tab: select it and go back to typing in it. */
  onKeySelect: () => void;
  onRename: () => void;
  /** The committed text, or undefined when renaming was cancelled. */
  onRenameDone: (name: string | undefined) => void;
  onClose: () => void;
  onMenu: (x: number, y: number) => void;
}

export function TabEntry(props: TabEntryProps) {
  const { tab, label, active, pointer } = props;
  const newOutput = useHasNewOutput(tab.id) && !active;
  const progress = useTabProgress(tab.id);
  const style = tab.color ? ({ "--accent": tab.color } as CSSProperties) : undefined;
  return (
    <div
      ref={props.elementRef}
      role="tab"
      aria-selected={active}
      tabIndex={0}
      className="torvo-tab torvo-anim-slide-in"
      data-tab-id={tab.id}
      data-active={active ? "true" : "false"}
      data-dragging={props.dragging ? "true" : undefined}
      data-coloured={tab.color ? "true" : undefined}
      style={style}
      title={label}
      onPointerDown={pointer.onPointerDown}
      onClick={() => {
        if (!pointer.takeClick()) props.onSelect();
      }}
      onDoubleClick={props.onRename}
      onAuxClick={(e) => {
        if (e.button !== 1) return;
        e.preventDefault();
        props.onClose();
      }}
      onContextMenu={(e) => {
        e.preventDefault();
        props.onMenu(e.clientX, e.clientY);
      }}
      onKeyDown={(e) => {
        if (e.target !== e.currentTarget) return;
        if (e.key === "Enter" || e.key === " ") {
          e.preventDefault();
          props.onKeySelect();
        } else if (isMenuKey(e)) {
          // Under the tab, as a right click there would place it.
          e.preventDefault();
          const box = e.currentTarget.getBoundingClientRect();
          props.onMenu(box.left, box.bottom);
        }
      }}
    >
      {active && <span className="torvo-tab-light torvo-top-edge" aria-hidden="true" />}
      {newOutput && <span className="torvo-activity-dot" role="img" aria-label="New output" />}
      <ProgressBar className="torvo-tab-progress" progress={progress} />
      {props.renaming ? (
        <TabNameInput initial={tab.name ?? label} onDone={props.onRenameDone} />
      ) : (
        <span className="torvo-tab-label">{label}</span>
      )}
      <button
        type="button"
        className="torvo-tab-close"
        aria-label="Close tab"
        title="Close tab"
        onClick={(e) => {
          e.stopPropagation();
          props.onClose();
        }}
      >
        <X size={11} strokeWidth={2} />
      </button>
    </div>
  );
}
