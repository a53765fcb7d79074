// The palette's public surface for the application root: the key handler hook and the palette element.

export { useKeyHandler, type KeyHandlerFlags } from "./useKeyHandler";
export { AppPalette, RENAME_TAB_EVENT, type AppPaletteProps } from "./AppPalette";
export { CommandPalette, type CommandPaletteProps } from "./CommandPalette";
export type { PaletteCommand } from "./PaletteCommand";
export { fuzzyScore } from "./fuzzyScore";
