// The update banner against a local update server: a newer version shows it, Download hands the
// address to the default browser, Dismiss hides it; a version that is not newer shows nothing.

import assert from "node:assert/strict";
import http from "node:http";
import { after, before } from "node:test";

import { appTest } from "./lib/app.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";
import { clickElement, fakeBrowser } from "./frame-lib.mjs";

let offered = "9.9.9";
const requests = [];
const server = http.createServer((req, res) => {
  requests.push(req.url);
  if (req.url !== "/releases/latest.json") {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { "Content-Type": "application/json" });
  res.end(JSON.stringify({ torvo: { version: offered, url: "https://torvo.dev/download?v=" + offered } }));
});
let endpoint;
const browser = fakeBrowser();
before(async () => {
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  endpoint = `http://127.0.0.1:${server.address().port}/releases/latest.json`;
});
after(() => {
  server.close();
  browser.remove();
});

const banner = (app) => app.exec(() => {
  const b = document.querySelector('.torvo-update-banner[role="status"]');
  return b ? { text: b.querySelector("span").textContent, buttons: [...b.querySelectorAll("button")].map((x) => x.getAttribute("aria-label") ?? x.textContent) } : null;
});

// The endpoint is read when the application starts, so each case starts its own app on the same server.
appTest("a newer version shows the banner; Download opens it in the browser; Dismiss hides it", async (app) => {
  await app.ready();
  const shown = await waitFor(() => banner(app), (b) => b !== null, "the update banner", 20000);
  assert.deepEqual(shown, { text: "Torvo 9.9.9 is available", buttons: ["Download", "Dismiss"] });
  await clickElement(app, ".torvo-update-download");
  await waitFor(() => browser.opened(), (l) => l.includes("https://torvo.dev/download?v=9.9.9"), "the download page opened");
  await clickElement(app, '.torvo-update-banner [aria-label="Dismiss"]');
  await waitFor(() => banner(app), (b) => b === null, "dismissed");
}, { env: { ...browser.env, get TORVO_UPDATE_TEST_ENDPOINT() { return endpoint; } } });

appTest("the running version offered again shows no banner", async (app) => {
  offered = "0.2.7";
  const seen = requests.length;
  await app.ready();
  await waitFor(() => requests.length, (n) => n > seen, "the application asked the local server");
  await sleep(1000); // the answer has had time to reach the page
  assert.equal(await banner(app), null);
}, { env: { get TORVO_UPDATE_TEST_ENDPOINT() { return endpoint; } } });
