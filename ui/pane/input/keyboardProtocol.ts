// Takes the keyboard protocol's requests (CSI > u push, CSI < u pop, CSI = u set, CSI ? u query) from the output.

import type { IDisposable, Terminal } from "@xterm/xterm";
import { KeyboardFlags, type Screen } from "./keyboardFlags";

type Params = (number | number[])[];

const first = (params: Params, i: number): number => {
  const p = params[i];
  return (Array.isArray(p) ? p[0] : p) ?? 0;
};

export interface KeyboardProtocol extends IDisposable {
  /** The flags keys are encoded with now; 0 while the protocol is turned off. */
  current(): number;
  /** The user's reset: the flags a program left behind go with it. */
  reset(): void;
}

/**
 * `enabled` is read at each request and key: turned off, the requests are still taken out of the
 * output (and remembered) but the query goes unanswered, so programs see a terminal without the
 * protocol, and keys keep their usual bytes.
 */
export function installKeyboardProtocol(term: Terminal, enabled: () => boolean): KeyboardProtocol {
  const flags = new KeyboardFlags();
  const screen = (): Screen => (term.buffer.active.type === "alternate" ? "alternate" : "normal");
  const subs: IDisposable[] = [
    term.parser.registerCsiHandler({ prefix: ">", final: "u" }, (params) => {
      flags.push(screen(), first(params, 0));
      return true;
    }),
    term.parser.registerCsiHandler({ prefix: "<", final: "u" }, (params) => {
      flags.pop(screen(), first(params, 0));
      return true;
    }),
    term.parser.registerCsiHandler({ prefix: "=", final: "u" }, (params) => {
      flags.set(screen(), first(params, 0), first(params, 1) || 1);
      return true;
    }),
    term.parser.registerCsiHandler({ prefix: "?", final: "u" }, () => {
      if (!enabled()) return true;
      term.input(`\x1b[?${flags.flags(screen())}u`, false);
      return true;
    }),
    // RIS; the widget still does its own reset.
    term.parser.registerEscHandler({ final: "c" }, () => {
      flags.reset();
      return false;
    }),
    term.buffer.onBufferChange((buffer) => {
      if (buffer.type === "alternate") flags.enteredAlternate();
    }),
  ];
  return {
    current: () => (enabled() ? flags.flags(screen()) : 0),
    reset: () => flags.reset(),
    dispose: () => {
      for (const s of subs.splice(0)) s.dispose();
    },
  };
}
