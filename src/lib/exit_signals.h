#pragma once
// SIGTERM, SIGHUP and SIGINT end torvo the way closing its windows does, clean-up included.

#include "platform/gtk/gtk_app.h"

namespace torvo {

// Main thread, once the loop runs: each of the signals ends every main window at once, without
// asking the pages, and the last window's end runs the ordinary exit (sessions ended, pasted
// images deleted).
void close_on_exit_signals(platform::gtk::GtkApp& app);

}  // namespace torvo
