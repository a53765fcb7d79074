// Owns the application's one SlotsRegistry and hands it to everything below.

import { createContext, useContext, useState, type ReactNode } from "react";
import { SlotsRegistry } from "./SlotsRegistry";

const SlotsContext = createContext<SlotsRegistry | null>(null);

export function SlotsProvider({ children }: { children: ReactNode }) {
  const [registry] = useState(() => new SlotsRegistry());
  return <SlotsContext.Provider value={registry}>{children}</SlotsContext.Provider>;
}

export function useSlotsRegistry(): SlotsRegistry {
  const registry = useContext(SlotsContext);
  if (!registry) throw new Error("useSlotsRegistry outside provider");
  return registry;
}
