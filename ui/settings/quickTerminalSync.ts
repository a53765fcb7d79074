// Passes the two quick-terminal preferences on to the host, which owns the global shortcut.

export type Invoke = (cmd: string, args: Record<string, unknown>) => Promise<unknown>;

/** Sends the pair to the host; a refusal (e.g. the shortcut is taken) is logged and otherwise ignored. */
export function sendQuickTerminal(invoke: Invoke, enabled: boolean, dock: boolean): Promise<void> {
  return invoke("set_quick_terminal", { enabled, dock }).then(
    () => undefined,
    (error: unknown) => {
      console.error("[Torvo] quick terminal:", error);
    },
  );
}
