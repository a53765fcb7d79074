// The About page: brand, version, the feedback link and what Torvo is built with.

import { ArrowUpRight, MessageSquare } from "lucide-react";
import { openUrl } from "../host/window";
import { isMac, isWindows } from "../host/platform";
import { Card, Section } from "./controls/Layout";
import { APP_VERSION, BUILT_WITH, feedbackUrl, platformName } from "./about";

export function AboutView() {
  const feedback = feedbackUrl(APP_VERSION, platformName(isMac, isWindows));
  return (
    <div className="torvo-about-view">
      <div className="torvo-about-hero torvo-top-edge">
        <div className="torvo-brand torvo-about-brand">TORVO</div>
        <div className="torvo-about-tagline">A sleek borderless terminal</div>
        <div className="torvo-about-version">
          <span className="torvo-about-version-dot" />v{APP_VERSION}
        </div>
      </div>

      <Section title="Support">
        <Card>
          <button type="button" className="torvo-link-row" data-href={feedback} onClick={() => void openUrl(feedback).catch(() => {})}>
            <span className="torvo-link-icon">
              <MessageSquare size={14} strokeWidth={1.5} aria-hidden="true" />
            </span>
            <span className="torvo-link-text">
              <span className="torvo-link-caption">Feedback</span>
              <span className="torvo-link-value">Report a bug or suggest an idea</span>
            </span>
            <ArrowUpRight className="torvo-link-arrow" size={14} strokeWidth={1.5} aria-hidden="true" />
          </button>
        </Card>
      </Section>

      <Section title="Built with">
        <Card>
          {BUILT_WITH.map((row) => (
            <div key={row.name} className="torvo-built-row">
              <div className="torvo-panel-row-label">{row.name}</div>
              <div className="torvo-panel-row-hint">{row.role}</div>
            </div>
          ))}
        </Card>
      </Section>
    </div>
  );
}
