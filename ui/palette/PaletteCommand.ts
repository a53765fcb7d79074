// One row of the command palette: what it shows and what choosing it does.

export interface PaletteCommand {
  /** Unique within one list. */
  id: string;
  /** Category shown in the left column; also part of the scored text. */
  group: string;
  label: string;
  /** Key hint shown at the right. */
  hint?: string;
  /** CSS colour of the small dot before the label. */
  swatch?: string;
  run: () => void;
}
