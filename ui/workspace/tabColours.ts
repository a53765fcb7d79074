// The colours a tab can be given from the tab menu and the palette.

export interface TabColour {
  name: string;
  value: string;
}

export const TAB_COLOURS: readonly TabColour[] = [
  { name: "Green", value: "#34d399" },
  { name: "Cyan", value: "#22d3ee" },
  { name: "Blue", value: "#60a5fa" },
  { name: "Violet", value: "#a78bfa" },
  { name: "Pink", value: "#f472b6" },
  { name: "Red", value: "#f87171" },
  { name: "Orange", value: "#fb923c" },
  { name: "Yellow", value: "#facc15" },
];
