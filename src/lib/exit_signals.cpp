// Exit signals turned into a window close on the main loop.

#include "lib/exit_signals.h"

#include <glib-unix.h>
#include <signal.h>

#include "quick/quick_terminal.h"

namespace torvo {

void close_on_exit_signals(platform::App& app) {
    // GLib's handler only wakes the loop; the close runs there like any other main-thread work.
    for (int sig : {SIGTERM, SIGHUP}) {
        g_unix_signal_add(
            sig,
            [](gpointer p) -> gboolean {
                auto* a = static_cast<platform::App*>(p);
                if (auto* window = a->window(quick::kMainWindow)) (void)window->close();
                return G_SOURCE_CONTINUE;
            },
            &app);
    }
}

}  // namespace torvo
