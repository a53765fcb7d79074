#pragma once
// Factories for the GTK clipboard and global-shortcut services.

#include <memory>

#include "platform/platform.h"

namespace torvo::platform::gtk {

std::unique_ptr<Clipboard> make_gtk_clipboard();
std::unique_ptr<GlobalShortcuts> make_gtk_global_shortcuts();

}  // namespace torvo::platform::gtk
