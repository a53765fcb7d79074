// The window event that asks the tab bar to start renaming a tab (its id in the detail).

export const RENAME_TAB_EVENT = "torvo:rename-tab";
