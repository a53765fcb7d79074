// The shell the new-tab button opens and the picker marks "default".

import type { ShellInfo } from "../workspace/types";

/** The chosen default when it is still detected, else the first detected shell; none without shells. */
export function effectiveDefaultShell(defaultShellId: string, shells: readonly ShellInfo[]): string | undefined {
  if (defaultShellId && shells.some((s) => s.id === defaultShellId)) return defaultShellId;
  return shells[0]?.id;
}
