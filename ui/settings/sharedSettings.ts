// Merging this document's settings with the record all Torvo processes share at the host.
//
// The web view's local storage is one copy per process that is written back whole, so it cannot
// be what several processes agree on: the host keeps a shared file that takes changes setting by
// setting, and that file is what a new process starts from. Local storage stays this process's
// copy (how windows of one process see each other's changes at once, and what an older Torvo
// left behind, handed over whole on the first start that finds no shared file). A copy edited
// behind the page's back within this session is noticed against what the page itself last wrote,
// kept per session because another process's copy may replace ours at any time.

import { defaultSettings, type Settings } from "./settingsRecord";
import { parseSettings } from "./settingsStorage";

/** Session-storage key of the copy's text as this page last wrote it. */
export const WRITTEN_KEY = "torvo.settings.written";

export type SettingsChanges = Partial<Settings>;

const FIELDS = Object.keys(defaultSettings()) as (keyof Settings)[];

const same = (a: unknown, b: unknown) => JSON.stringify(a) === JSON.stringify(b);

/** The fields of `next` that differ from `previous`. */
export function changedFields(previous: Settings, next: Settings): SettingsChanges {
  const changes: Record<string, unknown> = {};
  for (const field of FIELDS) if (!same(previous[field], next[field])) changes[field] = next[field];
  return changes as SettingsChanges;
}

export const isEmpty = (changes: SettingsChanges) => Object.keys(changes).length === 0;

export interface StartSettings {
  settings: Settings;
  /** What the shared file still lacks or holds damaged: sent to the host at once. */
  changes: SettingsChanges;
}

/**
 * The record to start with, from the local copy's stored text, the text this session last wrote
 * there (null in a new process) and the shared file's text (null when the host has none yet).
 */
export function settingsAtStart(localText: string | null, writtenText: string | null, sharedText: string | null): StartSettings {
  const local = parseSettings(localText);
  if (sharedText === null) return { settings: local, changes: { ...local } };
  const edited = writtenText !== null && writtenText !== localText ? changedFields(parseSettings(writtenText), local) : {};
  const settings = { ...parseSettings(sharedText), ...edited };
  return { settings, changes: changedFields(rawRecord(sharedText), settings) };
}

/** The stored object as it is (unrepaired), so damaged or missing fields count as changes. */
function rawRecord(text: string): Settings {
  try {
    const value: unknown = JSON.parse(text);
    if (typeof value === "object" && value !== null && !Array.isArray(value)) return value as Settings;
  } catch {
    // Unreadable: every field counts as changed.
  }
  return {} as Settings;
}

/**
 * Settings changed elsewhere since `synced` (the record last known to be at the host), adopted
 * into `current` unless this document changed the same setting too (its change is on its way to
 * the host and is the later one).
 */
export function adoptShared(current: Settings, synced: Settings, sharedText: string | null): Settings {
  if (sharedText === null) return current;
  const shared = parseSettings(sharedText);
  let next: Settings | null = null;
  for (const field of FIELDS) {
    if (same(current[field], synced[field]) && !same(shared[field], synced[field])) {
      next ??= { ...current };
      (next as Record<keyof Settings, unknown>)[field] = shared[field];
    }
  }
  return next ?? current;
}
