// Exit signals turned into a window close on the main loop.

#include "lib/exit_signals.h"

#include <glib-unix.h>
#include <signal.h>

namespace torvo {

void close_on_exit_signals(platform::gtk::GtkApp& app) {
    // GLib's handler only wakes the loop; the close runs there like any other main-thread work.
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        g_unix_signal_add(
            sig,
            [](gpointer p) -> gboolean {
                static_cast<platform::gtk::GtkApp*>(p)->close_all_windows();
                return G_SOURCE_CONTINUE;
            },
            &app);
    }
}

}  // namespace torvo
