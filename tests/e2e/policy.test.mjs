// The content security policy: sent with the document and enforced by the web view.

import assert from "node:assert/strict";

import { appTest } from "./lib/app.mjs";

const EXPECTED = {
  "default-src": "'self'",
  "script-src": "'self' 'wasm-unsafe-eval'",
  "style-src": "'self' 'unsafe-inline'",
  "font-src": "'self'",
  "object-src": "'none'",
  "base-uri": "'self'",
  "form-action": "'none'",
  "frame-ancestors": "'none'",
};

function directives(policy) {
  const map = {};
  for (const part of policy.split(";")) {
    const [name, ...sources] = part.trim().split(/\s+/);
    if (name) map[name] = sources.join(" ");
  }
  return map;
}

appTest("the document is served with the policy as a header", async (app) => {
  await app.ready();
  const header = await app.execAsync(async () => {
    const r = await fetch(location.origin + "/index.html");
    return r.headers.get("content-security-policy");
  });
  assert.ok(header, "no Content-Security-Policy header");
  const got = directives(header);
  for (const [name, sources] of Object.entries(EXPECTED)) assert.equal(got[name], sources, name);
  // The bridge may name its own origins for these two; the local sources stay.
  assert.match(got["img-src"] ?? "", /^'self' data: blob:/);
  assert.match(got["connect-src"] ?? "", /^'self'/);
  assert.equal(Object.keys(got).length, 10, header);
});

appTest("inline and eval'd scripts are blocked while injected styles apply", async (app) => {
  await app.ready();
  const result = await app.execAsync(async () => {
    const violations = [];
    document.addEventListener("securitypolicyviolation", (e) => violations.push(e.violatedDirective));

    const script = document.createElement("script");
    script.textContent = "window.__inlineRan = true;";
    document.head.appendChild(script);

    let evalRan = false;
    try {
      evalRan = (0, eval)("true");
    } catch {
      // EvalError: no 'unsafe-eval'
    }

    // The terminal widget injects <style> elements at run time: they must work.
    const style = document.createElement("style");
    style.textContent = "#torvo-csp-probe { width: 123px; height: 7px; }";
    document.head.appendChild(style);
    const probe = document.createElement("div");
    probe.id = "torvo-csp-probe";
    document.body.appendChild(probe);
    const width = getComputedStyle(probe).width;
    probe.remove();
    style.remove();

    await new Promise((r) => setTimeout(r, 100)); // violation events are queued
    return { inlineRan: window.__inlineRan === true, evalRan, width, violations };
  });
  assert.equal(result.inlineRan, false, "an inline script ran");
  assert.equal(result.evalRan, false, "eval ran");
  assert.equal(result.width, "123px", "an injected style sheet did not apply");
  assert.ok(result.violations.some((d) => d.startsWith("script-src")), `violations: ${result.violations}`);
});
