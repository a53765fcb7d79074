// Window-shell built-ins the UI may use: the fixed allow-list, nothing else.

import { invoke, listen, type UnlistenFn } from "./index";

export interface PhysicalPosition {
  x: number;
  y: number;
}
export interface PhysicalSize {
  width: number;
  height: number;
}
export type DragDropEvent =
  | { type: "enter"; paths: string[]; position: PhysicalPosition }
  | { type: "over"; position: PhysicalPosition }
  /** `pathBytes[i]`: the hex bytes of a name that is not valid UTF-8, else null. */
  | { type: "drop"; paths: string[]; pathBytes?: (string | null)[]; position: PhysicalPosition }
  | { type: "leave" };

export interface AppWindow {
  close(): Promise<void>;
  minimize(): Promise<void>;
  toggleMaximize(): Promise<void>;
  isMaximized(): Promise<boolean>;
  isFullscreen(): Promise<boolean>;
  setFullscreen(on: boolean): Promise<void>;
  startDragging(): Promise<void>;
  onResized(callback: (size: PhysicalSize) => void): Promise<UnlistenFn>;
  onDragDropEvent(callback: (event: { payload: DragDropEvent }) => void): Promise<UnlistenFn>;
}

/** Host event names of the window shell. */
export const RESIZED_EVENT = "window:resized";
export const DRAG_DROP_EVENT = "window:drag-drop";

const appWindow: AppWindow = {
  close: () => invoke("window:close"),
  minimize: () => invoke("window:minimize"),
  toggleMaximize: () => invoke("window:toggle_maximize"),
  isMaximized: () => invoke<boolean>("window:is_maximized"),
  isFullscreen: () => invoke<boolean>("window:is_fullscreen"),
  setFullscreen: (on) => invoke("window:set_fullscreen", { fullscreen: on }),
  startDragging: () => invoke("window:start_dragging"),
  onResized: (callback) => listen<PhysicalSize>(RESIZED_EVENT, (e) => callback(e.payload)),
  onDragDropEvent: (callback) => listen<DragDropEvent>(DRAG_DROP_EVENT, (e) => callback({ payload: e.payload })),
};

export function getCurrentWindow(): AppWindow {
  return appWindow;
}

/** Opens an http, https, mailto or tel address with the system's default handler. */
export function openUrl(url: string): Promise<void> {
  return invoke("opener:open_url", { url });
}
