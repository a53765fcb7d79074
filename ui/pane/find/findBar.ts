// The pane's find bar: incremental search of the whole buffer with highlighted matches and a counter.

import type { IDisposable, Terminal } from "@xterm/xterm";
import type { ISearchOptions, SearchAddon } from "@xterm/addon-search";
import { CURRENT_MATCH_BACKGROUND, CurrentMatchHighlight } from "./currentMatch";
import { counterView } from "./findCounter";

/** Every match green, the current one a little brighter. */
const DECORATIONS: NonNullable<ISearchOptions["decorations"]> = {
  matchBackground: "#1f3a2e",
  matchBorder: "#34d399",
  matchOverviewRuler: "#34d399",
  activeMatchBackground: CURRENT_MATCH_BACKGROUND,
  activeMatchBorder: "#34d399",
  activeMatchColorOverviewRuler: "#34d399",
};

export interface FindBarElements {
  findBar: HTMLElement;
  findField: HTMLInputElement;
  findCounter: HTMLElement;
}

/** True for the find bar's own toggle chord: Ctrl or Cmd with Shift and F. */
export function isFindChord(e: { key: string; ctrlKey: boolean; metaKey: boolean; shiftKey: boolean }): boolean {
  return (e.ctrlKey || e.metaKey) && e.shiftKey && e.key.toLowerCase() === "f";
}

/** What the bar needs of the terminal widget besides its search add-on. */
export type FindTerminal = Pick<Terminal, "cols" | "buffer" | "focus" | "clearSelection" | "getSelectionPosition" | "registerMarker" | "registerDecoration">;

/**
 * Matches are numbered from the top of the history, but a search starts at the bottom, where
 * the latest output is, and Enter moves upward to older matches; Shift+Enter moves back down.
 */
export class FindBar {
  private search: SearchAddon | null = null;
  private loading: Promise<SearchAddon | null> | null = null;
  private results: IDisposable | null = null;
  private disposed = false;
  private readonly cleanups: (() => void)[] = [];
  private readonly current: CurrentMatchHighlight;

  /** `loadSearch` brings the widget's search add-on, loaded into the widget, on first use. */
  constructor(
    private readonly el: FindBarElements,
    private readonly loadSearch: () => Promise<SearchAddon>,
    private readonly term: FindTerminal,
  ) {
    this.current = new CurrentMatchHighlight({
      get cols() {
        return term.cols;
      },
      getSelectionPosition: () => term.getSelectionPosition(),
      cursorLine: () => term.buffer.active.baseY + term.buffer.active.cursorY,
      registerMarker: (offset) => term.registerMarker(offset),
      registerDecoration: (options) => term.registerDecoration(options),
    });
    this.listen("input", () => this.find("up", true));
    this.listen("keydown", (e) => this.onKey(e as KeyboardEvent));
  }

  get isOpen(): boolean {
    return this.el.findBar.style.display !== "none";
  }

  /** True while the user types in the bar: the pane must not pull the focus back. */
  get hasFocus(): boolean {
    return this.isOpen && document.activeElement === this.el.findField;
  }

  toggle(): void {
    if (this.isOpen) this.close();
    else this.open();
  }

  open(): void {
    this.el.findBar.style.display = "flex";
    this.el.findField.focus();
    this.el.findField.select();
    // A new search starts from the bottom, not from whatever was selected.
    this.term.clearSelection();
    // The previous term is searched again at once.
    if (this.el.findField.value !== "") this.find("up", false);
  }

  close(): void {
    this.el.findBar.style.display = "none";
    this.clear();
    this.term.focus();
  }

  dispose(): void {
    this.disposed = true;
    this.results?.dispose();
    this.current.clear();
    for (const off of this.cleanups.splice(0)) off();
  }

  private listen(type: string, fn: (e: Event) => void): void {
    const field = this.el.findField;
    field.addEventListener(type, fn);
    this.cleanups.push(() => field.removeEventListener(type, fn));
  }

  /** Runs `fn` with the search add-on, at once when it is loaded, else once it is. */
  private withSearch(fn: (search: SearchAddon) => void): void {
    if (this.search) {
      fn(this.search);
      return;
    }
    this.loading ??= this.loadSearch().then(
      (search) => {
        if (this.disposed) return null;
        this.search = search;
        this.results = search.onDidChangeResults(({ resultIndex, resultCount }) => {
          this.showCount(resultIndex, resultCount);
          this.current.show();
        });
        return search;
      },
      (e) => {
        console.error("[Torvo] search failed to load:", e);
        this.loading = null;
        return null;
      },
    );
    void this.loading.then((search) => search && fn(search));
  }

  private find(direction: "up" | "down", incremental: boolean): void {
    if (this.el.findField.value === "") {
      this.clear();
      // The next term is a new search, from the bottom.
      this.term.clearSelection();
      return;
    }
    this.withSearch((search) => {
      // Read when it runs: the field may have changed while the add-on loaded.
      const term = this.el.findField.value;
      if (term === "" || !this.isOpen) return;
      const options: ISearchOptions = { decorations: DECORATIONS, incremental };
      if (direction === "up") search.findPrevious(term, options);
      else search.findNext(term, options);
    });
  }

  private clear(): void {
    this.search?.clearDecorations();
    this.current.clear();
    this.el.findCounter.textContent = "";
  }

  private showCount(index: number, count: number): void {
    const view = counterView(index, count, this.el.findField.value);
    this.el.findCounter.textContent = view.text;
    if (view.colour) this.el.findCounter.style.color = view.colour;
  }

  private onKey(e: KeyboardEvent): void {
    if (e.key === "Enter") {
      e.preventDefault();
      this.find(e.shiftKey ? "down" : "up", false);
    } else if (e.key === "Escape") {
      e.preventDefault();
      e.stopPropagation();
      this.close();
    } else if (isFindChord(e)) {
      e.preventDefault();
      this.close();
    }
  }
}
