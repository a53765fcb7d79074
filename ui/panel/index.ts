// The side panel's public surface for the application root.

export { SettingsSidebar } from "./SettingsSidebar";
