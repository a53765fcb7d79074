// The embedded assets as the web view receives them: fall-backs and content types.

import assert from "node:assert/strict";

import { appTest } from "./lib/app.mjs";

appTest("paths without an entry are answered with index.html", async (app) => {
  await app.ready();
  const answers = await app.execAsync(async () => {
    const get = async (p) => {
      const r = await fetch(location.origin + p);
      return { status: r.status, body: await r.text() };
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
  }

  // Navigating there shows the application itself.
  const origin = await app.exec(() => location.origin);
  await app.driver.get(`${origin}/no/such/page`);
  await app.ready();
  assert.equal(await app.driver.getTitle(), "Torvo");
  assert.deepEqual(await app.exec(() => [location.pathname, document.contentType]), ["/no/such/page", "text/html"]);
  assert.equal(await app.exec(() => document.getElementById("root") !== null), true);
});

// The type the web view gives a document is the one the host served it with.
appTest("assets are served with the type their extension implies", async (app) => {
  await app.ready();
  const origin = await app.exec(() => location.origin);
  const script = await app.exec(() => document.querySelector('script[type="module"]').getAttribute("src"));
  const manifest = await app.execAsync(async () => (await fetch(location.origin + "/site.webmanifest")).json());
  const expected = [
    ["/site.webmanifest", "application/manifest+json"],
    ["/fonts/ui-fonts.css", "text/css"],
    ["/fonts/OFL.txt", "text/plain"],
    ["/favicon.ico", "image/x-icon"],
    ["/favicon-32x32.png", "image/png"],
    [script, "text/javascript"],
  ];
  for (const [p, type] of expected) {
    await app.driver.get(origin + p);
    assert.deepEqual(await app.exec(() => [location.pathname, document.contentType]), [p, type]);
  }
  assert.deepEqual(manifest, {
    name: "Torvo",
    short_name: "Torvo",
    icons: [
      { src: "/android-chrome-192x192.png", sizes: "192x192", type: "image/png" },
      { src: "/android-chrome-512x512.png", sizes: "512x512", type: "image/png" },
    ],
    theme_color: "#09090b",
    background_color: "#09090b",
    display: "standalone",
  });
});
