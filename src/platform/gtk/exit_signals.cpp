// Exit signals turned into a window close on the main loop.

#include <glib-unix.h>
#include <signal.h>

#include "platform/gtk/gtk_app.h"

namespace torvo::platform::gtk {

void GtkApp::close_on_exit_signals() {
    // GLib's handler only wakes the loop; the close runs there like any other main-thread work.
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        g_unix_signal_add(
            sig,
            [](gpointer p) -> gboolean {
                static_cast<GtkApp*>(p)->close_all_windows();
                return G_SOURCE_CONTINUE;
            },
            this);
    }
}

}  // namespace torvo::platform::gtk
