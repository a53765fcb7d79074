#pragma once
// The window-shell built-ins the page may invoke: a fixed allow-list, nothing else of the platform.

#include <functional>
#include <string>
#include <vector>

#include "bridge/command.h"
#include "platform/gtk/main_window.h"

namespace torvo::platform::gtk {

// Every built-in this shell knows; the configuration picks which of them the page gets.
std::vector<std::string> known_builtins();

// Opens `url` with the system's default handler, for http, https, mailto and tel only.
Result<void> open_url(const std::string& url);

// Adds the allowed built-ins to `registry`; they act on the window `main_window()` returns
// (null once it is gone). An allowed name this shell does not know is a configuration error.
void register_builtins(CommandRegistry& registry, const std::vector<std::string>& allowed,
                       std::function<MainWindow*()> main_window);

}  // namespace torvo::platform::gtk
