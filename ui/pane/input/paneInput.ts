// A pane's input: typed keys and shortcuts, copy, every kind of paste, and file drops.

import type { Terminal } from "@xterm/xterm";
import { invoke } from "../../host";
import { isMac, isWindows } from "../../host/platform";
import { getCurrentWindow } from "../../host/window";
import { TERMINAL_RESET } from "../constants";
import { pasteFromClipboard, pastePaths, type ClipboardAnswer } from "./clipboardPaste";
import { dropPathsFor } from "./fileDrop";
import { InputQueue } from "./inputQueue";
import { classifyKey, type KeyDecision } from "./keyIntercept";
import { encodeKey } from "./keyEncoding";
import { installKeyboardProtocol, type KeyboardProtocol } from "./keyboardProtocol";
import { MouseReportFilter } from "./mouseReport";
import { dropOrphanCompositionEnds } from "./orphanComposition";
import { installPaneMouse } from "./paneMouse";
import { askMultiLinePaste } from "./pasteConfirm";
import { pasteSafely } from "./safePaste";
import { StallNotice } from "./stallNotice";

/** X11 has a primary selection: what is selected is what a middle click pastes. */
export const hasPrimarySelection = !isMac && !isWindows;

export interface PaneInputDeps {
  host: HTMLElement;
  isDisposed(): boolean;
  sessionId(): string | null;
  isIdle(id: string): Promise<boolean>;
  tabActive(): boolean;
  alternateActive(): boolean;
  mouseReporting(): boolean;
  copyOnSelect(): boolean;
  rightClickPaste(): boolean;
  confirmMultiLinePaste(): boolean;
  /** Whether programs may turn on the progressive keyboard protocol. */
  keyboardProtocol(): boolean;
  onFocus(): void;
  jumpToPrompt(direction: "previous" | "next"): void;
  /** A key goes to the program, or a paste begins (answers to the program's queries are not typing). */
  typed(): void;
  toggleFind(): void;
  /** The selection as the clipboard should get it. */
  selectionText(): string;
}

export class PaneInput {
  private readonly queue: InputQueue;
  private readonly stall: StallNotice;
  private readonly mouse: MouseReportFilter;
  private term!: Terminal;
  private readonly cleanups: (() => void)[] = [];
  private endDrop: (() => void) | null = null;
  private keys: KeyboardProtocol | null = null;
  /** Keys whose press went out in the protocol's form: only their release follows. */
  private readonly reported = new Set<string>();

  constructor(private readonly d: PaneInputDeps) {
    this.stall = new StallNotice(d.host);
    this.queue = new InputQueue((id, data) => invoke("pty_write", { id, data }), d.isDisposed, console.error, {
      onStall: (stalled) => this.stall.show(stalled),
    });
    this.mouse = new MouseReportFilter({
      now: () => Date.now(),
      hasSession: () => d.sessionId() !== null,
      isDisposed: d.isDisposed,
      isIdle: () => d.isIdle(d.sessionId()!),
      alternateActive: d.alternateActive,
      writeToWidget: (data) => this.term?.write(data),
      forward: (data) => this.queue.push(data),
    });
  }

  /** Takes the widget's keys and typed data; before it opens. */
  attach(term: Terminal): void {
    this.term = term;
    term.attachCustomKeyEventHandler((e) => this.onKey(e));
    const keys = installKeyboardProtocol(term, () => this.d.keyboardProtocol());
    this.keys = keys;
    this.cleanups.push(() => keys.dispose());
    const typed = term.onData((data) => this.onInput(data));
    const binary = term.onBinary((data) => this.onInput(data));
    this.cleanups.push(
      () => typed.dispose(),
      () => binary.dispose(),
    );
  }

  /** Input held until the session exists is sent to it now, in order. */
  setSession(id: string): void {
    this.queue.setSession(id);
  }

  /** The session never started: held input has nowhere to go. */
  abandon(): void {
    this.queue.abandon();
  }

  /** The mouse and drop listeners, once the widget is open in the pane's element. */
  listen(): void {
    const d = this.d;
    this.cleanups.push(
      installPaneMouse(d.host, window, {
        onFocus: () => d.onFocus(),
        selection: () => this.d.selectionText(),
        copyOnSelect: () => d.copyOnSelect(),
        rightClickPaste: () => d.rightClickPaste(),
        mouseReporting: () => d.mouseReporting(),
        hasPrimary: hasPrimarySelection,
        writeClipboard: (text) => invoke("write_clipboard", { text }),
        writePrimary: (text) => invoke("write_primary", { text }),
        pastePrimary: () => {
          invoke<string | null>("read_primary")
            .then((text) => {
              if (text) this.paste(text);
            })
            .catch(() => {});
        },
        pasteFromClipboard: () => this.pasteFromClipboard(),
        pasteText: (text) => this.paste(text),
      }),
    );
    this.cleanups.push(dropOrphanCompositionEnds(d.host));
    this.listenForDrops();
  }

