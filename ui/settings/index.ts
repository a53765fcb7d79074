// The settings model's pure surface (no React, no DOM): record, defaults, storage, themes, fonts. Providers import from their own files.

export * from "./settingsRecord";
export { SETTINGS_KEY, loadSettings, parseSettings, repairSettings, saveSettings, type KeyValueStore } from "./settingsStorage";
export {
  CUSTOM_THEME_NAME,
  DEFAULT_THEME_NAME,
  THEMES,
  THEME_NAMES,
  resolveTheme,
  type TerminalTheme,
} from "./themes";
export { fontFamilyStack } from "./fontFamilyStack";
export { sendQuickTerminal } from "./quickTerminalSync";
