// What a program's notification request (OSC 9, OSC 777) or a long command's end becomes: a title and a body.

import { showableTitle } from "../../workspace/tabTitle";

export interface DesktopNotice {
  title: string;
  body: string;
}

/** Notification servers show a line or two; past this a request is only noise. */
export const MAX_NOTICE_TITLE_CHARS = 256;
export const MAX_NOTICE_BODY_CHARS = 1024;

/** Shown in place of a title a program left empty. */
export const DEFAULT_NOTICE_TITLE = "Torvo";

/** Title and body as a notification may show them: no hidden characters, capped; null when both are empty. */
export function shapeNotice(title: string, body: string): DesktopNotice | null {
  const t = showableTitle(title).slice(0, MAX_NOTICE_TITLE_CHARS);
  const b = showableTitle(body).slice(0, MAX_NOTICE_BODY_CHARS);
  if (t === "" && b === "") return null;
  return { title: t || DEFAULT_NOTICE_TITLE, body: b };
}

/**
 * OSC 9 as iTerm2 defined it: the whole payload is the message. ConEmu's "9;4;…" reports
 * progress, which another handler owns: null, so the request stays unhandled here.
 */
export function parseOsc9(payload: string): DesktopNotice | null {
  if (/^4(;|$)/.test(payload)) return null;
  return shapeNotice(payload, "");
}

/** OSC 777 as urxvt's notify extension defined it: "notify;title;body" (the body may hold ";"). Other 777 requests: null. */
export function parseOsc777(payload: string): DesktopNotice | null {
  const parts = payload.split(";");
  if (parts[0] !== "notify" || parts.length < 2) return null;
  return shapeNotice(parts[1], parts.slice(2).join(";"));
}

/** "12 s", "3 min 5 s", "2 h 1 min". */
export function formatDuration(ms: number): string {
  const total = Math.round(ms / 1000);
  const h = Math.floor(total / 3600);
  const m = Math.floor((total % 3600) / 60);
  const s = total % 60;
  if (h > 0) return m > 0 ? `${h} h ${m} min` : `${h} h`;
  if (m > 0) return s > 0 ? `${m} min ${s} s` : `${m} min`;
  return `${s} s`;
}

/** The notice of a long command's end in the tab labelled `where`; `status` as the shell reported it. */
export function commandEndNotice(where: string, ms: number, status: string | undefined): DesktopNotice {
  const failed = status !== undefined && status !== "" && status !== "0";
  const title = failed ? "Command failed" : "Command finished";
  const how = failed ? `exit status ${status} after ${formatDuration(ms)}` : `after ${formatDuration(ms)}`;
  return shapeNotice(title, where ? `${where}: ${how}` : how)!;
}