  /** Sends bytes the pane makes up itself (the wheel's arrow keys), in order with typed input. */
  send(data: string): void {
    this.queue.push(data);
  }

  dispose(): void {
    for (const off of this.cleanups.splice(0)) off();
    this.stall.dispose();
    this.endDrop?.();
    this.endDrop = null;
  }

  private onInput(data: string): void {
    if (!this.mouse.offer(data)) this.queue.push(data);
  }

  private onKey(e: KeyboardEvent): boolean {
    const decision = classifyKey(e, isMac, this.d.alternateActive(), this.term.modes.applicationKeypadMode);
    switch (decision.kind) {
      case "widget":
      case "send":
        return this.toProgram(e, decision);
      case "app":
        return false;
      case "reset":
        e.preventDefault();
        this.keys?.reset();
        this.term.write(TERMINAL_RESET);
        return false;
      case "prompt":
        e.preventDefault();
        this.d.jumpToPrompt(decision.direction);
        return false;
      case "find":
        e.preventDefault();
        this.d.toggleFind();
        return false;
      case "copy":
        if (this.copySelection() || decision.otherwise === "swallow") {
          e.preventDefault();
          return false;
        }
        return this.toProgram(e, { kind: "widget" });
      case "paste":
        e.preventDefault();
        this.pasteFromClipboard();
        return false;
    }
  }

  /** A key for the program: in the form the program asked for, or else as the widget or the pane sends it. */
  private toProgram(e: KeyboardEvent, decision: KeyDecision & { kind: "widget" | "send" }): boolean {
    if (e.type === "keydown" && !isModifierKey(e.key)) this.d.typed();
    const encoded = this.encoded(e);
    if (encoded !== null) {
      e.preventDefault();
      if (encoded !== "") this.queue.push(encoded);
      return false;
    }
    if (decision.kind === "widget") return true;
    // Queued like typed text, so it cannot overtake a paste still being sent.
    e.preventDefault();
    this.queue.push(decision.data);
    return false;
  }

  private encoded(e: KeyboardEvent): string | null {
    const flags = this.keys?.current() ?? 0;
    if (flags === 0) {
      this.reported.clear();
      return null;
    }
    // Shift+PageUp/PageDown scroll the history on the normal screen, as they always do.
    const shiftOnly = e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey;
    if (shiftOnly && (e.key === "PageUp" || e.key === "PageDown") && !this.d.alternateActive()) return null;
    if (e.type === "keyup") {
      // A release whose press the program never saw (a chord's, or one typed elsewhere) is not reported.
      if (!this.reported.delete(e.code)) return null;
      return encodeKey(e, flags) ?? "";
    }
    if (e.type === "keydown") this.reported.add(e.code);
    return encodeKey(e, flags);
  }

  private pasteFromClipboard(): void {
    void pasteFromClipboard({
      readClipboard: () => invoke<ClipboardAnswer>("read_clipboard"),
      readWebClipboard: () => navigator.clipboard.readText(),
      paste: (text) => this.paste(text),
    });
  }

  /** Every paste (clipboard, primary selection, drops) goes through the filter and the question. */
  private paste(text: string): void {
    this.d.typed();
    const term = this.term;
    const isDisposed = this.d.isDisposed;
    void pasteSafely(text, {
      bracketed: () => term.modes.bracketedPasteMode,
      confirmMultiLine: () => this.d.confirmMultiLinePaste(),
      ask: (clean) =>
        askMultiLinePaste(clean).finally(() => {
          if (!isDisposed()) term.focus();
        }),
      paste: (clean) => term.paste(clean),
      isDisposed,
    });
  }

  /** Puts text on the clipboard. */
  copyText(text: string): void {
    // The host's clipboard is the fallback when the web view refuses the write.
    navigator.clipboard.writeText(text).catch(() => invoke("write_clipboard", { text }).catch(() => {}));
  }

  /** Copies the selection, if any, and clears it; false when nothing is selected. */
  private copySelection(): boolean {
    const text = this.d.selectionText();
    if (!text) return false;
    this.copyText(text);
    this.term.clearSelection();
    return true;
  }

  /** Drops land in the pane of the active tab under the pointer; every pane listens. */
  private listenForDrops(): void {
    const d = this.d;
    getCurrentWindow()
      .onDragDropEvent(({ payload }) => {
        if (d.isDisposed()) return;
        const paths = dropPathsFor(payload, d.tabActive(), window.devicePixelRatio, d.host.getBoundingClientRect());
        if (!paths) return;
        d.onFocus();
        const raw = payload.type === "drop" ? payload.pathBytes : undefined;
        pastePaths(paths, (text) => this.paste(text), raw);
      })
      .then((unlisten) => {
        if (d.isDisposed()) unlisten();
        else this.endDrop = unlisten;
      })
      .catch(() => {});
  }
}

function isModifierKey(key: string): boolean {
  return key === "Shift" || key === "Control" || key === "Alt" || key === "Meta" || key === "AltGraph" || key === "CapsLock";
}
