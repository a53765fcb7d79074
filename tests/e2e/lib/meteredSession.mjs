// A terminal session of its own in the page, with no widget: its output is handed to a callback
// and acknowledged like a pane does, so the host's flow control runs as it would for a pane.

/**
 * In the page: listens to a new session, then creates it. Every data event goes to
 * `onData(text)` and is acknowledged at once, one acknowledgement in flight at a time.
 * Resolves with `{ id, write(data), close() }`; `close` ends the listeners and the session.
 */
async function openMeteredSession({ cols, rows, onData, onExit = () => {} }) {
  const t = window.__torvoTest;
  const id = crypto.randomUUID();
  let unacked = 0;
  let acking = false;
  const ack = () => {
    if (acking || unacked === 0) return;
    const events = unacked;
    unacked = 0;
    acking = true;
    t.invoke("pty_ack", { id, events }).catch(() => {}).finally(() => {
      acking = false;
      ack();
    });
  };
  const offData = await t.listen("pty:data:" + id, (e) => {
    onData(typeof e.payload === "string" ? e.payload : "");
    unacked++;
    ack();
  });
  const offExit = await t.listen("pty:exit:" + id, () => onExit());
  const close = async () => {
    offData();
    offExit();
    await t.invoke("pty_close", { id }).catch(() => {});
  };
  try {
    await t.invoke("pty_create", { cols, rows, id });
  } catch (e) {
    await close();
    throw e;
  }
  return { id, write: (data) => t.invoke("pty_write", { id, data }), close };
}

/**
 * `fn` made ready for `app.execAsync`: in the page it is called with `openMeteredSession` before
 * the arguments execAsync passes.
 */
export function withMeteredSession(fn) {
  return `async function () { return (${fn}).call(null, ${openMeteredSession}, ...arguments); }`;
}
