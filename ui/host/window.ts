// Window-shell built-ins the UI may use: the fixed allow-list, nothing else.

import type { UnlistenFn } from "./index";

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
  | { type: "drop"; paths: string[]; position: PhysicalPosition }
  | { type: "leave" };

export interface AppWindow {
  close(): Promise<void>;
  minimize(): Promise<void>;
  toggleMaximize(): Promise<void>;
  isFullscreen(): Promise<boolean>;
  setFullscreen(on: boolean): Promise<void>;
  startDragging(): Promise<void>;
  onResized(callback: (size: PhysicalSize) => void): Promise<UnlistenFn>;
  onDragDropEvent(callback: (event: { payload: DragDropEvent }) => void): Promise<UnlistenFn>;
}

const unavailable = () => Promise.reject("host bridge not available");

export function getCurrentWindow(): AppWindow {
  return {
    close: unavailable,
    minimize: unavailable,
    toggleMaximize: unavailable,
    isFullscreen: () => Promise.resolve(false),
    setFullscreen: unavailable,
    startDragging: unavailable,
    onResized: () => Promise.resolve(() => {}),
    onDragDropEvent: () => Promise.resolve(() => {}),
  };
}

/** Opens an http, https, mailto or tel address with the system's default handler. */
export function openUrl(url: string): Promise<void> {
  void url;
  return unavailable();
}
