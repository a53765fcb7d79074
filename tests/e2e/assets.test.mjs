// The embedded assets as the web view receives them: fall-backs and content types.

import assert from "node:assert/strict";

import { appTest } from "./lib/app.mjs";

appTest("paths without an entry are answered with index.html", async (app) => {
  await app.ready();
  const answers = await app.execAsync(async () => {
    const get = async (p) => {
      const r = await fetch(location.origin + p);
      return { status: r.status, type: r.headers.get("content-type"), body: await r.text() };
    };
    const index = await get("/index.html");
    const out = { index };
    for (const p of ["/no/such/page", "/index", "/fonts", "/fonts/missing.woff2"]) out[p] = await get(p);
    return out;
  });
  assert.equal(answers.index.status, 200);
  assert.match(answers.index.body, /<div id="root"><\/div>/);
  for (const p of ["/no/such/page", "/index", "/fonts", "/fonts/missing.woff2"]) {
    assert.equal(answers[p].status, 200, p);
    assert.equal(answers[p].body, answers.index.body, `${p} is not index.html`);
    assert.match(answers[p].type ?? "", /^text\/html/, p);
  }

  // Navigating there shows the application itself.
  const origin = await app.exec(() => location.origin);
  await app.driver.get(`${origin}/no/such/page`);
  await app.ready();
  assert.equal(await app.driver.getTitle(), "Torvo");
  assert.equal(await app.exec(() => location.pathname), "/no/such/page");
  assert.equal(await app.exec(() => document.getElementById("root") !== null), true);
});

appTest("assets are served with the type their extension implies", async (app) => {
  await app.ready();
  const types = await app.execAsync(async () => {
    const paths = ["/site.webmanifest", "/fonts/ui-fonts.css", "/fonts/OFL.txt", "/favicon.ico",
                   "/favicon-32x32.png", "/fonts/JetBrainsMono-Regular.woff2"];
    const script = document.querySelector('script[type="module"]').getAttribute("src");
    const out = {};
    for (const p of [...paths, script]) {
      const r = await fetch(location.origin + p);
      out[p.startsWith("/assets/") ? "script" : p] = `${r.status} ${r.headers.get("content-type")}`;
    }
    const manifest = await (await fetch(location.origin + "/site.webmanifest")).json();
    return { out, manifest };
  });
  const expected = {
    "/site.webmanifest": "application/manifest+json",
    "/fonts/ui-fonts.css": "text/css",
    "/fonts/OFL.txt": "text/plain",
    "/favicon.ico": "image/x-icon",
    "/favicon-32x32.png": "image/png",
    "/fonts/JetBrainsMono-Regular.woff2": "font/woff2",
    script: "text/javascript",
  };
  for (const [p, type] of Object.entries(expected)) assert.match(types.out[p], new RegExp(`^200 ${type}`), p);
  assert.equal(types.manifest.name, "Torvo");
  assert.equal(types.manifest.short_name, "Torvo");
  assert.equal(types.manifest.display, "standalone");
  assert.equal(types.manifest.theme_color, "#09090b");
  assert.equal(types.manifest.background_color, "#09090b");
});
