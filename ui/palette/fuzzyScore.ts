// Scores how well a typed query matches a command's text, for ranking palette rows.

/** A match right after the previous one (a run). */
const RUN_POINTS = 3;
/** A match that does not continue a run. */
const SCATTERED_POINTS = 1;
/** Extra for a match at the start of a word (text start, or after a blank or a colon). */
const WORD_START_BONUS = 2;

/**
 * Greedy subsequence match, case-insensitive: each query character takes its first
 * occurrence after the previous match. Returns -1 when some query character is left
 * unmatched, 0 for an empty query, otherwise the points earned.
 */
export function fuzzyScore(query: string, text: string): number {
  if (query.length === 0) return 0;
  const q = query.toLowerCase();
  const t = text.toLowerCase();
  let qi = 0;
  let score = 0;
  let last = -2;
  for (let p = 0; p < t.length && qi < q.length; p++) {
    if (t[p] !== q[qi]) continue;
    score += p === last + 1 ? RUN_POINTS : SCATTERED_POINTS;
    if (p === 0 || isWordBoundary(t[p - 1])) score += WORD_START_BONUS;
    last = p;
    qi++;
  }
  return qi === q.length ? score : -1;
}

function isWordBoundary(ch: string): boolean {
  return ch === ":" || /\s/.test(ch);
}
