// The question before opening a link whose target the user has not seen or that starts another program.

import { askQuestion } from "../askQuestion";
import type { LinkDecision } from "./linkPolicy";

export function askToOpenLink(decision: Extract<LinkDecision, { kind: "ask" }>): Promise<boolean> {
  return askQuestion({
    className: "torvo-link-confirm",
    title: "Open this link?",
    text: decision.reason,
    preview: decision.url,
    confirmLabel: "Open",
  });
}
