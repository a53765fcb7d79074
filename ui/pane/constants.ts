// Escape sequences and tuning values shared by the terminal pane's parts.

/** Mouse reporting (1000-1003), focus reporting (1004) and mouse encodings off, cursor shown. */
export const MOUSE_MODES_OFF =
  "\x1B[?1000l\x1B[?1001l\x1B[?1002l\x1B[?1003l\x1B[?1004l\x1B[?1005l\x1B[?1006l\x1B[?1015l\x1B[?1016l\x1B[?25h";

/** Leaves whatever state a killed full-screen program left behind, without touching the shell. */
export const TERMINAL_RESET = "\x1B[?1049l" + MOUSE_MODES_OFF + "\x1B[?2004l\x1B[?7h\x1B[!p\x1B[0m";

/** Leaves the alternate screen. */
export const LEAVE_ALT_SCREEN = "\x1B[?1049l";

/** Below this size the fit add-on would compute nonsense (or zero) columns and rows. */
export const MIN_FIT_PX = 20;

/** Used when the widget has not measured itself yet and reports 0. */
export const DEFAULT_COLS = 80;
export const DEFAULT_ROWS = 24;

/** A separator drag or window resize fires many size changes; the host hears only the last one. */
export const RESIZE_DEBOUNCE_MS = 40;

/** After a check, reports pass unchecked for this long so a running program's mouse use stays fluid. */
export const MOUSE_REPORT_HOLDOFF_MS = 500;

/** The shell normally prints its prompt within a few ms of a program's exit; wait at most this long. */
export const REPLAY_GIVE_UP_MS = 200;
export const REPLAY_RETRY_MS = 40;

/** The captured history never falls below this, even with a tiny scrollback setting. */
export const MIN_CAPTURED_HISTORY = 1000;

/**
 * Input goes to the host in writes of at most this many UTF-16 units: even if every unit needed a
 * six-byte JSON escape, one message stays well under the 16 MiB the host reads, and a huge paste
 * moves in steps instead of one message that would be refused.
 */
export const MAX_WRITE_UNITS = 1 << 20;

/** Output waiting unparsed beyond this many characters means a flood: frames are rationed. */
export const FLOOD_BACKLOG_CHARS = 32 * 1024;
/** While flooded, a pane draws at most one frame in this many ms (ten a second)... */
export const FLOOD_FRAME_MS = 100;
/** ...and fewer as its backlog grows, down to one in this many ms (two a second) from this backlog on. */
export const FLOOD_SLOWEST_FRAME_MS = 500;
export const FLOOD_DEEP_BACKLOG_CHARS = 1024 * 1024;
/**
 * A pane that has drawn nothing for this long (a display frame) draws new output right after it
 * is parsed instead of at the next animation frame: an echo reaches the screen up to a frame
 * sooner, and output that keeps coming still draws at most once a frame.
 */
export const IDLE_DRAW_GAP_MS = 16;

/**
 * While the page's fonts are still loading after they reported ready, a pane measures its cells
 * again this often, at most this many times (5 s): a slow start's face lands within that.
 */
export const FONT_RECHECK_MS = 100;
export const FONT_RECHECKS = 50;

/** A new pane loads the add-ons its first frames do not need this long after it opens. */
export const LATER_ADDONS_MS = 300;

/**
 * How long after a taken-over session's attach its output is the redraw the attach's size nudge
 * provoked (a shell repaints its prompt), not new output for the tab's dot.
 */
export const ATTACH_REDRAW_MS = 500;
