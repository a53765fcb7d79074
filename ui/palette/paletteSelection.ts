// Moves the palette's selected row with the arrow keys, staying inside the list.

export function moveSelection(index: number, count: number, key: "ArrowDown" | "ArrowUp"): number {
  const next = key === "ArrowDown" ? Math.min(index + 1, count - 1) : Math.max(index - 1, 0);
  // An empty list keeps the selection at 0 rather than -1.
  return Math.max(next, 0);
}
