// Output is handed to the widget in slices: the widget parses each write in one go and yields to
// the page only between writes, so one half-megabyte event from a flooding pane would hold every
// other pane's echo, key and frame for the whole parse (up to a quarter second measured).

/**
 * The most UTF-16 units the widget parses in one call: a few milliseconds of parsing, so a
 * keystroke in another pane waits at most about that long. Slices this size kept a flood's
 * rate and CPU unchanged.
 */
export const PARSE_SLICE_UNITS = 64 * 1024;

/** `data` cut into slices of at most `max` units, never between the halves of a surrogate pair. */
export function parseSlices(data: string, max = PARSE_SLICE_UNITS): string[] {
  if (data.length <= max) return [data];
  const slices: string[] = [];
  let start = 0;
  while (start < data.length) {
    let end = Math.min(start + max, data.length);
    const last = data.charCodeAt(end - 1);
    if (end < data.length && last >= 0xd800 && last <= 0xdbff) end--;
    slices.push(data.slice(start, end));
    start = end;
  }
  return slices;
}
