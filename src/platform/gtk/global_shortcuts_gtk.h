#pragma once
// System-wide hot keys on X11 through keybinder (a passive key grab on the root window).

#include <map>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace torvo::platform::gtk {

class GtkGlobalShortcuts final : public GlobalShortcuts {
public:
    ~GtkGlobalShortcuts() override;
    void set_handler(Handler handler) override;
    bool is_registered(const Shortcut& shortcut) override;
    Result<void> register_shortcut(const Shortcut& shortcut) override;
    Result<void> unregister_shortcut(const Shortcut& shortcut) override;

    // Called by keybinder (on the GTK main loop) for a bound accelerator string.
    void fire(const std::string& accelerator);

private:
    Handler handler_;
    std::map<std::string, Shortcut> bound_;  // accelerator string -> shortcut
    bool initialised_ = false;
};

// "<Control>grave" style accelerator for keybinder, modifiers in a fixed order.
std::string accelerator_for(const Shortcut& shortcut);

std::unique_ptr<GlobalShortcuts> make_gtk_global_shortcuts();

}  // namespace torvo::platform::gtk
