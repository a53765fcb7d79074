// The keyboard reference of the settings panel, as the chords read on this platform.

export interface KeyRow {
  description: string;
  chip: string;
}
export interface KeyGroup {
  title: string;
  rows: KeyRow[];
}

const QUICK = "Ctrl + `";

export function keyboardReference(isMac: boolean): KeyGroup[] {
  const k = (mac: string, other: string) => (isMac ? mac : other);
  const app: KeyRow[] = [
    { description: "Toggle zen mode", chip: "Ctrl + Shift + Z" },
    { description: "Toggle this panel", chip: k("\u2318 ,", "Ctrl + ,") },
  ];
  if (!isMac) {
    app.push(
      { description: "Toggle fullscreen", chip: "F11" },
      { description: "Zoom in / out", chip: "Ctrl + = / -" },
      { description: "Reset zoom", chip: "Ctrl + 0" },
      { description: "Zoom in / out", chip: "Ctrl + scroll" },
    );
  }
  return [
    {
      title: "Tabs & panes",
      rows: [
        { description: "New tab", chip: k("\u2318 T", "Ctrl + Shift + T") },
        { description: "New window", chip: "Ctrl + Shift + N" },
        { description: "Close pane / tab", chip: k("\u2318 W", "Ctrl + Shift + W") },
        { description: "Split right", chip: k("\u2318 D", "Ctrl + Shift + D") },
        { description: "Split down", chip: k("\u2318 \u21e7 D", "Ctrl + Shift + E") },
        { description: "Jump to tab", chip: k("\u2318 1\u20269", "Ctrl + 1\u20269") },
        { description: "Previous / next tab", chip: k("\u2318 \u21e7 \u2190 / \u2192", "Ctrl + Shift + \u2190 / \u2192") },
        { description: "Previous / next tab", chip: "Ctrl + PgUp / PgDn" },
        { description: "Next / previous tab", chip: "Ctrl + Tab / Ctrl + Shift + Tab" },
        { description: "Move tab left / right", chip: "Ctrl + Shift + PgUp / PgDn" },
        { description: "Go to the tab row", chip: "F6" },
        { description: "Command palette", chip: k("\u2318 \u21e7 P", "Ctrl + Shift + P") },
        { description: "Show / hide Torvo (any app)", chip: QUICK },
        { description: "Reorder tabs", chip: "Drag tab" },
        { description: "Tab colour", chip: "Right-click tab" },
      ],
    },
    {
      title: "Terminal",
      rows: [
        { description: "Find in pane", chip: k("\u2318 \u21e7 F", "Ctrl + Shift + F") },
        { description: "Next / previous match", chip: "Enter / Shift + Enter" },
        { description: "Close find bar", chip: "Esc" },
        // Plain Ctrl+C copies only while something is selected; plain Ctrl+V stays the programs' key.
        { description: "Copy selection", chip: k("\u2318 C", "Ctrl + Shift + C / Ctrl + C") },
        { description: "Paste", chip: k("\u2318 V", "Ctrl + Shift + V / Shift + Insert") },
        { description: "Jump word backward / forward", chip: "Alt + \u2190 / \u2192" },
        { description: "Previous / next command", chip: k("\u2318 \u2191 / \u2193", "Ctrl + Shift + \u2191 / \u2193") },
        { description: "Scroll to top / bottom", chip: "Ctrl + Shift + Home / End" },
        { description: "Clear scrollback", chip: "Ctrl + Shift + K" },
        { description: "Copy last command's output", chip: "Ctrl + Shift + O" },
        { description: "Select command output", chip: "Ctrl + Shift + S / Shift + click mark" },
        { description: "Copy last command", chip: "Ctrl + Shift + L" },
      ],
    },
    { title: "App", rows: app },
  ];
}
