// The one Node facility a UI test uses (running real shells); the UI itself never sees Node.
declare module "node:child_process" {
  export function execFileSync(file: string, args: string[], options: { input?: string; encoding: "utf8" }): string;
}
