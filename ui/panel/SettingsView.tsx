// The settings view: every preference, the detected shells, the keyboard reference and the reset.

import { useState } from "react";
import { ConfirmDialog } from "../frame/ConfirmDialog";
import { isMac } from "../host/platform";
import { useSettings } from "../settings/SettingsProvider";
import {
  ACCENT_PRESETS,
  CURSOR_STYLES,
  DEFAULT_CRT_INTENSITY,
  DEFAULT_GLOW_INTENSITY,
  FONT_PRESETS,
  type CustomTheme,
} from "../settings/settingsRecord";
import { CUSTOM_THEME_NAME, THEME_NAMES } from "../settings/themes";
import type { ShellInfo } from "../workspace/types";
import { ColourButton } from "./controls/ColourPicker";
import { ColourRow } from "./controls/ColourRow";
import { Dropdown } from "./controls/Dropdown";
import { Card, Row, Section } from "./controls/Layout";
import { SegmentedChoice } from "./controls/SegmentedChoice";
import { Slider } from "./controls/Slider";
import { Switch } from "./controls/Switch";
import { keyboardReference } from "./keyboardReference";
import { defaultShellOptions, formatScrollback } from "./panelText";

const percent = (v: number) => `${v}%`;
const pixels = (v: number) => `${v}px`;
const seconds = (v: number) => `${v} s`;

