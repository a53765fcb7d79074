import { describe, expect, it } from "vitest";
import { quotedPathList, quotePath } from "./quotePath";

const CASES: [string, string][] = [
  ["/tmp/plain-file_1.txt", "/tmp/plain-file_1.txt"],
  ["/tmp/My File.txt", '"/tmp/My File.txt"'],
  ["/tmp/a$HOME", '"/tmp/a\\$HOME"'],
  ["/tmp/a`id`b", '"/tmp/a\\`id\\`b"'],
  ['/tmp/say "hi"', '"/tmp/say \\"hi\\""'],
  ["/tmp/it's", "\"/tmp/it's\""],
  ["C:\\Users\\me", '"C:\\\\Users\\\\me"'],
  ["/tmp/two\nlines", '"/tmp/two\nlines"'],
  // names that would act as keys are typed as escapes; "!" there is an escape too
  ["/tmp/a\x03b", "$'/tmp/a\\x03b'"],
  ["/tmp/\x1B[31m!'x\\", "$'/tmp/\\x1b[31m\\x21\\x27x\\x5c'"],
  ["/tmp/\u0085é\r", "$'/tmp/\\xc2\\x85\\xc3\\xa9\\x0d'"],
  ["/tmp/tab\there", '"/tmp/tab\there"'],
  ["/tmp/café/日本.txt", "/tmp/café/日本.txt"],
  ["/tmp/wow!.txt", "\"/tmp/wow\"'!'\".txt\""],
  ["/tmp/~a", '"/tmp/~a"'],
  ["/tmp/*?[x]{y}", '"/tmp/*?[x]{y}"'],
  ["/tmp/a;b|c&d<e>f", '"/tmp/a;b|c&d<e>f"'],
  ["/tmp/(x)^%#@,", '"/tmp/(x)^%#@,"'],
  ["=ls", '"=ls"'],
];

describe("quotePath", () => {
  it.each(CASES)("%j is typed as %j", (path, want) => {
    expect(quotePath(path)).toBe(want);
  });

  it("types a name that is not UTF-8 from its bytes, exactly, in bash and zsh", async () => {
    const { spawnSync } = await import("node:child_process" as string);
    const raw = [null, "2f746d702f636166e9", "zz"];
    const line = quotedPathList(["/tmp/ok", "/tmp/caf\uFFFD", "/tmp/bad-hex"], raw);
    expect(line).toBe("/tmp/ok $'/tmp/caf\\xe9' /tmp/bad-hex");
    for (const [bin, args] of shells.slice(0, 2)) {
      const out = spawnSync(bin, args, { input: `printf '%s\\0' ${line}\nexit\n`, env: { PATH: "/usr/bin:/bin", HOME: "/nonexistent", PS1: "", PS2: "" } });
      const words: string[] = [""];
      for (const b of out.stdout as Uint8Array) {
        if (b === 0) words.push("");
        else words[words.length - 1] += b.toString(16).padStart(2, "0");
      }
      const hex = (s: string) => [...new TextEncoder().encode(s)].map((b) => b.toString(16).padStart(2, "0")).join("");
      expect(words.slice(0, -1), bin).toEqual([hex("/tmp/ok"), "2f746d702f636166e9", hex("/tmp/bad-hex")]);
    }
  });

  it("joins several paths with one blank and gives nothing for none", () => {
    expect(quotedPathList(["/a b", "/c"])).toBe('"/a b" /c');
    expect(quotedPathList([])).toBe("");
  });

  // The quoted words go through interactive shells (history expansion on), which must print
  // each original path back unchanged: one word, no expansion, no substitution.
  const shells: [string, string[]][] = [
    ["/usr/bin/bash", ["--norc", "--noprofile", "--noediting", "-i"]],
    ["/usr/bin/zsh", ["-f", "-i"]],
    ["/usr/bin/dash", ["-i"]],
  ];
  it.each(shells)("%s reads every quoted path back as the original", async (bin, args) => {
    // The UI's type set has no Node types; this is the one test that runs programs.
    const { spawnSync } = await import("node:child_process" as string);
    const { existsSync } = await import("node:fs" as string);
    if (!existsSync(bin)) return;
    // dash has no $'…' form: names that need escapes are for bash and zsh only.
    const paths = CASES.map(([p]) => p).filter((p) => !bin.endsWith("dash") || !quotePath(p).startsWith("$'"));
    // NUL-separated output keeps newlines inside paths unambiguous; one printf per line.
    const script = paths.map((p) => `printf '%s\\0' ${quotePath(p)}`).join("\n") + "\nexit\n";
    const out = spawnSync(bin, args, { input: script, encoding: "utf8", env: { PATH: "/usr/bin:/bin", HOME: "/nonexistent", PS1: "", PS2: "" } });
    const printed = out.stdout.split("\0").slice(0, -1);
    expect(printed, out.stderr).toEqual(paths);
  });
});
