// Colour-query replies (OSC 4, 10, 11, 12) end the way the query ended, BEL or ST: programs that
// wait for their own terminator would otherwise hang until their timeout.
//
// The widget answers as soon as the query's text ends, before it sees whether an ESC "\" follows.
// So the answer, and every answer after it, waits until the terminator is known: an ESC "\" sends
// it as it is (ending with ST); a parsed write that did not end inside an escape sends it with BEL.

import type { IDisposable, Terminal } from "@xterm/xterm";
import type { WidgetInternals } from "./widgetInternals";

const ST = "\x1b\\";
const BEL = "\x07";
const COLOUR_REPLY = /^\x1b\](?:4;\d+|1[0-2]);[^\x1b\x07]*\x1b\\$/;

/** The reply with its ST replaced by `terminator` when it is a colour reply. */
export function withTerminator(reply: string, terminator: string): string {
  return COLOUR_REPLY.test(reply) ? reply.slice(0, -ST.length) + terminator : reply;
}

/** Whether an OSC payload asks for a colour ("?" in place of a colour). */
function asks(ident: number, data: string): boolean {
  const parts = data.split(";");
  return ident === 4 ? parts.some((p, i) => i % 2 === 1 && p === "?") : parts.includes("?");
}

export function installColourReplies(term: Terminal, internals: WidgetInternals, parserInEscape: () => boolean): IDisposable[] {
  const core = internals.coreService;
  const send = core.triggerDataEvent;
  let waiting = false;
  let held: [string, boolean][] = [];
  const release = (terminator: string) => {
    waiting = false;
    const out = held;
    held = [];
    for (const [data, user] of out) send.call(core, withTerminator(data, terminator), user);
  };
  core.triggerDataEvent = function (data, wasUserInput) {
    if (waiting && !wasUserInput) held.push([data, wasUserInput ?? false]);
    else send.call(this, data, wasUserInput);
  };
  const query = (ident: number) =>
    term.parser.registerOscHandler(ident, (data) => {
      if (asks(ident, data)) waiting = true;
      return false;
    });
  return [
    query(4),
    query(10),
    query(11),
    query(12),
    term.parser.registerEscHandler({ final: "\\" }, () => {
      if (waiting) release(ST);
      return false;
    }),
    term.onWriteParsed(() => {
      if (waiting && !parserInEscape()) release(BEL);
    }),
    {
      dispose() {
        core.triggerDataEvent = send;
      },
    },
  ];
}