/** `shells` is the detected list, empty while unknown. */
export function SettingsView({ shells }: { shells: readonly ShellInfo[] }) {
  const { settings: s, update, reset } = useSettings();
  const [confirmReset, setConfirmReset] = useState(false);

  const setCustom = (key: keyof CustomTheme) => (value: string) => update({ customTheme: { ...s.customTheme, [key]: value } });
  const accent = s.accent.toLowerCase();

  return (
    <div className="torvo-settings-view">
      <Section title="Appearance">
        <Card>
          <div className="torvo-panel-row torvo-panel-row-stacked">
            <div className="torvo-panel-row-label">Accent color</div>
            <div className="torvo-accent-swatches">
              {ACCENT_PRESETS.map((c) => (
                <button
                  key={c}
                  type="button"
                  className="torvo-swatch torvo-accent-swatch"
                  aria-label={c}
                  aria-pressed={c.toLowerCase() === accent}
                  style={{ background: c }}
                  onClick={() => update({ accent: c })}
                />
              ))}
              <ColourButton label="Custom accent colour" align="start" value={s.accent} className="torvo-accent-custom" onChange={(hex) => update({ accent: hex })}>
                <span className="torvo-accent-custom-dot" style={{ background: s.accent }} />
                CUSTOM
              </ColourButton>
            </div>
          </div>
          <Row label="Terminal theme">
            <Dropdown
              label="Terminal theme"
              value={s.themeName}
              options={[...THEME_NAMES, CUSTOM_THEME_NAME].map((name) => ({ value: name, label: name }))}
              onChange={(name) => update({ themeName: name })}
            />
          </Row>
          {s.themeName === CUSTOM_THEME_NAME && (
            <div className="torvo-anim-slide-down torvo-custom-theme">
              <ColourRow label="Background" value={s.customTheme.background} onChange={setCustom("background")} />
              <ColourRow label="Foreground" value={s.customTheme.foreground} onChange={setCustom("foreground")} />
              <ColourRow label="Cursor" value={s.customTheme.cursor} onChange={setCustom("cursor")} />
            </div>
          )}
          <Row label="Vignette" hint="Fade the top and bottom of each pane into the background.">
            <Switch label="Vignette" checked={s.vignette} onChange={(on) => update({ vignette: on })} />
          </Row>
          <Row label="CRT scanlines" hint="Soft horizontal scanlines for an old-monitor feel.">
            <Switch
              label="CRT scanlines"
              checked={s.crt}
              onChange={(on) => update(on && s.crtIntensity <= 0 ? { crt: on, crtIntensity: DEFAULT_CRT_INTENSITY } : { crt: on })}
            />
          </Row>
          {s.crt && (
            <Row stacked label="Scanline intensity" hint="Darker, tighter lines as you go up.">
              <Slider label="Scanline intensity" min={1} max={100} step={1} value={s.crtIntensity} format={percent} onChange={(v) => update({ crtIntensity: v })} />
            </Row>
          )}
          <Row label="Text glow" hint="Soft phosphor halo around each character. 0 = off.">
            <Switch
              label="Text glow"
              checked={s.glow}
              onChange={(on) => update(on && s.glowIntensity <= 0 ? { glow: on, glowIntensity: DEFAULT_GLOW_INTENSITY } : { glow: on })}
            />
          </Row>
          {s.glow && (
            <Row stacked label="Glow intensity" hint="Halo size around each character. Each glyph glows in its own colour.">
              <Slider label="Glow intensity" min={1} max={100} step={1} value={s.glowIntensity} format={percent} onChange={(v) => update({ glowIntensity: v })} />
            </Row>
          )}
          <Row label="Font ligatures" hint="Draw sequences such as -> and != as one joined glyph.">
            <Switch label="Font ligatures" checked={s.fontLigatures} onChange={(on) => update({ fontLigatures: on })} />
          </Row>
        </Card>
      </Section>

      <Section title="Typography">
        <Card>
          <div className="torvo-panel-row torvo-panel-row-stacked">
            <div className="torvo-panel-row-label">Font family</div>
            <input
              type="text"
              className="torvo-panel-input"
              aria-label="Font family"
              spellCheck={false}
              placeholder="e.g. JetBrains Mono"
              list="torvo-font-presets"
              value={s.fontFamily}
              onChange={(e) => update({ fontFamily: e.currentTarget.value })}
            />
            <datalist id="torvo-font-presets">
              {FONT_PRESETS.map((f) => (
                <option key={f} value={f} />
              ))}
            </datalist>
            <div className="torvo-panel-row-hint">Falls back through JetBrains Mono → Cascadia → Menlo → monospace.</div>
          </div>
          <Row label="Font size">
            <Slider label="Font size" min={10} max={22} step={1} value={s.fontSize} format={pixels} onChange={(v) => update({ fontSize: v })} />
          </Row>
        </Card>
      </Section>

      <Section title="Cursor">
        <Card>
          <Row label="Style">
            <SegmentedChoice label="Cursor style" options={CURSOR_STYLES} value={s.cursorStyle} onChange={(v) => update({ cursorStyle: v })} />
          </Row>
          <Row label="Blink">
            <Switch label="Blink" checked={s.cursorBlink} onChange={(on) => update({ cursorBlink: on })} />
          </Row>
        </Card>
      </Section>

      <Section title="Behavior">
        <Card>
          <Row label="Copy on select" hint="Copy selection to clipboard automatically.">
            <Switch label="Copy on select" checked={s.copyOnSelect} onChange={(on) => update({ copyOnSelect: on })} />
          </Row>
          <Row label="Right-click paste" hint="Paste clipboard on right-click.">
            <Switch label="Right-click paste" checked={s.rightClickPaste} onChange={(on) => update({ rightClickPaste: on })} />
          </Row>
          <Row label="Confirm multi-line paste" hint="Ask before pasting several lines into a program that runs each line as it arrives.">
            <Switch label="Confirm multi-line paste" checked={s.confirmMultiLinePaste} onChange={(on) => update({ confirmMultiLinePaste: on })} />
          </Row>
          <Row label="Programs set clipboard" hint="Let programs (tmux, vim over ssh) copy to the clipboard. They can never read it.">
            <Switch label="Programs set clipboard" checked={s.programClipboard} onChange={(on) => update({ programClipboard: on })} />
          </Row>
          <Row label="Enhanced keyboard" hint="Let programs (neovim, helix, kakoune) tell Ctrl+I from Tab and Ctrl+[ from Esc, and see key releases.">
            <Switch label="Enhanced keyboard" checked={s.keyboardProtocol} onChange={(on) => update({ keyboardProtocol: on })} />
          </Row>
          <Row label="Inline images" hint="Show pictures programs draw in the pane (sixel, imgcat).">
            <Switch label="Inline images" checked={s.inlineImages} onChange={(on) => update({ inlineImages: on })} />
          </Row>
          <Row label="Scrollback" hint="Lines kept per pane.">
            <Slider label="Scrollback" min={1000} max={200000} step={1000} value={s.scrollback} format={formatScrollback} onChange={(v) => update({ scrollback: v })} />
          </Row>
          <Row label="Save TUI history" hint="Keep scrollback from full-screen apps (Claude Code, tmux, …) after they exit.">
            <Switch label="Save TUI history" checked={s.saveAltScreenToScrollback} onChange={(on) => update({ saveAltScreenToScrollback: on })} />
          </Row>
        </Card>
      </Section>

      <Section title="Notifications">
        <Card>
          <Row label="Programs send notifications" hint="Let programs show desktop notifications (OSC 9, OSC 777) while their pane is out of sight.">
            <Switch label="Programs send notifications" checked={s.programNotifications} onChange={(on) => update({ programNotifications: on })} />
          </Row>
          <Row label="Notify when a long command ends" hint="Needs shell integration. Only while the pane is out of sight or the window is in the background.">
            <Switch label="Notify when a long command ends" checked={s.longCommandNotify} onChange={(on) => update({ longCommandNotify: on })} />
          </Row>
          {s.longCommandNotify && (
            <Row label="Long command" hint="How long a command must run to be announced.">
              <Slider label="Long command" min={1} max={300} step={1} value={s.longCommandSeconds} format={seconds} onChange={(v) => update({ longCommandSeconds: v })} />
            </Row>
          )}
        </Card>
      </Section>

      <Section title="Focus">
        <Card>
          <Row label="Restore tabs on start" hint="Bring back the windows, tabs, splits and folders of the last session. Programs are not restarted.">
            <Switch label="Restore tabs on start" checked={s.restoreTabs} onChange={(on) => update({ restoreTabs: on })} />
          </Row>
          <Row label="Zen mode" hint="Hide all chrome. Toggle with Ctrl+Shift+Z.">
            <Switch label="Zen mode" checked={s.zenMode} onChange={(on) => update({ zenMode: on })} />
          </Row>
          <Row label="Quick terminal" hint="Ctrl + ` shows or hides Torvo from any app.">
            <Switch label="Quick terminal" checked={s.quickTerminal} onChange={(on) => update({ quickTerminal: on })} />
          </Row>
          {s.quickTerminal && (
            <Row label="Drop down from top" hint="Show the window full-width across the top of the screen.">
              <Switch label="Drop down from top" checked={s.quickTerminalDock} onChange={(on) => update({ quickTerminalDock: on })} />
            </Row>
          )}
        </Card>
      </Section>

      <Section title="Default shell">
        <Dropdown
          wide
          label="Default shell"
          disabled={shells.length === 0}
          value={s.defaultShellId}
          options={defaultShellOptions(shells, s.defaultShellId)}
          onChange={(id) => update({ defaultShellId: id })}
        />
        <div className="torvo-panel-row-hint torvo-panel-note">Used for new tabs and the + button. Override per-tab from the new-tab dropdown.</div>
      </Section>

      <Section title="Detected shells">
        <Card>
          {shells.length === 0 && <div className="torvo-panel-dim">None</div>}
          {shells.map((sh) => (
            <div key={sh.id} className="torvo-panel-row">
              <span className="torvo-panel-row-label">{sh.name}</span>
              <span className="torvo-panel-dim torvo-panel-small">{sh.id}</span>
            </div>
          ))}
        </Card>
      </Section>

      <Section title="Keyboard">
        {keyboardReference(isMac).map((group) => (
          <div key={group.title} className="torvo-keys-group">
            <h4 className="torvo-keys-title">{group.title}</h4>
            {group.rows.map((row, i) => (
              <div key={`${row.description}-${i}`} className="torvo-keys-row">
                <span>{row.description}</span>
                <kbd className="torvo-key-chip">{row.chip}</kbd>
              </div>
            ))}
          </div>
        ))}
      </Section>

      <button type="button" className="torvo-reset-button" onClick={() => setConfirmReset(true)}>
        Reset all settings to defaults
      </button>
      {confirmReset && (
        <ConfirmDialog
          title="Reset all Torvo settings to defaults?"
          confirmLabel="Reset"
          onConfirm={() => {
            setConfirmReset(false);
            reset();
          }}
          onCancel={() => setConfirmReset(false)}
        />
      )}
    </div>
  );
}
