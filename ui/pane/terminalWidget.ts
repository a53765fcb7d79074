// Creates a pane's terminal widget with its options and add-ons, and picks its renderer.

import { Terminal, type ITheme } from "@xterm/xterm";
import { FitAddon } from "@xterm/addon-fit";
import type { SearchAddon } from "@xterm/addon-search";
import type { WebglAddon } from "@xterm/addon-webgl";
import { cellHeightPx } from "./scroll/smoothScroll";
import { LigatureAddon } from "./effects/ligatureAddon";
import { installTerminalProtocol, type TerminalProtocol } from "./terminal/terminalProtocol";
import { WINDOW_REPORTS } from "./terminal/reports";
import { useLibcWidths } from "./terminal/libcWidths";
import { emojiSequences } from "./terminal/emojiJoiner";

export interface WidgetOptions {
  /** The CSS font-family list (already expanded into its fallback stack). */
  fontFamily: string;
  fontSize: number;
  cursorStyle: "bar" | "block" | "underline";
  cursorBlink: boolean;
  scrollback: number;
  theme: ITheme;
}

/** The widget's own scroll bar is never shown, so its slider is transparent in every state. */
export function widgetTheme(theme: ITheme): ITheme {
  return {
    ...theme,
    scrollbarSliderBackground: "transparent",
    scrollbarSliderHoverBackground: "transparent",
    scrollbarSliderActiveBackground: "transparent",
  };
}

export interface Widget {
  term: Terminal;
  fit: FitAddon;
  /** The search add-on, loaded into the widget on first use (while the pane is `alive`). */
  search(alive: () => boolean): Promise<SearchAddon>;
  /** Fetches what the first frame does not need: the search add-on's code. */
  loadLater(): void;
  protocol: TerminalProtocol;
}

/** Code the first frame does not need, fetched and parsed once per page, on first use. */
const lazily = <T>(load: () => Promise<T>): (() => Promise<T>) => {
  let loaded: Promise<T> | null = null;
  return () => {
    loaded ??= load();
    loaded.catch(() => (loaded = null));
    return loaded;
  };
};
const searchModule = lazily(() => import("@xterm/addon-search"));

/** `onTheme` hears every theme the widget draws with, reverse video included. */
export function createWidget(o: WidgetOptions, isMac: boolean, onTheme?: (theme: ITheme) => void): Widget {
  const term = new Terminal({
    fontFamily: o.fontFamily,
    fontSize: o.fontSize,
    lineHeight: 1,
    // The WebGL renderer shares glyph atlases between terminals with identical
    // options; a tiny per-pane difference keeps each pane's atlas its own.
    letterSpacing: isMac ? Math.random() * 0.000001 : 0,
    theme: widgetTheme(o.theme),
    cursorBlink: o.cursorBlink,
    cursorStyle: o.cursorStyle,
    scrollback: o.scrollback,
    smoothScrollDuration: 0, // the pane scrolls smoothly itself
    scrollSensitivity: 1,
    fastScrollSensitivity: 5,
    allowProposedApi: true,
    windowOptions: { ...WINDOW_REPORTS },
  });
  // Emoji two cells wide, zero-width characters none: as wide as the shell measures them.
  useLibcWidths(term);
  const protocol = installTerminalProtocol(term, o.theme, (theme) => {
    term.options.theme = widgetTheme(theme);
    onTheme?.(theme);
  });
  const fit = new FitAddon();
  term.loadAddon(fit);
  let searchAddon: Promise<SearchAddon> | null = null;
  const search = (alive: () => boolean) => {
    searchAddon ??= searchModule().then(({ SearchAddon }) => {
      if (!alive()) throw new Error("the pane is gone");
      const addon = new SearchAddon();
      term.loadAddon(addon);
      return addon;
    });
    searchAddon.catch(() => (searchAddon = null));
    return searchAddon;
  };
  const loadLater = () => void searchModule().catch(() => {});
  return { term, fit, search, loadLater, protocol };
}

/** The widget's rendered cell height in CSS pixels (not part of its public interface). */
export function renderedCellHeight(term: Terminal): number {
  const core = (term as unknown as { _core?: { _renderService?: { dimensions?: { css?: { cell?: { height?: number } } } } } })._core;
  let rendered: number | undefined;
  try {
    rendered = core?._renderService?.dimensions?.css?.cell?.height;
  } catch {
    rendered = undefined;
  }
  return cellHeightPx(rendered, term.options.fontSize, term.options.lineHeight);
}

/**
 * Whether panes draw with WebGL first: on macOS only. Measured with bench/compare on Linux with
 * software GL through WebKit's shared-memory path, WebGL parsed a flood no faster than the default
 * renderer and answered cursor requests about five times later, and its canvas stayed blank in a
 * window away from the screen's corner; the DMA-BUF path that draws it correctly costs the web
 * process some 80 MB more at idle.
 */
