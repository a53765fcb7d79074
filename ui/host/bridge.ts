// Bridge: matches host answers to invocations by id and fans host events out to listeners.
// No DOM here: the transport is a function that posts one message to the host.

export type UnlistenFn = () => void;
export interface HostEvent<T> {
  event: string;
  payload: T;
}

/**
 * One item of a batch from the host: an event, an event whose text payload travels beside the
 * items (terminal output, handed over without JSON escaping), a resolved answer or a rejected one.
 */
export type HostItem = ["e", string, unknown] | ["t", string, number] | ["r", number, unknown] | ["j", number, unknown];

/** The text payloads of a batch's "t" items, keyed by index. */
export type HostTexts = Record<string, string>;

type Pending = { resolve: (value: unknown) => void; reject: (reason: unknown) => void };
type Listener = { callback: (e: HostEvent<unknown>) => void; active: boolean };

/** Byte arrays travel as JSON arrays of numbers. */
function replacer(_key: string, value: unknown): unknown {
  if (ArrayBuffer.isView(value) && !(value instanceof DataView)) return Array.from(value as Uint8Array);
  if (value instanceof ArrayBuffer) return Array.from(new Uint8Array(value));
  return value;
}

export class Bridge {
  private nextId = 1;
  private readonly pending = new Map<number, Pending>();
  private readonly listeners = new Map<string, Listener[]>();

  /** `post` is null when there is no host (a plain browser or a test): invocations reject. */
  constructor(private readonly post: ((message: string) => void) | null) {}

  invoke<T>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
    const post = this.post;
    if (!post) return Promise.reject("host bridge not available");
    const id = this.nextId++;
    return new Promise<T>((resolve, reject) => {
      let message: string;
      try {
        message = JSON.stringify({ id, cmd, args }, replacer);
      } catch (e) {
        reject(`invalid args for command ${cmd}: ${String(e)}`);
        return;
      }
      this.pending.set(id, { resolve: resolve as (v: unknown) => void, reject });
      try {
        post(message);
      } catch (e) {
        this.pending.delete(id);
        reject(String(e));
      }
    });
  }

  listen<T>(event: string, callback: (e: HostEvent<T>) => void): UnlistenFn {
    const entry: Listener = { callback: callback as (e: HostEvent<unknown>) => void, active: true };
    const list = this.listeners.get(event) ?? [];
    list.push(entry);
    this.listeners.set(event, list);
    return () => {
      if (!entry.active) return;
      entry.active = false;
      const current = this.listeners.get(event);
      if (!current) return;
      const rest = current.filter((l) => l !== entry);
      if (rest.length) this.listeners.set(event, rest);
      else this.listeners.delete(event);
    };
  }

  /** Event callbacks subscribed now, across all events. */
  get listenerCount(): number {
    let n = 0;
    for (const list of this.listeners.values()) n += list.length;
    return n;
  }

  /** Invocations still waiting for their answer. */
  get pendingCount(): number {
    return this.pending.size;
  }

  /** Takes a batch from the host, in order. A throwing listener does not stop the others. */
  receive(items: HostItem[], texts?: HostTexts): void {
    for (const item of items) {
      if (!Array.isArray(item)) continue;
      const [kind, key, value] = item;
      if (kind === "e") this.deliver(key as string, value);
      else if (kind === "t") {
        const text = texts?.[String(value)];
        if (typeof text === "string") this.deliver(key as string, text);
      }
      else if (kind === "r" || kind === "j") this.settle(key as number, kind === "r", value);
    }
  }

  private settle(id: number, ok: boolean, value: unknown): void {
    const p = this.pending.get(id);
    if (!p) return; // answered already, or from before a reload
    this.pending.delete(id);
    if (ok) p.resolve(value);
    else p.reject(value);
  }

  private deliver(event: string, payload: unknown): void {
    const list = this.listeners.get(event);
    if (!list) return;
    // A snapshot, so listeners added meanwhile wait for the next event; removed ones are skipped.
    for (const l of [...list]) {
      if (!l.active) continue;
      try {
        l.callback({ event, payload });
      } catch (e) {
        console.error("[Torvo] listener for", event, "failed:", e);
      }
    }
  }
}
