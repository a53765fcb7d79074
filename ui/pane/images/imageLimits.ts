// How much one inline image and one pane's images may hold, so that a hostile stream cannot exhaust the page's memory.

/** Pixels of one decoded image: a 4K screen's worth (3840 × 2160) and a little more. */
export const IMAGE_PIXEL_LIMIT = 4096 * 2304;

/** Bytes of one sixel stream; a full-screen photo in 256 colours is a few MB. */
export const SIXEL_MAX_BYTES = 16 * 1024 * 1024;

/** Bytes of one file sent inline (OSC 1337 File=, its size= field), before base64. */
export const INLINE_FILE_MAX_BYTES = 16 * 1024 * 1024;

/** Decoded pixels one pane keeps, in MB (4 bytes a pixel); past it the oldest images give way. */
export const PANE_IMAGE_STORAGE_MB = 64;

/** An inline file's control string: its base64 text and a header (name, size, width, height). */
export const MAX_OSC1337_CHARS = Math.ceil(INLINE_FILE_MAX_BYTES / 3) * 4 + 4096;
