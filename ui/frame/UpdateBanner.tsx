// The banner that offers a newer version; Download opens its page in the default browser.

import { X } from "lucide-react";
import { openUrl } from "../host/window";

export interface UpdateInfo {
  version: string;
  url: string;
}

/** A usable answer of check_update, or null. */
export function asUpdate(value: unknown): UpdateInfo | null {
  if (!value || typeof value !== "object") return null;
  const { version, url } = value as Record<string, unknown>;
  return typeof version === "string" && typeof url === "string" ? { version, url } : null;
}

export function UpdateBanner({ update, onDismiss }: { update: UpdateInfo; onDismiss: () => void }) {
  return (
    <div className="torvo-update-banner torvo-anim-pop" role="status">
      <span>Torvo {update.version} is available</span>
      <button type="button" className="torvo-update-download" onClick={() => void openUrl(update.url).catch(() => {})}>
        Download
      </button>
      <button type="button" className="torvo-update-dismiss" aria-label="Dismiss" title="Dismiss" onClick={onDismiss}>
        <X size={12} strokeWidth={2} aria-hidden="true" />
      </button>
    </div>
  );
}
