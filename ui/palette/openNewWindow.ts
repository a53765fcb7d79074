// Asks the host for one more main window; a refusal changes nothing here and is only logged.

import { invoke } from "../host";

export function openNewWindow(): Promise<void> {
  return invoke("new_window").then(
    () => {},
    (e: unknown) => console.warn("[Torvo] new window:", e),
  );
}
