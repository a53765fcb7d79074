// Programs' progress per pane, read per tab: the tab bar and the title bar draw it, the panes write it.

import type { Progress } from "../pane/progress/programProgress";

type Listener = () => void;

interface Entry {
  tabId: string;
  progress: Progress;
  /** When it was set, in report order: a tab shows the pane that reported last. */
  order: number;
}

export class ProgressRegistry {
  private readonly entries = new Map<string, Entry>();
  private readonly listeners = new Set<Listener>();
  private order = 0;

  /** A pane's progress; null ends it (also when the pane goes). */
  set(tabId: string, leafId: string, progress: Progress | null): void {
    if (progress === null) {
      if (!this.entries.delete(leafId)) return;
    } else {
      this.entries.set(leafId, { tabId, progress, order: ++this.order });
    }
    for (const listener of [...this.listeners]) listener();
  }

  /** The progress of the tab's pane that reported last; the same object until it changes. */
  forTab(tabId: string): Progress | null {
    let latest: Entry | null = null;
    for (const entry of this.entries.values()) {
      if (entry.tabId === tabId && (!latest || entry.order > latest.order)) latest = entry;
    }
    return latest?.progress ?? null;
  }

  subscribe(listener: Listener): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  }
}

/** The document's one registry. */
export const progressRegistry = new ProgressRegistry();

export function setPaneProgress(tabId: string, leafId: string, progress: Progress | null): void {
  progressRegistry.set(tabId, leafId, progress);
}
