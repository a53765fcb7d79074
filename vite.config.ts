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
    // One style sheet, linked by the page: a dynamic import then waits for no style sheet before
    // its script is fetched.
    cssCodeSplit: false,
    // The web context keeps no memory cache, so a module preloaded ahead of a dynamic import would
    // be fetched (and compiled) a second time by the import itself: scripts come with their import.
    modulePreload: false,
  },
  test: {
    root: ".",
    include: ["ui/**/*.test.ts", "ui/**/*.test.tsx"],
    environment: "node",
    passWithNoTests: true,
  },
});
