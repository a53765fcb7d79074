// What the About page states: the version, the feedback address and the components Torvo is built on.

/** The application version; the host's update check compares against the same number. */
export const APP_VERSION = "0.2.7";

const FEEDBACK_PAGE = "https://torvo.dev/feedback";

export type PlatformName = "macos" | "windows" | "linux";

export function platformName(isMac: boolean, isWindows: boolean): PlatformName {
  return isMac ? "macos" : isWindows ? "windows" : "linux";
}

export function feedbackUrl(version: string, os: PlatformName): string {
  const query = new URLSearchParams({ app: "torvo", v: version, os });
  return `${FEEDBACK_PAGE}?${query.toString()}`;
}

export interface BuiltWithRow {
  name: string;
  role: string;
}

/** The components this build really uses. */
export const BUILT_WITH: readonly BuiltWithRow[] = [
  { name: "GTK 3 + WebKitGTK", role: "Native window and the web view the interface runs in" },
  { name: "React", role: "Interface components" },
  { name: "Plain CSS", role: "Hand-written style sheets with custom properties" },
  { name: "Vite", role: "Front-end bundler and development server" },
  { name: "xterm.js", role: "Terminal emulator component" },
  { name: "POSIX pseudo-terminals", role: "Torvo's own openpty and process-group code" },
  { name: "react-resizable-panels", role: "Split panes with draggable separators" },
];
