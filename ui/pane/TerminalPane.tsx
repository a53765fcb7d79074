// One leaf's terminal: renders nothing in place, moves its own element into the leaf's slot.

import { useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import "@xterm/xterm/css/xterm.css";
import "./pane.css";
import "./fonts.css";
import { useSettings } from "../settings/SettingsProvider";
import { fontFamilyStack } from "../settings/fontFamilyStack";
import { useWorkspaceDispatch } from "../workspace/WorkspaceProvider";
import { clearNewOutput, markNewOutput } from "../workspace/newOutputRegistry";
import { setPaneProgress } from "../workspace/progressRegistry";
import { useSlotsRegistry } from "./SlotsProvider";
import { PaneController, type PaneLook, type PaneProps } from "./PaneController";
import { PANE_SETTING_KEYS, paneLook } from "./paneTypes";
import { wheelFontSize } from "./scroll/fontWheel";

export type TerminalPaneProps = PaneProps;

export function TerminalPane(props: TerminalPaneProps) {
  const { settings, theme, update, paneFontFamily } = useSettings();
  const dispatch = useWorkspaceDispatch();
  const registry = useSlotsRegistry();

  const { inlineImages } = settings;
  const fontFamily = fontFamilyStack(paneFontFamily);
  // A new look only when one of the pane's own settings changed, not on every settings change.
  const paneValues = PANE_SETTING_KEYS.map((key) => settings[key]);
  const look = useMemo<PaneLook>(() => paneLook(settings, fontFamily, theme), [fontFamily, theme, ...paneValues]);

  // The element tree is built on the first render and never rebuilt.
  const [pane] = useState(
    () =>
      new PaneController(props, look, {
        dispatch,
        markNewOutput,
        clearNewOutput,
        setProgress: setPaneProgress,
        changeFontSize: (steps) =>
          update((old) => {
            const size = wheelFontSize(old.fontSize, steps);
            return size === old.fontSize ? {} : { fontSize: size };
          }),
      }),
  );

  useLayoutEffect(() => registry.subscribe(props.leafId, (slot) => pane.place(slot)), [props.leafId, registry, pane]);

  // Before the first paint, right after the element has its slot: the window's first frame
  // already holds the terminal, and its session is asked for a frame earlier.
  useLayoutEffect(() => {
    pane.start();
    return () => pane.dispose();
  }, [pane]);

  useLayoutEffect(() => pane.setInlineImages(inlineImages), [pane, inlineImages]);

  const { tabId, leafId, shellId, cwd, focused, tabActive, onFocus } = props;
  // A hidden tab takes the settings when it is shown (before its activation fit), so a change
  // costs the shown panes only, however many tabs are open.
  useLayoutEffect(() => {
    if (tabActive) pane.setLook(look);
  }, [pane, look, tabActive]);

  const mounted = useRef(false);
  useEffect(() => {
    pane.update({ tabId, leafId, shellId, cwd, focused, tabActive, onFocus }, !mounted.current);
    mounted.current = true;
  }, [pane, tabId, leafId, shellId, cwd, focused, tabActive, onFocus]);

  return null;
}
