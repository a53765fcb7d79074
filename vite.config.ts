import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";

// The UI document lives in ui/; fonts, icons and the manifest in public/.
// The build lands wherever --outDir says (CMake embeds it into the executable).
export default defineConfig({
  root: "ui",
  publicDir: "../public",
  plugins: [react()],
  clearScreen: false,
  server: { port: 1420, strictPort: true },
  build: {
    outDir: "../build/ui-dist",
    emptyOutDir: true,
    target: "safari16",
    sourcemap: false,
    assetsInlineLimit: 0,
  },
  test: {
    root: ".",
    include: ["ui/**/*.test.ts", "ui/**/*.test.tsx"],
    environment: "node",
    passWithNoTests: true,
  },
});
