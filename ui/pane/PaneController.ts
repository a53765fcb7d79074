// One terminal pane's widget and session: built once, moved between slots, torn down with its leaf.

import type { Terminal } from "@xterm/xterm";
import { ATTACH_REDRAW_MS, FONT_RECHECK_MS, FONT_RECHECKS, LATER_ADDONS_MS } from "./constants";
import { isMac, isSessionIdle } from "../host/platform";
import { buildPaneElements, type PaneElements } from "./paneElements";
import { createWidget, webglFirst, RendererChoice } from "./terminalWidget";
import type { TerminalProtocol } from "./terminal/terminalProtocol";
import { PaneInput } from "./input/paneInput";
import { PaneOutput } from "./output/paneOutput";
import { PaneHistory } from "./history/paneHistory";
import { SessionSize } from "./sessionSize";
import { PaneScroll } from "./scroll/paneScroll";
import { registerScrollback, type ScrollbackCommand } from "./scroll/scrollbackCommands";
import { PaneSession } from "./paneSession";
import { PaneFit } from "./paneFit";
import { readPane, registerPaneProbe } from "./paneProbe";
import { ShellIntegration } from "./marks/shellIntegration";
import { CommandActions, installMarkClicks } from "./marks/commandActions";
import { BriefNotice } from "./marks/briefNotice";
import { FindBar } from "./find/findBar";
import { TextBlink } from "./blink/textBlink";
import { PaneEffects } from "./effects/paneEffects";
import { PaneImages } from "./images/paneImages";
import { ProgressTracker } from "./progress/programProgress";
import { installProgressReports } from "./progress/progressReports";
import { installPaneLinks } from "./links/paneLinks";
import { askToOpenLink } from "./links/askToOpenLink";
import { openUrl } from "../host/window";
import { invoke } from "../host";
import { installPaneNotifications } from "./notify/paneNotifications";
import { pathBasename } from "../workspace/tabTitle";
import type { PaneLook, PaneProps, PaneServices } from "./paneTypes";

export type { PaneAction, PaneLook, PaneProps, PaneServices } from "./paneTypes";

export class PaneController {
  readonly el: PaneElements;
  private disposed = false;
  private term: Terminal | null = null;
  private renderer: RendererChoice | null = null;
  private protocol: TerminalProtocol | null = null;
  private readonly session = new PaneSession();
  private readonly domCleanups: (() => void)[] = [];

  private readonly input: PaneInput;
  private readonly output: PaneOutput;
  private readonly history: PaneHistory;
  private readonly size: SessionSize;
  private readonly scroll: PaneScroll;
  private readonly fitter: PaneFit;
  private readonly effects: PaneEffects;
  private shell: ShellIntegration | null = null;
  private commands: CommandActions | null = null;
  private notice: BriefNotice | null = null;
  private findBar: FindBar | null = null;
  private blink: TextBlink | null = null;
  private images: PaneImages | null = null;
  private readonly progress: ProgressTracker;
  // What names the pane in a long command's notice: the latest title and directory the shell reported.
  private lastTitle = "";
  private lastCwd: string;
  // Until then output only redraws what the page already showed after a restart (see started).
  private redrawUntil: number;
  private fontRechecks = 0;
  private fontRecheck: ReturnType<typeof setTimeout> | undefined;

