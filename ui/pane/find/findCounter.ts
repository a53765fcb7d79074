// What the find bar's counter shows for a search result.

export const COUNTER_COLOUR = "rgba(161, 161, 170, 0.75)";
export const NO_MATCH_COLOUR = "rgba(248, 113, 113, 0.85)";

export interface CounterView {
  text: string;
  /** Null keeps the colour the counter has. */
  colour: string | null;
}

/** The search add-on counts and highlights at most this many matches (its default limit). */
export const SEARCH_LIMIT = 1000;

/**
 * `index` counts from 0, or is -1 when the current match lies past the matches the add-on
 * counted. At the limit the add-on stops counting, so the total is only known to be "1000+".
 */
export function counterView(index: number, count: number, term: string, limit = SEARCH_LIMIT): CounterView {
  if (count <= 0) return term === "" ? { text: "", colour: null } : { text: "0", colour: NO_MATCH_COLOUR };
  const total = count >= limit ? `${limit}+` : String(count);
  if (index < 0) return { text: total, colour: COUNTER_COLOUR };
  return { text: `${index + 1}/${total}`, colour: COUNTER_COLOUR };
}
