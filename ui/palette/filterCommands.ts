// Filters and orders palette commands for a query.

import { fuzzyScore } from "./fuzzyScore";
import type { PaletteCommand } from "./PaletteCommand";

/**
 * An empty (or blank) query keeps every command in list order. Otherwise each command
 * is scored against "group: label"; misses are dropped and the rest sorted by score,
 * highest first, ties keeping list order (Array.prototype.sort is stable).
 */
export function filterCommands(commands: readonly PaletteCommand[], rawQuery: string): PaletteCommand[] {
  const query = rawQuery.trim();
  if (query === "") return commands.slice();
  return commands
    .map((command) => ({ command, score: fuzzyScore(query, `${command.group}: ${command.label}`) }))
    .filter((entry) => entry.score >= 0)
    .sort((a, b) => b.score - a.score)
    .map((entry) => entry.command);
}
