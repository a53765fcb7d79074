#pragma once
// SIGTERM and SIGHUP end torvo the way closing its window does, clean-up included.

#include "platform/platform.h"

namespace torvo {

// Main thread, once the loop runs: each of the signals closes the main window, whose end runs
// the ordinary exit (sessions ended, pasted images deleted).
void close_on_exit_signals(platform::App& app);

}  // namespace torvo
