// What the find bar's counter shows for a search result.

export const COUNTER_COLOUR = "rgba(161, 161, 170, 0.75)";
export const NO_MATCH_COLOUR = "rgba(248, 113, 113, 0.85)";

export interface CounterView {
  text: string;
  /** Null keeps the colour the counter has. */
  colour: string | null;
}

/** `index` counts from 0; the search add-on gives -1 when there are more matches than it highlights. */
export function counterView(index: number, count: number, term: string): CounterView {
  if (count <= 0) return term === "" ? { text: "", colour: null } : { text: "0", colour: NO_MATCH_COLOUR };
  // Past the highlight limit the current position is unknown: the count alone still says how many.
  if (index < 0) return { text: String(count), colour: COUNTER_COLOUR };
  return { text: `${index + 1}/${count}`, colour: COUNTER_COLOUR };
}
