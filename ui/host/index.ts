// The one place the UI talks to the host: commands (invoke) and events (listen).

import { Bridge, type HostEvent, type HostItem, type HostTexts, type UnlistenFn } from "./bridge";
import { makeTestHooks, type TorvoTestHooks } from "./automation";
import { installDragRegions } from "./dragRegions";
import { installLinkOpener } from "./linkOpener";

export type { HostEvent, UnlistenFn };

interface HostChannel {
  postMessage(message: string): void;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { torvo?: HostChannel } };
    /** Where the host delivers batches of answers and events. */
    __torvoBridge?: { receive(items: HostItem[], texts?: HostTexts): void };
    /** Set by the host before any script runs, only when it was started for automation. */
    __TORVO_AUTOMATION__?: boolean;
    __torvoTest?: TorvoTestHooks;
  }
}

const win: Window | undefined = typeof window === "undefined" ? undefined : window;
const channel = win?.webkit?.messageHandlers?.torvo;
const bridge = new Bridge(channel ? (message) => channel.postMessage(message) : null);

/** Invokes a host command; resolves with its JSON result, rejects with its error message. */
export function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  return bridge.invoke<T>(cmd, args);
}

/** Subscribes to a host event; resolves with the function that ends the subscription. */
export function listen<T = unknown>(event: string, callback: (e: HostEvent<T>) => void): Promise<UnlistenFn> {
  return Promise.resolve(bridge.listen(event, callback));
}

if (win && typeof document !== "undefined") {
  win.__torvoBridge = { receive: (items, texts) => bridge.receive(items, texts) };
  if (channel) {
    // The host's built-ins, reached through the same channel as every command.
    installDragRegions(document, {
      startDragging: () => invoke("window:start_dragging"),
      toggleMaximize: () => invoke("window:toggle_maximize"),
    });
    installLinkOpener(win, (url) => invoke("opener:open_url", { url }));
  }
  if (win.__TORVO_AUTOMATION__ === true) win.__torvoTest = makeTestHooks(bridge);
}
