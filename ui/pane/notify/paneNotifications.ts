// A pane's desktop notifications: programs' requests (OSC 9, OSC 777) and the end of a long command.

import type { IDisposable } from "@xterm/xterm";
import { CommandTimer } from "./commandTimer";
import { commandEndNotice, parseOsc777, parseOsc9, type DesktopNotice } from "./desktopNotice";
import { NoticeLimiter } from "./noticeLimiter";

export interface PaneNotificationDeps {
  /** The user lets programs notify. */
  programNotifications(): boolean;
  /** Seconds a command must run to be announced when it ends; null when that is off. */
  longCommandSeconds(): number | null;
  /** The pane is on screen in the window that has the focus: the user sees it already. */
  inView(): boolean;
  /** Output drawn again after a restart: its requests were answered the first time. */
  replaying(): boolean;
  /** Names the pane in a long command's notice (its title or directory); may be "". */
  where(): string;
  send(notice: DesktopNotice): void;
  now?: () => number;
}

type OscParser = { registerOscHandler(ident: number, callback: (data: string) => boolean): IDisposable };

export function installPaneNotifications(parser: OscParser, deps: PaneNotificationDeps): IDisposable {
  const now = deps.now ?? (() => performance.now());
  const limiter = new NoticeLimiter();
  const timer = new CommandTimer();
  const deliver = (notice: DesktopNotice | null) => {
    if (!notice || deps.replaying() || deps.inView()) return;
    if (limiter.allow(now())) deps.send(notice);
  };
  // A request that is not ours answers false, so the handler of its own kind (progress) still sees it.
  const program = (parse: (payload: string) => DesktopNotice | null) => (payload: string) => {
    const notice = parse(payload);
    if (!notice) return false;
    if (deps.programNotifications()) deliver(notice);
    return true;
  };
  const subs = [
    parser.registerOscHandler(9, program(parseOsc9)),
    parser.registerOscHandler(777, program(parseOsc777)),
    parser.registerOscHandler(133, (payload) => {
      const ended = timer.report(payload, now());
      const seconds = deps.longCommandSeconds();
      if (ended && seconds !== null && ended.ms >= seconds * 1000) deliver(commandEndNotice(deps.where(), ended.ms, ended.status));
      return false;
    }),
  ];
  return { dispose: () => subs.splice(0).forEach((s) => s.dispose()) };
}
