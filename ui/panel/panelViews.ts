// The panel's views, fetched as one piece when the panel first opens.

export { AboutView } from "./AboutView";
export { SettingsView } from "./SettingsView";
