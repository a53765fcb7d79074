// The workspace model's pure surface (no React, no DOM): types, reducer, helpers, commands, new-output registry.

export * from "./types";
export { newId } from "./newId";
export { TAB_COLOURS, type TabColour } from "./tabColours";
export {
  DEFAULT_TAB_TITLE,
  allLeaves,
  findNode,
  firstLeafId,
  leavesOf,
  makeLeaf,
  makeTab,
  sessionIdsOfTab,
  type TabLeaf,
} from "./paneTree";
export { pathBasename, tabDisplayTitle } from "./tabTitle";
export { initialWorkspace, workspaceReducer } from "./workspaceReducer";
export { cycleTab, splitActivePane, type SplitContext } from "./workspaceCommands";
export {
  NewOutputRegistry,
  clearNewOutput,
  hasNewOutput,
  markNewOutput,
  newOutputRegistry,
  newOutputVersion,
  subscribeNewOutput,
} from "./newOutputRegistry";
