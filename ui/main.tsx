// UI entry: mounts the application root.

import { createRoot } from "react-dom/client";

function App() {
  return <div style={{ padding: 16, fontFamily: "sans-serif" }}>Torvo</div>;
}

createRoot(document.getElementById("root")!).render(<App />);
