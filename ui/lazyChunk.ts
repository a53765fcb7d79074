// Code the first frame does not need, fetched the first time something asks for it and then kept.

import { useEffect, useRef, useState } from "react";

export interface LazyChunk<M> {
  /** The module once it has arrived, else null. */
  current(): M | null;
  /** Fetches the module once; a failed fetch may be tried again. */
  load(): Promise<M>;
}

export function lazyChunk<M>(fetch: () => Promise<M>): LazyChunk<M> {
  let module: M | null = null;
  let pending: Promise<M> | null = null;
  return {
    current: () => module,
    load() {
      pending ??= fetch().then(
        (m) => (module = m),
        (err: unknown) => {
          pending = null;
          throw err;
        },
      );
      return pending;
    },
  };
}

/**
 * The chunk's module, fetched once `wanted` turns true; null until it has arrived.
 * `beforeShown` runs after the module arrives and before the render that shows it.
 */
export function useChunk<M>(chunk: LazyChunk<M>, wanted: boolean, what: string, beforeShown?: () => void): M | null {
  const [module, setModule] = useState<M | null>(chunk.current);
  const before = useRef(beforeShown);
  before.current = beforeShown;
  useEffect(() => {
    if (!wanted || module) return;
    let live = true;
    chunk.load().then(
      (m) => {
        if (!live) return;
        before.current?.();
        setModule(() => m);
      },
      (err: unknown) => console.error(`Could not load ${what}:`, err),
    );
    return () => {
      live = false;
    };
  }, [chunk, wanted, module, what]);
  return module;
}
