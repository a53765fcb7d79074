// Talks to the host's shared settings record: reads it at start, hands over each change, takes
// other processes' changes when asked, and reports (once) when changes cannot be kept.

import type { Settings } from "./settingsRecord";
import { parseSettings, SETTINGS_KEY, type KeyValueStore } from "./settingsStorage";
import { adoptShared, isEmpty, settingsAtStart, WRITTEN_KEY, type SettingsChanges, type StartSettings } from "./sharedSettings";

export type Invoke = (cmd: string, args: Record<string, unknown>) => Promise<unknown>;

interface LoadAnswer {
  text: string | null;
  error: string | null;
}

export interface SettingsAtStart extends StartSettings {
  /** Why changes cannot be saved, when the host already knows at start. */
  error: string | null;
}

/** The document's session storage, or none when the web view refuses access to it. */
export function sessionStore(): KeyValueStore | null {
  try {
    return window.sessionStorage;
  } catch {
    return null;
  }
}

function read(store: KeyValueStore | null, key: string): string | null {
  try {
    return store ? store.getItem(key) : null;
  } catch {
    return null;
  }
}

async function loadShared(invoke: Invoke): Promise<LoadAnswer | null> {
  try {
    const answer = (await invoke("settings_load", {})) as LoadAnswer | null;
    return answer && typeof answer === "object" ? answer : null;
  } catch (e) {
    console.error("[Torvo] settings:", e);
    return null;
  }
}

/** The settings to start with; without an answer from the host, this process's copy alone. */
export async function loadSettingsAtStart(invoke: Invoke, local: KeyValueStore | null, session: KeyValueStore | null): Promise<SettingsAtStart> {
  const localText = read(local, SETTINGS_KEY);
  const answer = await loadShared(invoke);
  if (answer === null) return { settings: parseSettings(localText), changes: {}, error: null };
  const start = settingsAtStart(localText, read(session, WRITTEN_KEY), typeof answer.text === "string" ? answer.text : null);
  return { ...start, error: typeof answer.error === "string" ? answer.error : null };
}

export class SettingsSync {
  private reported = false;

  /** `synced`: the record last known to be at the host. */
  constructor(
    private readonly invoke: Invoke,
    private readonly onError: (message: string) => void,
    private synced: Settings,
    private readonly session: KeyValueStore | null = null,
  ) {}

  /** Reports a reason changes cannot be kept, once per document: every later save fails alike. */
  report(message: string): void {
    if (this.reported) return;
    this.reported = true;
    this.onError(message);
  }

  /** Notes the copy's text as this page wrote it, to tell a later edit behind its back. */
  wrote(text: string): void {
    try {
      this.session?.setItem(WRITTEN_KEY, text);
    } catch {
      // Without it an edit behind the page's back is simply not noticed.
    }
  }

  /** Hands `changes` over; once the host has them, `record` is what it holds. */
  save(changes: SettingsChanges, record: Settings): void {
    if (isEmpty(changes)) return;
    this.invoke("settings_save", { changes: JSON.stringify(changes) }).then(
      () => (this.synced = record),
      (e: unknown) => this.report(typeof e === "string" ? e : e instanceof Error ? e.message : String(e)),
    );
  }

  /** `current` with the settings other processes changed since the record last known at the host. */
  async refresh(current: () => Settings): Promise<Settings | null> {
    const answer = await loadShared(this.invoke);
    if (answer === null || typeof answer.text !== "string") return null;
    const now = current();
    const next = adoptShared(now, this.synced, answer.text);
    return next === now ? null : next;
  }

  /** A record taken from elsewhere is at the host already. */
  confirmed(record: Settings): void {
    this.synced = record;
  }
}
