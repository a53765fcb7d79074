// A pane's output: session data through the filters into the widget, metered, acknowledged, and drawn at a flood's pace.

import type { IDisposable, Terminal } from "@xterm/xterm";
import { invoke } from "../../host";
import { hasPrimarySelection } from "../input/paneInput";
import { limitFrames, type FloodFrames } from "./floodFrames";
import { AckBatcher } from "./flowControl";
import { installOsc52 } from "./osc52Clipboard";
import { OscCap } from "./oscCap";
import { OutputMeter } from "./outputMeter";
import { keepEmptyLineTables } from "./lineRecycling";
import { OutputPath } from "./outputPath";
import { syncViewportPerFrame } from "./viewportSync";
import { installGuardGate, PromptMarkGuard } from "./promptGuard";
import { parseSlices } from "./parseSlices";

export interface PaneOutputDeps {
  term(): Terminal | null;
  isDisposed(): boolean;
  tabActive(): boolean;
  markNewOutput(): void;
  alternateActive(): boolean;
  programClipboard(): boolean;
  /** Inline images are on: an image's control string may be far longer than any other. */
  inlineImages(): boolean;
  /** A full-screen program's history is being collected. */
  collectingHistory(): boolean;
  /** Takes the program's last screen, just before it leaves the alternate screen. */
  finalSnapshot(): void;
  /** True when a history replay now owns the held output. */
  leftAlternateScreen(): boolean;
}

export class PaneOutput {
  readonly path: OutputPath;
  readonly meter = new OutputMeter();
  private readonly oscCap: OscCap;
  private readonly promptGuard = new PromptMarkGuard();
  private acknowledge: () => void = () => {};
  private floodFrames: FloodFrames | null = null;
  private readonly subs: IDisposable[] = [];

  constructor(private readonly d: PaneOutputDeps) {
    this.oscCap = new OscCap(undefined, undefined, () => d.inlineImages());
    this.path = new OutputPath({
      isDisposed: d.isDisposed,
      tabActive: d.tabActive,
      markNewOutput: d.markNewOutput,
      write: (data, parsed) => this.write(data, parsed),
      acknowledge: () => this.acknowledge(),
      collectingHistory: d.collectingHistory,
      finalSnapshot: d.finalSnapshot,
      leftAlternateScreen: d.leftAlternateScreen,
    });
  }

  /** Paces the widget's frames while it is flooded; after the renderer is chosen. */
  limitFrames(term: Terminal): void {
    // The scrollbar keeps the rows' pace: while frames wait, so does its sync.
    const viewportSync = syncViewportPerFrame(term, () => this.floodFrames?.holding ?? false);
    if (viewportSync) this.subs.push(viewportSync);
    this.floodFrames = limitFrames(term, () => this.meter.unparsed, () => viewportSync?.frameDrawn());
    this.floodFrames.setShown(this.d.tabActive());
    keepEmptyLineTables(term);
  }

  /** The escape sequences the pane answers itself: the prompt guard and program clipboard writes. */
  hookParser(term: Terminal): void {
    this.subs.push(...installGuardGate(term.parser, () => this.d.alternateActive()));
    this.subs.push(
      installOsc52(term.parser, {
        enabled: () => this.d.programClipboard(),
        hasPrimary: hasPrimarySelection,
        writeClipboard: (text) => invoke("write_clipboard", { text }),
        writePrimary: (text) => invoke("write_primary", { text }),
      }),
    );
  }

  /** The handler of session `id`'s data events, acknowledging each once the widget parsed it. */
  receiverFor(id: string): (payload: unknown) => void {
    const acks = new AckBatcher((events) => invoke("pty_ack", { id, events }), this.d.isDisposed);
    this.acknowledge = acks.parsedOne;
    return (payload) =>
      this.path.receive(this.promptGuard.pass(this.oscCap.pass(typeof payload === "string" ? payload : String(payload ?? ""))));
  }

  /** A taken-over session's recent output, capped like live output. */
  replayed(text: string): string {
    return this.oscCap.pass(text);
  }

  setShown(shown: boolean): void {
    this.floodFrames?.setShown(shown);
  }

  get frames(): number {
    return this.floodFrames?.frames ?? 0;
  }

  get framesPassed(): number {
    return this.floodFrames?.framesPassed ?? 0;
  }

  dispose(): void {
    this.floodFrames?.dispose();
    for (const s of this.subs.splice(0)) s.dispose();
  }

  /** Session output into the widget in short parses, metered so automation can see the page's queue. */
  private write(data: string, parsed: () => void): void {
    const term = this.d.term();
    if (!term) return;
    this.meter.written(data.length);
    const slices = parseSlices(data);
    slices.forEach((slice, i) =>
      term.write(slice, () => {
        this.meter.parsed(slice.length);
        this.floodFrames?.parsed();
        if (i === slices.length - 1) parsed();
      }),
    );
  }
}
