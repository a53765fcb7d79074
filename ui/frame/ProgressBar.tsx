// A program's progress as a thin bar along an edge: accent while it runs, red on error, amber when paused, sweeping when indeterminate.

import type { CSSProperties } from "react";
import { barPercent, type Progress } from "../pane/progress/programProgress";

export function ProgressBar({ progress, className }: { progress: Progress | null; className: string }) {
  if (!progress) return null;
  const known = progress.state !== "indeterminate";
  return (
    <span
      className={`torvo-progress ${className}`}
      data-state={progress.state}
      role="progressbar"
      aria-label={`Program progress (${progress.state})`}
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={known ? progress.value : undefined}
      style={{ "--torvo-progress": `${barPercent(progress)}%` } as CSSProperties}
    />
  );
}
