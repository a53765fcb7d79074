import { describe, expect, it } from "vitest";
import { defaultSettings, type Settings } from "./settingsRecord";
import { adoptShared, settingsAtStart } from "./sharedSettings";

const d = defaultSettings();
const rec = (patch: Partial<Settings> = {}) => ({ ...d, ...patch });
const text = (value: unknown) => JSON.stringify(value);

describe("settingsAtStart", () => {
  const cases: {
    name: string;
    local: unknown;
    written: unknown;
    shared: unknown;
    settings: Partial<Settings>;
    /** The fields handed to the host: a record, or every field but the listed ones. */
    changes: Partial<Settings> | { allBut: (keyof Settings)[] };
  }[] = [
    {
      name: "no shared record yet: the local copy is handed over whole (upgrade)",
      local: rec({ accent: "#fb7185" }), written: null, shared: null,
      settings: { accent: "#fb7185" }, changes: { allBut: [] },
    },
    {
      name: "a copy written whole by the process that closed last does not undo the other's change",
      local: rec({ themeName: "Nord" }), written: null, shared: rec({ themeName: "Nord", zenMode: true }),
      settings: { themeName: "Nord", zenMode: true }, changes: {},
    },
    {
      name: "in a new process the shared record wins over whatever copy local storage holds",
      local: rec({ fontSize: 20 }), written: null, shared: rec({ fontSize: 14 }),
      settings: { fontSize: 14 }, changes: {},
    },
    {
      name: "a copy edited behind the page's back in this session wins for what was edited, and is handed over",
      local: rec({ crt: true }), written: rec(), shared: rec({ accent: "#22d3ee" }),
      settings: { crt: true, accent: "#22d3ee" }, changes: { crt: true },
    },
    {
      name: "a copy as the page wrote it takes nothing from local storage",
      local: rec({ fontSize: 20 }), written: rec({ fontSize: 20 }), shared: rec({ fontSize: 14 }),
      settings: { fontSize: 14 }, changes: {},
    },
    {
      name: "damaged or missing shared fields are repaired and handed back",
      local: rec(), written: null, shared: { fontSize: "14", accent: "#a78bfa" },
      settings: { accent: "#a78bfa" }, changes: { allBut: ["accent"] },
    },
  ];

  it.each(cases)("$name", ({ local, written, shared, settings, changes }) => {
    const start = settingsAtStart(text(local), written === null ? null : text(written), shared === null ? null : text(shared));
    expect(start.settings).toEqual(rec(settings));
    if ("allBut" in changes) {
      const expected: Record<string, unknown> = { ...start.settings };
      for (const field of changes.allBut as string[]) delete expected[field];
      expect(start.changes).toEqual(expected);
    } else expect(start.changes).toEqual(changes);
  });
});

describe("adoptShared", () => {
  it("takes settings changed elsewhere, keeps those changed here, and changes nothing when nothing moved", () => {
    const synced = rec();
    const current = rec({ fontSize: 18 });
    const shared = text(rec({ fontSize: 11, accent: "#22d3ee" }));
    expect(adoptShared(current, synced, shared)).toEqual(rec({ fontSize: 18, accent: "#22d3ee" }));
    expect(adoptShared(current, synced, text(synced))).toBe(current);
    expect(adoptShared(current, synced, null)).toBe(current);
  });
});
