// Writes the package's copyright file: Torvo's own files, then every third-party piece the
// executable carries (the fonts, the npm packages the UI bundles, the header-only C++ libraries)
// with its licence text. Usage: node copyright.mjs <source dir> <output file>

import fs from "node:fs";
import path from "node:path";

const [root, out] = process.argv.slice(2);
if (!root || !out) {
  console.error("usage: copyright.mjs <source dir> <output file>");
  process.exit(2);
}
const here = path.join(root, "packaging/debian");

/** A licence text as a field's continuation lines: one space in, blank lines as " .". */
function indented(text) {
  return text
    .replace(/\r\n?/g, "\n")
    .trim()
    .split("\n")
    .map((line) => (line.trim() === "" ? " ." : " " + line.trimEnd()))
    .join("\n");
}

/** The copyright lines a licence text opens with, or the fallback. */
function copyrightLines(text, fallback) {
  const lines = text.split(/\r?\n/).filter((l) => /^\s*copyright\s+(\(c\)|©|\d)/i.test(l));
  const found = lines.map((l) => l.trim().replace(/^copyright\s*(\(c\)|©)?\s*/i, "").replace(/^\(c\)\s*/i, ""));
  return (found.length ? found : [fallback]).join("\n ");
}

function paragraph(fields) {
  return Object.entries(fields)
    .map(([k, v]) => `${k}: ${v}`)
    .join("\n");
}

/** The npm packages the UI bundles: the runtime dependencies and theirs, in name order. */
function runtimePackages() {
  const seen = new Map();
  const visit = (name) => {
    if (seen.has(name)) return;
    const dir = path.join(root, "node_modules", name);
    const manifest = JSON.parse(fs.readFileSync(path.join(dir, "package.json"), "utf8"));
    seen.set(name, { dir, manifest });
    for (const dep of Object.keys(manifest.dependencies ?? {})) visit(dep);
  };
  const top = JSON.parse(fs.readFileSync(path.join(root, "package.json"), "utf8"));
  for (const name of Object.keys(top.dependencies ?? {})) visit(name);
  return [...seen.entries()].sort(([a], [b]) => a.localeCompare(b));
}

/** npm's SPDX names as the copyright format spells them. */
const LICENSE_NAMES = { MIT: "Expat", ISC: "ISC" };

const sections = [];
sections.push(
  paragraph({
    Format: "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/",
    "Upstream-Name": "torvo",
    "Upstream-Contact": "The Torvo developers <dev@torvo.dev>",
    Source: "https://torvo.dev",
    Comment:
      "The web interface, its fonts and the libraries below are embedded in /usr/bin/torvo;\n" +
      " the Files fields name them as they lie in Torvo's source tree.",
  }),
  paragraph({
    Files: "*",
    Copyright: "2026 the Torvo developers",
    License: "Expat\n" + indented(fs.readFileSync(path.join(root, "LICENSE"), "utf8").replace(/^MIT License\s*/, "")),
  }),
);

const fonts = path.join(root, "public/fonts");
const ofl = fs.readFileSync(path.join(fonts, "OFL.txt"), "utf8");
const cascadia = fs.readFileSync(path.join(fonts, "CASCADIA-LICENSE.txt"), "utf8");
sections.push(
  paragraph({
    Files: "public/fonts/JetBrainsMono-* public/fonts/Inter-* public/fonts/Montserrat-*",
    Copyright: copyrightLines(ofl, "the font authors"),
    License: "OFL-1.1\n" + indented(ofl),
  }),
  paragraph({
    Files: "public/fonts/CascadiaMono*",
    Copyright: copyrightLines(cascadia, "Microsoft Corporation"),
    License: "OFL-1.1\n" + indented(cascadia),
  }),
);

for (const [name, { dir, manifest }] of runtimePackages()) {
  const file = fs.readdirSync(dir).find((f) => /^(licen[cs]e|copying)(\.(md|txt))?$/i.test(f));
  if (!file) throw new Error(`${name} has no licence file in ${dir}`);
  const text = fs.readFileSync(path.join(dir, file), "utf8");
  const spdx = String(manifest.license ?? "");
  sections.push(
    paragraph({
      Files: `node_modules/${name}/*`,
      Copyright: copyrightLines(text, `the ${name} authors`),
      License: `${LICENSE_NAMES[spdx] ?? spdx}\n` + indented(text),
      Comment: `${name} ${manifest.version}, bundled into the web interface.`,
    }),
  );
}

const cxx = [
  ["nlohmann/json (JSON for Modern C++), compiled in from its headers", "/usr/include/nlohmann/*", "nlohmann-json-MIT.txt", "Expat"],
  ["Asio, compiled in from its headers", "/usr/include/asio/* /usr/include/asio.hpp", "asio-BSL-1.0.txt", "BSL-1.0"],
];
for (const [what, files, licence, name] of cxx) {
  const text = fs.readFileSync(path.join(here, "licenses", licence), "utf8");
  sections.push(paragraph({ Files: files, Copyright: copyrightLines(text, "its authors"), License: `${name}\n` + indented(text), Comment: what + "." }));
}

fs.writeFileSync(out, sections.join("\n\n") + "\n");
