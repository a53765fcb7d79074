// The window frame's public surface for the application root.

export { TitleBar } from "./TitleBar";
export { UpdateBanner } from "./UpdateBanner";
export { ZenStrip, ZenToast, useZenHint } from "./ZenMode";
export { installLinkRule } from "./linkRule";
export { useFullscreen } from "./useFullscreen";
export { useUpdateCheck } from "./useUpdateCheck";
export { useTitlebarOverlap } from "./useTitlebarOverlap";
export { installChromeFocusReturn } from "./chromeFocusReturn";
export { ConfirmDialog } from "./ConfirmDialog";
export { useWindowClose } from "./useWindowClose";
export { closeTabMessage, closeTabTitle } from "./busyPrograms";
