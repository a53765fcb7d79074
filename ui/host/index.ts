// The one place the UI talks to the host: commands (invoke) and events (listen).

export type UnlistenFn = () => void;
export interface HostEvent<T> {
  event: string;
  payload: T;
}

/** Invokes a host command; resolves with its JSON result, rejects with its error message. */
export function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  void cmd;
  void args;
  return Promise.reject("host bridge not available");
}

/** Subscribes to a host event; resolves with the function that ends the subscription. */
export function listen<T = unknown>(event: string, callback: (e: HostEvent<T>) => void): Promise<UnlistenFn> {
  void event;
  void callback;
  return Promise.resolve(() => {});
}
