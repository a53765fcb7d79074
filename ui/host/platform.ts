// Platform flags of the UI and the idle query that depends on them.

import { invoke } from "./index";

/** True for a macOS (or iOS) web view, judged from its platform and user-agent strings. */
export function detectMac(platform: string, userAgent: string): boolean {
  return /mac/i.test(platform) || /Mac|iPad|iPhone|iPod/.test(userAgent);
}

/** True for a Windows web view, judged from its platform string. */
export function detectWindows(platform: string): boolean {
  return /win/i.test(platform);
}

const nav: { platform?: string; userAgent?: string } = typeof navigator === "undefined" ? {} : navigator;

/** Computed once when the script loads; the platform never changes under a running UI. */
export const isMac: boolean = detectMac(nav.platform ?? "", nav.userAgent ?? "");
export const isWindows: boolean = detectWindows(nav.platform ?? "");

/**
 * Whether the shell of a session holds its foreground (no program running in it).
 * Rejects when the host query fails; callers decide what a failure means for them.
 */
export async function isSessionIdle(id: string): Promise<boolean> {
  if (isWindows) return (await invoke<boolean>("pty_idle", { id })) === true;
  return (await invoke<string | null>("pty_busy", { id })) === null;
}