  constructor(
    private props: PaneProps,
    private look: PaneLook,
    private readonly services: PaneServices,
  ) {
    this.redrawUntil = props.attachId !== undefined ? Infinity : 0;
    this.lastCwd = props.cwd ?? "";
    this.el = buildPaneElements();
    // Panes that draw text as elements (everywhere but macOS) glow with text shadows, which need no GPU.
    this.effects = new PaneEffects(this.el, webglFirst(isMac) ? "backdrop" : "text");
    this.effects.setBackground(look.theme.background);
    this.effects.apply(look);
    this.progress = new ProgressTracker((p) => this.services.setProgress(this.props.tabId, this.props.leafId, p));
    const isDisposed = () => this.disposed;
    const idle = (id: string) => isSessionIdle(id);

    this.input = new PaneInput({
      host: this.el.host,
      isDisposed,
      sessionId: () => this.session.id,
      isIdle: idle,
      tabActive: () => this.props.tabActive,
      alternateActive: () => this.alternateActive(),
      mouseReporting: () => this.mouseTracking() !== "none",
      copyOnSelect: () => this.look.copyOnSelect,
      rightClickPaste: () => this.look.rightClickPaste,
      confirmMultiLinePaste: () => this.look.confirmMultiLinePaste,
      keyboardProtocol: () => this.look.keyboardProtocol,
      onFocus: () => this.props.onFocus(),
      jumpToPrompt: (direction) => {
        this.scroll.reset();
        this.shell?.marks.jump(direction);
      },
      typed: () => {
        if (!this.alternateActive()) this.shell?.marks.typed();
      },
      toggleFind: () => this.findBar?.toggle(),
      selectionText: () => this.protocol?.selectionText() ?? this.term?.getSelection() ?? "",
    });
    this.output = new PaneOutput({
      term: () => this.term,
      isDisposed,
      tabActive: () => this.props.tabActive,
      markNewOutput: () => {
        if (performance.now() >= this.redrawUntil) this.services.markNewOutput(this.props.tabId);
      },
      alternateActive: () => this.alternateActive(),
      // Output drawn again after a restart does not set the clipboard again: the user may have
      // copied something else since.
      programClipboard: () => this.look.programClipboard && !this.protocol?.replaying,
      inlineImages: () => this.images?.enabled ?? this.look.inlineImages,
      collectingHistory: () => this.history.watching,
      finalSnapshot: () => this.history.finalSnapshot(),
      leftAlternateScreen: () => this.history.leftAlternateScreen(),
    });
    this.history = new PaneHistory({
      term: () => this.term,
      isDisposed,
      sessionId: () => this.session.id,
      isIdle: idle,
      output: this.output.path,
      enabled: () => this.look.saveAltScreenToScrollback,
      scrollback: () => this.look.scrollback,
      alternateActive: () => this.alternateActive(),
    });
    this.size = new SessionSize({
      term: () => this.term,
      isDisposed,
      sessionId: () => this.session.id,
      isIdle: idle,
      alternateActive: () => this.alternateActive(),
      widgetResized: () => this.history.dropSnapshot(),
    });
    this.fitter = new PaneFit({
      container: this.el.container,
      isDisposed,
      tabActive: () => this.props.tabActive,
      resetScroll: () => this.scroll.reset(),
    });
    this.scroll = new PaneScroll({
      host: this.el.host,
      container: this.el.container,
      term: () => this.term,
      alternateActive: () => this.alternateActive(),
      mouseReporting: () => this.mouseTracking() !== "none",
      changeFontSize: (steps) => this.services.changeFontSize(steps),
      sendInput: (data) => this.input.send(data),
    });
  }

  /** Moves the host element into the slot now standing for this leaf. */
  place(slot: HTMLElement | null): void {
    if (slot && this.el.host.parentElement !== slot) slot.appendChild(this.el.host);
  }