export function webglFirst(isMac: boolean): boolean {
  return isMac;
}

type WebglModule = typeof import("@xterm/addon-webgl");
let webglModule: Promise<WebglModule> | null = null;

/** The WebGL renderer's code, loaded on first use: a page that never draws with WebGL never parses it. */
function loadWebgl(): Promise<WebglModule> {
  webglModule ??= import("@xterm/addon-webgl");
  return webglModule;
}

/**
 * WebGL first; when WebGL fails, the default renderer with ligatures. The default renderer draws
 * while the WebGL renderer's code loads. A lost WebGL context
 * gets one replacement, and a second loss falls back for good.
 */
export class RendererChoice {
  private webgl: WebglAddon | null = null;
  private webglTries = 0;
  private contextsLost = 0;
  private ligatures: LigatureAddon | null = null;
  private forgotten = false;
  private fontWasAvailable = true;
  private webglAddon: WebglModule["WebglAddon"] | null = null;

  constructor(
    private readonly term: Terminal,
    private readonly webglFirst: boolean,
    private ligaturesWanted = true,
  ) {}

  /** Whether the ligature joiner draws now. */
  get ligaturesInUse(): boolean {
    return this.ligatures !== null;
  }

  /** Turns font ligatures on or off; they only ever draw with the default renderer. */
  setLigatures(on: boolean): void {
    this.ligaturesWanted = on;
    if (!on) this.unloadLigatures();
    else if (this.webgl === null && this.started) this.loadLigatures();
    this.term.refresh(0, this.term.rows - 1);
  }

  get webglInUse(): boolean {
    return this.webgl !== null;
  }

  /** Which renderer draws now. */
  get kind(): "webgl" | "dom" {
    return this.webgl !== null ? "webgl" : "dom";
  }

  /** How many WebGL contexts this pane has lost. */
  get losses(): number {
    return this.contextsLost;
  }

  private started = false;

  start(): void {
    this.started = true;
    try {
      this.term.registerCharacterJoiner(emojiSequences);
    } catch {
      // without it a skin-toned emoji only draws the rest of its row a little to the left
    }
    if (!this.webglFirst) {
      this.loadLigatures();
      return;
    }
    void this.switchToWebgl().then((drawing) => {
      if (!drawing && !this.forgotten) this.loadLigatures();
    });
  }

  /** Switches a pane that draws without WebGL to WebGL (automation checks the fallback with it). */
  async switchToWebgl(): Promise<boolean> {
    if (this.webgl !== null) return true;
    try {
      this.webglAddon ??= (await loadWebgl()).WebglAddon;
    } catch (e) {
      console.error("[Torvo] WebGL renderer failed to load:", e);
      return false;
    }
    return !this.forgotten && (this.webgl !== null || this.tryWebgl());
  }

  clearTextureAtlas(): void {
    try {
      this.webgl?.clearTextureAtlas();
    } catch {
      // a stale atlas only shows substitute glyphs until the next redraw
    }
  }

  /** Notes whether the font (a CSS font shorthand) is there before the page's fonts have loaded. */
  noteFont(font: string): void {
    try {
      this.fontWasAvailable = document.fonts.check(font);
    } catch {
      this.fontWasAvailable = false;
    }
  }

  /** The page's fonts have loaded: glyphs drawn meanwhile with a substitute font leave the atlas. */
  fontsLoaded(): void {
    if (this.webglInUse && !this.fontWasAvailable) this.clearTextureAtlas();
  }

  /** Forgets the WebGL add-on; the widget disposes its add-ons itself. */
  forget(): void {
    this.webgl = null;
    this.forgotten = true;
  }

  private tryWebgl(): boolean {
    this.webglTries++;
    try {
      if (!this.webglAddon) return false;
      const addon = new this.webglAddon();
      addon.onContextLoss(() => this.contextLost(addon));
      this.term.loadAddon(addon);
      this.webgl = addon;
      console.log("[Torvo] WebGL renderer loaded");
      return true;
    } catch (e) {
      console.error("[Torvo] WebGL renderer failed:", e);
      return false;
    }
  }

  private contextLost(addon: WebglAddon): void {
    this.contextsLost++;
    try {
      addon.dispose();
    } catch {
      // already half gone with its context
    }
    if (this.webgl === addon) this.webgl = null;
    if (this.webglTries === 1 && this.tryWebgl()) return;
    this.loadLigatures();
  }

  private loadLigatures(): void {
    if (this.ligatures || !this.ligaturesWanted) return;
    try {
      const addon = new LigatureAddon();
      this.term.loadAddon(addon);
      this.ligatures = addon;
    } catch {
      // ligatures are a nicety; a later fallback may try again
    }
  }

  private unloadLigatures(): void {
    try {
      this.ligatures?.dispose();
    } catch {
      // the joiner goes with the widget anyway
    }
    this.ligatures = null;
  }
}
