// Inline images in one pane (sixel and the OSC 1337 file protocol) through the image add-on,
// loaded while the setting is on and disposed, with the images it holds, when it is switched off.

import type { Terminal } from "@xterm/xterm";
import type { ImageAddon } from "@xterm/addon-image";
import { IMAGE_PIXEL_LIMIT, INLINE_FILE_MAX_BYTES, PANE_IMAGE_STORAGE_MB, SIXEL_MAX_BYTES } from "./imageLimits";

type ImageModule = typeof import("@xterm/addon-image");
let imageModule: Promise<ImageModule> | null = null;

/** The add-on's code (with its decoders), fetched once per page when a pane first wants it. */
function loadImageModule(): Promise<ImageModule> {
  imageModule ??= import("@xterm/addon-image");
  imageModule.catch(() => (imageModule = null));
  return imageModule;
}

export class PaneImages {
  private addon: ImageAddon | null = null;
  private wanted = false;

  constructor(
    private readonly term: Terminal,
    private readonly alive: () => boolean,
  ) {}

  /** Whether images are wanted; the add-on itself arrives a moment later. */
  get enabled(): boolean {
    return this.wanted;
  }

  /** The add-on's storage in use, in MB (0 without it). */
  get storageUsage(): number {
    return this.addon ? Math.max(0, this.addon.storageUsage) : 0;
  }

  setEnabled(on: boolean): void {
    if (on === this.wanted) return;
    this.wanted = on;
    if (!on) {
      this.drop();
      return;
    }
    loadImageModule().then(
      ({ ImageAddon }) => {
        if (!this.wanted || this.addon || !this.alive()) return;
        const addon = new ImageAddon({
          // The widget already answers the size reports, from the pane's own settings.
          enableSizeReports: false,
          pixelLimit: IMAGE_PIXEL_LIMIT,
          sixelSizeLimit: SIXEL_MAX_BYTES,
          iipSizeLimit: INLINE_FILE_MAX_BYTES,
          storageLimit: PANE_IMAGE_STORAGE_MB,
        });
        this.term.loadAddon(addon);
        this.addon = addon;
      },
      (error: unknown) => console.warn("Inline images are unavailable: their code did not load.", error),
    );
  }

  dispose(): void {
    this.wanted = false;
    this.drop();
  }

  private drop(): void {
    const addon = this.addon;
    this.addon = null;
    try {
      addon?.dispose();
    } catch {
      // an add-on that fails to let go is garbage either way
    }
  }
}
