// Tabs that received output while hidden: a set, a version that moves only on membership changes, listeners.

export type Listener = () => void;

export class NewOutputRegistry {
  private readonly ids = new Set<string>();
  private readonly listeners = new Set<Listener>();
  private currentVersion = 0;

  /** Called per output chunk of a hidden tab, so a repeat costs one set lookup and no notification. */
  mark(tabId: string): void {
    if (this.ids.has(tabId)) return;
    this.ids.add(tabId);
    this.changed();
  }

  clear(tabId: string): void {
    if (this.ids.delete(tabId)) this.changed();
  }

  /** Drops the marks of tabs that are gone: a closed hidden tab's mark would otherwise stay for good. */
  keepOnly(tabIds: Iterable<string>): void {
    const open = new Set(tabIds);
    let dropped = false;
    for (const id of this.ids) {
      if (!open.has(id)) dropped = this.ids.delete(id) || dropped;
    }
    if (dropped) this.changed();
  }

  has(tabId: string): boolean {
    return this.ids.has(tabId);
  }

  /** Readers re-read membership when this value differs from the one they saw. */
  get version(): number {
    return this.currentVersion;
  }

  subscribe(listener: Listener): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  }

  private changed(): void {
    this.currentVersion += 1;
    for (const listener of [...this.listeners]) listener();
  }
}

/** The document's one registry, shared by the panes (writers) and the tab bar (reader). */
export const newOutputRegistry = new NewOutputRegistry();

export function markNewOutput(tabId: string): void {
  newOutputRegistry.mark(tabId);
}

export function clearNewOutput(tabId: string): void {
  newOutputRegistry.clear(tabId);
}

export function forgetClosedTabs(openTabIds: Iterable<string>): void {
  newOutputRegistry.keepOnly(openTabIds);
}

export function hasNewOutput(tabId: string): boolean {
  return newOutputRegistry.has(tabId);
}

export function subscribeNewOutput(listener: Listener): () => void {
  return newOutputRegistry.subscribe(listener);
}

export function newOutputVersion(): number {
  return newOutputRegistry.version;
}
