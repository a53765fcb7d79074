// A private session bus for tests that launch Torvo as a desktop would, and the environment of
// such a launch.

import { spawn } from "node:child_process";

import { waitFor } from "./wait.mjs";

/** A session bus of our own; `address` for DBUS_SESSION_BUS_ADDRESS, `stop()` ends it. */
export async function startBus() {
  const daemon = spawn("dbus-daemon", ["--session", "--nofork", "--print-address=1"], { stdio: ["ignore", "pipe", "ignore"] });
  let text = "";
  daemon.stdout.on("data", (chunk) => (text += chunk));
  const address = await waitFor(() => text, (t) => t.includes("\n"), "the bus address", 10000);
  return { address: address.trim(), stop: () => daemon.kill() };
}

/** The environment of a plain launch (no automation) on `bus`, or on no bus at all. */
export function launchEnv(home, bus) {
  const env = { ...process.env, HOME: home, NO_AT_BRIDGE: "1", DBUS_SESSION_BUS_ADDRESS: bus ?? "unix:path=/nonexistent/torvo-no-bus" };
  delete env.TORVO_AUTOMATION;
  delete env.TORVO_TEST_SINGLE_INSTANCE;
  return env;
}
