// What a pane is given: its place in the layout, its look, and the application services it calls.

import type { ITheme } from "@xterm/xterm";
import type { Settings } from "../settings/settingsRecord";
import type { EffectSettings } from "./effects/paneEffects";
import type { Progress } from "./progress/programProgress";

export interface PaneProps {
  tabId: string;
  leafId: string;
  shellId?: string;
  cwd?: string;
  /** The running session to take over after the page was started again. */
  attachId?: string;
  focused: boolean;
  tabActive: boolean;
  onFocus: () => void;
}

/** The settings a pane draws and behaves with: a change of any of them reaches its live widget. */
export const PANE_SETTING_KEYS = [
  "fontSize",
  "cursorStyle",
  "cursorBlink",
  "scrollback",
  "saveAltScreenToScrollback",
  "copyOnSelect",
  "rightClickPaste",
  "confirmMultiLinePaste",
  "programClipboard",
  "keyboardProtocol",
  "inlineImages",
  "programNotifications",
  "longCommandNotify",
  "longCommandSeconds",
  "fontLigatures",
  "vignette",
  "crt",
  "crtIntensity",
  "glow",
  "glowIntensity",
] as const satisfies readonly (keyof Settings)[];

/** A pane's settings, with `fontFamily` as the full CSS font stack and the resolved theme. */
export type PaneLook = EffectSettings & Pick<Settings, (typeof PANE_SETTING_KEYS)[number]> & { fontFamily: string; theme: ITheme };

/** The pane's look from the settings, its font stack and its theme. */
export function paneLook(settings: Settings, fontFamily: string, theme: ITheme): PaneLook {
  const look = { fontFamily, theme } as PaneLook;
  for (const key of PANE_SETTING_KEYS) (look as Record<string, unknown>)[key] = settings[key];
  return look;
}

export type PaneAction =
  | { type: "SET_PTY"; tabId: string; leafId: string; ptyId: string }
  | { type: "CLOSE_PANE"; tabId: string; leafId: string }
  | { type: "SET_CWD"; tabId: string; leafId: string; cwd: string }
  | { type: "SET_LEAF_TITLE"; tabId: string; leafId: string; title: string };

export interface PaneServices {
  dispatch(action: PaneAction): void;
  markNewOutput(tabId: string): void;
  clearNewOutput(tabId: string): void;
  /** The progress a program in the pane reports; null ends it. */
  setProgress(tabId: string, leafId: string, progress: Progress | null): void;
  /** Changes the font-size setting by `steps` (negative = larger), within its limits. */
  changeFontSize(steps: number): void;
}
