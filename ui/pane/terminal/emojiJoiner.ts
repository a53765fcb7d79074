// Draws an emoji sequence (skin tone, ZWJ family, keycap, tag flag) over all the cells it takes.
// Its characters are measured one by one, as the shell does (👍🏽 is 2 + 2 cells), but the font
// draws the sequence as one glyph; drawn as ordinary text the rest of the row would slide left.

const SEQUENCE = /\p{Extended_Pictographic}(?:\p{Emoji_Modifier}|\uFE0F|\u20E3|[\u{E0020}-\u{E007F}])*(?:\u200D\p{Extended_Pictographic}(?:\p{Emoji_Modifier}|\uFE0F)*)+|\p{Extended_Pictographic}\p{Emoji_Modifier}|[#*0-9]\uFE0F?\u20E3|\p{Extended_Pictographic}[\u{E0020}-\u{E007F}]+/gu;

/** [start, end) string ranges of the multi-character emoji sequences in `text`. */
export function emojiSequences(text: string): [number, number][] {
  const ranges: [number, number][] = [];
  for (const m of text.matchAll(SEQUENCE)) ranges.push([m.index, m.index + m[0].length]);
  return ranges;
}
