// Pure pieces of the settings panel: value formats, slider fill, the default-shell choices.

import type { ShellInfo } from "../workspace/types";

/** Where the thumb sits along the track, 0..1; 0 for a range that has no width. */
export function sliderFill(value: number, min: number, max: number): number {
  return max > min ? (value - min) / (max - min) : 0;
}

/** Scrollback lines as the panel shows them: 10000 is "10k"; below a thousand as they are. */
export function formatScrollback(lines: number): string {
  return lines < 1000 ? String(lines) : `${Math.round(lines / 1000)}k`;
}

export interface ShellOption {
  value: string;
  label: string;
}

/** The default-shell box: automatic first, the detected shells, and a stored choice that is gone. */
export function defaultShellOptions(shells: readonly ShellInfo[], defaultShellId: string): ShellOption[] {
  const options: ShellOption[] = [{ value: "", label: shells.length === 0 ? "Detecting..." : `Auto (${shells[0].name})` }];
  for (const s of shells) options.push({ value: s.id, label: s.name });
  if (defaultShellId !== "" && !shells.some((s) => s.id === defaultShellId)) {
    options.push({ value: defaultShellId, label: `${defaultShellId} (unavailable)` });
  }
  return options;
}
