// What still runs in a tab before it is closed, and how the confirmation says it.

/** Asks every session at once; a failed answer counts as idle. Names once each, in order of first appearance. */
export async function busyPrograms(
  sessionIds: readonly string[],
  query: (id: string) => Promise<string | null | undefined>,
): Promise<string[]> {
  const answers = await Promise.all(sessionIds.map((id) => query(id).catch(() => null)));
  const names: string[] = [];
  for (const a of answers) if (typeof a === "string" && a !== "" && !names.includes(a)) names.push(a);
  return names;
}

export function closeTabTitle(label: string): string {
  return `Close \u201c${label}\u201d?`;
}

export function closeTabMessage(names: readonly string[]): string {
  return `${names.join(", ")} ${names.length === 1 ? "is" : "are"} still running and will be terminated.`;
}
