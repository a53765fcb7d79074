// Which layout slot stands for each leaf right now, and who wants to know.

export type SlotListener<E> = (element: E | null) => void;

export class SlotsRegistry<E = HTMLElement> {
  private readonly slots = new Map<string, E>();
  private readonly listeners = new Map<string, Set<SlotListener<E>>>();

  /** Stores (or, with null, forgets) the slot of a leaf and tells its listeners. */
  register(leafId: string, element: E | null): void {
    if (element === null) this.slots.delete(leafId);
    else this.slots.set(leafId, element);
    const set = this.listeners.get(leafId);
    if (!set) return;
    for (const cb of [...set]) cb(element);
  }

  /** Calls back at once with the current slot, then on every change; returns the unsubscribe. */
  subscribe(leafId: string, callback: SlotListener<E>): () => void {
    let set = this.listeners.get(leafId);
    if (!set) {
      set = new Set();
      this.listeners.set(leafId, set);
    }
    set.add(callback);
    callback(this.slots.get(leafId) ?? null);
    return () => {
      const current = this.listeners.get(leafId);
      if (!current) return;
      current.delete(callback);
      if (current.size === 0) this.listeners.delete(leafId);
    };
  }
}