  /** Creates the widget and starts the session; once, after the first mount. */
  start(): void {
    const look = this.look;
    const { term, fit, search, loadLater, protocol } = createWidget(look, isMac, (theme) => this.effects.setBackground(theme.background));
    const alive = () => !this.disposed;
    this.term = term;
    this.protocol = protocol;
    this.fitter.attach(term, fit);
    this.findBar = new FindBar(this.el, () => search(alive), term);
    this.input.attach(term);
    term.open(this.el.container);
    this.images = new PaneImages(term, alive);
    this.images.setEnabled(look.inlineImages);
    // Focused before the session starts: the keys the host held while the page started follow it.
    if (this.props.focused && this.props.tabActive) this.takeFocus();
    // After the first frames: search is not needed to show the shell.
    setTimeout(loadLater, LATER_ADDONS_MS);
    const links = installPaneLinks(term, { open: openUrl, ask: askToOpenLink });
    this.domCleanups.push(() => links.dispose());

    this.renderer = new RendererChoice(term, webglFirst(isMac), look.fontLigatures);
    this.renderer.start();
    this.output.limitFrames(term);

    const { tabId, leafId } = this.props;
    this.shell = new ShellIntegration(term, {
      setCwd: (cwd) => {
        this.lastCwd = cwd;
        this.services.dispatch({ type: "SET_CWD", tabId, leafId, cwd });
      },
      setTitle: (title) => {
        this.lastTitle = title;
        this.services.dispatch({ type: "SET_LEAF_TITLE", tabId, leafId, title });
      },
      promptShown: () => this.progress.promptShown(),
    });
    const shell = this.shell;
    const notice = new BriefNotice(this.el.host);
    this.notice = notice;
    this.commands = new CommandActions({
      term,
      marks: () => shell.marks.marks,
      rangeText: (range) => protocol.rangeText(range),
      copy: (text) => this.input.copyText(text),
      notify: (message) => notice.show(message),
    });
    const commands = this.commands;
    this.domCleanups.push(installMarkClicks(this.el.host, term, () => shell.marks.marks, (mark) => commands.selectOutput(mark)));
    this.blink = new TextBlink(term, {
      theme: () => term.options.theme ?? this.look.theme,
      windowFocused: () => document.hasFocus(),
      visible: () => this.props.tabActive,
    });
    const progressReports = installProgressReports(term, this.progress, () => this.protocol?.replaying ?? false);
    this.domCleanups.push(() => progressReports.dispose());
    const notifications = installPaneNotifications(term.parser, {
      programNotifications: () => this.look.programNotifications,
      longCommandSeconds: () => (this.look.longCommandNotify ? this.look.longCommandSeconds : null),
      inView: () => this.props.tabActive && document.visibilityState === "visible" && document.hasFocus(),
      replaying: () => this.protocol?.replaying === true,
      where: () => this.lastTitle || pathBasename(this.lastCwd),
      send: (notice) =>
        invoke("notify_send", { ...notice, leafId: this.props.leafId }).catch((e) => console.error("[Torvo] notification failed", e)),
    });
    this.domCleanups.push(() => notifications.dispose());
    this.history.listen(term);
    this.output.hookParser(term);
    this.scroll.listen(term);
    this.input.listen();
    this.size.listen(term);

    this.renderer.noteFont(`${look.fontSize}px ${look.fontFamily}`);

    this.session.start({
      shellId: this.props.shellId,
      cwd: this.props.cwd,
      attachId: this.props.attachId,
      term,
      isDisposed: () => this.disposed,
      fit: () => this.fitter.fit(),
      afterFonts: () => this.fontsArrived(),
      replayed: (text) => this.output.replayed(text),
      writeUnanswered: (text) => protocol.writeUnanswered(text),
      receiverFor: (id) => this.output.receiverFor(id),
      started: (id, size) => {
        if (this.props.attachId !== undefined) this.redrawUntil = performance.now() + ATTACH_REDRAW_MS;
        this.size.markSent(size);
        this.input.setSession(id);
        this.size.sendSize();
        this.services.dispatch({ type: "SET_PTY", tabId: this.props.tabId, leafId: this.props.leafId, ptyId: id });
      },
      failed: () => this.input.abandon(),
      exited: () => this.services.dispatch({ type: "CLOSE_PANE", tabId: this.props.tabId, leafId: this.props.leafId }),
    });

    this.fitter.observe();
    this.domCleanups.push(() => clearTimeout(this.fontRecheck));
    this.domCleanups.push(registerScrollback(this.props.leafId, (command) => this.runScrollback(command)));

    this.domCleanups.push(
      registerPaneProbe(this.props.leafId, (count) =>
        readPane(
          term,
          {
            tabId: this.props.tabId,
            leafId: this.props.leafId,
            sessionId: this.session.id,
            resizesSent: this.size.resizesSent,
            widgetResizes: this.size.widgetResizes,
            marks: this.shell?.marks.marks.map((m) => ({ line: m.marker.line, state: m.state })) ?? [],
            flow: this.output.meter.snapshot(),
            renderer: this.renderer?.kind ?? "dom",
            webglLosses: this.renderer?.losses ?? 0,
            frames: this.output.frames,
            framesPassed: this.output.framesPassed,
          },
          count,
        ),
        term,
        () => this.renderer?.switchToWebgl() ?? Promise.resolve(false),
        (chars) => this.output.meter.whenParsed(chars),
      ),
    );
  }

