// Short notices of settings that cannot take effect, in the window's notice place.

import { useCallback, useEffect, useState } from "react";
import "../workspace/notice.css";

/** Long enough to read a sentence naming a folder or a key. */
export const SETTINGS_NOTICE_MS = 10000;

/** The notices shown now, and a function that shows one (each text at most once per document). */
export function useNotices(): [string[], (text: string) => void] {
  const [notices, setNotices] = useState<string[]>([]);
  const [shown] = useState(() => new Set<string>());
  const [timers] = useState(() => new Set<number>());
  useEffect(() => () => timers.forEach((t) => window.clearTimeout(t)), [timers]);
  const notify = useCallback(
    (text: string) => {
      if (shown.has(text)) return;
      shown.add(text);
      setNotices((list) => [...list, text]);
      const timer = window.setTimeout(() => {
        timers.delete(timer);
        setNotices((list) => list.filter((t) => t !== text));
      }, SETTINGS_NOTICE_MS);
      timers.add(timer);
    },
    [shown, timers],
  );
  return [notices, notify];
}

export function SettingsNotices({ notices }: { notices: string[] }) {
  if (notices.length === 0) return null;
  return (
    <div className="torvo-notices">
      {notices.map((text) => (
        <div key={text} className="torvo-notice torvo-settings-notice" role="status">
          {text}
        </div>
      ))}
    </div>
  );
}
