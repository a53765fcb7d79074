// Passes the two quick-terminal preferences on to the host, which owns the global shortcut.

export type Invoke = (cmd: string, args: Record<string, unknown>) => Promise<unknown>;

/**
 * Sends the pair to the host. A refusal (e.g. another process holds the key) is logged and given
 * to `refused`, so the user learns why the key does nothing.
 */
export function sendQuickTerminal(
  invoke: Invoke,
  enabled: boolean,
  dock: boolean,
  refused?: (error: string) => void,
): Promise<void> {
  return invoke("set_quick_terminal", { enabled, dock }).then(
    () => undefined,
    (error: unknown) => {
      console.error("[Torvo] quick terminal:", error);
      refused?.(error instanceof Error ? error.message : String(error));
    },
  );
}
