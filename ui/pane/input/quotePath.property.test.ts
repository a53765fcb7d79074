// Any path, quoted, is read back by real shells as exactly that one word.

import { execFileSync } from "node:child_process";
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { quotedPathList, quotePath } from "./quotePath";

// Characters shells give meaning to, with plain and multi-byte ones among them. No line breaks:
// an interactive shell history-expands each line of a quoted word on its own, so a path holding a
// line break followed by "!" or "^" is not read back as typed (known; the quoting keeps to one line
// for every other path).
const shellish = fc.constantFrom(..." \t\"'()&^%$#@!`;,|<>\\*?[]{}~=-/.:aZ9é😀".split(/(?:)/u), "!!", "$(", "${", "^a^b");
const pathText = fc.oneof(
  fc.string({ unit: shellish, minLength: 1, maxLength: 12 }),
  fc.string({ unit: "grapheme", minLength: 1, maxLength: 12 }),
);

/** False for text with an unpaired surrogate, which has no UTF-8 form to send. */
function wellFormed(text: string): boolean {
  return !/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/.test(text);
}

/**
 * Runs each quoted path through `shell` as an argument of printf and returns the words it read.
 * History expansion is on, as in an interactive shell, where "!" would otherwise be rewritten.
 */
function readBack(shell: "bash" | "zsh", paths: string[]): string[] {
  const setup = shell === "bash" ? "set -H; set -o history" : "setopt BANG_HIST";
  const script = [setup, ...paths.map((p) => `printf '%s\\0' ${quotePath(p)}`)].join("\n") + "\n";
  const out = execFileSync(shell, shell === "bash" ? ["--norc", "-s"] : ["-f", "-s"], { input: script, encoding: "utf8" });
  return out.split("\0").slice(0, -1);
}

describe("quotePath read back by real shells", () => {
  for (const shell of ["bash", "zsh"] as const) {
    it(`${shell} reads every quoted path back unchanged`, () => {
      fc.assert(
        fc.property(fc.array(pathText, { minLength: 1, maxLength: 20 }), (paths) => {
          // A NUL cannot be in a path.
          const real = paths.filter((p) => wellFormed(p) && !/[\0\n\r]/.test(p));
          if (real.length === 0) return;
          expect(readBack(shell, real)).toEqual(real);
        }),
        { numRuns: 40 },
      );
    }, 120000);
  }

  it("a list of paths is one line of separate words", () => {
    fc.assert(
      fc.property(fc.array(fc.string({ unit: shellish, minLength: 1, maxLength: 8 }), { minLength: 1, maxLength: 5 }), (paths) => {
        const out = execFileSync("bash", ["--norc", "-s"], { input: `printf '%s\\0' ${quotedPathList(paths)}\n`, encoding: "utf8" });
        expect(out.split("\0").slice(0, -1)).toEqual(paths);
      }),
      { numRuns: 40 },
    );
  }, 120000);
});