  /** Reactions to the inputs the application root passes; runs after start and on every change. */
  update(next: PaneProps, first: boolean): void {
    const prev = this.props;
    this.props = next;
    if (first || next.tabActive !== prev.tabActive) {
      this.fitter.cancelActivation();
      if (next.tabActive) this.services.clearNewOutput(next.tabId);
      this.output.setShown(next.tabActive);
      if (!first && next.tabActive) this.fitter.becameActive();
      this.blink?.follow();
    }
    if ((first || next.tabActive !== prev.tabActive || next.focused !== prev.focused) && next.tabActive && next.focused) {
      this.takeFocus();
    }
  }

  /** Glyphs drawn with a substitute leave the atlas, and the cells are measured with the new face. */
  private fontsArrived(): void {
    if (this.disposed) return;
    this.renderer?.fontsLoaded();
    this.fitter.fitWithLoadedFonts();
    // The web view can report its fonts ready while a face is still loading (a busy start): the
    // cells measured now are the fallback's, so measure again until the loading is over.
    if (document.fonts?.status === "loading" && this.fontRechecks++ < FONT_RECHECKS) {
      this.fontRecheck = setTimeout(() => this.fontsArrived(), FONT_RECHECK_MS);
    }
  }

  /** Settings changes reaching the live widget. */
  setLook(next: PaneLook): void {
    const prev = this.look;
    this.look = next;
    const term = this.term;
    if (!term) return;
    if (next.theme !== prev.theme) this.protocol?.setTheme(next.theme);
    if (next.fontLigatures !== prev.fontLigatures) this.renderer?.setLigatures(next.fontLigatures);
    this.effects.apply(next);
    if (next.fontFamily !== prev.fontFamily || next.fontSize !== prev.fontSize) {
      term.options.fontFamily = next.fontFamily;
      term.options.fontSize = next.fontSize;
      this.fitter.fit();
    }
    if (next.cursorStyle !== prev.cursorStyle) term.options.cursorStyle = next.cursorStyle;
    if (next.cursorBlink !== prev.cursorBlink) term.options.cursorBlink = next.cursorBlink;
    if (next.scrollback !== prev.scrollback) term.options.scrollback = next.scrollback;
  }

  /** Pictures cost memory in hidden tabs too, so this switch reaches every pane at once. */
  setInlineImages(on: boolean): void {
    this.images?.setEnabled(on);
  }

  /** Teardown, in an order that leaves no continuation able to touch a disposed widget. */
  dispose(): void {
    if (this.disposed) return;
    this.disposed = true;
    this.fitter.dispose();
    this.scroll.dispose();
    for (const off of this.domCleanups.splice(0)) off();
    this.output.dispose();
    this.history.dispose();
    this.size.dispose();
    this.findBar?.dispose();
    this.blink?.dispose();
    this.notice?.dispose();
    this.shell?.dispose();
    this.images?.dispose();
    if (this.progress.progress) this.services.setProgress(this.props.tabId, this.props.leafId, null);
    this.progress.dispose();
    this.session.dispose();
    this.input.dispose();
    this.renderer?.forget();
    this.protocol?.dispose();
    try {
      this.term?.dispose();
    } catch {
      // a widget that fails to dispose is garbage either way
    }
    this.el.host.remove();
  }

  private runScrollback(command: ScrollbackCommand): void {
    const term = this.term;
    if (!term) return;
    if (command === "copy-output") return this.commands?.copyLastOutput();
    if (command === "copy-command") return this.commands?.copyLastCommand();
    // Any spring-back offset would otherwise be left hanging over the new position.
    this.scroll.reset();
    if (command === "select-output") this.commands?.selectOutput();
    else if (command === "top") term.scrollToTop();
    else if (command === "bottom") term.scrollToBottom();
    else term.clear();
  }

  private alternateActive(): boolean {
    return this.term?.buffer.active.type === "alternate";
  }

  private takeFocus(): void {
    if (this.findBar?.hasFocus) return;
    this.term?.focus();
    if (isMac) this.fitter.redraw();
  }

  private mouseTracking(): string {
    try {
      return this.term?.modes.mouseTrackingMode ?? "none";
    } catch {
      return "none";
    }
  }
}
